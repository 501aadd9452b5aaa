// The "Recipe Printing" screen: settings kept in SETUP.DAT, reports printed
// in a row, the printer-not-ready dialogue with this screen's Esc button.
#include <gtest/gtest.h>

#include "catalog/listing.h"
#include "recipes/recipprint.h"
#include "storage/bytes.h"
#include "storage/settings.h"
#include "support/costfiles.h"
#include "support/harness.h"
#include "support/printout.h"

namespace {

// Fixture for the screen tests: a temporary directory with two ingredients at 1.25 and 0.10 and
// three recipes that each use 2 of the first and 3 of the second. It outlives a single run, so a
// test can run the screen twice with new harnesses over the same files.
struct PrintScreen {
    TempDir dir;
    std::vector<uint8_t> entries;
    PrintScreen() {
        dir.write("INGRED.DAT", costedIngredientFile(std::vector<double>{1.25, 0.10}));
        std::vector<RecipeShape> recipeRows;
        for (int i = 1; i <= 3; ++i) recipeRows.push_back({i, 10, 95, {{1, 2}, {2, 3}}});
        dir.write("RECIPE.DAT", recipeFile(recipeRows));
        // The resize fills the entries with zeros, so whatever the loop below does not set stays
        // 0.
        entries.resize(3 * kListingEntryLen);
        for (int i = 1; i <= 3; ++i) {
            // Record numbers start at 1 and entries at 0, hence i - 1. An entry holds the
            // description in bytes 0 to 24, the department in the 8 bytes after it and the record
            // number at kListingNumAt; the numbers must match the recipes written to RECIPE.DAT
            // above.
            uint8_t* e = entries.data() + size_t(i - 1) * kListingEntryLen;
            putText(e, 25, "Recipe " + std::to_string(i));
            putText(e + 25, 8, "");
            putI32(e + kListingNumAt, i);
        }
    }
    // Gives back what the harness reports: true when the screen was left, false when the scripted
    // keys ran out while it was still waiting for input. Keys and clicks must therefore be queued
    // before the call.
    bool run(Headless& h, int position = 1) {
        resetMouse(h.con);
        return h.run([&] { printRecipeReport(entries, position, h.ctx(colourScreenColors(7))); });
    }
};

} // namespace

// Prints twice from one session, checks the saved bytes, then opens the screen in a second session
// to see the same values offered.
TEST(RecipePrintScreen, SettingsSavedAtEveryPrintAndOfferedAgain) {
    PrintScreen p;
    {
        Headless h;
        OnPort<> lpt(h.printers);
        // Top margin 2, multiplier 2, then two reports in a row.
        h.hb.key(kKeyTab).type("2").key(kKeyTab).key(kKeyTab).key(kKeyTab).key(kKeyTab).type("2");
        // F10 prints and leaves the screen open, so the second F10 prints the same report again;
        // Esc then closes the screen, which makes the run return true.
        h.hb.key(kKeyF10).key(kKeyF10).key(kKeyEsc);
        ASSERT_TRUE(p.run(h, 2));
        auto pages = printedPages(lpt->received);
        ASSERT_EQ(pages.size(), 2u) << "two reports of one recipe";
        for (const auto& pg : pages) {
            // 2 lines of top margin, the date line and a blank, 4 heading lines, and 3 lines for
            // the recipe: 11 in all. The date line is thus at index 2, the recipe's description at
            // 8 and its figures at 9.
            ASSERT_EQ(pg.size(), 2u + 2 + 4 + 3);
            EXPECT_EQ(pg[2].substr(0, 46), "  Report date 03-16-26     Recipe(s): Recipe 2");
            EXPECT_EQ(pg[9].substr(21, 4), " 2.0") << pg[9];
        }
    }
    std::string setup = p.dir.read("SETUP.DAT");
    ASSERT_EQ(setup.size(), 54u);
    // The numbers are read with getI16 and getF32 because they are not all aligned: the multiplier
    // is a 4-byte float at the odd offset 19. Top margin is at 12, lines per page at 16, the
    // report style at 18 and the port at 52.
    const uint8_t* s = reinterpret_cast<const uint8_t*>(setup.data());
    EXPECT_EQ(getI16(s + 12), 2);
    EXPECT_EQ(getI16(s + 14), 0);
    EXPECT_EQ(getI16(s + 16), 60);
    EXPECT_EQ(setup[18], 'S');
    EXPECT_EQ(getF32(s + 19), 2.0f);
    EXPECT_EQ(setup.substr(23, 2), "YA");
    EXPECT_EQ(getI16(s + 52), 1);

    Headless h;
    // No keys are queued, so the screen is still open when the run ends and its fields can be read
    // from the harness.
    EXPECT_FALSE(p.run(h));
    EXPECT_EQ(h.text(2, 33, 15), "Recipe Printing");
    // The recipe offered comes from the highlighted position, here 1, and not from the report of
    // Recipe 2 printed before.
    EXPECT_EQ(h.text(5, 24, 8), "Recipe 1");
    EXPECT_EQ(h.text(7, 51, 2), " 2");
    EXPECT_EQ(h.text(11, 51, 1), "S");
    EXPECT_EQ(h.text(13, 51, 4), " 2.0");
}

TEST(RecipePrintScreen, CancelInThePrinterDialogueSendsNoFormFeed) {
    struct Case {
        const char* what;
        bool click;
    };
    for (const Case c : {Case{"Esc", false}, Case{"the Esc button", true}}) {
        PrintScreen p;
        Headless h;
        OnPort<> lpt(h.printers);
        // The printer takes 100 bytes and then fails, which is in the middle of the report and
        // brings up the dialogue.
        lpt->failAfter = 100;
        bool dialogue = false;
        // The dialogue is gone again by the time the run returns, so it has to be noticed while
        // frames are presented; the flag keeps any sighting.
        h.hb.onPresent = [&](const Grid&) {
            dialogue |= h.rowText(12).find("Printer not ready.") != std::string::npos;
        };
        // All recipes: Enter opens the choice list, two Downs pick "All Recipes".
        h.hb.key(kKeyEnter).key(kKeyDown).key(kKeyDown).key(kKeyEnter).key(kKeyF10);
        if (c.click)
            h.hb.click(22, 47);
        else
            h.hb.key(kKeyEsc);
        // Esc closes the dialogue alone. With no key left the screen goes on waiting, hence false.
        EXPECT_FALSE(p.run(h)) << c.what;
        EXPECT_TRUE(dialogue) << c.what;
        // Exactly the bytes accepted before the failure: a cancelled report sends neither the rest
        // of its text nor a closing form feed.
        EXPECT_EQ(lpt->received.size(), 100u) << c.what;
        EXPECT_EQ(lpt->received.find('\f'), std::string::npos) << c.what;
        EXPECT_EQ(h.text(2, 33, 15), "Recipe Printing") << "the screen stays open";
    }
}

TEST(RecipePrintScreen, ResumeNeitherDoublesNorLosesACharacter) {
    std::string whole;
    // The order matters: the pass with -1 prints without a jam and fills whole, which the pass
    // that jams after 100 bytes is compared with.
    for (long jam : {-1L, 100L}) {
        PrintScreen p;
        Headless h;
        OnPort<JammingPrinter> lpt(h.printers);
        lpt->failAfter = jam;
        h.hb.key(kKeyEnter).key(kKeyDown).key(kKeyDown).key(kKeyEnter).key(kKeyF10);
        // The blank answers the dialogue and resumes printing; the Esc after it then reaches the
        // screen itself and closes it.
        if (jam > 0) h.hb.type(" ");
        h.hb.key(kKeyEsc);
        ASSERT_TRUE(p.run(h));
        if (jam < 0)
            whole = lpt->received;
        else
            EXPECT_EQ(lpt->received, whole);
    }
    EXPECT_EQ(printedPages(whole).size(), 1u);
}

TEST(RecipePrintScreen, FromTheListingInItsSortOrderWithTheHelpTexts) {
    TempDir dir;
    dir.write("INGRED.DAT", costedIngredientFile(std::vector<double>{1.25}));
    // A settings file of zeros except byte 10, the listing's sort order; 3 sorts by description.
    std::string byDescription(54, '\0');
    byDescription[10] = 3;
    dir.write("SETUP.DAT", byDescription);
    std::string file;
    const char* names[][2] = {
        {"Zucchini bread", "Bakery"}, {"Apple pie", "Desserts"}, {"Minestrone", "Soup"}};
    // The records go in as Zucchini, Apple, Minestrone. That is also their order by department, so
    // a printout in alphabetical order can only come from the sort by description.
    for (int i = 0; i < 3; ++i) {
        Recipe r = makeRecipe({i + 1, 10, 95, {{1, 2}}});
        r.descrip = names[i][0];
        r.dept = names[i][1];
        RecipeBytes b = encodeRecord(r);
        file.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    dir.write("RECIPE.DAT", file);
    Headless h;
    OnPort<> lpt(h.printers);
    resetMouse(h.con);
    // All recipes, then the help of the summary/detail field.
    h.hb.key(' ').type("2").key(kKeyF10).key(kKeyEnter).key(kKeyEnd).key(kKeyEnter).key(kKeyF10);
    // Picking a recipe choice moved on to field 2, so three Tabs reach field 5, the summary/detail
    // field, where F1 opens its help.
    h.hb.key(kKeyTab).key(kKeyTab).key(kKeyTab).key(kKeyF1);
    EXPECT_FALSE(h.runProgram());
    // A name counts where a line begins with it after two blanks, as the description line of a
    // recipe does, so the list shows the order of the recipes on paper.
    std::vector<std::string> printed;
    for (const auto& l : printedLines(lpt->received))
        for (const char* n : {"Zucchini bread", "Apple pie", "Minestrone"})
            if (l.rfind(std::string("  ") + n, 0) == 0) printed.push_back(n);
    EXPECT_EQ(printed, (std::vector<std::string>{"Apple pie", "Minestrone", "Zucchini bread"}));
    EXPECT_NE(h.dump().find("The summary (\"S\") report"), std::string::npos) << h.dump();
    h.settings = Settings{};
}

TEST(RecipePrintScreen, AFieldLeftBlankPrintsWithItsDefault) {
    // Field 4 lines per page, 6 multiplier, 9 printer port: blank is stored
    // as 0, offered next time as 60, 1.0 and 1, and printed that way.
    std::string asDefaults;
    // Field 0 stands for no change and must come first: its printout is what the other three are
    // compared with.
    for (int field : {0, 4, 6, 9}) {
        PrintScreen p;
        Headless h;
        OnPort<> lpt(h.printers);
        // "All Recipes"; the pick moves on to the top margin (field 2).
        h.hb.key(kKeyEnter).key(kKeyDown).key(kKeyDown).key(kKeyEnter);
        // The cursor is on field 2 after the pick, so field 4 takes two Tabs, field 9 takes seven
        // and field 0 none.
        for (int f = 3; f <= field; ++f) h.hb.key(kKeyTab);
        if (field) h.hb.type(" ");
        h.hb.key(kKeyF10).key(kKeyEsc);
        ASSERT_TRUE(p.run(h)) << field;
        if (field == 0)
            asDefaults = lpt->received;
        else
            EXPECT_EQ(lpt->received, asDefaults) << "field " << field;
    }
    EXPECT_EQ(printedPages(asDefaults).size(), 1u);
}
