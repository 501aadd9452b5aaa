/*
 * Runs the program headless on a small kitchen with one mix, WEEK.MMX, and checks what the mix
 * editor shows, changes and saves. A test writes its files, queues keys and clicks, and then calls
 * runProgram, which plays them. Checks after the run read the last screen, while notices that come
 * and go are caught during it by onPresent or Frames. An entry refers to its menu item by number
 * and carries its own copy of the description, and several tests turn on the two disagreeing.
 */
#include <gtest/gtest.h>

#include "mixfix.h"
#include "support/frames.h"
#include "support/fsfaults.h"
#include "storage/fields.h"

namespace {

// The place in this list, counted from 1, is the item's number: Chili is 1, Cobbler 2, Pie 3,
// Burger 4. The last figure of each mix entry below is that number, so reordering the list changes
// what the entries mean.
const std::vector<KitchenItem> kMenu = {
    {"Chili", "Soups", 4.50, 1.234},
    {"Cobbler", "Dessert", 6.00, 1.10},
    {"Pie", "Dessert", 5.25, 0.875},
    {"Burger", "Grill", 12.95, 3.4567},
};

// Opens WEEK.MMX (the only file) from the main menu.
void openWeek(Headless& h) {
    // Nothing runs yet. The keys are only queued, so a test can add more of them, or set a frame
    // hook, before runProgram.
    toMixFiles(h);
    h.hb.key(kKeyEnter);
}

// Entries count from 1 and start on screen row 5. This holds only while the list is not scrolled.
std::string entryRow(Headless& h, int n) { return h.text(4 + n, 2, 77); }

} // namespace

// Figures are rounded to the cent for each line before they are added. Burger's profit is 32.38 -
// 8.64 = 23.74, though the unrounded 32.375 - 8.64175 would show as 23.73.
TEST(MixEditor, EntryFiguresAndTotals) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    dir.write("WEEK.MMX", mixBytes({{"Chili", 10, 1}, {"Burger", 2.5f, 4}}));
    Headless h;
    openWeek(h);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(1, 27, 23), "Current file = WEEK.MMX") << h.dump();
    // Column 42 is the first letter of the file name: the 15 characters of "Current file = " start
    // at column 27.
    EXPECT_EQ(h.attr(1, 42), kMixColors.accentAttr);
    EXPECT_EQ(entryRow(h, 1), padTo("Chili", 25) + "   10.0    4.50    45.00    1.234    12.34     32.66") << h.dump();
    // 2.5 x 12.95 = 32.375 -> 32.38; 2.5 x 3.4567 = 8.64175 -> 8.64; profit 32.38 - 8.64.
    EXPECT_EQ(entryRow(h, 2), padTo("Burger", 25) + "    2.5   12.95    32.38    3.457     8.64     23.74");
    // Sums of the rounded lines: 45.00 + 32.38 = 77.38, 12.34 + 8.64 = 20.98, 32.66 + 23.74 =
    // 56.40. Adding unrounded figures would give a profit of 56.39. The nine blanks lie under the
    // unit cost, which has no total.
    EXPECT_EQ(h.text(22, 42, 37), "    77.38" + std::string(9, ' ') + "    20.98     56.40") << h.dump();
    EXPECT_EQ(h.text(22, 3, 9), "$ TOTALS:");

    // A changed ingredient cost shows the next time the mix is opened.
    std::vector<KitchenItem> dearer = kMenu;
    // WEEK.MMX is not written again; the cost comes from the kitchen files. Ten portions now cost
    // 10 x 2.000 = 20.00, which leaves 25.00 of the 45.00.
    dearer[0].foodCost = 2;
    writeKitchen(dir, dearer);
    Headless h2;
    openWeek(h2);
    EXPECT_FALSE(h2.runProgram());
    EXPECT_EQ(entryRow(h2, 1), padTo("Chili", 25) + "   10.0    4.50    45.00    2.000    20.00     25.00");
}

// Fourteen entries fill rows 5 to 18, with the frame right below on row 19. The fifteenth must not
// move the frame; it only brings the scroll arrow.
TEST(MixEditor, ScrollsPastFourteenEntries) {
    for (int n : {14, 15}) {
        TempDir dir;
        writeKitchen(dir, kMenu);
        MixList mix(size_t(n), MixEntry{"Chili", 1, 1});
        dir.write("WEEK.MMX", mixBytes(mix));
        Headless h;
        openWeek(h);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(h.ch(18, 2), 'C') << n;
        EXPECT_EQ(h.ch(19, 2), 0xCD) << n; // the bottom frame
        // Comparing two truth values checks both directions: the arrow must be there for 15
        // entries and must be absent for 14.
        EXPECT_EQ(h.ch(5, 80) == 24, n == 15) << n << "\n" << h.dump(); // the scroll arrow
    }
}

// Both cases press the same keys up to the quantity and differ only in the last one, so the file's
// bytes show that F6 alone makes the insert permanent.
TEST(MixEditor, InsertAtTheHighlightAndEscapeLeavesTheFile) {
    const MixList start = {{"Chili", 1, 1}, {"Cobbler", 2, 2}, {"Pie", 3, 3}, {"Chili", 4, 1}};
    struct Case {
        bool save;
    };
    for (Case c : {Case{true}, Case{false}}) {
        TempDir dir;
        writeKitchen(dir, kMenu);
        dir.write("WEEK.MMX", mixBytes(start));
        Headless h;
        openWeek(h);
        // Highlight entry 3, insert Burger (the picker's order is Dept/Description:
        // Dessert, Dessert, Grill, Soups -> Burger is third).
        h.hb.key(kKeyDown).key(kKeyDown).key(kKeyF3).key(kKeyDown).key(kKeyDown).key(kKeyEnter);
        h.hb.type("7.5");
        h.hb.key(c.save ? kKeyF6 : kKeyEsc);
        EXPECT_FALSE(h.runProgram());
        if (!c.save) {
            EXPECT_EQ(dir.read("WEEK.MMX"), mixBytes(start));
            continue;
        }
        MixList want = start;
        // The new entry takes the place of the highlighted one, index 2, and pushes Pie down from
        // row 7 to row 8.
        want.insert(want.begin() + 2, MixEntry{padTo("Burger", 25), 7.5f, 4});
        EXPECT_EQ(dir.read("WEEK.MMX"), mixBytes(want)) << h.dump();
        EXPECT_EQ(h.text(7, 2, 6), "Burger") << h.dump();
        EXPECT_EQ(h.text(8, 2, 3), "Pie");
    }
}

// The entry's number finds the menu record, and the description is then compared. A free record
// drops the entry, while a record with another description keeps it but puts the marker in place
// of the name.
TEST(MixEditor, DeletedItemDroppedAndReusedRecordConfirmed) {
    TempDir dir;
    std::vector<KitchenItem> menu = kMenu;
    // For an empty description writeKitchen writes a free record instead of leaving the item out,
    // so the items after it keep their places and numbers.
    menu[1].descr = ""; // Cobbler deleted
    menu[2].descr = "Peach crumble"; // Pie's record reused
    writeKitchen(dir, menu);
    dir.write("WEEK.MMX", mixBytes({{"Chili", 1, 1}, {"Cobbler", 2, 2}, {"Pie", 3, 3}}));
    {
        Headless h;
        openWeek(h);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(h.text(5, 2, 5), "Chili") << h.dump();
        // The reused record was entry 3 in the file. It shows on row 6, as entry 2, because
        // Cobbler's entry is gone from the list.
        EXPECT_EQ(h.text(6, 2, 25), std::string(kConfirmMarker));
    }
    // Enter on the marked entry, F6: the current description is stored.
    Headless h2;
    openWeek(h2);
    // One step down reaches the marked entry, since Cobbler takes up no row. The quantity is left
    // at 3; saving it unchanged is enough to confirm the item.
    h2.hb.key(kKeyDown).key(kKeyEnter).key(kKeyF6);
    EXPECT_FALSE(h2.runProgram());
    // The save writes the list as shown, so Cobbler's entry leaves the file here too.
    EXPECT_EQ(dir.read("WEEK.MMX"), mixBytes({{"Chili", 1, 1}, {padTo("Peach crumble", 25), 3, 3}})) << h2.dump();
    EXPECT_EQ(h2.text(6, 2, 13), "Peach crumble");
}

TEST(MixEditor, DeleteTheLastEntry) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    dir.write("WEEK.MMX", mixBytes({{"Chili", 1, 1}, {"Pie", 2, 3}}));
    {
        // The highlighted last entry goes; the highlight moves to the new last one.
        Headless h;
        openWeek(h);
        // The click answers the delete question, where the run below types "y".
        h.hb.key(kKeyDown).key(kKeyF4).click(14, 55);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(dir.read("WEEK.MMX"), mixBytes({{"Chili", 1, 1}})) << h.dump();
        // The highlighted row is the one drawn in screenAttr. Only row 5 is left to carry it.
        EXPECT_EQ(h.attr(5, 3), kMixColors.screenAttr);
    }
    Headless h;
    openWeek(h);
    // This run starts with the single entry the first one left. The first F4 and "y" empty the
    // list, so the second F4 finds nothing to delete and must bring the notice.
    h.hb.key(kKeyF4).type("y").key(kKeyF4);
    bool told = false;
    // The flag is only ever raised, so the notice counts even if a later frame no longer shows it.
    h.hb.onPresent = [&](const Grid& g) {
        std::string r;
        for (int c = 1; c <= 80; ++c) r += char(g.at(12, c).ch);
        told = told || r.find("There are no menu items in this file.") != std::string::npos;
    };
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(dir.read("WEEK.MMX"), "");
    EXPECT_TRUE(told);
}

TEST(MixEditor, FailedSaveSaysSoAndKeepsTheFile) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    const std::string before = mixBytes({{"Chili", 1, 1}, {"Pie", 2, 3}});
    dir.write("WEEK.MMX", before);
    // The directory itself is made immutable, so no file in it can be created, renamed or removed.
    // Where the flag cannot be set the failure cannot be provoked, and the test is skipped.
    if (!setImmutable(".", true)) GTEST_SKIP() << "the file system keeps no immutable flag";
    Headless h;
    bool told = false;
    h.hb.onPresent = [&](const Grid& g) {
        for (int r = 10; r <= 14 && !told; ++r) {
            std::string row;
            for (int c = 1; c <= 80; ++c) row += char(g.at(r, c).ch);
            told = row.find("could not be saved.") != std::string::npos;
        }
    };
    openWeek(h);
    // The delete is confirmed, so the program tries to save the shorter list and fails.
    h.hb.key(kKeyF4).type("y");
    EXPECT_FALSE(h.runProgram());
    // Cleared straight after the run, because the files cannot be removed while the flag stands.
    // The check above is an EXPECT, not an ASSERT, so a failure there does not return before this
    // line.
    setImmutable(".", false);
    EXPECT_TRUE(told);
    EXPECT_EQ(dir.read("WEEK.MMX"), before);
    EXPECT_EQ(h.text(6, 2, 3), "Pie") << "shown again from the file\n" << h.dump();
}

TEST(MixEditor, UnreadableFileIsNeverWrittenOver) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    dir.write("WEEK.MMX", mixBytes({{"Chili", 1, 1}}));
    // Too large for one read: it cannot be loaded, so it must not be replaced.
    constexpr off_t kHuge = 3'000'000'000;
    // Here truncate lengthens the file, from one record to 3,000,000,000 bytes, which is more than
    // the 2,147,483,647 a signed 32-bit count can hold.
    ASSERT_EQ(truncate("WEEK.MMX", kHuge), 0);
    Headless h;
    Frames f(h);
    // Refused at the list each time: the editor never opens on it.
    openWeek(h);
    // A second attempt from the list, after the Enter that openWeek queued. Each refusal chirps
    // once, hence the two chirps expected below.
    h.hb.key(kKeyEnter);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(fileSize(h.files, "WEEK.MMX"), kHuge);
    EXPECT_TRUE(f.has("WEEK.MMX cannot be read.  It is left as it is."));
    EXPECT_FALSE(f.has("Current file ="));
    EXPECT_EQ(h.hb.chirps(), 2);
    EXPECT_EQ(h.text(3, 21, 41), " Select a file to display, edit or print.") << h.dump();
}

TEST(MixEditor, StoredQuantityOutOfRangeIsNotSavedBack) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    const std::string before = mixBytes({{"Chili", 1e30f, 1}});
    dir.write("WEEK.MMX", before);
    Headless h;
    Frames f(h);
    openWeek(h);
    // Nothing is typed: F6 passes the stored 1e30 through the form's range check just as it would
    // a typed quantity. The refusal keeps the file as it was.
    h.hb.key(kKeyEnter).key(kKeyF6);
    EXPECT_FALSE(h.runProgram());
    EXPECT_TRUE(f.has("Value out of range!"));
    EXPECT_EQ(dir.read("WEEK.MMX"), before);
}

TEST(MixEditor, ThePickersShadowLeavesTheEscapeButtonAsDrawn) {
    TempDir dir;
    std::vector<KitchenItem> many;
    for (int i = 0; i < 12; ++i) many.push_back({"Item " + std::string(1, char('A' + i)), "Grill", 5, 1});
    writeKitchen(dir, many);
    dir.write("WEEK.MMX", mixBytes({{"Item A", 1, 1}}));
    for (bool click : {false, true}) {
        Headless h;
        openWeek(h);
        h.hb.key(kKeyF3);
        // Column 40 lies within the Escape button, which covers columns 36 to 45 of row 25.
        if (click) h.hb.click(25, 40);
        EXPECT_FALSE(h.runProgram());
        if (click) { // the button closes the picker
            EXPECT_EQ(h.text(25, 5, 7), "F1=Help") << h.dump();
            EXPECT_EQ(dir.read("WEEK.MMX"), mixBytes({{"Item A", 1, 1}}));
            continue;
        }
        EXPECT_EQ(h.text(25, 36, 10), "  Escape  ") << h.dump();
        // The picker's shadow falls on row 24, directly above the button, so each cell of the
        // button is checked for a changed attribute.
        for (int c = 36; c <= 45; ++c) EXPECT_EQ(h.attr(25, c), 0x70) << c;
        EXPECT_EQ(h.ch(23, 15), 0xC8) << h.dump(); // the bottom left corner
        // These are code page 437 line characters: 0xC7 and 0xB6 join the single rule 0xC4 to the
        // double frame at its left and right edges, columns 15 and 71.
        EXPECT_EQ(h.ch(15, 15), 0xC7);             // the heading's rule joins the frame
        EXPECT_EQ(h.ch(15, 16), 0xC4);
        EXPECT_EQ(h.ch(15, 71), 0xB6);
        EXPECT_EQ(h.attr(24, 20), 0x08);           // its shadow
    }
}

TEST(MixEditor, TheQuantityFormsButtonsAreWordedAsInTheOtherForms) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    dir.write("WEEK.MMX", mixBytes({{"Chili", 1, 1}}));
    Headless h;
    openWeek(h);
    h.hb.key(kKeyEnter);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(21, 28, 26), "  F6=Save         Escape  ") << h.dump();
    // The text above starts at column 28 and is 26 wide, so its last ten characters, the Escape
    // button with its blanks, are columns 44 to 53.
    for (int c = 44; c <= 53; ++c) EXPECT_EQ(h.attr(21, c), 0x70) << c;
}

TEST(MixEditor, ARenamedMenuItemAsksForConfirmationAndTheHelpSaysWhy) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    // Number 1 still finds Chili, but the stored description differs from the menu's, and that
    // alone brings up the marker.
    dir.write("WEEK.MMX", mixBytes({{"Chili con carne", 2, 1}})); // the item's name when it was saved
    for (bool help : {false, true}) {
        Headless h;
        openWeek(h);
        if (help) h.hb.key(kKeyF1);
        EXPECT_FALSE(h.runProgram());
        if (!help) {
            EXPECT_EQ(entryRow(h, 1).substr(0, 25), "****** CONFIRM THIS ITEM!") << h.dump();
            continue;
        }
        EXPECT_NE(h.rowText(17).find("CONFIRM THIS ITEM!  stands in place of an item whose menu item has"),
                  std::string::npos)
            << h.dump();
        EXPECT_NE(h.rowText(18).find("been renamed since the item was saved"), std::string::npos);
    }
}

// The editor's own keys on the line window: what the file holds afterwards,
// which entry is highlighted and what the screen says.
TEST(MixEditor, KeysOnTheEntries) {
    const MixList start = {{"Chili", 1, 1}, {"Cobbler", 2, 2}, {"Pie", 3, 3}};
    struct Case {
        const char* what;
        std::vector<int> keys;
        MixList file;     // what WEEK.MMX holds afterwards
        int highlighted;  // the entry row lit, 0 for none
        const char* says; // somewhere on the screen ("" nothing to look for)
    };
    // The highlight starts on entry 1, so one kKeyDown makes Cobbler the target. After its delete,
    // Pie moves up and the highlight stays on row 2. The help page covers the list, so its case
    // gives 0 and no row is checked.
    const Case cases[] = {
        {"Esc in the quantity window keeps the list as it was", {kKeyDown, kKeyEnter, kKeyEsc}, start, 2, ""},
        {"a quantity saved", {kKeyDown, kKeyEnter, '7', kKeyF6},
         {{"Chili", 1, 1}, {"Cobbler", 7, 2}, {"Pie", 3, 3}}, 2, "Cobbler                      7.0"},
        {"the quantity window over the lit entry", {kKeyDown, kKeyEnter}, start, 2, "Edit Quantity"},
        {"a delete answered no", {kKeyDown, kKeyF4, 'n'}, start, 2, ""},
        {"a delete answered yes", {kKeyDown, kKeyF4, 'y'}, {{"Chili", 1, 1}, {"Pie", 3, 3}}, 2, "Pie"},
        {"the question", {kKeyF4}, start, 1, "Delete the highlighted menu item? (Y / N)"},
        {"a letter finds the next description", {'p'}, start, 3, ""},
        {"F7 does nothing here", {kKeyEnd, kKeyF7}, start, 3, ""},
        {"F1 shows the help page", {kKeyF1}, start, 0, "MENU MIX HELP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeKitchen(dir, kMenu);
        dir.write("WEEK.MMX", mixBytes(start));
        Headless h;
        openWeek(h);
        for (int k : c.keys) h.hb.key(k);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(dir.read("WEEK.MMX"), mixBytes(c.file));
        if (c.highlighted) {
            EXPECT_EQ(h.attr(4 + c.highlighted, 2), kMixColors.screenAttr) << h.dump();
        }
        if (*c.says) {
            EXPECT_NE(h.dump().find(c.says), std::string::npos) << h.dump();
        }
    }
}

// A file of no bytes opens as a mix without entries. Enter and F4 both need an entry to work on,
// so each must bring the notice and leave the file empty.
TEST(MixEditor, EmptyMixEnterAndDeleteSaySo) {
    for (int key : {kKeyEnter, kKeyF4}) {
        TempDir dir;
        writeKitchen(dir, kMenu);
        dir.write("WEEK.MMX", "");
        Headless h;
        openWeek(h);
        bool said = false;
        h.hb.onPresent = [&](const Grid& g) {
            std::string row;
            for (int col = 1; col <= 80; ++col) row += char(g.at(12, col).ch);
            said |= row.find("There are no menu items in this file.") != std::string::npos;
        };
        h.hb.key(key);
        EXPECT_FALSE(h.runProgram());
        EXPECT_TRUE(said) << key;
        EXPECT_EQ(dir.read("WEEK.MMX"), "");
    }
}
