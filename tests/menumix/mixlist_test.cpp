/*
 * Checks the list of mix files that comes before the editor: which names it shows and in what
 * order, and how files are created, opened and deleted from it. Keys are queued first and played
 * by runProgram; afterwards the tests look at the last screen and at the files in the directory.
 * Shown and Frames watch the frames drawn during the run, for notices that the last screen may no
 * longer hold.
 */
#include <gtest/gtest.h>

#include "mixfix.h"
#include "support/frames.h"
#include "storage/fields.h"

namespace {

// One item is enough to get into the editor; with no menu items the program shows a notice instead
// of opening a mix.
const std::vector<KitchenItem> kMenu = {{"Chili", "Soups", 4.50, 1.234}};

// Whether a text showed on some frame: notices come and go.
struct Shown {
    std::string needle;
    bool seen = false;
    // The hook keeps a pointer to this object, so the object must outlive runProgram and must not
    // be copied or moved. It also takes the backend's one onPresent slot, replacing a hook set
    // earlier.
    Shown(Headless& h, std::string text) : needle(std::move(text)) {
        h.hb.onPresent = [this](const Grid& g) {
            for (int r = 1; r <= 25 && !seen; ++r) {
                std::string row;
                // Rows are searched one at a time, so the text must stand whole on a single row.
                for (int c = 1; c <= 80; ++c) row += char(g.at(r, c).ch);
                seen = row.find(needle) != std::string::npos;
            }
        };
    }
};

} // namespace

TEST(MixFileList, SortedNamesAndPlaceholder) {
    TempDir dir;
    {
        Headless h;
        toMixFiles(h);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(h.text(5, 23, 36), "No files exist.  Press F3 to define.") << h.dump();
        EXPECT_EQ(h.text(3, 21, 41), " Select a file to display, edit or print.");
        EXPECT_EQ(h.attr(3, 22), kMixColors.accentAttr);
    }
    // The mixed case tests both the filter and the order. By character code "B.MMX" would come
    // before "a.mmx"; the list ignores case and puts a first. NOTES.TXT must stay out.
    for (const char* n : {"B.MMX", "a.mmx", "C.Mmx", "NOTES.TXT"}) dir.write(n, "");
    Headless h;
    toMixFiles(h);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(5, 23, 6), "a.mmx ") << h.dump();
    EXPECT_EQ(h.text(6, 23, 6), "B.MMX ");
    EXPECT_EQ(h.text(7, 23, 6), "C.Mmx ");
    EXPECT_EQ(h.ch(8, 23), 0xCD); // the bottom frame after three files
}

TEST(MixFileList, NewFileNames) {
    struct Case {
        const char* typed;
        const char* shows; // what appears on some frame
        const char* created;
    };
    // A name is typed without extension and stored in capitals with .MMX added. A dot, a blank, a
    // drive or a path is refused, and "week" collides with WEEK.MMX because case does not count.
    const Case cases[] = {
        {"LUNCH", "Current file = LUNCH.MMX", "LUNCH.MMX"},
        {"banquet", "Current file = BANQUET.MMX", "BANQUET.MMX"},
        {"LUNCH.X", "Please use a valid DOS file name.", nullptr},
        {"MY MIX", "Please use a valid DOS file name.", nullptr},
        {"A:LUNCH", "Please use a valid DOS file name.", nullptr},
        {"MIX\\LUNCH", "Please use a valid DOS file name.", nullptr},
        {"../LUNCH", "Please use a valid DOS file name.", nullptr},
        {"week", "WEEK.MMX already exists.", nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeKitchen(dir, kMenu);
        dir.write("WEEK.MMX", mixBytes({{"Chili", 1, 1}}));
        Headless h;
        Shown f(h, c.shows);
        toMixFiles(h);
        h.hb.key(kKeyF3).type(c.typed).key(kKeyF6);
        // Only an accepted name opens the editor, so only those cases need this Esc to get back to
        // the list.
        if (c.created) h.hb.key(kKeyEsc); // leave the editor without an entry
        EXPECT_FALSE(h.runProgram());
        EXPECT_TRUE(f.seen) << c.typed << "\n" << h.dump();
        if (c.created) {
            EXPECT_FALSE(fileExists(h.files, c.created)) << c.typed << ": an empty new mix is deleted";
        }
        // The same count is right for each case: a refused name creates nothing, and an accepted
        // one is deleted again when its mix is left empty.
        EXPECT_EQ(listFiles(h.files, "*").size(), 4u) << c.typed; // INGRED.DAT, MENU.DAT, WEEK.MMX, ZARVO.LCK
    }
}

TEST(MixFileList, NewFileWindowOverTheList) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    dir.write("WEEK.MMX", "");
    Headless h;
    toMixFiles(h);
    h.hb.key(kKeyF3);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(9, 32, 17), "New Menu Mix File") << h.dump();
    // The list stays visible behind the window, which begins further down, on row 9.
    EXPECT_EQ(h.text(5, 23, 8), "WEEK.MMX");
    EXPECT_EQ(h.attr(9, 55), 0x08); // the shadow
}

TEST(MixFileList, NewFileWithoutMenuItemsTellsOverTheWindow) {
    TempDir dir;
    Headless h;
    Frames f(h);
    toMixFiles(h);
    h.hb.key(kKeyF3).type("LUNCH").key(kKeyF6);
    EXPECT_FALSE(h.runProgram());
    // Some frame holds the notice (rows 10-11) with the window's buttons under it (row 13).
    bool both = false;
    // Frames lie end to end in f.all, 25 rows of 81 characters each, so row r starts at (r - 1) *
    // 81: 9 * 81 is row 10 and 12 * 81 is row 13. Both texts must be in the same frame, which
    // shows that the notice lies over the open window.
    for (size_t at = 0; at + 25 * 81 <= f.all.size() && !both; at += 25 * 81) {
        std::string_view frame(f.all.data() + at, 25 * 81);
        both = frame.substr(9 * 81, 81).find("The MENU.DAT file is missing") != std::string::npos &&
               frame.substr(12 * 81, 81).find("F6=OK") != std::string::npos;
    }
    EXPECT_TRUE(both);
    EXPECT_FALSE(fileExists(h.files, "LUNCH.MMX"));
}

TEST(MixFileList, NewFileKeptOnceItHoldsAnEntry) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    Headless h;
    toMixFiles(h);
    // The first F6 creates the file and opens the editor. There F3 and Enter pick the first menu
    // item, 3 is its quantity, the second F6 saves, and Esc returns to the list.
    h.hb.key(kKeyF3).type("LUNCH").key(kKeyF6).key(kKeyF3).key(kKeyEnter).type("3").key(kKeyF6).key(kKeyEsc);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(dir.read("LUNCH.MMX").size(), size_t(kMixRecordLen)) << h.dump();
    EXPECT_EQ(h.text(5, 23, 9), "LUNCH.MMX");
}

TEST(MixFileList, EnterOpensTheWholeNameOrTellsMenuItemsAreMissing) {
    TempDir dir;
    // Twenty characters, more than the 8.3 form allows, so a name cut short would fail the title
    // check below.
    std::string longName = "ABCDEFGHIJKLMNOP.MMX";
    dir.write(longName, mixBytes({{"Chili", 2, 1}}));
    {
        Headless h;
        Shown f(h, "The MENU.DAT file is missing or empty.");
        toMixFiles(h);
        h.hb.key(kKeyEnter);
        EXPECT_FALSE(h.runProgram());
        EXPECT_TRUE(f.seen) << h.dump();
        EXPECT_GE(h.hb.chirps(), 1);
    }
    // Only now do menu items exist, so the same Enter that brought the notice opens the mix.
    writeKitchen(dir, kMenu);
    Headless h;
    toMixFiles(h);
    h.hb.key(kKeyEnter);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(1, 42, 20), longName) << h.dump();
    EXPECT_EQ(h.text(5, 2, 5), "Chili");
}

TEST(MixFileList, DeleteAsks) {
    struct Case {
        bool clickYes;
        const char* answer;
        bool gone;
    };
    for (const Case c : {Case{false, "y", true}, Case{true, "", true}, Case{false, "n", false}}) {
        TempDir dir;
        dir.write("A.MMX", "");
        dir.write("B.MMX", "");
        Headless h;
        toMixFiles(h);
        // The highlight is moved to B.MMX first, so a delete that ignored it would remove A.MMX
        // and fail.
        h.hb.key(kKeyDown).key(kKeyF4);
        if (c.clickYes)
            h.hb.click(11, 46);
        else
            h.hb.type(c.answer);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(!fileExists(h.files, "B.MMX"), c.gone) << c.answer;
        EXPECT_TRUE(fileExists(h.files, "A.MMX"));
        // Row 5 is A.MMX. Once B.MMX is gone the highlight falls back to it; after "n" the
        // highlight is still on B.MMX and row 5 has the plain text colour.
        EXPECT_EQ(h.attr(5, 23), c.gone ? kMixColors.screenAttr : kMixColors.textAttr) << h.dump();
    }
}
