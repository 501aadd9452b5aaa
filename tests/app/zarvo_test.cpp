/*
 * Runs the whole program on a headless screen, feeding it queued keys and clicks, and checks what
 * it drew, cell by cell. Each case builds a Program, which owns a fresh directory and a harness;
 * the case puts data files in place first, then run() queues the input and starts the program. A
 * script that stops short of quitting leaves the last screen to be read, while notices that come
 * and go are caught by an onPresent callback set before the run. Cases that depend on file
 * permissions do their run in a child process under another user, and pass the verdict back as its
 * exit status.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/zarvo.h"
#include "support/costfiles.h"
#include "support/harness.h"

namespace {

using Script = std::function<void(HeadlessBackend&)>;

// The whole program in a fresh directory; memory fixed at room for 1000 entries.
struct Program {
    // Declared before h, so it is made first and removed last: the harness lives only while the
    // directory does.
    TempDir dir;
    Headless h;
    bool finished = false;
    int rc = -1;
    explicit Program(int64_t memory = 20000 + 64 * 1000) {
        // A constant answer makes the memory line predictable: the default is 84,000 bytes, and
        // (84,000 - 20,000) / 64 = 1,000 entries.
        h.platform.freeMemory = [memory] { return memory; };
    }
    Program& run(const Script& script, const std::vector<std::string>& args = {}) {
        // The input is queued in full before the program starts. If it runs out before the program
        // quits, finished is false and the screen stays as last drawn, which is how the tests look
        // at a menu or a box in mid-run.
        script(h.hb);
        finished = h.runProgram(args, &rc);
        return *this;
    }
    // The main-menu row under the bar, 0 when none.
    int barRow() const {
        // The five items stand on rows 11, 13, 15, 17 and 19. Columns 30 and 50 are the two ends
        // of the bar, so a bar drawn too short is not found. 0x71 is the bar in colour; in
        // monochrome it is 0x70 and this returns 0.
        for (int r = 11; r <= 19; r += 2)
            if (h.attr(r, 30) == 0x71 && h.attr(r, 50) == 0x71) return r;
        return 0;
    }
    // Quitting must leave all 25 x 80 cells blank in attribute 0x07, as well as end the run with
    // status 0.
    bool quitCleanly() const {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                if (h.ch(r, c) != ' ' || h.attr(r, c) != 0x07) return false;
        return finished && rc == 0;
    }
};

// An ingredient record of 257 bytes, blank but for its number, stored low byte first at offsets
// 245 to 248: 258 becomes 02 01 00 00. The number 0 makes a deleted slot. The cast to unsigned
// keeps the shifts well defined for a negative number.
std::string record(int32_t number) {
    std::string rec(257, ' ');
    for (int i = 0; i < 4; ++i) rec[245 + i] = static_cast<char>((static_cast<uint32_t>(number) >> (8 * i)) & 0xFF);
    return rec;
}

void toMenu(HeadlessBackend& hb) { hb.key(' '); }

} // namespace

TEST(Program, TitleThenMainMenu) {
    Program p;
    // With no input at all the run stops at the title, so that is the screen examined.
    p.run([](HeadlessBackend&) {});
    EXPECT_FALSE(p.finished);
    EXPECT_NE(p.h.dump().find("Press any key to continue, or Esc to quit."), std::string::npos) << p.h.dump();
    EXPECT_NE(p.h.dump().find("Professional Food Costing"), std::string::npos);
    EXPECT_EQ(p.h.ch(5, 6), 219); // block letters

    Program m;
    m.run(toMenu);
    EXPECT_EQ(m.h.text(9, 36, 9), "MAIN MENU");
    EXPECT_EQ(m.h.text(3, 35, 8), "ZARVO II");
    EXPECT_EQ(m.h.attr(3, 35), 0x1E);
    EXPECT_EQ(m.h.text(4, 27, 25), "Professional Food Costing");
    const char* items[] = {"1) Ingredient", "2) Recipe", "3) Menu Item", "4) Menu Mix", "5) Quit"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.h.text(11 + 2 * i, 33, static_cast<int>(strlen(items[i]))), items[i]);
    EXPECT_EQ(m.h.text(25, 36, 9), " F1=Help ");
    EXPECT_EQ(m.h.attr(25, 36), 0x70);
    EXPECT_EQ(m.h.attr(25, 44), 0x70);
    EXPECT_EQ(m.h.attr(21, 53), 0x08); // the menu box's shadow
    EXPECT_EQ(m.h.attr(9, 52), 0x08);
    EXPECT_EQ(m.barRow(), 11);
    EXPECT_EQ(m.h.text(24, 54, 27), " Memory available to add   ");
    EXPECT_EQ(m.h.text(25, 54, 27), "   1,000 additional items. ");
    EXPECT_EQ(m.h.text(25, 1, 13), " Disk space: ");
    EXPECT_EQ(m.h.attr(25, 1), 0x1F);
    EXPECT_TRUE(m.h.hb.pointer.shown);
}

// -C DIR runs the full-screen program on the kitchen in DIR; a colour
// switch beside it still counts, and the directory's name does not.
TEST(Program, RunsOnTheKitchenInTheDirectoryGiven) {
    Program p;
    ASSERT_EQ(mkdir("Bistro", 0755), 0);
    // Two records use two of the 1,000 entries, hence the 998 below; a count of 1,000 would mean
    // that the directory given was not the one read.
    p.dir.write("Bistro/INGRED.DAT", record(1) + record(2));
    p.run(toMenu, {"-C", "Bistro"});
    EXPECT_FALSE(p.finished);
    EXPECT_EQ(p.h.text(25, 54, 27), "     998 additional items. ") << p.h.dump();
    EXPECT_EQ(p.h.attr(25, 1), 0x1F); // "/Bistro" is no colour switch

    Program mono;
    // This Program has a fresh directory of its own, so the same name can be made again. It stays
    // empty, and the count is back at 1,000.
    ASSERT_EQ(mkdir("Bistro", 0755), 0);
    mono.run(toMenu, {"--directory=Bistro", "/B"});
    EXPECT_EQ(mono.h.attr(25, 1), 0x0F);
    EXPECT_EQ(mono.h.text(25, 54, 27), "   1,000 additional items. ");
}

TEST(Program, EscOrRightButtonAtTheTitleQuits) {
    for (const Script& s : {Script([](HeadlessBackend& hb) { hb.key(kKeyEsc); }),
                            Script([](HeadlessBackend& hb) { hb.click(5, 5, kButtonRight); })}) {
        Program p;
        p.run(s);
        EXPECT_TRUE(p.quitCleanly()) << p.h.dump();
        EXPECT_FALSE(p.h.hb.pointer.shown);
    }
}

TEST(Program, SelectionKeysAndClicks) {
    // bar is the row expected under the bar afterwards; it is not looked at when quits is true,
    // because the menu is gone by then.
    struct Case { const char* what; Script script; int bar; bool quits; };
    auto keys = [](std::vector<int> ks) {
        return Script([ks](HeadlessBackend& hb) {
            hb.key(' ');
            for (int k : ks) hb.key(k);
        });
    };
    auto clickAt = [](int row, int col) {
        return Script([row, col](HeadlessBackend& hb) { hb.key(' ').click(row, col); });
    };
    // Cases that open a section end with the key that leaves it, so that the menu is back on the
    // screen for barRow(). "1" first moves the bar to row 13, so finding it on 11 shows that the
    // digit moved it. The clicks fix the edges of an item: columns 30 and 50 count, 29 and 51 do
    // not, nor do the blank rows between items.
    const Case cases[] = {
        {"Down", keys({kKeyDown}), 13, false},
        {"Up from 1 wraps", keys({kKeyUp}), 19, false},
        {"Down from 5 wraps", keys({kKeyEnd, kKeyDown}), 11, false},
        {"End", keys({kKeyEnd}), 19, false},
        {"PgDn", keys({kKeyPgDn}), 19, false},
        {"Home", keys({kKeyEnd, kKeyHome}), 11, false},
        {"PgUp", keys({kKeyDown, kKeyPgUp}), 11, false},
        // The ingredient catalogue opens on an empty file: "n" to its question.
        {"1", keys({kKeyDown, '1', 'n'}), 11, false},
        // The menu mix file list opens; Esc leaves it.
        {"4", keys({'4', kKeyEsc}), 17, false},
        {"Enter", keys({kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEsc}), 17, false},
        {"other key", keys({'x', kKeyF5, '6'}), 11, false},
        {"5", keys({'5'}), 0, true},
        {"Enter on Quit", keys({kKeyUp, kKeyEnter}), 0, true},
        {"click item 4 left end", Script([](HeadlessBackend& hb) { hb.key(' ').click(17, 30).key(kKeyEsc); }), 17, false},
        {"click item 4 right end", Script([](HeadlessBackend& hb) { hb.key(' ').click(17, 50).key(kKeyEsc); }), 17, false},
        {"click item 1", Script([](HeadlessBackend& hb) { hb.key(' ').click(11, 40).key('n'); }), 11, false},
        {"click blank row", clickAt(16, 40), 11, false},
        {"click blank row 12", clickAt(12, 40), 11, false},
        {"click left of the bar", clickAt(17, 29), 11, false},
        {"click right of the bar", clickAt(17, 51), 11, false},
        {"click title box", clickAt(3, 40), 11, false},
        {"click Quit", clickAt(19, 40), 0, true},
        {"middle button", Script([](HeadlessBackend& hb) { hb.key(' ').click(17, 40, kButtonMiddle); }), 11, false},
    };
    for (const auto& c : cases) {
        Program p;
        p.run(c.script);
        if (c.quits) {
            EXPECT_TRUE(p.quitCleanly()) << c.what;
        } else {
            EXPECT_FALSE(p.finished) << c.what;
            EXPECT_EQ(p.barRow(), c.bar) << c.what << "\n" << p.h.dump();
        }
    }
}

TEST(Program, HelpPageAndBack) {
    for (bool byClick : {false, true}) {
        Program p;
        std::vector<Grid> frames;
        // Every frame is kept, because the label's flash is over by the time the run ends.
        p.h.hb.onPresent = [&](const Grid& g) { frames.push_back(g); };
        p.run([&](HeadlessBackend& hb) {
            hb.key(' ');
            if (byClick) hb.click(25, 40);
            else hb.key(kKeyF1);
        });
        EXPECT_NE(p.h.dump().find("MAIN MENU HELP"), std::string::npos) << p.h.dump();
        EXPECT_NE(p.h.dump().find("Escape"), std::string::npos);
        EXPECT_NE(p.h.dump().find("double click"), std::string::npos);
        if (byClick) {
            bool flashed = false;
            // The label " F1=Help " starts at column 36, so column 38 holds its "1". It normally
            // has attribute 0x70; 0x07 is the same pair swapped.
            for (const Grid& g : frames) flashed |= g.at(25, 38).ch == '1' && g.at(25, 38).attr == 0x07;
            EXPECT_TRUE(flashed);
        }
        // Any key leaves the help page. The bar was moved to item 2 beforehand, so row 13 shows
        // that the selection survived and the menu did not start afresh.
        Program q;
        q.run([&](HeadlessBackend& hb) { hb.key(' ').key(kKeyDown).key(kKeyF1).key('x'); });
        EXPECT_EQ(q.h.text(9, 36, 9), "MAIN MENU");
        EXPECT_EQ(q.barRow(), 13);
    }
}

TEST(Program, QuitConfirmation) {
    Program box;
    box.run([](HeadlessBackend& hb) { hb.key(' ').key(kKeyEsc); });
    EXPECT_EQ(box.h.text(11, 26, 28), "Do you wish to quit? (Y / N)");
    // The double-line corners of code page 437: the box covers rows 10 to 12 and columns 24 to 55.
    EXPECT_EQ(box.h.ch(10, 24), 201);
    EXPECT_EQ(box.h.ch(12, 55), 188);
    // The question starts at column 26 and its Y is 22 characters further on, at 48. That is the
    // cell the clicks below aim at.
    EXPECT_EQ(box.h.ch(11, 48), 'Y');

    struct Case { const char* what; Script answer; bool quits; };
    // Only the cell of the Y itself accepts a click; one column to the right, at 49, the click
    // counts as a no.
    const Case cases[] = {
        {"Y", [](HeadlessBackend& hb) { hb.key('Y'); }, true},
        {"y", [](HeadlessBackend& hb) { hb.key('y'); }, true},
        {"click on Y", [](HeadlessBackend& hb) { hb.click(11, 48); }, true},
        {"N", [](HeadlessBackend& hb) { hb.key('N'); }, false},
        {"Esc", [](HeadlessBackend& hb) { hb.key(kKeyEsc); }, false},
        {"click beside Y", [](HeadlessBackend& hb) { hb.click(11, 49); }, false},
    };
    for (const auto& c : cases) {
        // Esc and the right button must both lead to the same question, so each answer is tried
        // after either.
        for (bool rightButton : {false, true}) {
            Program p;
            p.run([&](HeadlessBackend& hb) {
                // Moving to item 2 first lets the refused cases tell a menu that was kept (row 13)
                // from one that was started again (row 11).
                hb.key(' ').key(kKeyDown);
                if (rightButton) hb.click(5, 5, kButtonRight);
                else hb.key(kKeyEsc);
                c.answer(hb);
            });
            if (c.quits) {
                EXPECT_TRUE(p.quitCleanly()) << c.what;
            } else {
                EXPECT_FALSE(p.finished) << c.what;
                EXPECT_EQ(p.h.ch(10, 24), 176) << c.what; // the box is gone
                EXPECT_EQ(p.barRow(), 13) << c.what;
            }
        }
    }
}

TEST(Program, MonochromeSwitchAndAdapters) {
    struct Case { std::vector<std::string> args; int adapter; int frame, screen, background, bar; };
    // The switch counts in either case, in any argument and in the middle of one. The adapter
    // kinds show that the program's own colours and the stored background are settled separately:
    // kind 4 changes only the former, kind 6 only the latter.
    const Case cases[] = {
        {{}, 7, 0x71, 0x1F, 0x17, 0x71},
        {{"/B"}, 7, 0x70, 0x0F, 0x07, 0x70},
        {{"x/bx"}, 7, 0x70, 0x0F, 0x07, 0x70},
        {{"/b", "two/B"}, 7, 0x70, 0x0F, 0x07, 0x70},
        {{}, 1, 0x70, 0x0F, 0x07, 0x70}, // monochrome display
        {{}, 4, 0x70, 0x0F, 0x17, 0x70}, // monochrome colours, stored screens as they are
        {{}, 6, 0x71, 0x1F, 0x07, 0x71}, // colours, screens mapped for the monochrome port
    };
    for (const auto& c : cases) {
        Program p;
        // Must be set before run(), since the colours are settled while the program starts.
        p.h.hb.adapter = c.adapter;
        p.run([](HeadlessBackend& hb) { hb.key(' '); }, c.args);
        const ScreenColors& colors = p.h.platform.startup.colors;
        std::string what = (c.args.empty() ? std::string("-") : c.args.back()) + " kind " + std::to_string(c.adapter);
        EXPECT_EQ(colors.frameAttr, c.frame) << what;
        EXPECT_EQ(colors.screenAttr, c.screen) << what;
        EXPECT_EQ(p.h.attr(1, 1), c.background) << what;
        EXPECT_EQ(p.h.attr(11, 30), c.bar) << what;
        EXPECT_EQ(p.h.attr(25, 1), c.screen) << what;
    }
    // The null in place of the program's name must do no harm; the switch is found at index 1.
    EXPECT_TRUE(hasMonoSwitch(2, std::array<char*, 2>{nullptr, const_cast<char*>("/b")}.data()));
}

TEST(Program, MemoryLineCountsEveryRecordSlot) {
    struct Case { int ingredients, deleted, recipes, menuItems; int64_t memory; const char* shown; };
    // Deleted slots count like any other: 3 + 2 + 1 + 4 = 10 records leave 990. With no memory,
    // -20,000 / 64 = -312.5 is shown as -313, not cut to -312.
    const Case cases[] = {
        {0, 0, 0, 0, 20000 + 64 * 1000, "   1,000"},
        {3, 2, 1, 4, 20000 + 64 * 1000, "     990"},
        {0, 0, 0, 0, 0, "    -313"},                      // the reserve alone: (0 - 20000) / 64
        {0, 0, 0, 0, int64_t(1) << 40,  " 999,999"},     // capped
    };
    for (const auto& c : cases) {
        Program p(c.memory);
        std::string ingred;
        // The first records are numbered from 1 and the rest get 0, which marks them as deleted.
        for (int i = 1; i <= c.ingredients + c.deleted; ++i) ingred += record(i <= c.ingredients ? i : 0);
        // A count of zero writes no file, so the first case also covers a directory with no data
        // files at all.
        if (!ingred.empty()) p.dir.write("INGRED.DAT", ingred);
        // The extra 100 bytes are an incomplete record at the end, which must not be counted: 614
        // bytes hold one recipe of 514.
        if (c.recipes) p.dir.write("RECIPE.DAT", std::string(514 * c.recipes + 100, 'r'));
        if (c.menuItems) p.dir.write("MENU.DAT", std::string(581 * c.menuItems, 'm'));
        p.run(toMenu);
        EXPECT_EQ(p.h.text(25, 54, 8), c.shown) << c.ingredients;
        EXPECT_EQ(p.h.text(25, 62, 19), " additional items. ");
    }
}

TEST(Program, DiskLineShowsEveryDigit) {
    Program p;
    p.run(toMenu);
    // The amount is not fixed by this test, so only the form is checked: some digits and no %
    // sign. The line has columns 1 to 35 to itself, and the help label at column 36 must stay
    // intact.
    std::string line = p.h.text(25, 1, 35);
    ASSERT_EQ(line.substr(0, 13), " Disk space: ");
    std::string digits;
    for (char ch : line.substr(13)) {
        EXPECT_NE(ch, '%');
        if (ch >= '0' && ch <= '9') digits += ch;
    }
    EXPECT_FALSE(digits.empty());
    EXPECT_EQ(p.h.text(25, 36, 9), " F1=Help ");
}

TEST(Program, RecipeAndMenuItemNeedAnActiveIngredient) {
    // after: keys once the catalogue is open (the recipe catalogue asks for a
    // first recipe or menu item, with its own chirp).
    struct Case { char choice; std::string ingred; bool notice; const char* text; const char* after = ""; int chirps = 1; };
    // A file that holds nothing but deleted slots must be treated like a missing one, while a
    // single numbered record after a deleted one is enough to open the catalogue.
    const std::string deletedOnly = record(0) + record(0);
    const Case cases[] = {
        {'2', "", true, "The ingredient file is empty.  Since recipes use ingredients,"},
        {'2', deletedOnly, true, "The ingredient file is empty.  Since recipes use ingredients,"},
        {'3', deletedOnly, true, "The ingredient file is empty.  Since menu items use ingredients"},
        {'2', record(0) + record(2), false, "", "n", 1},
        {'3', record(1), false, "", "n", 1},
    };
    for (const auto& c : cases) {
        Program p;
        if (!c.ingred.empty()) p.dir.write("INGRED.DAT", c.ingred);
        bool seen = false;
        int64_t from = -1, until = -1;
        // Notes the time of the first frame with the notice and of the first one without it
        // afterwards. seen is updated last, because both tests need its value from the frame
        // before.
        p.h.hb.onPresent = [&](const Grid& g) {
            std::string row;
            for (int col = 9; col <= 9 + 70; ++col) row += static_cast<char>(g.at(11, col).ch);
            // Where no notice is expected, the opening words shared by all the notices are looked
            // for, so that any of them would be caught.
            bool now = row.find(c.notice ? c.text : "The ingredient file") != std::string::npos;
            if (now && !seen) from = p.h.hb.now;
            if (!now && seen && until < 0) until = p.h.hb.now;
            seen |= now;
        };
        p.run([&](HeadlessBackend& hb) { hb.key(' ').key(c.choice).type(c.after); });
        EXPECT_EQ(seen, c.notice) << c.choice << " " << c.ingred.size();
        EXPECT_EQ(p.h.hb.chirps(), c.chirps);
        EXPECT_EQ(p.h.ch(10, 7), 176) << "the box is closed again";
        EXPECT_EQ(p.barRow(), c.choice == '2' ? 13 : 15);
        if (c.notice) {
            // 90 ticks at 18.2 a second are about 4,945 ms; 30 ms either way are allowed.
            EXPECT_NEAR(static_cast<double>(until - from), 90 * 1000 / 18.2, 30);
        }
    }
}

TEST(Program, DiskSpaceFigures) {
    struct Case { int64_t bytes; const char* shown; };
    // The line is 35 characters wide whatever the amount. Figures are right-aligned in 11 places,
    // and longer ones take up the blanks that follow. With its commas INT64_MAX would need 13 + 25
    // = 38 characters, so it is shown without them: 13 + 19 digits + 3 blanks.
    const Case cases[] = {
        {0, " Disk space:           0           "},
        {999999999, " Disk space: 999,999,999           "},
        {85103558656, " Disk space: 85,103,558,656        "},
        {1234567890123456, " Disk space: 1,234,567,890,123,456 "},
        {INT64_MAX, " Disk space: 9223372036854775807   "},
    };
    for (const auto& c : cases) EXPECT_EQ(diskSpaceLine(c.bytes), c.shown) << c.bytes;
}

// A named pipe the user may only read in place of RECIPE.DAT or MENU.DAT:
// each section finds it cannot be read without waiting for a writer.
// (As root the pipe would be opened for writing, which never waits, so the
// program runs as nobody.)
TEST(Program, ReadOnlyNamedPipesNeverWait) {
    struct Case {
        const char* pipe;
        char choice;
        const char* shown;
    };
    const Case cases[] = {
        {"RECIPE.DAT", '2', "RECIPE.DAT cannot be read."},
        {"MENU.DAT", '3', "MENU.DAT cannot be read."},
        {"MENU.DAT", '4', "MENU.DAT cannot be read."},
    };
    for (const auto& c : cases) {
        Program p;
        p.dir.write("INGRED.DAT", record(1));
        p.dir.write("WEEK.MMX", std::string(33, ' '));
        ASSERT_EQ(mkfifo(c.pipe, 0444), 0);
        // The child gives up its user below and must still be able to work in this directory.
        ASSERT_EQ(chmod(p.dir.path().c_str(), 0777), 0);
        // The change of user and the alarm last for the life of a process, so they are confined to
        // a child. It returns 0 for success, 1 for a missing message and 2 when it could not
        // change user.
        int status = runInChild([&] {
            // The group has to go first: once the user is no longer root, setgid would be refused.
            if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
            alarm(10); // a run that waits on the pipe fails
            std::string seen;
            // Gathers the text of every frame, since a message may be gone from the last one. Rows
            // are joined without a break.
            p.h.hb.onPresent = [&](const Grid& g) {
                for (int r = 1; r <= 25; ++r)
                    for (int col = 1; col <= 80; ++col) seen += char(g.at(r, col).ch);
            };
            p.run([&](HeadlessBackend& hb) { hb.key(' ').key(c.choice).key(kKeyEnter); });
            return seen.find(c.shown) != std::string::npos ? 0 : 1;
        });
        // The skip leaves the whole test, not only this case.
        if (status == 2) GTEST_SKIP() << "cannot run as another user";
        EXPECT_EQ(status, 0) << c.pipe << " " << c.choice;
    }
}

namespace {

enum class Unreadable { Directory, Pipe, Device, TooLarge, NoPermission };

// Puts something that cannot be read under the name.
bool makeUnreadable(const std::string& name, Unreadable how) {
    // mkdir, mkfifo and symlink all fail on a name that exists. Removing a name that does not
    // exist, as RECIPE.DAT here, is no error.
    std::filesystem::remove(name);
    switch (how) {
    case Unreadable::Directory: return mkdir(name.c_str(), 0755) == 0;
    case Unreadable::Pipe: return mkfifo(name.c_str(), 0644) == 0;
    // Reading /dev/full yields zero bytes without end, so a reader that waits for the end of the
    // file would never finish.
    case Unreadable::Device: return symlink("/dev/full", name.c_str()) == 0;
    case Unreadable::TooLarge: // a mix beyond one read's reach
        // truncate extends the file without writing its contents. On Linux one read returns at
        // most 2,147,479,552 bytes, fewer than the 3,000,000,000 here.
        return std::ofstream(name).good() && truncate(name.c_str(), 3'000'000'000) == 0;
    // Mode 0 does not stop root, so this kind is only of use in a run under another user.
    case Unreadable::NoPermission: return std::ofstream(name).good() && chmod(name.c_str(), 0) == 0;
    }
    return false;
}

struct UnreadableCase {
    const char* file;
    Unreadable how;
    char choice;    // on the main menu
    bool mix;       // then Enter on WEEK.MMX in the mix file list
};

// An ingredient, a menu item and the mix WEEK.MMX, with c.file unreadable.
bool kitchenWithUnreadable(Program& p, const UnreadableCase& c) {
    p.dir.write("INGRED.DAT", record(1));
    p.dir.write("WEEK.MMX", std::string(33, ' '));
    p.dir.write("MENU.DAT", menuFile({makeMenuItem(1, {{kLineIngredient, 1, 1}}, 4.5)}));
    // Comes last: it replaces a file written above, and a write after it would go to the
    // directory, pipe or device instead.
    return makeUnreadable(c.file, c.how);
}

// What a run shows with the file unreadable: "" when all is as it should
// be, else what is wrong.
std::string refusedRun(Program& p, const UnreadableCase& c) {
    // The notice has to be searched for in all the frames, because the last screen must no longer
    // show it.
    std::string seen;
    p.h.hb.onPresent = [&](const Grid& g) {
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) seen += char(g.at(r, col).ch);
    };
    p.run([&](HeadlessBackend& hb) {
        hb.key(' ').key(c.choice);
        if (c.mix) hb.key(kKeyEnter);
    });
    const std::string notice = std::string(c.file) + " cannot be read.  It is left as it is.";
    // The checks go from the notice to the final screen, and the first that fails is the one
    // reported.
    if (seen.find(notice) == std::string::npos) return "no notice: " + notice;
    if (seen.find("Would you like to define") != std::string::npos) return "asked to define";
    if (p.h.hb.chirps() != 1) return "chirps: " + std::to_string(p.h.hb.chirps());
    const std::string now = p.h.dump();
    if (now.find("cannot be read") != std::string::npos) return "the notice stays";
    // A mix is opened from the file list, so that list must be showing again; the other sections
    // go back to the main menu.
    const bool back = c.mix ? p.h.text(3, 21, 41) == " Select a file to display, edit or print."
                            : p.h.text(9, 36, 9) == "MAIN MENU";
    return back ? "" : "not back where it was opened:\n" + now;
}

} // namespace

// Something under a catalogue's file name that cannot be read - a
// directory, a named pipe, a device, a mix too large to be one, and (run as
// nobody) a file without read permission - is said to be so after the
// chirp, for 90 ticks, and the section is not opened: no empty listing, no
// question to define the first item, nothing written over it.
TEST(Program, UnreadableCatalogueFilesAreRefused) {
    using enum Unreadable;
    // Sections also read files other than their own: recipes and menu items need INGRED.DAT, and a
    // mix needs MENU.DAT, so a bad file is tried from those sections too.
    const UnreadableCase cases[] = {
        {"INGRED.DAT", Directory, '1', false}, {"INGRED.DAT", Pipe, '1', false},
        {"INGRED.DAT", Device, '1', false},    {"INGRED.DAT", Directory, '2', false},
        {"INGRED.DAT", Pipe, '3', false},      {"RECIPE.DAT", Device, '2', false},
        {"RECIPE.DAT", Directory, '2', false}, {"RECIPE.DAT", Pipe, '2', false},
        {"MENU.DAT", Directory, '3', false},   {"MENU.DAT", Pipe, '3', false},
        {"MENU.DAT", Directory, '4', true},    {"WEEK.MMX", TooLarge, '4', true},
    };
    for (const auto& c : cases) {
        Program p;
        ASSERT_TRUE(kitchenWithUnreadable(p, c)) << c.file;
        // stat follows a symbolic link, so for the device case it describes the device; a regular
        // file written over the link would show up as a different type.
        struct stat before {};
        ASSERT_EQ(stat(c.file, &before), 0);
        EXPECT_EQ(refusedRun(p, c), "") << c.file << " " << int(c.how) << " " << c.choice;
        struct stat after {};
        ASSERT_EQ(stat(c.file, &after), 0);
        // st_mode holds the kind of file as well as its permissions, so a pipe or directory
        // replaced by a data file is noticed.
        EXPECT_EQ(after.st_mode, before.st_mode) << c.file << ": left as it is";
        EXPECT_EQ(after.st_size, before.st_size) << c.file;
    }
}

TEST(Program, CatalogueFilesWithoutReadPermissionAreRefused) {
    const UnreadableCase cases[] = {
        {"INGRED.DAT", Unreadable::NoPermission, '1', false},
        {"RECIPE.DAT", Unreadable::NoPermission, '2', false},
        {"MENU.DAT", Unreadable::NoPermission, '3', false},
        {"MENU.DAT", Unreadable::NoPermission, '4', true},
        {"WEEK.MMX", Unreadable::NoPermission, '4', true},
    };
    for (const auto& c : cases) {
        Program p;
        ASSERT_TRUE(kitchenWithUnreadable(p, c)) << c.file;
        // Done by the parent while it still owns the directory; the child under another user needs
        // access to it.
        ASSERT_EQ(chmod(p.dir.path().c_str(), 0777), 0);
        int status = runInChild([&] {
            if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
            std::string wrong = refusedRun(p, c);
            // A failed expectation in the child would not reach the parent's test result, so the
            // reason goes to stderr and the verdict into the exit status.
            if (!wrong.empty()) std::fprintf(stderr, "%s\n", wrong.c_str());
            return wrong.empty() ? 0 : 1;
        });
        if (status == 2) GTEST_SKIP() << "cannot run as another user";
        EXPECT_EQ(status, 0) << c.file << " " << c.choice;
        // Asking for the size needs no read permission on the file itself, so this works whoever
        // runs the test. The file was created empty and must still be so.
        EXPECT_EQ(std::filesystem::file_size(c.file), 0u) << c.file << ": left as it is";
    }
}
