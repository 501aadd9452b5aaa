/*
 * Picks the slot for a new recipe and reads recipes by number, giving the shared record functions
 * this file's layout.
 */
#include "recipes/recipfile.h"

#include "storage/randomio.h"

int32_t newRecipeSlot(Files& files) {
    if (!fileExists(files, kRecipeFile)) createFile(files, kRecipeFile);
    return firstFreeSlot(files, kRecipeFile, kRecipeRecordLen, recip::kRecipNumAt);
}

RecordFault readRecipe(Files& files, int32_t num, RecipeBytes& out) {
    return readInUse(files, kRecipeFile, num, out.data(), kRecipeRecordLen, recip::kRecipNumAt);
}
