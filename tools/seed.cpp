// Seeds a kitchen directory from the sample text files.
int main() { return 0; }
