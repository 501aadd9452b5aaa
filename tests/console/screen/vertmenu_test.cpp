/*
 * Drives the vertical menu with scripted input and checks the entry it ends on, what it draws and
 * how it gives the screen back. Keys, clicks and tick gaps are queued on the headless backend
 * first and the menu then runs inside h.run(), so a script must end with something that closes the
 * menu, unless the list is empty. Whole runs go through pick() and runMenu; tests that look at the
 * drawn window keep a MenuWindow and step through openMenu, runOpenMenu and closeMenu themselves.
 * Rows, columns and entry numbers count from 1.
 */
#include <gtest/gtest.h>

#include <functional>

#include "console/screen/vertmenu.h"
#include "support/harness.h"

namespace {

const ScreenColors kColors = colourScreenColors(7);
// The order matters to the expected numbers below: three entries begin with D, entry 4 is a
// separator the highlight skips, and entry 6 is found by F, the first letter behind its bracket.
const std::vector<std::string> kSorts = {"Description", "Dept", "Dept/Vendor", "-", "Vendor", "[ Frozen ]"};

std::vector<std::string> items(int n) {
    std::vector<std::string> v;
    // The zero keeps names at seven characters up to 99, the length the screen checks read back.
    for (int i = 1; i <= n; ++i) v.push_back((i < 10 ? "Item 0" : "Item ") + std::to_string(i));
    return v;
}

const MenuPlace kPlace{3, 10, 12, 24};

// Runs a menu at row 3, column 10, width 12, bottom limit 24 after script(h)
// queued the input; returns the entry highlighted last.
int pick(const std::vector<std::string>& entries, int current, const std::function<void(HeadlessBackend&)>& script,
         bool* chosen = nullptr) {
    Headless h;
    resetMouse(h.con);
    // The whole script is queued before the menu starts; nothing can be added while it runs.
    script(h.hb);
    MenuEnd end;
    bool done = h.run([&] { end = runMenu(h.con, entries, current, kPlace, kColors); });
    EXPECT_TRUE(done);
    if (chosen) *chosen = end.chosen;
    return end.entry;
}

} // namespace

// The frame's top is row 3 and its bottom at most row 24, which leaves rows 4 to 23 for entries.
// Twenty therefore fit exactly, and the 21st is the first that needs scrolling. The right edge is
// 10 + 12 + 3 = 25: the text width plus a margin on either side and the frame itself.
TEST(VerticalMenu, Geometry) {
    struct Case { int n, last; bool scrolls; };
    for (const Case c : {Case{16, 19, false}, Case{30, 23, true}, Case{20, 23, false}, Case{21, 23, true}}) {
        MenuGeometry g = menuGeometry(3, 10, c.n, 12, 24);
        EXPECT_EQ(g.first, 4);
        EXPECT_EQ(g.last, c.last) << c.n;
        EXPECT_EQ(g.scrolls, c.scrolls) << c.n;
        EXPECT_EQ(g.right, 25);
        EXPECT_EQ(g.visible, c.last - 3);
    }
    EXPECT_EQ(menuGeometry(3, 10, 30, 12, 0).last, 23); // 0: row 24 is the limit
    // The arrows take rows 4 and 23 of the right edge, so the thumb travels from row 5 for the
    // first entry to row 22 for the last.
    EXPECT_EQ(menuThumbRow(menuGeometry(3, 10, 30, 12, 24), 1), 5);
    EXPECT_EQ(menuThumbRow(menuGeometry(3, 10, 30, 12, 24), 30), 22);
}

TEST(VerticalMenu, DrawsFrameScrollBarShadowAndRestores) {
    Headless h;
    MenuWindow menu;
    // A patterned background shows exactly which cells the window and its shadow touch, and gives
    // closeMenu something recognisable to put back.
    for (int r = 1; r <= 25; ++r) writeAt(h.con, std::string(80, '.'), r, 1, 0x17);
    Grid before = screenGrid(h.con);
    // F2 is handed back to the caller with the window still open, which lets the test inspect the
    // screen in the middle of a session.
    h.hb.key(kKeyF2);
    std::vector<std::string> e = items(30);
    ListKey k;
    ASSERT_TRUE(h.run([&] {
        openMenu(h.con, menu, e, 1, kPlace, kColors);
        k = runOpenMenu(h.con, menu, kColors);
    }));
    EXPECT_EQ(k.key, kKeyF2);
    EXPECT_TRUE(menu.isOpen());
    EXPECT_EQ(h.ch(3, 10), 201);
    EXPECT_EQ(h.ch(3, 25), 187);
    EXPECT_EQ(h.ch(24, 10), 200);
    EXPECT_EQ(h.ch(4, 10), 186);
    // Twelve columns of text from column 12, then the blank right margin in column 24.
    EXPECT_EQ(h.text(4, 12, 13), "Item 01      ");
    EXPECT_EQ(h.text(23, 12, 7), "Item 20");
    EXPECT_EQ(h.ch(4, 25), 24);
    EXPECT_EQ(h.ch(23, 25), 25);
    EXPECT_EQ(h.ch(5, 25), 8); // thumb
    EXPECT_EQ(h.attr(5, 25), 0x71);
    EXPECT_EQ(h.ch(6, 25), 178);
    EXPECT_EQ(h.attr(6, 25), 0x17);
    EXPECT_EQ(h.attr(4, 11), 0x1F); // highlight C+1 .. C+w+2
    EXPECT_EQ(h.attr(4, 24), 0x1F);
    EXPECT_EQ(h.attr(5, 12), 0x70);
    EXPECT_EQ(h.attr(4, 10), 0x71);
    EXPECT_EQ(h.attr(4, 26), 0x08); // shadow
    EXPECT_EQ(h.attr(24, 27), 0x08);
    EXPECT_EQ(h.attr(25, 12), 0x08);
    // The shadow is shifted one row down and two columns right, so column 11 below the window and
    // column 26 beside the top edge keep the background colour.
    EXPECT_EQ(h.attr(25, 11), 0x17);
    EXPECT_EQ(h.attr(3, 26), 0x17);
    EXPECT_EQ(cursorRow(h.con), 4);
    EXPECT_EQ(cursorCol(h.con), 12);

    // It goes on; Down scrolls nothing yet; Enter leaves the window up.
    h.hb.key(kKeyDown).key(kKeyEnter);
    ASSERT_TRUE(h.run([&] { k = runOpenMenu(h.con, menu, kColors); }));
    EXPECT_EQ(menu.current(), 2);
    EXPECT_EQ(k.key, kKeyEnter);
    EXPECT_TRUE(menu.isOpen());
    EXPECT_EQ(h.attr(5, 12), 0x1F);
    EXPECT_EQ(h.attr(4, 12), 0x70);
    EXPECT_EQ(h.attr(4, 11), 0x70); // the old highlight is painted back in the text colour

    // Opened again over a changed list, in its place, it shows that list.
    e[1] = "Changed";
    h.hb.key(kKeyF3);
    ASSERT_TRUE(h.run([&] {
        // Opening a window that is already open must keep the background saved the first time.
        // Saving again would capture the menu itself, and the comparison with before after
        // closeMenu would fail.
        openMenu(h.con, menu, e, menu.current(), kPlace, kColors);
        k = runOpenMenu(h.con, menu, kColors);
    }));
    EXPECT_EQ(h.text(5, 12, 7), "Changed");
    EXPECT_EQ(h.attr(5, 12), 0x1F);

    closeMenu(h.con, menu);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(screenGrid(h.con), before);
    EXPECT_EQ(runOpenMenu(h.con, menu, kColors).key, kKeyEsc); // nothing open: nothing to pick
}

TEST(VerticalMenu, Keys) {
    struct Case { int n; int start; std::vector<int> keys; int expect; };
    const int D = 'd';
    // The short list wraps at both ends and steps over the separator, so Down from 3 gives 5.
    // Letters ignore case and search onwards from the current entry: from 2, d finds 3 and a
    // second D wraps to 1. A letter without a match, or the separator's dash, leaves the highlight
    // alone, and a start of 9 in six entries falls back to 1.
    const Case shortList[] = {
        {0, 1, {kKeyUp}, 6},          {0, 6, {kKeyDown}, 1},     {0, 3, {kKeyDown}, 5},
        {0, 5, {kKeyUp}, 3},          {0, 2, {D}, 3},            {0, 2, {D, 'D'}, 1},
        {0, 1, {'f'}, 6},             {0, 2, {'z'}, 2},          {0, 2, {'-'}, 2},
        {0, 3, {kKeyHome}, 1},        {0, 3, {kKeyEnd}, 6},      {0, 9, {}, 1},
        {0, 2, {kKeyF2, 'x'}, 2},
    };
    for (const auto& c : shortList) {
        int got = pick(kSorts, c.start, [&](HeadlessBackend& hb) {
            for (int k : c.keys) hb.key(k);
            hb.key(kKeyEnter);
        });
        EXPECT_EQ(got, c.expect) << "start " << c.start << " first key " << (c.keys.empty() ? 0 : c.keys[0]);
    }
    // The long list stops at its ends instead of wrapping. A page is ten entries, not the twenty
    // visible ones: PgDn from 5 gives 15.
    const Case longList[] = {
        {30, 1, {kKeyUp}, 1},    {30, 30, {kKeyDown}, 30}, {30, 1, {kKeyPgDn}, 11},
        {30, 5, {kKeyPgDn}, 15}, {30, 1, {kKeyEnd, kKeyPgUp}, 20}, {30, 25, {kKeyHome}, 1},
        {30, 20, {kKeyDown, kKeyDown}, 22}, {30, 1, {'I', 'i'}, 3},
    };
    for (const auto& c : longList) {
        int got = pick(items(c.n), c.start, [&](HeadlessBackend& hb) {
            for (int k : c.keys) hb.key(k);
            hb.key(kKeyEnter);
        });
        EXPECT_EQ(got, c.expect) << "start " << c.start << " first key " << c.keys[0];
    }
    // Starts as true so that only a result written by pick() can make the next check pass.
    bool chosen = true;
    pick(kSorts, 1, [](HeadlessBackend& hb) { hb.key(kKeyEsc); }, &chosen);
    EXPECT_FALSE(chosen);
    // An empty list returns the start number unchanged and needs no input, so the empty script
    // does not leave the run waiting.
    EXPECT_EQ(pick({}, 3, [](HeadlessBackend&) {}, &chosen), 3); // nothing to pick from
    EXPECT_FALSE(chosen);
}

TEST(VerticalMenu, ScrollingKeepsTheHighlightInView) {
    Headless h;
    MenuWindow menu;
    std::vector<std::string> e = items(30);
    h.hb.key(kKeyDown).key(kKeyF2);
    ASSERT_TRUE(h.run([&] {
        openMenu(h.con, menu, e, 20, kPlace, kColors);
        runOpenMenu(h.con, menu, kColors);
    }));
    // Entry 20 is the last one visible at first. Down to 21 scrolls by a single row, which makes
    // entry 2 the top one.
    EXPECT_EQ(h.text(4, 12, 7), "Item 02");
    EXPECT_EQ(h.text(23, 12, 7), "Item 21");
    EXPECT_EQ(h.attr(23, 12), 0x1F);
    h.hb.key(kKeyPgDn).key(kKeyF2);
    ASSERT_TRUE(h.run([&] { runOpenMenu(h.con, menu, kColors); }));
    // PgDn from 21 would reach 31 and stops at 30; the last full page then starts at 30 - 20 + 1 =
    // 11.
    EXPECT_EQ(h.text(4, 12, 7), "Item 11");
    EXPECT_EQ(menu.current(), 30);
    EXPECT_EQ(h.ch(22, 25), 8); // thumb at the end of the track
    closeMenu(h.con, menu);
}

TEST(VerticalMenu, Mouse) {
    using Script = std::function<void(HeadlessBackend&)>;
    struct Case { const char* what; int start; Script script; int expect; bool chosen; };
    // All cases use 30 entries with entry 1 at the top, so row r holds entry r - 3 and a click on
    // row 6 means entry 3. A single click only moves the highlight; Enter or a second click 3
    // ticks later chooses, while 7 ticks is too slow. Dragging the thumb to row 14 fits 1 + 9 * 29
    // / 17 = 16. Thirty entries share 18 track rows, so a thumb held still has to keep 15 rather
    // than recompute it from the row.
    const Case cases[] = {
        {"click an entry", 1, [](HeadlessBackend& hb) { hb.click(6, 15).gapTicks(10).key(kKeyEnter); }, 3, true},
        {"double click", 1, [](HeadlessBackend& hb) { hb.click(6, 15).gapTicks(3).click(6, 15); }, 3, true},
        {"slow double click", 1,
         [](HeadlessBackend& hb) { hb.click(6, 15).gapTicks(7).click(6, 15).gapTicks(10).key(kKeyEsc); }, 3, false},
        {"right button", 4, [](HeadlessBackend& hb) { hb.click(6, 15, kButtonRight); }, 4, false},
        {"down arrow", 1, [](HeadlessBackend& hb) { hb.click(23, 25).gapTicks(10).key(kKeyEnter); }, 2, true},
        {"frame row above", 5, [](HeadlessBackend& hb) { hb.click(3, 15).gapTicks(10).key(kKeyEnter); }, 4, true},
        {"frame row below", 5, [](HeadlessBackend& hb) { hb.click(24, 15).gapTicks(10).key(kKeyEnter); }, 6, true},
        {"track below thumb", 1, [](HeadlessBackend& hb) { hb.click(15, 25).gapTicks(10).key(kKeyEnter); }, 11, true},
        {"drag the thumb", 1,
         [](HeadlessBackend& hb) { hb.press(5, 25).gapTicks(1).move(14, 25).gapTicks(1).release(14, 25).key(kKeyEnter); },
         16, true},
        {"hold the thumb still", 15,
         [](HeadlessBackend& hb) { hb.press(13, 25).gapTicks(3).release(13, 25).key(kKeyEnter); }, 15, true},
        {"drag over entries", 1,
         [](HeadlessBackend& hb) { hb.press(5, 15).gapTicks(1).move(9, 15).gapTicks(1).release(9, 15).key(kKeyEnter); },
         6, true},
        {"click outside", 2, [](HeadlessBackend& hb) { hb.click(10, 60).gapTicks(10).key(kKeyEnter); }, 2, true},
    };
    for (const auto& c : cases) {
        bool chosen = false;
        EXPECT_EQ(pick(items(30), c.start, c.script, &chosen), c.expect) << c.what;
        EXPECT_EQ(chosen, c.chosen) << c.what;
    }
}

TEST(VerticalMenu, HeldArrowRepeats) {
    // Press at 0, first repeat at 6 ticks, then every 2: about 8 steps in 18 ticks.
    int got = pick(items(30), 1, [](HeadlessBackend& hb) { hb.press(23, 25).gapTicks(18).release(23, 25).key(kKeyEnter); });
    // Steps at ticks 0, 6, 8, 10, 12, 14, 16 and 18 lead to entry 9; the bounds allow for a step
    // more or less at the edges.
    EXPECT_GE(got, 7);
    EXPECT_LE(got, 10);
    // Released before the first repeat at 6 ticks, the arrow moves one entry only.
    int early = pick(items(30), 1, [](HeadlessBackend& hb) { hb.press(23, 25).gapTicks(5).release(23, 25).key(kKeyEnter); });
    EXPECT_EQ(early, 2);
}

TEST(VerticalMenu, PointerStaysInTheWindowWhileHeld) {
    Headless h;
    resetMouse(h.con);
    h.hb.press(5, 15).gapTicks(1).move(1, 70).gapTicks(1).release(1, 70).gapTicks(1).key(kKeyEnter);
    ASSERT_TRUE(h.run([&] { runMenu(h.con, items(30), 1, kPlace, kColors); }));
    Pointer p = mouseState(h.con);
    // The move to row 1, column 70 was held to the window's top row and to column 24, just inside
    // the right edge. The release does not make the pointer jump to where the mouse really was.
    EXPECT_EQ(p.row, 3);
    EXPECT_EQ(p.col, 24);
    h.hb.move(1, 70);
    ASSERT_TRUE(h.run([&] { p = mouseState(h.con); }));
    EXPECT_EQ(p.row, 1); // let go once the button is up
    EXPECT_EQ(p.col, 70);
    EXPECT_TRUE(cursorVisible(h.con));
}

TEST(VerticalMenu, SearchCharacter) {
    EXPECT_EQ(menuSearchChar("[ Frozen ]"), 'F');
    EXPECT_EQ(menuSearchChar("Dept"), 'D');
    EXPECT_EQ(menuSearchChar(""), 0);
    // Trailing empty entries are not counted, but one between others is.
    EXPECT_EQ(menuEntryCount({"a", "", "b", "", ""}), 3);
    // Searching starts after entry 3, finds no D in 4 to 6 and wraps round to 1.
    EXPECT_EQ(menuSearch(kSorts, 6, 3, 'd'), 1);
}
