// Writes the bash completion script, made from the command table, to a file.
#include <cstdio>

#include "app/clitable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zarvo-completion OUTPUT\n", stderr);
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    const std::string script = bashCompletion();
    bool ok = std::fwrite(script.data(), 1, script.size(), f) == script.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
