/*
 * Drives the ingredient catalogue from scripted keys and mouse actions and then reads the screen
 * it leaves. Each screen test writes INGRED.DAT, and SETUP.DAT where the order matters, queues its
 * input on h.hb and only then calls runCatalogue, which gives true for the click on Esc and false
 * in the tests whose input has no Esc. Things that are gone again by the end, such as a flash or
 * the help page, are caught by a hook on each presented grid. The last test loads the listing
 * directly and compares record numbers.
 */
#include <gtest/gtest.h>

#include "storage/settings.h"
#include "fixtures.h"
#include "ingredients/ingrlist.h"
#include "support/harness.h"

namespace {

// Builds a 54-byte settings image with the sort order in its first byte and zeros in the rest.
std::string setupWithOrder(int order) {
    std::string s(54, '\0');
    s[0] = char(order);
    return s;
}

} // namespace

TEST(IngredientListing, ScrollsOnlyBeyondEighteen) {
    struct Case {
        int n;
        unsigned char topRight;
        int bottomFrame;
    };
    // Entries fill rows 5 to 22, which is 18 rows. With 18 the right edge is still plain frame and
    // the bottom frame is on row 23; with 19 the frame stays there and scroll arrows appear; with
    // 3 it moves up to row 8.
    for (const Case c : {Case{18, 186, 23}, Case{19, 24, 23}, Case{3, 186, 8}}) {
        TempDir dir;
        dir.write("INGRED.DAT", ingredientFileOf(c.n));
        dir.write("SETUP.DAT", setupWithOrder(1));
        Headless h;
        EXPECT_FALSE(runCatalogue(h));
        EXPECT_EQ(h.ch(5, 79), c.topRight) << c.n;
        EXPECT_EQ(h.ch(c.bottomFrame, 2), 200) << c.n;
        EXPECT_EQ(h.text(3, 2, 20), "    DEPT           D");
        EXPECT_EQ(h.text(5, 14, 7), "Item 01");
        EXPECT_EQ(litRow(h), 5);
        if (c.n == 19) {
            EXPECT_EQ(h.ch(22, 79), 25);
            EXPECT_EQ(h.attr(22, 79), 0x17);
            EXPECT_EQ(h.ch(6, 79), 8); // thumb near the top
        }
    }
}

TEST(IngredientListing, BlankDescriptionSortedLastIsNotShown) {
    TempDir dir;
    // No SETUP.DAT is written, so the default order by department applies and puts Zzz last. The
    // End key must then stop on Pear in row 6.
    dir.write("INGRED.DAT", ingredientFile({sampleIngredient(1, "Apple", "Produce"),
                                            sampleIngredient(2, "", "Zzz"),
                                            sampleIngredient(3, "Pear", "Produce")}));
    Headless h;
    h.hb.key(kKeyEnd);
    EXPECT_FALSE(runCatalogue(h));
    EXPECT_EQ(h.ch(7, 2), 200) << h.dump(); // two entries shown
    EXPECT_EQ(litRow(h), 6);
}

TEST(IngredientListing, LetterSearchWrapsOnce) {
    struct Case {
        const char* keys;
        int row;
    };
    // File order: Salt, Flour, sugar, Basil.
    const Case cases[] = {{"S", 7}, {"Ss", 5}, {"b", 8}, {"bx", 8}, {"f", 6}};
    // The search ignores case and starts after the lit row: from Salt in row 5, S finds sugar in
    // row 7, and a second s wraps round to Salt. A letter without a match, the x in bx, leaves the
    // highlight where it was.
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT",
                  ingredientFile({sampleIngredient(1, "Salt"), sampleIngredient(2, "Flour"),
                                  sampleIngredient(3, "sugar"), sampleIngredient(4, "Basil")}));
        dir.write("SETUP.DAT", setupWithOrder(1));
        Headless h;
        h.hb.type(c.keys);
        EXPECT_FALSE(runCatalogue(h));
        EXPECT_EQ(litRow(h), c.row) << c.keys;
    }
}

TEST(IngredientListing, SortMenuRebuildsOnlyOnAChange) {
    struct Case {
        bool change;
        int frames;
        int16_t stored;
    };
    for (const Case c : {Case{false, 1, 0}, Case{true, 2, 3}}) {
        TempDir dir;
        dir.write("INGRED.DAT", ingredientFileOf(5));
        Headless h;
        SortingFrames frames(h);
        h.hb.key(kKeyF2);
        if (c.change) h.hb.key(kKeyDown);
        h.hb.key(kKeyEnter);
        EXPECT_FALSE(runCatalogue(h));
        // The first build counts as one frame, and choosing another order adds a second.
        // Confirming the order already in force must neither rebuild the list nor write SETUP.DAT,
        // which then reads as empty.
        EXPECT_EQ(frames.n, c.frames) << c.change;
        std::string setup = dir.read("SETUP.DAT");
        EXPECT_EQ(setup.size(), c.change ? 54u : 0u);
        if (c.change) {
            EXPECT_EQ(setup[0], char(c.stored));
            EXPECT_EQ(h.text(3, 2, 20), "    DEPT      VENDOR");
        }
    }
}

TEST(IngredientListing, MouseSelectsScrollsAndDoubleClickEdits) {
    TempDir dir;
    dir.write("INGRED.DAT", ingredientFileOf(30));
    {
        Headless h;
        h.hb.click(8, 20); // a single click highlights
        EXPECT_FALSE(runCatalogue(h));
        EXPECT_EQ(litRow(h), 8);
    }
    {
        // Held on the down arrow: one step, repeats after 0.25 s.
        Headless h;
        h.hb.press(22, 79).gapMs(200).release(22, 79);
        EXPECT_FALSE(runCatalogue(h));
        EXPECT_EQ(litRow(h), 6);
    }
    {
        Headless h;
        h.hb.press(22, 79).gapMs(1000).release(22, 79);
        EXPECT_FALSE(runCatalogue(h));
        // 1 + (1.0 - 0.25) / 0.05 steps at most.
        int down = litRow(h) - 5 + 0;
        // The row difference counts the steps because even 16 steps from row 5 end on row 21,
        // still inside the window. The lower bound leaves room for repeats that come late.
        EXPECT_GE(down, 10);
        EXPECT_LE(down, 16);
    }
    {
        Headless h;
        h.hb.click(9, 20).gapMs(200).click(9, 20);
        EXPECT_FALSE(runCatalogue(h));
        EXPECT_EQ(h.text(3, 29, 22), "Define/Edit Ingredient");
    }
    {
        // Slower than half a second: no double click.
        Headless h;
        h.hb.click(9, 20).gapMs(600).click(9, 20);
        EXPECT_FALSE(runCatalogue(h));
        EXPECT_EQ(litRow(h), 9);
    }
}

TEST(IngredientListing, KeyBarClicksFlashAndAct) {
    TempDir dir;
    dir.write("INGRED.DAT", ingredientFileOf(3));
    Headless h;
    bool flashed = false;
    h.hb.onPresent = [&](const Grid& g) { flashed = flashed || g.at(25, 77).attr != 0x70; };
    h.hb.click(25, 77); // Esc
    EXPECT_TRUE(runCatalogue(h));
    EXPECT_TRUE(flashed);
}

TEST(IngredientListing, HelpPage) {
    TempDir dir;
    dir.write("INGRED.DAT", ingredientFileOf(3));
    Headless h;
    bool shown = false;
    h.hb.onPresent = [&](const Grid& g) { shown = shown || g.at(2, 33).ch == 'I'; };
    h.hb.key(kKeyF1).key('x');
    EXPECT_FALSE(runCatalogue(h));
    EXPECT_TRUE(shown);
    EXPECT_EQ(h.text(2, 33, 15), std::string(15, ' '));
    EXPECT_EQ(litRow(h), 5);
}

TEST(IngredientListing, EverySortOrderUsesItsKeys) {
    // 1: Beet/Sysco/Produce  2: Apple/Baldor/Produce  3: Corn/Sysco/Grocery  4: Apple/Acme/Produce
    TempDir dir;
    dir.write("INGRED.DAT", ingredientFile({sampleIngredient(1, "Beet", "Produce", "Sysco"),
                                            sampleIngredient(2, "Apple", "Produce", "Baldor"),
                                            sampleIngredient(3, "Corn", "Grocery", "Sysco"),
                                            sampleIngredient(4, "Apple", "Produce", "Acme")}));
    struct Case {
        int order;
        const char* numbers;
    };
    // Orders whose keys leave a tie (the sort is not stable) are left out.
    const Case cases[] = {{1, "1234"},  {3, "3421"},  {5, "3421"},  {6, "3421"},  {8, "4231"},
                          {9, "4213"},  {10, "4231"}, {11, "4213"}, {14, "4213"}, {15, "4213"},
                          {16, "4213"}, {17, "1234"}, {0, "3"}};
    Headless h;
    for (const auto& c : cases) {
        std::string setup(54, '\0');
        setup[0] = char(c.order);
        dir.write("SETUP.DAT", setup);
        // One Headless serves all the cases, so the settings are put back to their defaults before
        // each load, and the order of the previous case does not carry over.
        h.settings = Settings{};
        IngredientListing listing;
        ASSERT_TRUE(loadIngredientListing(h.ctx(), listing));
        std::string got;
        // Positions count from 1, and one digit per record is enough for four records. Order 3
        // gives 3421: Grocery comes first, then Produce by vendor, Acme, Baldor, Sysco.
        for (int i = 1; i <= listing.count(); ++i) got += char('0' + listing.recordNo(i));
        // Order 0 means the default (by department): only the first is fixed.
        if (c.order == 0) got = got.substr(0, 1);
        EXPECT_EQ(got, c.numbers) << c.order;
    }
}
