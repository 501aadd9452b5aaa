/*
 * Checks the fixed byte layout of an encoded recipe record, that decoding and encoding again gives
 * the same bytes, and how the raw-record helpers answer for used, unused and free records.
 */
#include <gtest/gtest.h>

#include "ingredients/ingrrec.h"
#include "recipes/reciprec.h"
#include "storage/bytes.h"

TEST(RecipeRecord, LayoutAndUse) {
    Recipe r;
    r.descrip = "Marinara";
    r.dept = "Sauces";
    r.usedBy = "Ounce";
    r.qty = 128;
    r.yield = 95;
    r.note2 = "simmer";
    r.recipNum = 4;
    r.ingrNum[0] = 3;
    r.ingrQty[0] = 1.5f;
    // Slot 29 is the last of thirty: its number sits at 274 + 29 * 4 = 390, so the quantities
    // follow directly at 394.
    r.ingrNum[29] = 9;
    r.ingrQty[29] = 2.25f;
    RecipeBytes b = encodeRecipe(r);
    const uint8_t* p = b.data();
    EXPECT_EQ(getText(p, 25), padTo("Marinara", 25));
    EXPECT_EQ(getText(p + 25, 8), padTo("Sauces", 8));
    EXPECT_EQ(getText(p + 33, 7), padTo("Ounce", 7));
    EXPECT_EQ(getF32(p + 40), 128.0f);
    EXPECT_EQ(getF32(p + 44), 95.0f);
    EXPECT_EQ(getText(p + 122, 74), padTo("simmer", 74));
    EXPECT_EQ(getI32(p + 270), 4);
    EXPECT_EQ(getI32(p + 274), 3);
    EXPECT_EQ(getI32(p + 274 + 29 * 4), 9);
    EXPECT_EQ(getF32(p + 394), 1.5f);
    EXPECT_EQ(getF32(p + 394 + 29 * 4), 2.25f);
    EXPECT_EQ(encodeRecipe(decodeRecipe(b)), b);

    struct Case {
        int32_t recipNum, ingr;
        bool used;
    };
    // The last case still holds ingredient 3 in slot 0, but recipe number 0 marks a free record,
    // so it must not count as a use.
    const Case cases[] = {{4, 3, true}, {4, 9, true}, {4, 5, false}, {0, 3, false}};
    for (const auto& c : cases) {
        r.recipNum = c.recipNum;
        EXPECT_EQ(recipeUsesIngredient(encodeRecipe(r).data(), c.ingr), c.used)
            << c.recipNum << " " << c.ingr;
    }
    RecipeBytes f = freeRecipeRecord();
    EXPECT_EQ(f[0], ' ');
    EXPECT_EQ(recipeNumber(f.data()), 0);
}
