/*
 * Converts a recipe between its 514-byte record and the Recipe struct, and reads single values
 * straight from the bytes. encodeRecipe and decodeRecipe go through the same offsets, so a layout
 * change has to be made in both.
 */
#include "recipes/reciprec.h"

#include "storage/bytes.h"

using namespace recip;

RecipeBytes encodeRecipe(const Recipe& r) {
    RecipeBytes b{};
    uint8_t* p = b.data();
    putText(p + kDescripAt, kDescripLen, r.descrip);
    putText(p + kDeptAt, kDeptLen, r.dept);
    putText(p + kUsedByAt, kUsedByLen, r.usedBy);
    putF32(p + kQtyAt, r.qty);
    putF32(p + kYieldAt, r.yield);
    putText(p + kNote1At, kNoteLen, r.note1);
    putText(p + kNote2At, kNoteLen, r.note2);
    putText(p + kNote3At, kNoteLen, r.note3);
    putI32(p + kRecipNumAt, r.recipNum);
    // Numbers and quantities are two parallel arrays, not pairs: the last line, i = 29, has its
    // number at 274 + 116 = 390 and its quantity at 394 + 116 = 510.
    for (int i = 0; i < kRecipeLines; ++i) {
        putI32(p + kIngrNumAt + 4 * i, r.ingrNum[size_t(i)]);
        putF32(p + kIngrQtyAt + 4 * i, r.ingrQty[size_t(i)]);
    }
    return b;
}

Recipe decodeRecipe(const uint8_t* p) {
    Recipe r;
    r.descrip = getText(p + kDescripAt, kDescripLen);
    r.dept = getText(p + kDeptAt, kDeptLen);
    r.usedBy = getText(p + kUsedByAt, kUsedByLen);
    r.qty = getF32(p + kQtyAt);
    r.yield = getF32(p + kYieldAt);
    r.note1 = getText(p + kNote1At, kNoteLen);
    r.note2 = getText(p + kNote2At, kNoteLen);
    r.note3 = getText(p + kNote3At, kNoteLen);
    r.recipNum = getI32(p + kRecipNumAt);
    for (int i = 0; i < kRecipeLines; ++i) {
        r.ingrNum[size_t(i)] = getI32(p + kIngrNumAt + 4 * i);
        r.ingrQty[size_t(i)] = getF32(p + kIngrQtyAt + 4 * i);
    }
    return r;
}

RecipeBytes freeRecipeRecord() {
    return encodeRecipe(Recipe{});
}

int32_t recipeNumber(const uint8_t* p) {
    return getI32(p + kRecipNumAt);
}

// line is not range-checked; 0 or 31 would read a neighbouring field.
int32_t recipeLineIngredient(const uint8_t* p, int line) {
    return getI32(p + kIngrNumAt + 4 * (line - 1));
}

bool recipeUsesIngredient(const uint8_t* p, int32_t ingrNum) {
    // Checked first so that lines left in a free slot do not count. ingrNum must not be 0, since
    // an unused line holds 0 and would match.
    if (recipeNumber(p) == 0) return false;
    for (int i = 1; i <= kRecipeLines; ++i)
        if (recipeLineIngredient(p, i) == ingrNum) return true;
    return false;
}
