/*
 * Finds the records that name a given ingredient or recipe. Each scan pairs one file's layout with
 * a test for one item, and anyUse runs that test over the file's active records. The in-use
 * questions are built from the same scans, so they and a listing agree on what counts as a use.
 */
#include "kitchen/whereused.h"

#include "storage/randomio.h"

bool recipeUsesIngredient(const uint8_t* r, int32_t ingrNum) {
    // A record whose own number is 0 is not in use, so line numbers left in it count for nothing.
    if (ownNumberOf<Recipe>(r) == 0) return false;
    for (int i = 0; i < kRecipeLines; ++i)
        if (stored<&Recipe::ingrNum>(r, i) == ingrNum) return true;
    return false;
}

bool menuItemUses(const uint8_t* m, int16_t source, int32_t number) {
    if (ownNumberOf<MenuItem>(m) == 0) return false;
    // Both sources are reduced to ingredient or not before they are compared, so a line with
    // source 7 answers a search for recipes.
    for (int i = 0; i < kMenuLines; ++i)
        if (stored<&MenuItem::lineNum>(m, i) == number &&
            (stored<&MenuItem::lineSrc>(m, i) == kLineIngredient) == (source == kLineIngredient))
            return true;
    return false;
}

namespace {

template <class Rec> UseScan scanOf(int32_t item, bool (*uses)(const uint8_t*, int32_t)) {
    UseScan s;
    s.file = kRecordFile<Rec>;
    s.item = item;
    s.uses = uses;
    s.descr = [](const uint8_t* r) { return stored<RecordLayout<Rec>::description>(r); };
    s.dept = [](const uint8_t* r) { return stored<&Rec::dept>(r); };
    return s;
}

} // namespace

UseScan recipesUsingIngredient(int32_t ingrNum) { return scanOf<Recipe>(ingrNum, recipeUsesIngredient); }

UseScan menuItemsUsingIngredient(int32_t ingrNum) {
    return scanOf<MenuItem>(ingrNum, [](const uint8_t* r, int32_t n) { return menuItemUses(r, kLineIngredient, n); });
}

UseScan menuItemsUsingRecipe(int32_t recipNum) {
    return scanOf<MenuItem>(recipNum, [](const uint8_t* r, int32_t n) { return menuItemUses(r, kLineRecipe, n); });
}

bool anyUse(Files& files, const UseScan& scan) {
    bool used = false;
    scanActiveRecords(files, scan.file.name, scan.file.recordLen, scan.file.numOffset,
                      [&](int32_t, const uint8_t* r) {
                          // used is overwritten for each record visited, so the answer relies on
                          // the scan ending at the first false return.
                          used = scan.usedIn(r);
                          return !used;
                      });
    return used;
}

bool ingredientInUse(Files& files, int32_t ingrNum) {
    return anyUse(files, recipesUsingIngredient(ingrNum)) || anyUse(files, menuItemsUsingIngredient(ingrNum));
}

bool recipeInUse(Files& files, int32_t recipNum) {
    // 0 names no recipe on a line.
    return recipNum > 0 && anyUse(files, menuItemsUsingRecipe(recipNum));
}
