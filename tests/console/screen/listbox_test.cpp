/*
 * Drives the list box on a headless console and compares the highlighted entry, the scroll offset,
 * the ending key and the cells drawn. Some tests open the box and hand events straight to
 * listBoxEvent; others queue scripted input through runOnce and let runListBox consume it until
 * something ends the run. The box keeps current and offset between calls. The order is to set
 * current, open, feed input, check the screen and then close, since closing puts back what the
 * window covered unless saveUnder is off.
 */
#include <gtest/gtest.h>

#include <functional>

#include "console/screen/listbox.h"
#include "support/harness.h"

namespace {

const ScreenColors kColors = colourScreenColors(7);

// Initials repeat after 26 entries, which the search cases rely on: of 30 entries, B begins 2 and
// 28, and C begins 3 and 29.
std::vector<std::string> names(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(std::string(1, char('A' + (i - 1) % 26)) + "item " + std::to_string(i));
    return v;
}

// A box at row 4, column 2, width 20, bottom limit 11 (seven rows, as the
// recipe screen's ingredient window) over n entries.
struct Fixture {
    // The callbacks set below capture this and read entries, so a Fixture has to stay where it was
    // built.
    std::vector<std::string> entries;
    ListBox box;
    explicit Fixture(int n, const std::function<void(ListBoxConfig&)>& tune = {}) : entries(names(n)) {
        ListBoxConfig& c = box.cfg;
        c.top = 3;
        c.left = 2;
        c.width = 20;
        c.bottomLimit = 11;
        c.count = n;
        c.rowText = [this](int i) { return entries[size_t(i - 1)]; };
        c.searchChar = [this](int i) { return entries[size_t(i - 1)][0]; };
        if (tune) tune(c);
    }
};

using Script = std::function<void(HeadlessBackend&)>;

// Opens, runs once with the script and returns what ended the run.
ListKey runOnce(Fixture& f, Headless& h, int start, const Script& script) {
    resetMouse(h.con);
    script(h.hb);
    ListKey k;
    // Set before opening, because openListBox works out the first offset from it.
    f.box.current = start;
    EXPECT_TRUE(h.run([&] {
        openListBox(h.con, f.box, kColors);
        k = runListBox(h.con, f.box, kColors);
    }));
    // The box is still open here, so the caller can examine the screen and then calls closeListBox
    // itself.
    return k;
}

} // namespace

TEST(ListBox, GeometryFollowsTheBottomLimit) {
    struct Case { int top, n, limit; int first, last; bool scrolls; };
    // The frame takes rows top and limit, so at most limit - top - 1 entries show: 3 and 11 give
    // seven, rows 4 to 10. One entry more keeps those rows and turns scrolling on.
    const Case cases[] = {
        {3, 7, 11, 4, 10, false},  {3, 8, 11, 4, 10, true},   // seven rows
        {3, 6, 10, 4, 9, false},   {3, 7, 10, 4, 9, true},    // six rows
        {4, 14, 19, 5, 18, false}, {4, 15, 19, 5, 18, true},  // fourteen rows
        {4, 18, 23, 5, 22, false}, {4, 19, 23, 5, 22, true},  // the listings
        {3, 0, 11, 4, 4, false},                              // empty: one row
    };
    for (const auto& c : cases) {
        ListBoxConfig cfg;
        cfg.top = c.top;
        cfg.count = c.n;
        cfg.bottomLimit = c.limit;
        cfg.width = 35;
        ListGeometry g = listGeometry(cfg);
        EXPECT_EQ(g.first, c.first) << c.n;
        EXPECT_EQ(g.last, c.last) << c.n;
        EXPECT_EQ(g.scrolls, c.scrolls) << c.n;
        // The right frame stands width + 3 columns past the left one; the Fixture's width of 20
        // from column 2 puts it at 25.
        EXPECT_EQ(g.right, cfg.left + 38);
    }
    ListBoxConfig cfg;
    cfg.top = 3;
    cfg.count = 30;
    cfg.bottomLimit = 24;
    cfg.width = 12;
    ListGeometry g = listGeometry(cfg);
    // Entries fill rows 4 to 23, and the scroll arrows take the first and last of these, so the
    // thumb travels rows 5 to 22.
    EXPECT_EQ(listThumbRow(g, 1), 5);
    EXPECT_EQ(listThumbRow(g, 30), 22);
    EXPECT_EQ(listThumbEntry(g, 5), 1);
    EXPECT_EQ(listThumbEntry(g, 22), 30);
    EXPECT_EQ(listThumbEntry(g, 1), 1); // clamped to the track
}

TEST(ListBox, Keys) {
    struct Case {
        const char* what;
        int n;
        bool wrap;
        Reveal search;
        int start;
        std::vector<int> keys;
        int current, offset;
    };
    // offset counts the entries scrolled off above the seven-row window, so it stops at n - 7.
    // Paging moves current and offset by the same amount: 2 and 0 become 9 and 7, then 15 and 13
    // as offset reaches 20 - 7, and a further page changes nothing. A search starts after the
    // current entry and ignores case, so 'c' finds 3 and 'C' goes on to 29.
    const Case cases[] = {
        {"up wraps while all fit", 5, true, Reveal::Nearest, 1, {kKeyUp}, 5, 0},
        {"down wraps while all fit", 5, true, Reveal::Nearest, 5, {kKeyDown}, 1, 0},
        {"no wrap when told", 5, false, Reveal::Nearest, 1, {kKeyUp}, 1, 0},
        {"a scrolling list stays", 10, true, Reveal::Nearest, 10, {kKeyDown}, 10, 3},
        {"down past the window scrolls one", 10, true, Reveal::Nearest, 7, {kKeyDown}, 8, 1},
        {"page down keeps the row", 20, true, Reveal::Nearest, 2, {kKeyPgDn}, 9, 7},
        {"page down stops at the end", 20, true, Reveal::Nearest, 2, {kKeyPgDn, kKeyPgDn, kKeyPgDn}, 15, 13},
        {"page up from the end", 20, true, Reveal::Nearest, 20, {kKeyPgUp}, 13, 6},
        {"home", 20, true, Reveal::Nearest, 12, {kKeyHome}, 1, 0},
        {"end", 20, true, Reveal::Nearest, 1, {kKeyEnd}, 20, 13},
        {"search nearest", 30, true, Reveal::Nearest, 1, {'k'}, 11, 4},
        {"search to the top", 30, true, Reveal::Top, 1, {'k'}, 11, 10},
        {"search wraps", 30, true, Reveal::Nearest, 29, {'b'}, 2, 1},
        {"search twice", 30, true, Reveal::Nearest, 1, {'c', 'C'}, 29, 22},
        {"no match stays", 5, true, Reveal::Nearest, 2, {'z'}, 2, 0},
        {"empty list", 0, true, Reveal::Nearest, 1, {kKeyUp, kKeyDown, kKeyEnd, 'a'}, 1, 0},
    };
    for (const auto& c : cases) {
        Headless h;
        Fixture f(c.n, [&](ListBoxConfig& cfg) {
            cfg.wrap = c.wrap;
            cfg.searchReveal = c.search;
        });
        f.box.current = c.start;
        openListBox(h.con, f.box, kColors);
        for (int k : c.keys) listBoxEvent(h.con, f.box, ListEvent{ListEvent::Key, k}, kColors);
        EXPECT_EQ(f.box.current, c.current) << c.what;
        EXPECT_EQ(f.box.offset, c.offset) << c.what;
        // current - offset is the highlight's place in the window counted from 1, and the first
        // entry is on row 4: current 9 with offset 7 is row 5.
        if (c.n > 0) {
            EXPECT_EQ(h.attr(4 + c.current - c.offset - 1, 3), kColors.screenAttr) << c.what;
        }
        closeListBox(h.con, f.box);
    }
}

TEST(ListBox, OpensWithTheHighlightOnTop) {
    struct Case { Reveal open; int start, offset; };
    // Reveal::Top puts the start entry on the first row, 12 - 1 = 11, but leaves the list
    // unscrolled if the entry is among the first seven and stops at 20 - 7 = 13 so the window
    // stays full. Reveal::Nearest scrolls just far enough, 12 - 7 = 5.
    for (const Case c : {Case{Reveal::Top, 12, 11}, Case{Reveal::Top, 5, 0}, Case{Reveal::Top, 19, 13},
                         Case{Reveal::Nearest, 12, 5}, Case{Reveal::Top, 0, 0}}) {
        Headless h;
        Fixture f(20, [&](ListBoxConfig& cfg) { cfg.openReveal = c.open; });
        f.box.current = c.start;
        openListBox(h.con, f.box, kColors);
        EXPECT_EQ(f.box.offset, c.offset) << c.start;
        closeListBox(h.con, f.box);
    }
}

TEST(ListBox, Mouse) {
    struct Case {
        const char* what;
        ListTiming timing;
        int start;
        Script script;
        int current, key;
        bool clicked;
    };
    const ListTiming ticks{}, seconds = listingTiming();
    // Row 6 is entry 3, as entries begin on row 4. In column 25, row 10 is the down arrow and row
    // 8 the track, where a click moves a page of seven, 1 to 8. The frame rows 3 and 11 step one
    // entry. clicked tells a run ended by the mouse from one ended by a key.
    const Case cases[] = {
        {"click then Enter", ticks, 1, [](HeadlessBackend& hb) { hb.click(6, 8).gapTicks(10).key(kKeyEnter); }, 3,
         kKeyEnter, false},
        {"double click", ticks, 1, [](HeadlessBackend& hb) { hb.click(6, 8).gapTicks(3).click(6, 8); }, 3, kKeyEnter,
         true},
        {"slow double click in ticks", ticks, 1,
         [](HeadlessBackend& hb) { hb.click(6, 8).gapTicks(7).click(6, 8).gapTicks(2).key(kKeyEsc); }, 3, kKeyEsc,
         false},
        {"the same gap is quick enough in seconds", seconds, 1,
         [](HeadlessBackend& hb) { hb.click(6, 8).gapTicks(7).click(6, 8); }, 3, kKeyEnter, true},
        {"right button", ticks, 2, [](HeadlessBackend& hb) { hb.click(6, 8, kButtonRight); }, 2, kKeyEsc, true},
        {"down arrow", ticks, 1, [](HeadlessBackend& hb) { hb.click(10, 25).gapTicks(10).key(kKeyEnter); }, 2,
         kKeyEnter, false},
        {"frame row above", ticks, 5, [](HeadlessBackend& hb) { hb.click(3, 8).gapTicks(10).key(kKeyEnter); }, 4,
         kKeyEnter, false},
        {"frame row below", ticks, 1, [](HeadlessBackend& hb) { hb.click(11, 8).gapTicks(10).key(kKeyEnter); }, 2,
         kKeyEnter, false},
        {"track below the thumb", ticks, 1, [](HeadlessBackend& hb) { hb.click(8, 25).gapTicks(10).key(kKeyEnter); },
         8, kKeyEnter, false},
        {"drag the thumb to the end", ticks, 1,
         [](HeadlessBackend& hb) {
             // Row 9 is the thumb's lowest row, just above the arrow, so it stands for the last
             // entry.
             hb.press(5, 25).gapTicks(1).move(9, 25).gapTicks(1).release(9, 25).key(kKeyEnter);
         },
         20, kKeyEnter, false},
        {"drag over entries", ticks, 1,
         [](HeadlessBackend& hb) {
             hb.press(4, 8).gapTicks(1).move(7, 8).gapTicks(1).release(7, 8).key(kKeyEnter);
         },
         4, kKeyEnter, false},
        {"key bar button", ticks, 2, [](HeadlessBackend& hb) { hb.click(25, 13); }, 2, kKeyF4, true},
        {"beside the key bar buttons", ticks, 2,
         [](HeadlessBackend& hb) { hb.click(25, 30).gapTicks(5).key(kKeyEsc); }, 2, kKeyEsc, false},
        {"an unhandled key", ticks, 2, [](HeadlessBackend& hb) { hb.key(kKeyF7); }, 2, kKeyF7, false},
    };
    for (const auto& c : cases) {
        Headless h;
        Fixture f(20, [&](ListBoxConfig& cfg) {
            cfg.timing = c.timing;
            // On row 25, column 13 lies in the second button and returns its key; column 30 lies
            // in neither, so the run goes on until Esc.
            cfg.keyBar = {{2, 10, kKeyF1}, {12, 20, kKeyF4}};
        });
        ListKey k = runOnce(f, h, c.start, c.script);
        EXPECT_EQ(f.box.current, c.current) << c.what;
        EXPECT_EQ(k.key, c.key) << c.what;
        EXPECT_EQ(k.clicked, c.clicked) << c.what;
        closeListBox(h.con, f.box);
    }
}

TEST(ListBox, TheWheelScrollsThreeLinesANotch) {
    struct Case {
        const char* what;
        int n, start;
        int notches; // down positive
        int row, col; // where the pointer is
        bool mouse;
        int current, offset;
    };
    // Highlight and window move together, each up to its own limit. Five notches from entry 1 ask
    // for 15 lines: offset stops at 13 while current reaches 16.
    const Case cases[] = {
        {"a notch down moves the window and the highlight", 20, 1, 1, 6, 8, true, 4, 3},
        {"two notches", 20, 1, 2, 6, 8, true, 7, 6},
        {"past the end of the window the highlight goes on", 20, 1, 5, 6, 8, true, 16, 13},
        {"at the end", 20, 20, 1, 6, 8, true, 20, 13},
        {"a notch up", 20, 20, -1, 6, 8, true, 17, 10},
        {"up at the top", 20, 2, -1, 6, 8, true, 1, 0},
        {"with the pointer elsewhere", 20, 1, 1, 20, 70, true, 4, 3},
        {"a list that fits", 5, 1, 1, 6, 8, true, 4, 0},
        {"a list that fits, to its end", 5, 1, 2, 6, 8, true, 5, 0},
        {"without a mouse nothing", 20, 1, 1, 6, 8, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Headless h;
        h.hb.mouse = c.mouse;
        Fixture f(c.n);
        ListKey k = runOnce(f, h, c.start, [&](HeadlessBackend& hb) { hb.wheel(c.row, c.col, c.notches).key(kKeyEnter); });
        EXPECT_EQ(k.key, kKeyEnter);
        EXPECT_EQ(f.box.current, c.current);
        EXPECT_EQ(f.box.offset, c.offset);
        // What is shown follows: the top row and the highlight.
        EXPECT_EQ(h.text(4, 4, 7), f.entries[size_t(f.box.offset)].substr(0, 7));
        EXPECT_EQ(h.attr(4 + c.current - c.offset - 1, 3), kColors.screenAttr);
        closeListBox(h.con, f.box);
    }
}

TEST(ListBox, HeldArrowRepeatsByItsTiming) {
    struct Case { ListTiming timing; int gap, lo, hi; };
    // Ticks: first repeat after 6, then every 2; seconds: after 0.25 s, then every tick.
    for (const Case c : {Case{ListTiming{}, 18, 7, 10}, Case{ListTiming{}, 5, 2, 2}, Case{listingTiming(), 18, 12, 16},
                         Case{listingTiming(), 4, 2, 2}}) {
        Headless h;
        // Forty entries keep the end of the list out of reach. Held 18 ticks with the default
        // timing, the press gives entry 2 and repeats at 6, 8 and so on to 18 add up to seven,
        // making 9. A release before the first repeat gives exactly 2.
        Fixture f(40, [&](ListBoxConfig& cfg) { cfg.timing = c.timing; });
        runOnce(f, h, 1, [&](HeadlessBackend& hb) { hb.press(10, 25).gapTicks(c.gap).release(10, 25).key(kKeyEnter); });
        EXPECT_GE(f.box.current, c.lo) << c.gap;
        EXPECT_LE(f.box.current, c.hi) << c.gap;
        closeListBox(h.con, f.box);
    }
}

TEST(ListBox, CaptionShadowHeaderAndRestore) {
    Headless h;
    // Filled so that the shadow's 0x08 stands out and a cell not put back on closing differs from
    // the copy taken next.
    for (int r = 1; r <= 25; ++r) writeAt(h.con, std::string(80, '.'), r, 1, 0x17);
    Grid before = screenGrid(h.con);
    Fixture f(10, [](ListBoxConfig& cfg) {
        cfg.shadow = true;
        cfg.bottomCaption = " Press ";
        cfg.headerLine = "HEAD";
        cfg.bottomLimit = 13;
    });
    openListBox(h.con, f.box, kColors);
    EXPECT_EQ(h.text(4, 4, 4), "HEAD");
    EXPECT_EQ(h.ch(5, 3), 196);      // the rule under the header
    EXPECT_EQ(h.text(6, 4, 6), "Aitem ");
    EXPECT_EQ(h.ch(13, 2), 200);     // bottom frame
    EXPECT_EQ(h.text(13, 10, 7), " Press "); // centred in 22 frame columns
    EXPECT_EQ(h.attr(6, 26), 0x08);  // shadow right of the frame
    EXPECT_NE(h.attr(3, 26), 0x08);  // from the first entry row, not beside the top frame
    EXPECT_EQ(h.attr(14, 4), 0x08);  // and below it
    closeListBox(h.con, f.box);
    EXPECT_EQ(screenGrid(h.con), before);

    // Text from the column next to the frame fills the row to the scroll bar.
    Fixture t(3, [](ListBoxConfig& cfg) {
        // Text starts at column 3 instead of 4 and is cut at column 24, so 22 of the 30 characters
        // show.
        cfg.textIndent = 1;
        cfg.rowText = [](int) { return std::string(30, 'x'); };
    });
    openListBox(h.con, t.box, kColors);
    EXPECT_EQ(h.text(4, 3, 22), std::string(22, 'x'));
    EXPECT_EQ(h.ch(4, 25), 186);
    closeListBox(h.con, t.box);

    // Without saving, closing leaves the window on screen.
    Fixture g(3, [](ListBoxConfig& cfg) { cfg.saveUnder = false; });
    openListBox(h.con, g.box, kColors);
    closeListBox(h.con, g.box);
    EXPECT_EQ(h.ch(3, 2), 201);
}
