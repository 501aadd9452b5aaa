// Seeds a kitchen directory from the sample text files: writes INGRED.DAT,
// RECIPE.DAT, MENU.DAT and the menu mix files in the current directory from
// ingredients.txt, recipes.txt, menu.txt and mixes.txt of the sample
// directory (the last three when there).
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ingredients/sample.h"
#include "menuitems/menusample.h"
#include "menumix/mixsample.h"
#include "recipes/recipsample.h"

namespace {

// Writes the records back to back with no header or separator, replacing an existing file; an
// empty list gives an empty file. Bytes can be any type with data() and size() over single bytes.
template <class Bytes> bool writeRecords(const char* name, const std::vector<Bytes>& records) {
    std::FILE* out = std::fopen(name, "wb");
    if (!out) {
        std::perror(name);
        return false;
    }
    for (const auto& r : records) std::fwrite(r.data(), 1, r.size(), out);
    // Closing flushes buffered bytes, so a write error may show up only here.
    if (std::fclose(out) != 0) {
        std::perror(name);
        return false;
    }
    return true;
}

// The records are sized first, so each entry is encoded straight into its own buffer of
// kMixRecordLen bytes.
bool writeMix(const SampleMix& mix) {
    std::vector<std::array<uint8_t, kMixRecordLen>> records(mix.entries.size());
    for (size_t i = 0; i < records.size(); ++i) encodeMixEntry(mix.entries[i], records[i].data());
    return writeRecords(mix.fileName.c_str(), records);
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
    // Mixes are read against the menu items, so mixes.txt is ignored when menu.txt is absent.
    bool haveMixes = haveMenu && std::filesystem::exists(dir + "/mixes.txt");
    // Only ingredients.txt is required. The order matters, since each reader takes the lists
    // filled before it. Everything is read before anything is written, so a bad text file leaves
    // the existing data files as they were.
    if (!readSampleIngredients(dir + "/ingredients.txt", ingredients, error) ||
        (haveRecipes && !readSampleRecipes(dir + "/recipes.txt", ingredients, recipes, error)) ||
        (haveMenu && !readSampleMenu(dir + "/menu.txt", ingredients, recipes, items, error)) ||
        (haveMixes && !readSampleMixes(dir + "/mixes.txt", items, mixes, error))) {
        std::fprintf(stderr, "zarvo-seed: %s\n", error.c_str());
        return 1;
    }
    // An absent optional source leaves its data file alone. A failure stops the run but keeps
    // files already written; writeRecords has printed the reason.
    if (!writeRecords(kIngredFile, ingredients) ||
        (haveRecipes && !writeRecords(kRecipeFile, recipes)) ||
        (haveMenu && !writeRecords(kMenuFile, items)))
        return 1;
    for (const auto& m : mixes)
        if (!writeMix(m)) return 1;
    std::printf("zarvo-seed: %zu ingredients, %zu recipes, %zu menu items, %zu menu mixes written\n",
                ingredients.size(), recipes.size(), items.size(), mixes.size());
    return 0;
}
