// Seeds a kitchen directory from the sample text files: writes INGRED.DAT
// in the current directory from <sample dir>/ingredients.txt.
#include <cstdio>
#include <string>
#include <vector>

#include "ingredients/sample.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zarvo-seed SAMPLE-DIR   (writes INGRED.DAT here)\n");
        return 2;
    }
    std::vector<IngredBytes> records;
    std::string error;
    if (!readSampleIngredients(std::string(argv[1]) + "/ingredients.txt", records, error)) {
        std::fprintf(stderr, "zarvo-seed: %s\n", error.c_str());
        return 1;
    }
    std::FILE* out = std::fopen(kIngredFile, "wb");
    if (!out) {
        std::perror(kIngredFile);
        return 1;
    }
    for (const auto& r : records) std::fwrite(r.data(), 1, r.size(), out);
    if (std::fclose(out) != 0) {
        std::perror(kIngredFile);
        return 1;
    }
    std::printf("zarvo-seed: %zu ingredients written to %s\n", records.size(), kIngredFile);
    return 0;
}
