// Seeds a kitchen directory from the sample text files: writes INGRED.DAT,
// RECIPE.DAT, MENU.DAT and the menu mix files in the current directory from
// ingredients.txt, recipes.txt, menu.txt and mixes.txt of the sample
// directory (the last three when there).
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/platform/files.h"
#include "kitchen/sample.h"

namespace {

// Joins the records end to end with no header, count or separator, so the file's length is the
// record count times the size of one record. The whole image is built in memory and handed over in
// a single replaceFile call. The failure message is printed here, so callers only need to pass the
// false on.
template <class Bytes> bool writeRecords(Files& files, const char* name, const std::vector<Bytes>& records) {
    std::string bytes;
    for (const auto& r : records) bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
    if (replaceFile(files, name, bytes.data(), int64_t(bytes.size()))) return true;
    std::fprintf(stderr, "zarvo-seed: %s could not be written\n", name);
    return false;
}

// Each entry is encoded straight into its own kMixRecordLen-byte array. The vector is sized
// beforehand so that every slot exists when encodeRecordInto fills it.
bool writeMix(Files& files, const SampleMix& mix) {
    std::vector<std::array<uint8_t, kMixRecordLen>> records(mix.entries.size());
    for (size_t i = 0; i < records.size(); ++i) encodeRecordInto(mix.entries[i], records[i].data());
    return writeRecords(files, mix.fileName.c_str(), records);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(
            stderr,
            "usage: zarvo-seed SAMPLE-DIR   (writes INGRED.DAT, RECIPE.DAT, MENU.DAT, *.MMX here)\n");
        return 2;
    }
    std::string dir = argv[1];
    std::vector<IngredBytes> ingredients;
    std::vector<RecipeBytes> recipes;
    std::vector<MenuBytes> items;
    std::vector<SampleMix> mixes;
    std::string error;
    bool haveRecipes = std::filesystem::exists(dir + "/recipes.txt");
    bool haveMenu = std::filesystem::exists(dir + "/menu.txt");
    // Mixes are read against the menu items, so without menu.txt a mixes.txt is ignored.
    bool haveMixes = haveMenu && std::filesystem::exists(dir + "/mixes.txt");
    // The order matters: each reader is given the lists filled by the ones before it, and the
    // chain stops at the first failure, leaving its text in error. All sources are read before
    // anything is written, so a bad text file leaves the existing data files as they were.
    if (!readSampleIngredients(dir + "/ingredients.txt", ingredients, error) ||
        (haveRecipes && !readSampleRecipes(dir + "/recipes.txt", ingredients, recipes, error)) ||
        (haveMenu && !readSampleMenu(dir + "/menu.txt", ingredients, recipes, items, error)) ||
        (haveMixes && !readSampleMixes(dir + "/mixes.txt", items, mixes, error))) {
        std::fprintf(stderr, "zarvo-seed: %s\n", error.c_str());
        return 1;
    }
    PosixFileSystem fs;
    Files files(fs);
    // A source that is absent skips its write altogether instead of producing an empty data file.
    if (!writeRecords(files, kIngredFile, ingredients) ||
        (haveRecipes && !writeRecords(files, kRecipeFile, recipes)) ||
        (haveMenu && !writeRecords(files, kMenuFile, items)))
        return 1;
    for (const auto& m : mixes)
        if (!writeMix(files, m)) return 1;
    std::printf("zarvo-seed: %zu ingredients, %zu recipes, %zu menu items, %zu menu mixes written\n",
                ingredients.size(), recipes.size(), items.size(), mixes.size());
    return 0;
}
