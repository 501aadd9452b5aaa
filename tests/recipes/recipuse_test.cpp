// Deleting a recipe with its use check, and the menu items that use it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "catalog/catalogue.h"
#include "catalog/listing.h"
#include "console/platform/keys.h"
#include "recipes/reciplst.h"
#include "storage/bytes.h"
#include "support/costfiles.h"
#include "support/harness.h"

namespace {

// The same colours are given to the listing and used for the expected attribute of the highlight.
const ScreenColors kColors = colourScreenColors(7);

// Recipes 1..n in RECIPE.DAT and their entries in record order.
std::vector<uint8_t> recipes(const TempDir& dir, int n) {
    std::vector<RecipeShape> recipeRows;
    // The recipes have no ingredients, since neither the use check nor the deletion needs
    // INGRED.DAT.
    for (int i = 1; i <= n; ++i) recipeRows.push_back({i, 10, 95, {}});
    dir.write("RECIPE.DAT", recipeFile(recipeRows));
    // Starts from zeros; the department is left that way because these tests do not look at it.
    std::vector<uint8_t> entries(size_t(n) * kListingEntryLen);
    for (int i = 1; i <= n; ++i) {
        uint8_t* e = entries.data() + size_t(i - 1) * kListingEntryLen;
        putText(e, 25, "Recipe " + std::to_string(i));
        putI32(e + kListingNumAt, i);
    }
    return entries;
}

// A key of the recipe listing on entry position: what the listing does next.
ListingStep listingKey(int key, const std::vector<uint8_t>& entries, int position, const CatalogContext& ctx) {
    // Goes straight to the key handling of the recipe catalogue, so a test can name the
    // highlighted entry by its position and see the resulting step without steering the whole
    // program.
    return catalogueKey(recipeCatalogue(), key, Listing{entries}, position, ctx);
}

// Sets a department so that the list of uses has something to show in its second column.
MenuItem item(int32_t num, std::vector<MenuLineShape> lines) {
    MenuItem m = makeMenuItem(num, lines);
    m.dept = "Entree";
    return m;
}

} // namespace

// A use is a line of kind kLineRecipe with the recipe's number in an existing menu item. The same
// number on an ingredient line means ingredient 2 and must not block the deletion; nor does a free
// slot, a line with another recipe, or a missing file.
TEST(RecipeDelete, RefusedWhileAMenuItemUsesItAcceptedAfterwards) {
    struct Case {
        const char* what;
        std::vector<MenuItem> items; // empty: no MENU.DAT
        bool deleted;
    };
    // Recipe 2 is deleted (the second entry).
    const Case cases[] = {
        {"a recipe line names it",
         {item(1, {{kLineIngredient, 5, 1}}),
          item(2, {{kLineIngredient, 1, 1}, {kLineRecipe, 2, 3}})},
         false},
        {"that menu item deleted", {item(1, {{kLineIngredient, 5, 1}}), MenuItem{}}, true},
        {"an ingredient line with its number", {item(1, {{kLineIngredient, 2, 1}})}, true},
        {"another recipe", {item(1, {{kLineRecipe, 1, 1}})}, true},
        {"no MENU.DAT", {}, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto entries = recipes(dir, 3);
        // An empty list means that MENU.DAT is not there at all, which is a different case from a
        // file without uses.
        if (!c.items.empty()) dir.write("MENU.DAT", menuFile(c.items));
        std::string before = dir.read("RECIPE.DAT");
        Headless h;
        resetMouse(h.con);
        bool asked = false, refused = false;
        // Question and refusal have both left the screen by the end of the run, so they are looked
        // for in each presented frame. Rows and columns count from 1.
        h.hb.onPresent = [&](const Grid& g) {
            std::string row11, row12;
            for (int col = 1; col <= 80; ++col)
                row11 += char(g.at(11, col).ch), row12 += char(g.at(12, col).ch);
            asked = asked || row11.find("Delete this recipe? (Y / N)") != std::string::npos;
            refused =
                refused || row12.find("This recipe is needed in one or more") != std::string::npos;
        };
        // A single key answers the question. The refusal needs none: it goes away by itself, so
        // the run still ends with true.
        h.hb.type("y");
        ListingStep step = ListingStep::Stay;
        EXPECT_TRUE(h.run([&] { step = listingKey(kKeyF4, entries, 2, h.ctx(kColors)); })) << c.what;
        EXPECT_TRUE(asked) << c.what;
        const bool deleted = step == ListingStep::Deleted; // the listing then moves the highlight up
        EXPECT_EQ(deleted, c.deleted) << c.what;
        EXPECT_EQ(refused, !c.deleted) << c.what;
        std::string after = dir.read("RECIPE.DAT");
        if (c.deleted) {
            // Records are 514 bytes long, so recipe 2 lies at 514 to 1027. It is overwritten by a
            // free record, and its neighbours keep their bytes and therefore their numbers.
            RecipeBytes blank = freeRecord<Recipe>();
            EXPECT_EQ(after, before.substr(0, 514) + std::string(blank.begin(), blank.end()) +
                                 before.substr(1028));
        } else {
            EXPECT_EQ(after, before) << c.what;
            EXPECT_EQ(step, ListingStep::Stay) << c.what;
            // 90 x 1000 / 18 is 5000 milliseconds on the harness clock, which runs on while the
            // message is shown.
            EXPECT_GE(h.hb.now, 90 * 1000 / 18) << "the refusal stays about 5 seconds";
        }
    }
}

// When the uses cannot be checked, the recipe is kept: an unreadable file must not be treated like
// a missing one, which allows the deletion.
TEST(RecipeDelete, RefusedWhileMenuDatCannotBeRead) {
    TempDir dir;
    auto entries = recipes(dir, 3);
    // A directory of that name exists but cannot be read as a file, which gives a read error that
    // does not depend on the user's rights.
    ASSERT_EQ(::mkdir((dir.path() + "/MENU.DAT").c_str(), 0755), 0);
    std::string before = dir.read("RECIPE.DAT");
    Headless h;
    resetMouse(h.con);
    bool said = false;
    h.hb.onPresent = [&](const Grid& g) {
        std::string row12;
        for (int col = 1; col <= 80; ++col) row12 += char(g.at(12, col).ch);
        said = said || row12.find("MENU.DAT could not be read") != std::string::npos;
    };
    h.hb.type("y");
    // Starts as Deleted so that the Stay expected below has to come from the key handler.
    ListingStep step = ListingStep::Deleted;
    EXPECT_TRUE(h.run([&] { step = listingKey(kKeyF4, entries, 2, h.ctx(kColors)); }));
    EXPECT_EQ(step, ListingStep::Stay);
    EXPECT_TRUE(said);
    EXPECT_EQ(dir.read("RECIPE.DAT"), before);
}

// Clicking the Y on row 11 must do the same as typing it. The second pass answers "n" and shows
// that the recipe is not deleted whatever the answer is.
TEST(RecipeDelete, TheYOfTheQuestionCanBeClicked) {
    for (bool click : {true, false}) {
        TempDir dir;
        auto entries = recipes(dir, 1);
        Headless h;
        resetMouse(h.con);
        if (click)
            h.hb.click(11, 48);
        else
            h.hb.type("n");
        ListingStep step = ListingStep::Stay;
        EXPECT_TRUE(h.run([&] { step = listingKey(kKeyF4, entries, 1, h.ctx(kColors)); }));
        EXPECT_EQ(step == ListingStep::Deleted, click);
    }
}

// Of 22 items 20 use recipe 2, so the list fills one page of 15 and a second of 5. Items 3 and 9
// are skipped, which makes Item 17 the last on page 1 and Item 18 the first on page 2.
TEST(RecipeUses, PagesOfFifteenEachItemOnce) {
    TempDir dir;
    auto entries = recipes(dir, 2);
    std::vector<MenuItem> items;
    for (int i = 1; i <= 22; ++i) {
        // Items 3 and 9 do not use recipe 2; item 1 uses it on two lines.
        if (i == 3 || i == 9)
            items.push_back(item(i, {{kLineRecipe, 1, 1}}));
        else if (i == 1)
            items.push_back(
                item(i, {{kLineRecipe, 2, 1}, {kLineIngredient, 4, 1}, {kLineRecipe, 2, 2}}));
        else
            items.push_back(item(i, {{kLineRecipe, 2, 1}}));
    }
    dir.write("MENU.DAT", menuFile(items));
    std::vector<std::string> listed;
    // Reads the 15 list rows, 7 to 21, over the 35 columns of the list, and leaves out the blank
    // ones, so the size of the result is the number of items on the page.
    auto rows = [](Headless& h) {
        std::vector<std::string> v;
        for (int r = 7; r <= 21; ++r)
            if (h.text(r, 23, 35) != std::string(35, ' ')) v.push_back(h.text(r, 23, 35));
        return v;
    };
    // Description padded to 25, two blanks, department padded to 8: the 35 columns that rows()
    // reads.
    std::string name = "Item 1" + std::string(19, ' ') + "  Entree  ";
    // Each pass is a new session that presses one key more than the last, and so stops at page 1,
    // at page 2 and after the list has closed.
    for (int keys = 0; keys <= 2; ++keys) {
        Headless h;
        resetMouse(h.con);
        for (int k = 0; k < keys; ++k) h.hb.type(" ");
        bool done = h.run([&] { listingKey(kKeyF5, entries, 2, h.ctx(kColors)); });
        // With two keys the list is left and the run ends; with fewer it is still waiting for a
        // key, which leaves the page on the screen to be read.
        EXPECT_EQ(done, keys == 2);
        if (keys == 0) {
            EXPECT_EQ(h.text(2, 22, 18), "Recipe 2 used in: ");
            EXPECT_EQ(h.text(5, 23, 35), "Menu Item Description    Department");
            auto v = rows(h);
            ASSERT_EQ(v.size(), 15u);
            EXPECT_EQ(v[0], name) << "listed once";
            EXPECT_EQ(v[1].substr(0, 7), "Item 2 ");
            EXPECT_EQ(v[2].substr(0, 7), "Item 4 ");
            EXPECT_EQ(v[14].substr(0, 7), "Item 17");
        } else if (keys == 1) {
            auto v = rows(h);
            ASSERT_EQ(v.size(), 5u);
            EXPECT_EQ(v[0].substr(0, 7), "Item 18");
            EXPECT_EQ(v[4].substr(0, 7), "Item 22");
        } else {
            EXPECT_EQ(h.rowText(2), std::string(80, ' ')) << "the screen comes back";
        }
    }
}

// Recipe 2 is asked about in both cases. The second has a menu item that uses recipe 1, so the
// file is there but holds no match.
TEST(RecipeUses, MessagesWhenNothingUsesIt) {
    struct Case {
        const char* what;
        bool file;
        std::string message;
    };
    const Case cases[] = {{"no MENU.DAT", false, "No menu items are defined."},
                          {"not used", true, "Recipe is not used in menu items."}};
    for (const auto& c : cases) {
        TempDir dir;
        auto entries = recipes(dir, 2);
        if (c.file) dir.write("MENU.DAT", menuFile({item(1, {{kLineRecipe, 1, 1}})}));
        Headless h;
        resetMouse(h.con);
        // Unlike the refusal of a deletion, this message waits for a key. The run therefore ends
        // with false and the text can still be read from row 12.
        EXPECT_FALSE(h.run([&] { listingKey(kKeyF5, entries, 2, h.ctx(kColors)); })) << "waits for a key";
        EXPECT_NE(h.rowText(12).find(c.message), std::string::npos) << c.what << "\n" << h.dump();
    }
}

// Runs the whole program twice over the same files: the first session deletes the second of two
// recipes, the next one deletes the recipe that is left.
TEST(RecipeDelete, FromTheListingTheHighlightMovesUpAndTheLastBringsBackTheQuestion) {
    TempDir dir;
    dir.write("INGRED.DAT", costedIngredientFile(std::vector<double>{1.25}));
    std::string order1(54, '\0');
    order1[10] = 1; // file order
    dir.write("SETUP.DAT", order1);
    // Only the file is wanted here; the program builds the entries of its listing itself.
    recipes(dir, 2);
    Headless h;
    resetMouse(h.con);
    // A blank leaves the opening screen and "2" opens the recipes. End goes to the last entry,
    // Recipe 2, which F4 and "y" delete.
    h.hb.key(' ').type("2").key(kKeyEnd).key(kKeyF4).type("y");
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(5, 34, 8), "Recipe 1");
    EXPECT_NE(h.text(6, 34, 8), "Recipe 2") << "recipe 2 is gone";
    // Row 5 is the first row of the listing. The highlighted entry is recognised by its attribute.
    EXPECT_EQ(h.attr(5, 34), kColors.screenAttr) << "the highlight moved up";

    // In file order with one recipe left, the highlight is already on Recipe 1, so no End is
    // needed. Deleting it empties the listing, and the question shown for an empty file appears.
    Headless again;
    resetMouse(h.con);
    again.hb.key(' ').type("2").key(kKeyF4).type("y");
    EXPECT_FALSE(again.runProgram());
    EXPECT_NE(again.rowText(11).find("There are no recipies in the"), std::string::npos)
        << again.dump();
    // Deleting frees a record but does not shorten the file: two records of 514 bytes remain.
    EXPECT_EQ(dir.read("RECIPE.DAT").size(), 2u * 514) << "the slots stay";
}
