// The recipe selection list: every recipe in use with its cost per net
// usable unit from the current ingredients, in the recipe sort order.
#include <gtest/gtest.h>

#include "catalog/listing.h"
#include "menuitems/recipselect.h"
#include "kitchen/costing.h"
#include "storage/bytes.h"
#include "storage/settings.h"
#include "support/costfiles.h"
#include "support/harness.h"

// Builds the list once for each sort order from the same files and checks every entry against
// tables indexed by recipe number, so the expected texts and costs need no reordering.
TEST(RecipeSelection, CostsAndOrder) {
    Headless h;
    TempDir dir;
    dir.write("INGRED.DAT", costedIngredientFile({0.05, 1.25}));
    // Recipe 2 is free; recipe 3 has no quantity; recipe 4 names ingredient 9.
    std::string recipes = recipeFile({{1, 10, 80, {{1, 20}}},
                                      {0, 0, 0, {}},
                                      {3, 0, 80, {{2, 1}}},
                                      {4, 10, 80, {{9, 1}, {1, 10}}}});
    const char* names[] = {"", "Zucchini relish", "", "aioli", "Mayo base"};
    const char* depts[] = {"", "Sauces", "", "Sauces", "Bakery"};
    for (int n : {1, 3, 4}) {
        // Recipe n is record n - 1, so recipe 3 starts two record lengths in. Recipe 2 is skipped
        // to stay free.
        uint8_t* r = reinterpret_cast<uint8_t*>(recipes.data()) + size_t(n - 1) * kRecipeRecordLen;
        putText(r + kField<&Recipe::descrip>.at, kField<&Recipe::descrip>.width, names[n]);
        putText(r + kField<&Recipe::dept>.at, kField<&Recipe::dept>.width, depts[n]);
    }
    dir.write("RECIPE.DAT", recipes);
    struct Case {
        int order;
        std::vector<int32_t> numbers; // entries in list order
    };
    // Letters compare without regard to case.
    const Case cases[] = {{1, {1, 3, 4}}, {2, {4, 3, 1}}, {3, {3, 4, 1}}};
    // Recipe 1 costs 20 x 0.05 = 1.00 for 10 x 80 % = 8 usable units, so 0.125. Recipe 4 gets 0.50
    // / 8 = 0.0625, its unknown ingredient 9 adding nothing. Recipe 3 has no quantity to divide by
    // and shows 0. These values are exact in binary, so they can be compared for equality.
    const float unitCost[] = {0, 0.125f, 0, 0, 0.0625f}; // by recipe number
    for (const Case& c : cases) {
        std::string setup(kSettingsRecordLen, '\0');
        putI16(reinterpret_cast<uint8_t*>(setup.data()) + kRecipeSortOffset, int16_t(c.order));
        dir.write("SETUP.DAT", setup);
        Listing list;
        ASSERT_TRUE(buildRecipeSelection(h.ctx(), list));
        // Stops here on a wrong count, before entries 1 to 3 are read.
        ASSERT_EQ(list.count(), 3) << c.order;
        IngredientReader ingredients(h.files);
        for (int i = 1; i <= 3; ++i) {
            const uint8_t* e = list.entry(i);
            EXPECT_EQ(list.recordNo(i), c.numbers[size_t(i - 1)]) << c.order;
            EXPECT_EQ(getTrimmedText(e + recsel::kDescrAt, 25), names[list.recordNo(i)]);
            EXPECT_EQ(getTrimmedText(e + recsel::kDeptAt, 8), depts[list.recordNo(i)]);
            EXPECT_EQ(getTrimmedText(e + recsel::kUsedByAt, 7), "portion");
            EXPECT_EQ(getF64(e + recsel::kUnitCostAt), unitCost[list.recordNo(i)]) << i;
            EXPECT_EQ(getText(e + recsel::kBlanksAt, 12), std::string(12, ' '));
        }
    }
}

TEST(RecipeSelection, NoRecipeFile) {
    Headless h;
    TempDir dir;
    Listing list;
    EXPECT_FALSE(buildRecipeSelection(h.ctx(), list));
    EXPECT_EQ(list.count(), 0);
}
