/*
 * Passes the command line to zarvoMain and returns its status.
 */
#include "app/zarvo.h"

int main(int argc, char** argv) { return zarvoMain(argc, argv); }
