/*
 * Drives the ingredient listing with scripted keys over small files in a temporary directory, and
 * checks both the bytes left on disk and the text on screen. The files and the whole script must
 * be in place before the catalogue runs, because the run ends when the script does. Messages and
 * where-used pages are gone by then, so they are caught by a hook on each presented frame. Most of
 * the tests fix the sort order to file order, which ties a listing row to a record slot.
 */
#include <gtest/gtest.h>

#include <map>

#include "fixtures.h"
#include "ingredients/ingrlist.h"
#include "support/harness.h"

namespace {

// Sort order 1 in the first two bytes of the settings, low byte first, lists by slot: ingredient 1
// is on row 5, ingredient 3 on row 7.
std::string fileOrder() {
    std::string s(54, '\0');
    s[0] = 1;
    return s;
}

} // namespace

// What counts as use: a line of a recipe in a slot that is taken, or a menu line whose source is
// an ingredient. A recipe numbered 0 is a free slot, so its leftover lines do not count, and a
// menu line naming recipe 3 has nothing to do with ingredient 3. An ingredient reached through a
// recipe is held by that recipe.
TEST(IngredientDelete, RefusedWhileUsedAcceptedOtherwise) {
    struct Case {
        const char* what;
        std::vector<RecipeBytes> recipes;
        std::vector<MenuBytes> items;
        bool deleted;
    };
    // Ingredient 3 is the one deleted (highlighted third entry).
    const Case cases[] = {
        {"recipe uses it", {recipeUsing(1, "Sauce", {1, 3})}, {}, false},
        {"menu item uses it", {}, {menuItemUsing(1, "Plate", kLineIngredient, 3)}, false},
        {"free recipe slot", {recipeUsing(0, "", {3})}, {}, true},
        {"menu item uses recipe 3 only", {}, {menuItemUsing(1, "Plate", kLineRecipe, 3)}, true},
        {"only through a recipe",
         {recipeUsing(1, "Sauce", {3})},
         {menuItemUsing(1, "Plate", kLineRecipe, 1)},
         false},
        {"no other files", {}, {}, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", ingredientFileOf(4));
        dir.write("SETUP.DAT", fileOrder());
        // An empty list means the file is not created at all, so these cases also show that a
        // missing file does not block the deletion.
        if (!c.recipes.empty()) dir.write("RECIPE.DAT", fileOf(c.recipes));
        if (!c.items.empty()) dir.write("MENU.DAT", fileOf(c.items));
        std::string before = dir.read("INGRED.DAT");
        Headless h;
        bool refused = false;
        // The refusal puts a T in this cell. It is gone before the script ends, so one sighting in
        // any frame is kept.
        h.hb.onPresent = [&](const Grid& g) { refused = refused || g.at(12, 10).ch == 'T'; };
        // The position is kept between visits: start from the top.
        h.hb.key(kKeyHome).key(kKeyDown).key(kKeyDown).key(kKeyF4).type("y");
        EXPECT_FALSE(runCatalogue(h)) << c.what;
        std::string after = dir.read("INGRED.DAT");
        // Deleting blanks the record where it is, so the size holds and later ingredients keep
        // their slots. The test stops here otherwise, since the offsets below need the full
        // length.
        ASSERT_EQ(after.size(), before.size()) << c.what;
        EXPECT_EQ(refused, !c.deleted) << c.what;
        if (c.deleted) {
            IngredBytes blank = freeRecord<Ingredient>();
            // Ingredient 3 starts at byte 2 * 257 = 514.
            EXPECT_EQ(after.substr(2 * 257, 257), std::string(blank.begin(), blank.end()))
                << c.what;
            EXPECT_EQ(after.substr(0, 2 * 257), before.substr(0, 2 * 257));
            EXPECT_EQ(h.text(7, 14, 7), "Item 04") << c.what;
            // Item 04 moves up to row 7, while the highlight goes to the entry above the deleted
            // one, row 6. After a refusal it stays on row 7.
            EXPECT_EQ(litRow(h), 6) << c.what;
        } else {
            EXPECT_EQ(after, before) << c.what;
            EXPECT_EQ(litRow(h), 7) << c.what;
        }
    }
}

TEST(IngredientDelete, NoMeansNoAndTheYCanBeClicked) {
    struct Case {
        bool click;
        // Not used when the answer is a click.
        int key;
        bool deleted;
    };
    for (const Case c : {Case{false, 'n', false}, Case{true, 0, true}, Case{false, 'Y', true}}) {
        TempDir dir;
        dir.write("INGRED.DAT", ingredientFileOf(2));
        dir.write("SETUP.DAT", fileOrder());
        Headless h;
        h.hb.key(kKeyHome).key(kKeyF4);
        if (c.click)
            h.hb.click(12, 50);
        else
            h.hb.key(c.key);
        EXPECT_FALSE(runCatalogue(h));
        // Byte 245 is the low byte of the stored number: 1 while ingredient 1 is there, 0 once its
        // slot is free.
        EXPECT_EQ(dir.read("INGRED.DAT")[245], c.deleted ? 0 : 1) << c.key;
    }
}

namespace {
// The screen at each wait for input, by the number of scripted events left.
struct Waits {
    std::map<size_t, Grid> at;
    explicit Waits(Headless& h) {
        // Several frames can share a count; each overwrites the one before, so what remains is the
        // screen as it stood when the next event was taken. The hook refers to both this object
        // and h, so neither may move.
        h.hb.onPresent = [this, &h](const Grid& g) { at[h.hb.scriptLeft()] = g; };
    }
    std::string text(size_t left, int row, int col, int len) {
        std::string s;
        // Looking up a count that was never presented inserts a default Grid, so a miscounted
        // script shows up as wrong text and not as a missing entry.
        for (int i = 0; i < len; ++i) s += char(at[left].at(row, col + i).ch);
        return s;
    }
};
} // namespace

// Recipe 4 does not use ingredient 2, which leaves 20 of the 21. The first page holds recipes 1 to
// 3 and 5 to 16 on rows 7 to 21, the second 17 to 21 on rows 7 to 11. The others name ingredient 2
// on two lines and still appear once.
TEST(IngredientWhereUsed, PagesOfFifteenEachRecipeOnce) {
    TempDir dir;
    dir.write("INGRED.DAT", ingredientFileOf(2));
    dir.write("SETUP.DAT", fileOrder());
    std::vector<RecipeBytes> recipes;
    for (int i = 1; i <= 21; ++i)
        recipes.push_back(
            recipeUsing(i, "Recipe " + std::to_string(i),
                        i == 4 ? std::vector<int32_t>{1} : std::vector<int32_t>{2, 1, 2}));
    dir.write("RECIPE.DAT", fileOf(recipes));
    dir.write("MENU.DAT",
              fileOf(std::vector<MenuBytes>{menuItemUsing(1, "Burger", kLineIngredient, 2),
                                            menuItemUsing(2, "Salad", kLineRecipe, 2)}));
    Headless h;
    Waits waits(h);
    h.hb.key(kKeyHome).key(kKeyDown).key(kKeyF5).key(' ').key(' ').key(' ');
    EXPECT_FALSE(runCatalogue(h));
    // Three spaces follow F5, so the first page is the screen with 3 events left, the second with
    // 2 and the menu items with 1.
    EXPECT_EQ(waits.text(3, 2, 22, 19), "Item 02 used in:   ");
    EXPECT_EQ(waits.text(3, 5, 25, 18), "Recipe Description");
    EXPECT_EQ(waits.text(3, 7, 23, 35), "Recipe 1                   Sauces  ");
    EXPECT_EQ(waits.text(3, 10, 23, 8), "Recipe 5");
    EXPECT_EQ(waits.text(3, 21, 23, 9), "Recipe 16");
    EXPECT_EQ(waits.text(2, 7, 23, 9), "Recipe 17");
    EXPECT_EQ(waits.text(2, 11, 23, 9), "Recipe 21");
    EXPECT_EQ(waits.text(2, 12, 23, 9), "         ");
    EXPECT_EQ(waits.text(1, 5, 24, 21), "Menu Item Description");
    EXPECT_EQ(waits.text(1, 7, 23, 35), "Burger                     Entree  ");
    // Salad uses recipe 2, which contains the ingredient, but only direct menu lines are listed.
    EXPECT_EQ(waits.text(1, 8, 23, 5), "     ");
    EXPECT_EQ(litRow(h), 6);
    EXPECT_EQ(h.text(3, 2, 8), "    DEPT");
}

// With files present, the recipe and the menu item use ingredient 2 while the highlight is on
// ingredient 1, so both searches run and find nothing.
TEST(IngredientWhereUsed, MessagesWhenNothingUsesIt) {
    struct Case {
        bool files;
        const char* first;
        const char* second;
    };
    for (const Case c : {Case{false, "No recipes are defined.", "No menu items are defined."},
                         Case{true, "Ingredient is not used in", "Ingredient is not used in"}}) {
        TempDir dir;
        dir.write("INGRED.DAT", ingredientFileOf(2));
        if (c.files) {
            dir.write("RECIPE.DAT", fileOf(std::vector<RecipeBytes>{recipeUsing(1, "Soup", {2})}));
            dir.write("MENU.DAT",
                      fileOf(std::vector<MenuBytes>{menuItemUsing(1, "Soup", kLineIngredient, 2)}));
        }
        Headless h;
        Waits waits(h);
        h.hb.key(kKeyHome).key(kKeyF5).key(' ').key(' ');
        EXPECT_FALSE(runCatalogue(h));
        std::string all;
        // Rows 12 and 13 are searched together, so the check does not depend on which of them
        // carries the message.
        for (int r = 12; r <= 13; ++r) all += waits.text(2, r, 1, 80);
        EXPECT_NE(all.find(c.first), std::string::npos) << all;
        all.clear();
        for (int r = 12; r <= 13; ++r) all += waits.text(1, r, 1, 80);
        EXPECT_NE(all.find(c.second), std::string::npos) << all;
    }
}
