/*
 * Ties the generic slot search and in-use read to the recipe file's name, record length and number
 * field.
 */
#include "recipes/recipfile.h"

#include "storage/randomio.h"

int32_t newRecipeSlot() {
    if (!fileExists(kRecipeFile)) createFile(kRecipeFile);
    return firstFreeSlot(kRecipeFile, kRecipeRecordLen, recip::kRecipNumAt);
}

RecordFault readRecipe(int32_t num, RecipeBytes& out) {
    return readInUse(kRecipeFile, num, out.data(), kRecipeRecordLen, recip::kRecipNumAt);
}
