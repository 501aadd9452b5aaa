// The recipe section through the whole program: the listing, the recipe
// screen with its ingredient lines, the selection list and the two forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ingredients/fixtures.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "support/frames.h"
#include "support/fsfaults.h"
#include "support/harness.h"

namespace {

// One of its purchase units is one usage unit: the unit cost is the price.
Ingredient ingredient(int num, const std::string& descr, double unitCost, const std::string& dept) {
    // Fields not set here keep the values of sampleIngredient, among them the usage unit that the
    // broken-line test compares. Both counts must be 1, or a cost worked out again from the
    // purchase price would differ from unitCost.
    Ingredient in = sampleIngredient(num, descr, dept);
    in.packCnt = 1;
    in.cntPerPk = 1;
    in.purcCost = unitCost;
    in.unitCost = unitCost;
    return in;
}

// Oil at 1.25 and Vinegar at 0.10 an ounce, Salt and Pepper at 0.01; their
// departments keep them in this order in the selection list.
std::string pantry() {
    // Ingredient n is the nth record of the file, so a test can empty the slot of Salt, number 3,
    // by replacing the bytes from 2 x kIngredRecordLen on.
    std::string s;
    for (const Ingredient& in :
         {ingredient(1, "Oil, olive", 1.25, "A-Oils"), ingredient(2, "Vinegar", 0.10, "B-Acids"),
          ingredient(3, "Salt", 0.01, "C-Spice"), ingredient(4, "Pepper", 0.01, "D-Spice")}) {
        IngredBytes b = encodeRecord(in);
        s.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return s;
}

// Each pair is an ingredient number and its quantity, at most kRecipeLines of them; the lines
// after the last pair stay as Recipe sets them. Quantity 10 at a yield of 95 percent makes 9.5 net
// units, the divisor behind the unit costs expected below.
Recipe recipe(int num, const std::string& descr, std::vector<std::pair<int32_t, float>> lines = {}) {
    Recipe r;
    r.descrip = descr;
    r.dept = "Sauces";
    r.usedBy = "Ounce";
    r.qty = 10;
    r.yield = 95;
    r.recipNum = num;
    for (size_t i = 0; i < lines.size(); ++i) {
        r.ingrNum[i] = lines[i].first;
        r.ingrQty[i] = lines[i].second;
    }
    return r;
}

// The place in the list decides the slot, not recipNum. A Recipe{} with number 0 becomes a free
// record, a hole in the file, and a recipe numbered 77 can be put in slot 1 on purpose.
std::string recipes(const std::vector<Recipe>& list) {
    std::string s;
    for (const Recipe& r : list) {
        RecipeBytes b = r.recipNum ? encodeRecord(r) : freeRecord<Recipe>();
        s.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return s;
}

// Slots count from 1. A file too short for slot n is noted as a failure and gives an empty recipe
// instead of a read past the end of the string; ASSERT_GE would not compile here, as it returns
// without a value.
Recipe stored(const TempDir& dir, int n) {
    std::string all = dir.read("RECIPE.DAT");
    EXPECT_GE(all.size(), size_t(n) * kRecipeRecordLen);
    if (all.size() < size_t(n) * kRecipeRecordLen) return Recipe{};
    return decodeRecord<Recipe>(reinterpret_cast<const uint8_t*>(all.data()) + size_t(n - 1) * kRecipeRecordLen);
}

// Lines numbered 0 are skipped wherever they stand, so a gap between two lines does not show in
// the result. A test that cares about the position looks at ingrNum itself.
std::vector<int32_t> lineNumbers(const Recipe& r) {
    std::vector<int32_t> v;
    for (int32_t n : r.ingrNum)
        if (n) v.push_back(n);
    return v;
}

// Title, main menu "2": the recipe listing (or the empty-file question).
void toRecipes(Headless& h) {
    // Keys are only queued here. runProgram works through them later and returns when they are
    // used up, so the screen a test then reads is the one the last key left behind.
    h.hb.key(' ').type("2");
}

} // namespace

// Builds one recipe from nothing, its first line by keys and its second by mouse, then checks the
// same data twice: as the screen shows it and as RECIPE.DAT holds it.
TEST(RecipeSection, NewRecipeFromTheEmptyFileQuestion) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    Headless h;
    toRecipes(h);
    h.hb.type("y");
    // The form of the new recipe: description, dept, unit, quantity, yield.
    h.hb.type("House vinaigrette").key(kKeyTab).type("Sauces").key(kKeyTab).type("Ounce").key(kKeyTab);
    // The last Tab only leaves the yield field; F6 is what saves the form and opens the recipe
    // screen.
    h.hb.type("10").key(kKeyTab).type("95").key(kKeyTab).key(kKeyF6);
    // By keys: F3, the oil by its first letter, quantity 2.
    h.hb.key(kKeyF3).type("O").key(kKeyEnter).type("2").key(kKeyF6);
    // By mouse: the F3 button, a double click on the vinegar (the second
    // entry, row 18), the F6 button.
    h.hb.click(25, 20).gapTicks(2).click(18, 20).click(18, 20).gapTicks(2).type("3").click(21, 30);
    EXPECT_FALSE(h.runProgram());

    // The second line went before the highlighted first one.
    EXPECT_EQ(h.text(4, 4, 7), "Vinegar") << h.dump();
    EXPECT_EQ(h.text(5, 4, 10), "Oil, olive");
    EXPECT_EQ(h.text(4, 39, 8), "    3.00");
    // 2 ounces of oil at 1.25 make 2.50, and 3 of vinegar at 0.10 make 0.30, together the 2.80 of
    // row 14.
    EXPECT_EQ(h.text(5, 66, 12), "     $2.5000");
    EXPECT_EQ(h.text(14, 17, 17), "House vinaigrette");
    EXPECT_EQ(h.text(14, 66, 12), "     $2.8000");
    EXPECT_EQ(h.text(15, 37, 26), "Ounce(s) per batch (gross)");
    EXPECT_EQ(h.text(15, 68, 7), "   10.0");
    EXPECT_EQ(h.text(16, 70, 6), " 95.0%");
    EXPECT_EQ(h.text(17, 68, 7), "    9.5");
    EXPECT_EQ(h.text(18, 38, 25), "Cost per net usable Ounce");
    // 95 percent of 10 is 9.5 net ounces, and 2.80 / 9.5 = 0.2947.
    EXPECT_EQ(h.text(18, 66, 12), "     $0.2947");

    ASSERT_EQ(dir.read("RECIPE.DAT").size(), size_t(kRecipeRecordLen));
    Recipe r = stored(dir, 1);
    // Texts are stored padded with blanks to the width of their field: 25 for the description, 8
    // for the department, 7 for the unit. The note nobody typed is stored as 74 blanks too.
    EXPECT_EQ(r.descrip, "House vinaigrette        ");
    EXPECT_EQ(r.dept, "Sauces  ");
    EXPECT_EQ(r.usedBy, "Ounce  ");
    EXPECT_EQ(r.qty, 10.0f);
    EXPECT_EQ(r.yield, 95.0f);
    EXPECT_EQ(r.recipNum, 1);
    EXPECT_EQ(lineNumbers(r), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(r.ingrQty[0], 3.0f);
    EXPECT_EQ(r.ingrQty[1], 2.0f);
    EXPECT_EQ(r.note1, std::string(74, ' '));
}

TEST(RecipeSection, InsertingAndLeavingWithoutSaving) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> keys; // on the recipe screen
        std::vector<int32_t> lines;
    };
    const std::vector<std::pair<int32_t, float>> five{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {1, 5}};
    const Case cases[] = {
        {"at line 3 of five",
         [](HeadlessBackend& hb) {
             hb.key(kKeyDown).key(kKeyDown).key(kKeyF3).type("V").key(kKeyEnter).type("7").key(kKeyF6);
         },
         {1, 2, 2, 3, 4, 1}},
        {"selection list left with Esc",
         [](HeadlessBackend& hb) { hb.key(kKeyDown).key(kKeyF3).key(kKeyEsc); },
         {1, 2, 3, 4, 1}},
        {"quantity form left with Esc",
         [](HeadlessBackend& hb) { hb.key(kKeyF3).key(kKeyEnter).type("7").key(kKeyEsc); },
         {1, 2, 3, 4, 1}},
        {"the Escape button of the selection list",
         [](HeadlessBackend& hb) { hb.key(kKeyF3).click(25, 40); }, {1, 2, 3, 4, 1}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", pantry());
        const std::string before = recipes({recipe(1, "Dressing", five)});
        dir.write("RECIPE.DAT", before);
        Headless h;
        toRecipes(h);
        h.hb.key(kKeyEnter);
        c.keys(h.hb);
        EXPECT_FALSE(h.runProgram()) << c.what;
        EXPECT_EQ(lineNumbers(stored(dir, 1)), c.lines) << c.what << "\n" << h.dump();
        if (c.lines.size() == 5) {
            EXPECT_EQ(dir.read("RECIPE.DAT"), before) << c.what;
            EXPECT_EQ(h.text(8, 4, 10), "Oil, olive") << c.what << "\n" << h.dump();
        } else {
            EXPECT_EQ(stored(dir, 1).ingrQty[2], 7.0f) << c.what;
            EXPECT_EQ(h.text(6, 4, 7), "Vinegar") << c.what << "\n" << h.dump();
        }
    }
}

// The refusal must come right at F3, before a selection list opens, and must leave the file
// untouched. The second run starts a new program on the same file and shows that the limit depends
// on the lines in use.
TEST(RecipeSection, ThirtyLinesRefuseInsertion) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    std::vector<std::pair<int32_t, float>> full;
    for (int i = 0; i < kRecipeLines; ++i) full.push_back({3, 1});
    const std::string before = recipes({recipe(1, "Seasoning", full)});
    dir.write("RECIPE.DAT", before);
    Headless h;
    Seen frames(h);
    toRecipes(h);
    h.hb.key(kKeyEnter).key(kKeyF3).gapTicks(60);
    EXPECT_FALSE(h.runProgram());
    EXPECT_TRUE(frames.has("This recipe contains the maximum 30 ingredients."));
    EXPECT_EQ(dir.read("RECIPE.DAT"), before);
    // Thirty lines in the window of seven: it scrolls (column 79 is the bar).
    EXPECT_EQ(h.ch(4, 79), 24) << h.dump();
    EXPECT_EQ(h.ch(10, 79), 25);

    // After deleting one line F3 works again.
    Headless again;
    toRecipes(again);
    // Deleting the first Salt leaves 29 lines and the highlight on the top one. Pepper, found by
    // its letter, goes in before it, so the recipe has 30 lines again and ingredient 4 is the
    // first.
    again.hb.key(kKeyEnter).key(kKeyF4).type("y").key(kKeyF3).type("P").key(kKeyEnter).type("1").key(kKeyF6);
    EXPECT_FALSE(again.runProgram());
    Recipe r = stored(dir, 1);
    EXPECT_EQ(lineNumbers(r).size(), size_t(kRecipeLines));
    EXPECT_EQ(r.ingrNum[0], 4);
}

TEST(RecipeSection, DeletingALine) {
    struct Case {
        std::function<void(HeadlessBackend&)> answer;
        std::vector<int32_t> lines;
    };
    const Case cases[] = {
        {[](HeadlessBackend& hb) { hb.type("y"); }, {1, 3}},
        {[](HeadlessBackend& hb) { hb.click(14, 55); }, {1, 3}},
        {[](HeadlessBackend& hb) { hb.type("n"); }, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", pantry());
        dir.write("RECIPE.DAT", recipes({recipe(1, "Dressing", {{1, 1}, {2, 2}, {3, 3}})}));
        Headless h;
        toRecipes(h);
        h.hb.key(kKeyEnter).key(kKeyDown).key(kKeyF4);
        c.answer(h.hb);
        EXPECT_FALSE(h.runProgram());
        Recipe r = stored(dir, 1);
        EXPECT_EQ(lineNumbers(r), c.lines) << h.dump();
        // The line behind the deleted one moves up together with its quantity, and the slot it
        // left at the end is cleared in both arrays. A remainder there would come back as a third
        // line.
        if (c.lines.size() == 2) {
            EXPECT_EQ(r.ingrQty[1], 3.0f);
            EXPECT_EQ(r.ingrNum[2], 0);
            EXPECT_EQ(r.ingrQty[2], 0.0f);
        }
    }
}

// The recipe lines hold ingredient numbers and quantities but no prices, so the screen has to work
// out the cost from the ingredient file on every visit. Before the change it is 2 x 1.25 + 3 x
// 0.10 = 2.80, afterwards 2 x 2.00 + 3 x 0.10 = 4.30. The first amount is no longer on the last
// screen and is looked up among the recorded frames.
TEST(RecipeSection, ChangedIngredientCostShowsOnTheNextVisit) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    dir.write("RECIPE.DAT", recipes({recipe(1, "Dressing", {{1, 2}, {2, 3}})}));
    Headless h;
    Seen frames(h);
    toRecipes(h);
    h.hb.key(kKeyEnter);
    // The oil costs 2.00 a case (of one pound of one ounce) from now on.
    h.hb.key(kKeyEsc).key(kKeyEsc).type("1").key(kKeyHome).type("O").key(kKeyEnter);
    h.hb.key(kKeyCtrlHome);
    // Ctrl-Home goes to the first field, and nine Tabs from there reach the purchase price. A
    // field added to the ingredient form before the price would change this count.
    for (int i = 1; i < 10; ++i) h.hb.key(kKeyTab);
    h.hb.type("2").key(kKeyTab).key(kKeyF6).key(kKeyEsc).key(kKeyEsc);
    h.hb.type("2").key(kKeyEnter);
    EXPECT_FALSE(h.runProgram());
    EXPECT_TRUE(frames.has("Total food cost:      $2.8000"));
    EXPECT_EQ(h.text(14, 66, 12), "     $4.3000") << h.dump();
    EXPECT_EQ(h.text(4, 66, 12), "     $4.0000");
}

TEST(RecipeSection, NewRecipeTakesTheFirstFreeSlot) {
    struct Case {
        std::vector<Recipe> file;
        bool save;
        int slot;
    };
    // A hole in slot 2 is filled before the file grows; without a hole the recipe is appended as
    // number 4. In the last case nothing is saved, and the slot is not looked at.
    const Case cases[] = {
        {{recipe(1, "Aioli"), Recipe{}, recipe(3, "Chili")}, true, 2},
        {{recipe(1, "Aioli"), recipe(2, "Bechamel"), recipe(3, "Chili")}, true, 4},
        {{recipe(1, "Aioli"), Recipe{}, recipe(3, "Chili")}, false, 2},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", pantry());
        const std::string before = recipes(c.file);
        dir.write("RECIPE.DAT", before);
        Headless h;
        Seen frames(h);
        toRecipes(h);
        h.hb.key(kKeyF3).type("Pesto");
        h.hb.key(c.save ? kKeyF6 : kKeyEsc);
        // Leaving the saved recipe re-sorts the listing: Pesto, without a
        // department, comes first, highlighted.
        if (c.save) h.hb.key(kKeyEsc);
        EXPECT_FALSE(h.runProgram());
        if (!c.save) {
            // Esc on the new recipe's form: back on the main menu, nothing written.
            EXPECT_EQ(dir.read("RECIPE.DAT"), before);
            EXPECT_EQ(h.text(13, 33, 9), "2) Recipe") << h.dump();
            continue;
        }
        Recipe r = stored(dir, c.slot);
        EXPECT_EQ(r.descrip, "Pesto                    ");
        EXPECT_EQ(r.recipNum, c.slot);
        // Only the description was typed. The quantity of 0 leaves no net units to divide by, and
        // the cost per unit must then show as 0.0000.
        EXPECT_EQ(r.qty, 0.0f);
        EXPECT_EQ(lineNumbers(r).size(), 0u);
        EXPECT_TRUE(frames.has("Sorting ....."));
        // Quantity 0: the cost per net usable unit ends one column further left.
        EXPECT_TRUE(frames.has("Cost per net usable             $0.0000 "));
        EXPECT_EQ(h.text(5, 34, 5), "Pesto") << h.dump();
        EXPECT_EQ(h.attr(5, 40), 0x1F);
    }
}

// Drives the form opened by F7 on a stored recipe. The first three cases never press F6, so they
// check what the form recalculates while it is being edited and that the file keeps the old
// values; the last two press it, once refused and once accepted.
TEST(RecipeSection, TheRecipeForm) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> keys; // in the form, on the description
        std::vector<std::tuple<int, int, std::string>> cells; // row, column, as shown
        const char* message;                            // "" none
        const char* descrip;                            // stored afterwards
        const char* usedBy;
    };
    // The labels keep their starting columns 36, 38 and 37 when the unit gets shorter. The four
    // blanks at the end of each expected text prove that the last letters of the longer Portion
    // label were wiped. A yield of 50 makes 5.0 net portions, and 2.80 / 5 = 0.5600.
    const Case cases[] = {
        {"as opened", [](HeadlessBackend&) {},
         {{13, 65, "      $2.8000"},
          {14, 36, "Portion(s) per batch (gross)"},
          {14, 68, "   10.0"},
          {16, 38, "Portion(s) per batch (net)"},
          {16, 68, "    9.5"},
          {17, 37, "Cost per net usable Portion"},
          {17, 65, "      $0.2947"}},
         "", "Dressing                 ", "Portion"},
        // The unit fills its field, so the cursor moves on by itself.
        {"a shorter unit", [](HeadlessBackend& hb) { hb.key(kKeyTab).key(kKeyTab).type("Cup    "); },
         {{14, 34, "  Cup(s) per batch (gross)    "},
          {16, 34, "    Cup(s) per batch (net)    "},
          {17, 34, "   Cost per net usable Cup    "}},
         "", "Dressing                 ", "Portion"},
        {"another yield",
         [](HeadlessBackend& hb) {
             hb.key(kKeyTab).key(kKeyTab).key(kKeyTab).key(kKeyTab).type("50").key(kKeyTab);
         },
         {{16, 68, "    5.0"}, {17, 65, "      $0.5600"}},
         "", "Dressing                 ", "Portion"},
        {"a blank description", [](HeadlessBackend& hb) { hb.type(std::string(25, ' ')).key(kKeyF6); },
         {}, "The recipe must have a description before saving.", "Dressing                 ",
         "Portion"},
        {"leading blanks", [](HeadlessBackend& hb) { hb.type("  Dressing").key(kKeyF6); }, {}, "",
         "  Dressing               ", "Portion"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", pantry());
        Recipe r = recipe(1, "Dressing", {{1, 2}, {2, 3}});
        // Seven letters fill the unit field, so the stored text has no padding to expect.
        r.usedBy = "Portion";
        dir.write("RECIPE.DAT", recipes({r}));
        Headless h;
        h.hb.idleLimitMs = 1000; // a waiting form polls every few milliseconds
        Seen frames(h);
        toRecipes(h);
        h.hb.key(kKeyEnter).key(kKeyF7);
        c.keys(h.hb);
        EXPECT_FALSE(h.runProgram()) << c.what;
        for (const auto& [row, col, text] : c.cells)
            EXPECT_EQ(h.text(row, col, int(text.size())), text) << c.what << "\n" << h.dump();
        // The message is looked for in all recorded frames, as it need not be on the last screen.
        if (*c.message) {
            EXPECT_TRUE(frames.has(c.message)) << c.what;
        }
        Recipe s = stored(dir, 1);
        EXPECT_EQ(s.descrip, c.descrip) << c.what;
        EXPECT_EQ(s.usedBy, c.usedBy) << c.what;
        EXPECT_EQ(lineNumbers(s), (std::vector<int32_t>{1, 2})) << c.what;
    }
}

TEST(RecipeSection, BrokenLinesShowAndCostNothing) {
    TempDir dir;
    std::string ingredients = pantry();
    IngredBytes freeSlot = freeRecord<Ingredient>();
    // Empties slot 3, so ingredient 3 is missing inside the file, while number 99 in the recipe
    // points past its end. Both must give the same kind of line.
    ingredients.replace(2 * kIngredRecordLen, kIngredRecordLen,
                        reinterpret_cast<const char*>(freeSlot.data()), freeSlot.size());
    dir.write("INGRED.DAT", ingredients);
    // Quantities no form stores: nothing spills out of their columns.
    dir.write("RECIPE.DAT", recipes({recipe(1, "Dressing", {{1, 2}, {3, 5}, {99, 1}, {2, 3e38f}, {4, NAN}})}));
    Headless h;
    toRecipes(h);
    h.hb.key(kKeyEnter);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(5, 4, 34), "Missing ingredient #3     *BROKEN*") << h.dump();
    EXPECT_EQ(h.text(6, 4, 34), "Missing ingredient #99    *BROKEN*");
    EXPECT_EQ(h.text(6, 66, 12), "     $0.0000");
    const std::string costsNothing = "   $0.0000      $0.0000";
    // The expected row is 74 characters wide: 25 of name, 10 of marker, 8 blanks for the quantity,
    // 1 blank, 7 of unit and 23 of costs. A quantity printed as 3e38 or as not a number would
    // break these columns.
    EXPECT_EQ(h.text(7, 4, 74), padTo("Vinegar", 25) + " *BROKEN* " + std::string(8, ' ') + " " +
                                    padTo(ingredient(2, "", 0, "").usedBy, 7) + costsNothing)
        << h.dump();
    EXPECT_EQ(h.text(8, 4, 74), padTo("Pepper", 25) + " *BROKEN* " + std::string(8, ' ') + " " +
                                    padTo(ingredient(4, "", 0, "").usedBy, 7) + costsNothing);
    // Only the oil counts, 2 x 1.25 = 2.50. If the quantity that is not a number reached the sum,
    // the whole total would be lost.
    EXPECT_EQ(h.text(14, 66, 12), "     $2.5000");
}

// Each way of changing a recipe is tried on a file that cannot be written. The change has to be
// taken back in memory as well: an oil quantity of 9 left standing would show 9 x 1.25 + 0.30 =
// 11.55 instead of 2.80.
TEST(RecipeSection, FailedWritesAreSaidAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> keys;
    };
    const Case cases[] = {
        {"a quantity", [](HeadlessBackend& hb) { hb.key(kKeyEnter).type("9").key(kKeyF6); }},
        {"an insertion",
         [](HeadlessBackend& hb) { hb.key(kKeyF3).key(kKeyEnter).type("9").key(kKeyF6); }},
        {"a deletion", [](HeadlessBackend& hb) { hb.key(kKeyF4).type("y"); }},
        {"the form",
         [](HeadlessBackend& hb) { hb.key(kKeyF7).type("Vinaigrette").key(kKeyF6).gapTicks(200).key(kKeyEsc); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", pantry());
        const std::string before = recipes({recipe(1, "Dressing", {{1, 2}, {2, 3}})});
        dir.write("RECIPE.DAT", before);
        // The flag is set after the file is written and before the program starts. Not every file
        // system or user can set it, and then the whole test is skipped, not failed.
        if (!setImmutable("RECIPE.DAT", true)) GTEST_SKIP() << "the file system keeps no immutable flag";
        Headless h;
        Seen frames(h);
        toRecipes(h);
        h.hb.key(kKeyEnter);
        c.keys(h.hb);
        h.hb.gapTicks(200);
        EXPECT_FALSE(h.runProgram()) << c.what;
        // An immutable file cannot be deleted, so the flag must go before the temporary directory
        // is cleaned up at the end of the loop body.
        setImmutable("RECIPE.DAT", false);
        EXPECT_TRUE(frames.has("NOT saved")) << c.what;
        EXPECT_EQ(dir.read("RECIPE.DAT"), before) << c.what;
        // The screen shows the recipe as the file holds it.
        EXPECT_EQ(h.text(14, 66, 12), "     $2.8000") << c.what << "\n" << h.dump();
        EXPECT_EQ(h.text(4, 4, 10), "Oil, olive") << c.what;
    }
}

TEST(RecipeSection, DamagedRecordsAreShownWithoutHarm) {
    // Records of noise: numbers that are no numbers, ingredient numbers that
    // point anywhere, a record number that is not its slot.
    std::string noise;
    // A constant seed gives the same bytes on every run, so a failure can be repeated. The top
    // byte is taken because the low bits of such a generator repeat after a short period.
    uint32_t seed = 99;
    for (int i = 0; i < 3 * kRecipeRecordLen; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise += char(seed >> 24);
    }
    for (int r = 0; r < 3; ++r) {
        uint8_t* p = reinterpret_cast<uint8_t*>(noise.data()) + r * kRecipeRecordLen;
        // The first two records get the number of their slot, and the third gets 77 in slot 3. No
        // record is numbered 0, so none of them is taken for a free slot.
        putI32(p + kField<&Recipe::recipNum>.at, r == 2 ? 77 : r + 1);
    }
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    dir.write("RECIPE.DAT", noise);
    Headless h;
    toRecipes(h);
    for (int r = 0; r < 3; ++r) {
        // For each record: open it, move down its lines, open the form, leave both with Esc, and
        // go on to the next one in the listing. Nothing is saved on this way, so the file must
        // come out exactly as the noise went in.
        h.hb.key(kKeyEnter).key(kKeyDown).key(kKeyF7).key(kKeyEsc).key(kKeyEsc).key(kKeyDown);
    }
    h.hb.key(kKeyEsc);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(dir.read("RECIPE.DAT"), noise);
    EXPECT_EQ(h.text(13, 33, 9), "2) Recipe") << h.dump();
}

TEST(RecipeSection, SelectionListInTheIngredientOrder) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    dir.write("RECIPE.DAT", recipes({recipe(1, "Dressing", {{1, 2}})}));
    // Ingredients by description, recipes unsorted.
    std::string setup(54, '\0');
    // The number at offset 0 sets the order of the ingredients, the one at offset 10 that of the
    // recipes, which is also where the listing test below finds its choice.
    putI16(reinterpret_cast<uint8_t*>(setup.data()), 12);
    putI16(reinterpret_cast<uint8_t*>(setup.data()) + 10, 1);
    dir.write("SETUP.DAT", setup);
    Headless h;
    Seen frames(h);
    toRecipes(h);
    h.hb.key(kKeyEnter).key(kKeyF3);
    EXPECT_FALSE(h.runProgram());
    EXPECT_TRUE(frames.has("Sorting....."));
    EXPECT_EQ(h.text(15, 5, 71),
              "         DESCRIPTION           VENDOR      DEPT     UNIT    UNIT COST  ")
        << h.dump();
    EXPECT_EQ(h.attr(15, 5), 0x70);
    EXPECT_EQ(h.ch(16, 5), 201);
    EXPECT_EQ(h.ch(16, 75), 187);
    // Pepper follows the oil here. In the department order, used by the tests without a SETUP.DAT,
    // row 18 holds the vinegar.
    EXPECT_EQ(h.text(17, 7, 10), "Oil, olive");
    EXPECT_EQ(h.text(18, 7, 6), "Pepper");
    // The shadow: columns 76-77 from the frame's top row to its bottom row,
    // and the row below the frame from column 7 to 77.
    for (auto [row, col] : {std::pair{16, 76}, {16, 77}, {21, 77}, {22, 76}, {22, 7}, {22, 77}})
        EXPECT_EQ(h.attr(row, col), 0x08) << row << "," << col;
    // The cells just above, left and right of the shadow must keep their own colours, which pins
    // its size from outside.
    for (auto [row, col] : {std::pair{15, 76}, {22, 6}, {22, 78}})
        EXPECT_NE(h.attr(row, col), 0x08) << row << "," << col;
}

// The record says 77 but lies in slot 1. Saving a new quantity must write it back to slot 1 and
// with that number; going by the 77 would put it far behind the end of the file.
TEST(RecipeSection, ALineChangeWritesTheRecordWithItsOwnNumber) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    dir.write("RECIPE.DAT", recipes({recipe(77, "Dressing", {{1, 2}})})); // in slot 1
    Headless h;
    toRecipes(h);
    h.hb.key(kKeyEnter).key(kKeyEnter).type("9").key(kKeyF6);
    EXPECT_FALSE(h.runProgram());
    Recipe r = stored(dir, 1);
    EXPECT_EQ(r.recipNum, 1);
    EXPECT_EQ(r.ingrQty[0], 9.0f);
}

TEST(RecipeSection, ListingOrdersAndLetterSearch) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> keys; // on the listing
        const char* heading;                        // row 3 from column 22
        const char* first;                          // row 5 from column 24
        int litRow;                                 // the highlighted row
        int setupBytes;                             // size of SETUP.DAT, -1 missing
        int storedOrder;                            // at offset 10 of a whole record
    };
    const char* deptFirst = "    DEPT           DESCRIPTION         ";
    const char* descrFirst = "         DESCRIPTION           DEPT    ";
    // By department the rows are cobbler on 5, Pie on 6 and Chili on 7. The search ignores case,
    // starts after the highlight and wraps around: one c goes from cobbler to Chili, a second one
    // back to cobbler. SETUP.DAT is missing until F2 is pressed, empty when no other order is
    // chosen, and a whole record of 54 bytes after a change.
    const Case cases[] = {
        {"as stored", [](HeadlessBackend&) {}, deptFirst, "Dessert   cobbler", 5, -1, 0},
        {"c finds Chili after the highlight",
         [](HeadlessBackend& hb) { hb.type("c"); }, deptFirst, "Dessert   cobbler", 7, -1, 0},
        {"c twice", [](HeadlessBackend& hb) { hb.type("cc"); }, deptFirst, "Dessert   cobbler", 5, -1, 0},
        {"a letter nothing starts with", [](HeadlessBackend& hb) { hb.key(kKeyDown).type("x"); },
         deptFirst, "Dessert   cobbler", 6, -1, 0},
        {"F2 to Description/Dept",
         [](HeadlessBackend& hb) { hb.key(kKeyF2).key(kKeyDown).key(kKeyEnter); }, descrFirst,
         "Chili                      Soups", 5, 54, 3},
        {"F2 on the current order", [](HeadlessBackend& hb) { hb.key(kKeyF2).key(kKeyEnter); },
         deptFirst, "Dessert   cobbler", 5, 0, 0},
        {"F2 left with Esc", [](HeadlessBackend& hb) { hb.key(kKeyF2).key(kKeyDown).key(kKeyEsc); },
         deptFirst, "Dessert   cobbler", 5, 0, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", pantry());
        // The departments differ from the alphabet on purpose: Chili is first by description but
        // last by department, so the first row tells the two orders apart.
        Recipe chili = recipe(1, "Chili"), cobbler = recipe(2, "cobbler"), pie = recipe(3, "Pie");
        chili.dept = "Soups";
        cobbler.dept = pie.dept = "Dessert";
        dir.write("RECIPE.DAT", recipes({chili, cobbler, pie}));
        Headless h;
        toRecipes(h);
        c.keys(h.hb);
        EXPECT_FALSE(h.runProgram()) << c.what;
        EXPECT_EQ(h.text(3, 22, 39), c.heading) << c.what << "\n" << h.dump();
        EXPECT_EQ(h.attr(3, 22), 0x70) << c.what;
        EXPECT_EQ(h.text(5, 24, int(std::string(c.first).size())), c.first) << c.what;
        EXPECT_EQ(h.attr(c.litRow, 24), 0x1F) << c.what << "\n" << h.dump();
        const std::string setup = dir.read("SETUP.DAT");
        // A missing file and an empty one would both have no bytes to compare, so the missing one
        // is checked by its existence.
        if (c.setupBytes < 0) {
            EXPECT_FALSE(fileExists(h.files, "SETUP.DAT")) << c.what;
        } else {
            EXPECT_EQ(int(setup.size()), c.setupBytes) << c.what;
        }
        // The stored order can be read from a whole record only; with an empty file offset 10
        // would lie outside the string.
        if (c.setupBytes == 54) {
            EXPECT_EQ(getI16(reinterpret_cast<const uint8_t*>(setup.data()) + 10), c.storedOrder);
        }
    }
}
