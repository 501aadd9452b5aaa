// Seeds a kitchen directory from the sample text files: writes INGRED.DAT,
// RECIPE.DAT and MENU.DAT in the current directory from ingredients.txt,
// recipes.txt and menu.txt of the sample directory (the last two when there).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ingredients/sample.h"
#include "menuitems/menusample.h"
#include "recipes/recipsample.h"

namespace {

template <class Bytes> bool writeRecords(const char* name, const std::vector<Bytes>& records) {
    std::FILE* out = std::fopen(name, "wb");
    if (!out) {
        std::perror(name);
        return false;
    }
    for (const auto& r : records) std::fwrite(r.data(), 1, r.size(), out);
    if (std::fclose(out) != 0) {
        std::perror(name);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(
            stderr,
            "usage: zarvo-seed SAMPLE-DIR   (writes INGRED.DAT, RECIPE.DAT, MENU.DAT here)\n");
        return 2;
    }
    std::string dir = argv[1];
    std::vector<IngredBytes> ingredients;
    std::vector<RecipeBytes> recipes;
    std::vector<MenuBytes> items;
    std::string error;
    bool haveRecipes = std::filesystem::exists(dir + "/recipes.txt");
    bool haveMenu = std::filesystem::exists(dir + "/menu.txt");
    if (!readSampleIngredients(dir + "/ingredients.txt", ingredients, error) ||
        (haveRecipes && !readSampleRecipes(dir + "/recipes.txt", ingredients, recipes, error)) ||
        (haveMenu && !readSampleMenu(dir + "/menu.txt", ingredients, recipes, items, error))) {
        std::fprintf(stderr, "zarvo-seed: %s\n", error.c_str());
        return 1;
    }
    if (!writeRecords(kIngredFile, ingredients) ||
        (haveRecipes && !writeRecords(kRecipeFile, recipes)) ||
        (haveMenu && !writeRecords(kMenuFile, items)))
        return 1;
    std::printf("zarvo-seed: %zu ingredients, %zu recipes, %zu menu items written\n",
                ingredients.size(), recipes.size(), items.size());
    return 0;
}
