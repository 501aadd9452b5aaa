// The menu item section through the whole program: the listing, the item
// screen with its ingredient and recipe lines, the selection lists, the
// Define/Edit form and its pricing actions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "storage/dates.h"
#include "kitchen/records.h"
#include "storage/settings.h"
#include "support/costfiles.h"
#include "support/frames.h"
#include "support/fsfaults.h"
#include "support/harness.h"

namespace {

// Fields not set here keep the record's defaults. The unit cost is given outright instead of
// coming from a purchase cost, so a line's cost is simply its quantity times this figure.
Ingredient ingredient(int num, const std::string& descr, const std::string& dept, double unitCost) {
    Ingredient in;
    in.descr = descr;
    in.dept = dept;
    in.usedBy = "ounce";
    in.ingrNum = num;
    in.unitCost = unitCost;
    return in;
}

// Beef at 1.37 an ounce, mayonnaise at the given cost, a unit at 1.00; by
// department the selection list shows mayonnaise, beef, unit.
std::string pantry(double mayo = 0.05) {
    std::string s;
    for (const Ingredient& in : {ingredient(1, "Beef patty", "Meat", 1.37),
                                 ingredient(2, "Mayonnaise", "Grocery", mayo),
                                 ingredient(3, "Unit", "Test", 1.00)}) {
        // Records are joined without separators and in number order, so ingredient n is the n-th
        // record of the file.
        IngredBytes b = encodeRecord(in);
        s.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return s;
}

// Recipe 1: 10 portions at 80 %, 20 ounces of mayonnaise (batch 1.00 at 0.05).
std::string sauce() {
    // The shape reads number, portions, yield and lines, here 20 of ingredient 2. With the default
    // pantry a portion costs 1.00 / (10 * 80) * 100 = 0.125.
    return recipeFile({{1, 10, 80, {{2, 20}}}});
}

// The fixed price date lets a test see whether a save stamped a new date or kept the old one. The
// desired profits of $4 and 50 % are what a refused change has to leave behind.
MenuItem item(int num, const std::string& descr, std::vector<MenuLineShape> lines, double price) {
    MenuItem m = makeMenuItem(num, lines, price);
    m.descrip = descr;
    m.dgpDllar = 4;
    m.dgpPrcnt = 50;
    m.priceDate = 16000;
    return m;
}

// Joining these results gives a whole MENU.DAT, and comparing them also covers fields that no
// screen shows.
std::string recordBytes(const MenuItem& m) {
    MenuBytes b = encodeRecord(m);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// n counts from 1, so item 2 starts one record length into the file. EXPECT does not leave the
// function, hence the second test of the size: a short file gives a blank item instead of a read
// past the end of the string.
MenuItem stored(const TempDir& dir, int n) {
    std::string all = dir.read("MENU.DAT");
    EXPECT_GE(all.size(), size_t(n) * kMenuRecordLen);
    if (all.size() < size_t(n) * kMenuRecordLen) return MenuItem{};
    return decodeRecord<MenuItem>(reinterpret_cast<const uint8_t*>(all.data()) + size_t(n - 1) * kMenuRecordLen);
}

// Title, main menu "3": the menu item listing (or the empty-file question).
void toMenuItems(Headless& h) {
    // Input is only queued here and is played once runProgram starts, so a test adds its own keys
    // after this call.
    h.hb.key(' ').type("3");
}

} // namespace

// The expected figures rest on one total, T = 2 * 0.125 + 1 * 1.37 = 1.62, so a wrong cost in
// either line also upsets the price, profit and percentage fields.
TEST(MenuItemSection, NewItemWithAnIngredientAndARecipe) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    dir.write("RECIPE.DAT", sauce());
    Headless h;
    // Taken from the program's own console, so that the test and the new item's price date use the
    // same clock.
    const int today = todayDayNumber(h.con);
    toMenuItems(h);
    // There is no MENU.DAT yet, so the section first asks its question, and "y" leads straight to
    // the form of a new item.
    h.hb.type("y");
    // The form: description, dept, price, desired gross profit $ and %.
    h.hb.type("Cheeseburger").key(kKeyTab).type("Burgers").key(kKeyTab).type("6").key(kKeyTab);
    h.hb.type("4").key(kKeyTab).type("70").key(kKeyTab).key(kKeyF6);
    // By keys: F3, the beef by its first letter, quantity 1.
    h.hb.key(kKeyF3).type("B").key(kKeyEnter).type("1").key(kKeyF6);
    // By mouse: the F9 button, a double click on the recipe (row 15), 2, the
    // F6 button.
    h.hb.click(25, 60).gapTicks(2).click(15, 20).click(15, 20).gapTicks(2).type("2").click(21, 30);
    // The script stops while the program is still running, for which the call returns false. The
    // last screen can then be read through h.
    EXPECT_FALSE(h.runProgram());

    // The recipe went before the highlighted beef line.
    EXPECT_EQ(h.text(4, 3, 14), "R  Recipe 1   ") << h.dump();
    EXPECT_EQ(h.text(4, 41, 39), "    2.00 portion   $0.1250      $0.2500");
    EXPECT_EQ(h.text(5, 3, 46), "I  Beef patty                Meat         1.00");
    EXPECT_EQ(h.text(5, 50, 30), "ounce     $1.3700      $1.3700");

    // T held as a single after each line; the figures from it.
    const float t = float(0.25f + 1.37);
    // The sum is made in double and then narrowed. This confirms that it lands on the same single
    // as 1.62, the figure the values below are worked out from.
    EXPECT_EQ(t, 1.62f);
    EXPECT_EQ(h.text(13, 17, 12), "Cheeseburger");
    EXPECT_EQ(h.text(14, 17, 8), "Burgers ");
    EXPECT_EQ(h.text(14, 38, 10), dayToDate(today));
    EXPECT_EQ(h.text(14, 66, 12), "     $1.6200");
    // Food cost is 1.62 / 6 = 27.0 %. What remains of the price is 6 - 1.62 = 4.38, or 73.0 %.
    EXPECT_EQ(h.text(15, 68, 8), "   27.0%");
    EXPECT_EQ(h.text(16, 66, 10), "     $6.00");
    EXPECT_EQ(h.text(17, 13, 12), "     $4.0000");
    // The price needed for a profit of $4 is 1.62 + 4 = 5.62.
    EXPECT_EQ(h.text(17, 36, 11), "     $5.620");
    EXPECT_EQ(h.text(17, 66, 12), "     $4.3800");
    EXPECT_EQ(h.text(18, 17, 6), " 70.0%");
    // A profit of 70 % leaves 30 % of the price for food, so the price needed is 1.62 / 0.30 =
    // 5.40.
    EXPECT_EQ(h.text(18, 36, 11), "     $5.400");
    EXPECT_EQ(h.text(18, 68, 8), "   73.0%");

    // The record, byte for byte.
    MenuItem want;
    want.descrip = "Cheeseburger";
    want.dept = "Burgers";
    want.currPrc = 6;
    want.dgpDllar = 4;
    want.dgpPrcnt = 70;
    want.priceDate = int16_t(today);
    want.menuNum = 1;
    // Slots follow the order on the screen, so the recipe comes first although the beef was
    // entered first. Both lines hold number 1, and only the source tells recipe 1 from ingredient
    // 1.
    want.lineSrc[0] = kLineRecipe, want.lineNum[0] = 1, want.lineQty[0] = 2;
    want.lineSrc[1] = kLineIngredient, want.lineNum[1] = 1, want.lineQty[1] = 1;
    EXPECT_EQ(dir.read("MENU.DAT"), recordBytes(want));
}

// F8 works out the desired profit in dollars from the current price, 6 - 1.5 = 4.5, and F9 the
// percentage, 4.5 / 6 = 75 %. A refused result must leave the stored 4 and 50 alone.
TEST(MenuItemSection, SettingTheDesiredGrossProfit) {
    struct Case {
        int key;
        double price;
        float qty; // of the ingredient at 1.00: T
        double dollars;
        float percent;
        const char* message;
    };
    // At a price of 1 the profit would be -0.5, so both keys refuse. A price of 0 leaves the
    // percentage as it was, without a message. (100 - 1) / 100 gives 99 %, which is still
    // accepted, while 199 / 200 gives 99.5 % and is refused.
    const Case cases[] = {
        {kKeyF8, 6, 1.5f, 4.5, 50, ""},
        {kKeyF8, 1, 1.5f, 4, 50, "Desired gross profit$ may not be negative."},
        {kKeyF9, 6, 1.5f, 4, 75, ""},
        {kKeyF9, 1, 1.5f, 4, 50, "Desired gross profit% may not be negative."},
        {kKeyF9, 0, 1.5f, 4, 50, ""},
        {kKeyF9, 100, 1, 4, 99, ""},
        {kKeyF9, 200, 1, 4, 50, "Desired gross profit% exceeds maximum allowable 99% input."},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", pantry());
        dir.write("MENU.DAT", recordBytes(item(1, "Plate", {{kLineIngredient, 3, c.qty}}, c.price)));
        Headless h;
        Frames frames(h);
        toMenuItems(h);
        // The pause gives a message time on the screen before F6. The form is saved in the refused
        // cases too, so the record itself shows that the old values survived.
        h.hb.key(kKeyEnter).key(kKeyF7).key(c.key).gapTicks(100).key(kKeyF6);
        EXPECT_FALSE(h.runProgram());
        const std::string what = std::to_string(c.key) + " at " + std::to_string(c.price);
        MenuItem m = stored(dir, 1);
        // Exact comparison works here because whole numbers and halves have exact binary forms.
        EXPECT_EQ(m.dgpDllar, c.dollars) << what;
        EXPECT_EQ(m.dgpPrcnt, c.percent) << what;
        // The price was only read, not changed, so saving must keep the old date.
        EXPECT_EQ(m.priceDate, 16000) << what;
        if (*c.message) {
            EXPECT_TRUE(frames.has(c.message)) << what;
        } else {
            EXPECT_FALSE(frames.has("Desired gross profit")) << what;
        }
        // After F8 or F9 the price the desired gross profit calls for is the price.
        if (c.key == kKeyF8 && !*c.message) {
            // Required price from dollars: 1.5 + 4.5 = 6.
            EXPECT_EQ(h.text(17, 36, 11), "     $6.000") << h.dump();
        }
        if (c.key == kKeyF9 && c.percent == 75) {
            // Required price from the percentage: 1.5 / (1 - 0.75) = 6.
            EXPECT_EQ(h.text(18, 36, 11), "     $6.000") << h.dump();
        }
    }
}

TEST(MenuItemSection, ThePriceDateFollowsAChangedPriceOnly) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> keys;
        bool dated;
        bool saved;
    };
    // The third case presses F6 with the cursor still in the price field, so the change has to be
    // noticed on saving and not just on leaving the field. In the last case F8 and F9 alter the
    // form alone, and Esc drops that.
    const Case cases[] = {
        {"another field", [](HeadlessBackend& hb) { hb.type("X").key(kKeyF6); }, false, true},
        {"the price, left",
         [](HeadlessBackend& hb) { hb.key(kKeyTab).key(kKeyTab).type("7").key(kKeyTab).key(kKeyF6); }, true, true},
        {"the price, saved in its field",
         [](HeadlessBackend& hb) { hb.key(kKeyTab).key(kKeyTab).type("7").key(kKeyF6); }, true, true},
        {"F8 and F9 alone", [](HeadlessBackend& hb) { hb.key(kKeyF8).key(kKeyF9).key(kKeyEsc); }, false, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", pantry());
        const std::string before = recordBytes(item(1, "Plate", {{kLineIngredient, 3, 1.5f}}, 6));
        dir.write("MENU.DAT", before);
        Headless h;
        const int today = todayDayNumber(h.con);
        toMenuItems(h);
        h.hb.key(kKeyEnter).key(kKeyF7);
        c.keys(h.hb);
        EXPECT_FALSE(h.runProgram());
        if (!c.saved) {
            EXPECT_EQ(dir.read("MENU.DAT"), before) << c.what;
            continue;
        }
        EXPECT_EQ(stored(dir, 1).priceDate, c.dated ? today : 16000) << c.what;
    }
}

TEST(MenuItemSection, AChangedIngredientCostReachesTheItemThroughItsRecipe) {
    TempDir dir;
    dir.write("RECIPE.DAT", sauce());
    dir.write("MENU.DAT", recordBytes(item(1, "Plate", {{kLineRecipe, 1, 2}}, 6)));
    // The item and recipe files stay as they are between the rounds. A new program start meets
    // only a changed ingredient cost, so a total kept from the first round would show.
    for (double mayo : {0.05, 0.10}) {
        dir.write("INGRED.DAT", pantry(mayo));
        Headless h;
        toMenuItems(h);
        h.hb.key(kKeyEnter);
        EXPECT_FALSE(h.runProgram());
        // 2 of 10 portions at 80 % of a batch of 20 ounces of mayonnaise.
        const float t = float(2.0 / (10.0f * 80.0f) * float(20 * mayo) * 100);
        // Two portions cost 0.25 when the batch costs 1.00, and 0.50 when it costs 2.00. Testing
        // mayo with == holds because it comes from the same literal, and t serves only the failure
        // message.
        EXPECT_EQ(h.text(14, 66, 12), mayo == 0.05 ? "     $0.2500" : "     $0.5000") << t << h.dump();
        EXPECT_EQ(h.text(17, 66, 12), mayo == 0.05 ? "     $5.7500" : "     $5.5000");
    }
}

TEST(MenuItemSection, DeletingAndReusingTheSlot) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    dir.write("MENU.DAT", recordBytes(item(1, "Alpha", {}, 1)) + recordBytes(item(2, "Bravo", {}, 2)) +
                              recordBytes(item(3, "Charlie", {}, 3)));
    {
        Headless h;
        Frames frames(h);
        toMenuItems(h);
        // Bravo deleted by keys; then a new item without a price.
        h.hb.key(kKeyDown).key(kKeyF4).type("y");
        // F6 saves the form and opens the new item's own screen, so Esc is needed to get back to
        // the listing that is checked below.
        h.hb.key(kKeyF3).type("Soup").key(kKeyF6).key(kKeyEsc);
        EXPECT_FALSE(h.runProgram());
        EXPECT_TRUE(frames.has("Delete this menu item? (Y / N)"));
        EXPECT_TRUE(frames.has("(This WILL also delete this item from all Menu Mix files)"));
        // Still three records: the new item took Bravo's slot instead of being added at the end,
        // and with the slot it took number 2.
        ASSERT_EQ(dir.read("MENU.DAT").size(), size_t(3 * kMenuRecordLen));
        MenuItem m = stored(dir, 2);
        // The description comes back padded with blanks to its full 25 characters, 4 + 21.
        EXPECT_EQ(m.descrip, "Soup" + std::string(21, ' '));
        EXPECT_EQ(m.menuNum, 2);
        EXPECT_EQ(m.priceDate, -32768); // a price never set
        EXPECT_EQ(h.text(5, 34, 5), "Alpha") << h.dump();
        EXPECT_EQ(h.text(6, 34, 7), "Charlie");
        EXPECT_EQ(h.text(7, 34, 4), "Soup");
    }
    {
        // Soup deleted by a click on the "Y"; Esc on a new item's form leaves
        // the section and the slot free.
        Headless h;
        toMenuItems(h);
        // End reaches Soup, the last entry. The second half of the script starts a new item and
        // gives it up, which must not write anything into the freed slot.
        h.hb.key(kKeyEnd).key(kKeyF4).click(11, 49).key(kKeyF3).key(kKeyEsc);
        EXPECT_FALSE(h.runProgram());
        // A free slot holds exactly the encoding of a blank item, so a leftover field of Soup
        // would fail here.
        EXPECT_EQ(dir.read("MENU.DAT").substr(kMenuRecordLen, kMenuRecordLen), recordBytes(MenuItem{}));
        EXPECT_EQ(h.text(15, 33, 12), "3) Menu Item") << h.dump();
    }
}

TEST(MenuItemSection, NoRecipesToInsert) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    const std::string before = recordBytes(item(1, "Plate", {{kLineIngredient, 3, 1}}, 6));
    dir.write("MENU.DAT", before);
    Headless h;
    Frames frames(h);
    toMenuItems(h);
    // The item screen gets no further key after F9, so the checks below see it as the message left
    // it.
    h.hb.key(kKeyEnter).key(kKeyF9).gapTicks(100);
    EXPECT_FALSE(h.runProgram());
    EXPECT_TRUE(frames.has("No recipes exist."));
    EXPECT_EQ(h.hb.chirps(), 0);
    EXPECT_EQ(dir.read("MENU.DAT"), before);
    EXPECT_EQ(h.text(4, 3, 7), "I  Unit");
    EXPECT_EQ(h.attr(4, 3), 0x1F); // the screen goes on with its highlight
}

TEST(MenuItemSection, FailedWritesAreSaidAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> keys;
    };
    // Each script starts on the item screen and makes one kind of write. The form's script ends
    // with Esc because the form stays open after the failed save.
    const Case cases[] = {
        {"a quantity", [](HeadlessBackend& hb) { hb.key(kKeyEnter).type("9").key(kKeyF6); }},
        {"an insertion", [](HeadlessBackend& hb) { hb.key(kKeyF3).key(kKeyEnter).type("9").key(kKeyF6); }},
        {"a deletion", [](HeadlessBackend& hb) { hb.key(kKeyF4).type("y"); }},
        {"the form", [](HeadlessBackend& hb) { hb.key(kKeyF7).type("X").key(kKeyF6).gapTicks(200).key(kKeyEsc); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", pantry());
        const std::string before = recordBytes(item(1, "Plate", {{kLineIngredient, 3, 1.5f}}, 6));
        dir.write("MENU.DAT", before);
        // The flag makes the file refuse writes while it can still be read. Where it cannot be set
        // the writes would succeed, so the test is skipped.
        if (!setImmutable("MENU.DAT", true)) GTEST_SKIP() << "the file system keeps no immutable flag";
        Headless h;
        Frames frames(h);
        toMenuItems(h);
        h.hb.key(kKeyEnter);
        c.keys(h.hb);
        h.hb.gapTicks(200);
        EXPECT_FALSE(h.runProgram()) << c.what;
        // The flag has to come off before the directory is cleaned up, because an immutable file
        // cannot be removed. The check above is an EXPECT for that reason too: an ASSERT would
        // return with the flag still set.
        setImmutable("MENU.DAT", false);
        EXPECT_TRUE(frames.has("NOT saved")) << c.what;
        EXPECT_EQ(dir.read("MENU.DAT"), before) << c.what;
        // The screen must fall back to the stored line, 1.5 * 1.00. A quantity of 9 left in memory
        // would show $9.0000, and a deleted line $0.0000.
        EXPECT_EQ(h.text(14, 66, 12), "     $1.5000") << c.what << "\n" << h.dump();
    }
}

TEST(MenuItemSection, BrokenLinesShowAndCostNothing) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    dir.write("RECIPE.DAT", sauce());
    // Ingredient 9 and recipe 4 are beyond their files.
    dir.write("MENU.DAT", recordBytes(item(1, "Plate", {{kLineIngredient, 9, 1}, {kLineRecipe, 4, 1},
                                                         {kLineIngredient, 3, 1.5f}}, 6)));
    Headless h;
    toMenuItems(h);
    h.hb.key(kKeyEnter);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(4, 3, 48), "I  Missing ingredient #9     *BROKEN*     1.00  ") << h.dump();
    EXPECT_EQ(h.text(4, 68, 12), "     $0.0000");
    EXPECT_EQ(h.text(5, 3, 48), "R  Missing recipe #4         *BROKEN*     1.00  ");
    // Only the third line counts, 1.5 * 1.00. The broken lines add 0 and do not stop the total.
    EXPECT_EQ(h.text(14, 66, 12), "     $1.5000");
}

TEST(MenuItemSection, ThirtyLinesRefuseInsertion) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    const std::string before =
        recordBytes(item(1, "Plate", std::vector<MenuLineShape>(30, {kLineIngredient, 3, 1}), 60));
    dir.write("MENU.DAT", before);
    Headless h;
    Frames frames(h);
    toMenuItems(h);
    // Both ways of inserting are tried, an ingredient with F3 and a recipe with F9, and each
    // refusal chirps once.
    h.hb.key(kKeyEnter).key(kKeyF3).gapTicks(100).key(kKeyF9).gapTicks(100);
    EXPECT_FALSE(h.runProgram());
    EXPECT_TRUE(frames.has("This menu item contains the maximum 30 items."));
    EXPECT_EQ(h.hb.chirps(), 2);
    EXPECT_EQ(dir.read("MENU.DAT"), before);
    EXPECT_EQ(h.text(14, 66, 12), "    $30.0000");
}

TEST(MenuItemSection, ListingOrdersAndLetterSearch) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    // The lower-case "cobbler" shows that neither the order nor the letter search heeds case: by
    // character code it would come after "Pie".
    MenuItem chili = item(1, "Chili", {}, 1), cobbler = item(2, "cobbler", {}, 1), pie = item(3, "Pie", {}, 1);
    chili.dept = "Soups";
    cobbler.dept = "Dessert";
    pie.dept = "Dessert";
    dir.write("MENU.DAT", recordBytes(chili) + recordBytes(cobbler) + recordBytes(pie));
    // Finds the highlight by its colour in the three listing rows. If no row is lit the result is
    // empty, which matches none of the expected texts.
    auto highlighted = [](Headless& h) {
        for (int row = 5; row <= 7; ++row)
            if (h.attr(row, 30) == 0x1F) return h.text(row, 24, 35);
        return std::string();
    };
    {
        // Order 2: Dessert cobbler, Dessert Pie, Soups Chili.
        Headless h;
        toMenuItems(h);
        h.hb.key(kKeyDown);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(h.text(3, 22, 39), "    DEPT           DESCRIPTION         ");
        EXPECT_EQ(h.text(5, 24, 35), "Dessert   cobbler                  ");
        EXPECT_EQ(highlighted(h), "Dessert   Pie                      ");
    }
    struct Case {
        const char* keys;
        const char* lit;
    };
    // F2, "Description/Dept": Chili, cobbler, Pie; Down puts the highlight on
    // Pie, c wraps to Chili, c again finds cobbler; x finds nothing.
    const Case cases[] = {{"c", "Chili"}, {"cc", "cobbler"}, {"ccx", "cobbler"}};
    for (const Case& c : cases) {
        // The chosen order is saved in this file. Without emptying it, later rounds would start in
        // order 3 instead of 2, and the keys for F2's list would begin from another state.
        dir.write("SETUP.DAT", "");
        Headless h;
        toMenuItems(h);
        h.hb.key(kKeyDown).key(kKeyF2).key(kKeyDown).key(kKeyEnter).key(kKeyDown).type(c.keys);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(h.text(3, 22, 39), "         DESCRIPTION           DEPT    ") << c.keys;
        const std::string dept = std::string(c.lit) == "Chili" ? "Soups   " : "Dessert ";
        // The description column takes 27 characters and the department 8, together the 35 that
        // the helper reads.
        EXPECT_EQ(highlighted(h), c.lit + std::string(27 - std::string(c.lit).size(), ' ') + dept)
            << c.keys << h.dump();
        EXPECT_EQ(uint8_t(dir.read("SETUP.DAT")[kMenuItemSortOffset]), 3);
    }
}

TEST(MenuItemSection, ListingDoubleClickCountsInClockTicks) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    dir.write("MENU.DAT", recordBytes(item(1, "Plate", {}, 6)));
    struct Case {
        int gap; // ticks between the two clicks
        bool opens;
    };
    // Two presses closer than 6 ticks open the item, as in every pick list.
    for (const Case& c : {Case{3, true}, Case{7, false}}) {
        Headless h;
        toMenuItems(h);
        // Both clicks hit the same row, so the gap alone decides between one double click and two
        // single ones.
        h.hb.click(5, 30).gapTicks(c.gap).click(5, 30);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(h.text(13, 17, 5) == "Plate", c.opens) << c.gap << "\n" << h.dump();
    }
}

TEST(MenuItemSection, AQuantitySavedPutsTheRecordsOwnNumberBack) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    MenuItem m = item(1, "Plate", {{kLineIngredient, 3, 1}}, 6);
    m.menuNum = 77; // changed outside the program
    dir.write("MENU.DAT", recordBytes(m));
    Headless h;
    toMenuItems(h);
    // The first Enter opens the item and the second opens the quantity of its first line.
    h.hb.key(kKeyEnter).key(kKeyEnter).type("2").key(kKeyF6);
    EXPECT_FALSE(h.runProgram());
    // The number written follows from the record's place in the file, not from the 77 read from
    // it. The other bytes must come back unchanged.
    m.menuNum = 1;
    m.lineQty[0] = 2;
    EXPECT_EQ(dir.read("MENU.DAT"), recordBytes(m)) << h.dump();
}

TEST(MenuItemSection, TheRecipeListIsBuiltOncePerVisitOfTheSection) {
    TempDir dir;
    dir.write("INGRED.DAT", pantry());
    dir.write("RECIPE.DAT", sauce());
    dir.write("MENU.DAT", recordBytes(item(1, "Plate", {}, 6)));
    Headless h;
    int builds = 0;
    bool showing = false;
    // The message may stay up for several frames, so a build is counted only when the message
    // appears after a frame without it.
    h.hb.onPresent = [&](const Grid& g) {
        std::string row;
        for (int c = 1; c <= 80; ++c) row += char(g.at(12, c).ch);
        const bool now = row.find("Calculating and Sorting .....") != std::string::npos;
        if (now && !showing) ++builds;
        showing = now;
    };
    toMenuItems(h);
    // Twice in the item, then again after the section was left and entered.
    h.hb.key(kKeyEnter).key(kKeyF9).key(kKeyEsc).key(kKeyF9).key(kKeyEsc).key(kKeyEsc).key(kKeyEsc);
    // The Escs before this went back through the item and the listing to the main menu. Coming in
    // again must build the list afresh, which makes 2 for three uses of F9.
    h.hb.type("3").key(kKeyEnter).key(kKeyF9).key(kKeyEsc);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(builds, 2) << h.dump();
}
