// The renderer's bytes fed through an independent terminal emulator must
// reproduce the grid: characters, colours, pointer and cursor, where the
// terminal's size puts it; and the options a terminal's capabilities give.
#include <gtest/gtest.h>

#include "console/text/cp437.h"
#include "console/platform/terminfo.h"
#include "console/platform/termout.h"
#include "console/platform/vtscreen.h"

#ifdef ZARVO_HAVE_VTERM

namespace {

// Passes its arguments on to compareScreen, which the tests expect to return 0. Pointer and
// placement come last with defaults, so a test at the emulator's default size names neither.
int compare(const Emulator& e, const Grid& g, ColorMode mode, bool utf8, const PointerView& p = {},
            Placement at = {}) {
    return compareScreen(e, g, mode, utf8, p, at);
}

// The same pair goes to the renderer (through optionsFor) and to compare, so the screen is judged
// by the colours and characters the renderer was told to use.
struct Mode {
    ColorMode colors;
    bool utf8;
};
// Sixteen and eight colours are both drawn in UTF-8, and sixteen also without it. ColorMode::Mono
// is not in the list; it has a test of its own below.
const Mode kModes[] = {{ColorMode::Sixteen, true}, {ColorMode::Eight, true}, {ColorMode::Sixteen, false}};

// Only colours and utf8 are set and the other options keep their defaults. The mode without UTF-8
// therefore has no line-drawing set, and frames come out as +, -, = and |, as in the "no
// line-drawing set" case further down.
TermOptions optionsFor(const Mode& m) {
    TermOptions o;
    o.colors = m.colors;
    o.utf8 = m.utf8;
    return o;
}

} // namespace

TEST(TermRender, FullDrawMatchesTheGridWithoutScrolling) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(testing::Message() << "colours " << int(m.colors) << " utf8 " << m.utf8);
        Emulator e(m.utf8);
        TermRenderer r(optionsFor(m));
        Grid g = busyGrid();
        e.feed(r.frame(g, {}, {}));
        EXPECT_EQ(compare(e, g, m.colors, m.utf8), 0);
        // Row 25, column 80 is drawn too, and a character written there can push a terminal up by
        // a line. The grid comparison alone would not say that this was the cause.
        EXPECT_EQ(e.scrolled, 0);
        // The renderer remembers what it last sent and returns only the differences, so the same
        // grid a second time gives an empty string.
        EXPECT_EQ(r.frame(g, {}, {}), "") << "an unchanged frame sends nothing";
    }
}

// The renderer is kept for both clears: the first wipes a busy screen, the second turns a blank
// 0x07 screen into a blank 0x1F one, where only the colour differs.
TEST(TermRender, AClearedScreenIsOneErase) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(testing::Message() << "colours " << int(m.colors) << " utf8 " << m.utf8);
        Emulator e(m.utf8);
        TermRenderer r(optionsFor(m));
        e.feed(r.frame(busyGrid(), {}, {}));
        for (uint8_t attr : {0x07, 0x1F}) {
            Grid g;
            for (auto& c : g.cells) c = Cell{' ', attr};
            std::string bytes = r.frame(g, {}, {});
            // The grid has 25 x 80 = 2000 cells, so under 40 bytes is possible only with an erase
            // sequence, not with written spaces. The comparison after it shows that the erase
            // still reached every cell with the right background.
            EXPECT_LT(bytes.size(), 40u) << int(attr);
            e.feed(bytes);
            EXPECT_EQ(compare(e, g, m.colors, m.utf8), 0) << int(attr);
        }
    }
}

// One renderer and one emulator live through all 40 steps of a mode, so each frame is a difference
// against everything sent before. A cell the renderer wrongly takes as already shown stays wrong
// on the emulator and is caught by the comparison.
TEST(TermRender, ChangesPointerAndCursorStayInStep) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(testing::Message() << "colours " << int(m.colors) << " utf8 " << m.utf8);
        Emulator e(m.utf8);
        TermRenderer r(optionsFor(m));
        Grid g = busyGrid();
        TextCursor cur;
        PointerView ptr;
        e.feed(r.frame(g, cur, ptr));
        // The fixed start value gives the same sequence on each run and in each mode, so the step
        // number in a failure message is enough to reproduce it.
        uint32_t seed = 12345;
        // Returns 0 to n - 1, so n must not be 0. The low eight bits are shifted away because in a
        // generator of this kind, modulo a power of two, they repeat after very short periods.
        auto rnd = [&](uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        for (int step = 0; step < 40; ++step) {
            // A few scattered cells, a run, sometimes a whole row.
            for (int k = 0, n = static_cast<int>(rnd(6)); k < n; ++k)
                g.cells[rnd(g.cells.size())] = Cell{static_cast<uint8_t>(rnd(256)), static_cast<uint8_t>(rnd(256))};
            // The run below is 21 cells long, so its first column is at most 60 and its last at
            // most 60 + 20 = 80. A larger range would run past the end of the row.
            int row = 1 + static_cast<int>(rnd(kScreenRows)), col = 1 + static_cast<int>(rnd(60));
            uint8_t attr = static_cast<uint8_t>(rnd(256));
            // Only the attribute changes and the characters stay, so the renderer has to notice
            // cells that differ in colour alone.
            for (int c = col; c < col + 21; ++c) g.at(row, c).attr = attr;
            if (step % 7 == 0)
                for (int c = 1; c <= kScreenCols; ++c) g.at(row, c) = Cell{0xCD, 0x1F};
            // Hidden at steps 0, 3, 6 and so on. The cell where the pointer stood must then get
            // its own colours back although the grid there may not have changed.
            ptr.shown = step % 3 != 0;
            ptr.row = 1 + static_cast<int>(rnd(kScreenRows));
            ptr.col = 1 + static_cast<int>(rnd(kScreenCols));
            ptr.fgMode = step % 4 == 1 ? -1 : -2;
            ptr.bgMode = step % 5 == 2 ? 12 : -2; // a forced bright background
            cur.visible = step % 2 == 0;
            cur.row = 1 + static_cast<int>(rnd(kScreenRows));
            cur.col = 1 + static_cast<int>(rnd(kScreenCols));
            // The cursor is visible at even steps only, so of the visible ones step 0 has a block,
            // step 2 an underline, step 4 a block again: the shape changes each time the cursor
            // comes back.
            cur.shape = step % 4 < 2 ? CursorShape::Block : CursorShape::Underline;
            e.feed(r.frame(g, cur, ptr));
            // Stops at the first mismatch, since later steps build on the same screen and would
            // only repeat it.
            ASSERT_EQ(compare(e, g, m.colors, m.utf8, ptr), 0) << "step " << step;
            EXPECT_EQ(e.cursorVisible, cur.visible) << "step " << step;
            // Place and shape are checked only for a visible cursor; a hidden one may stay
            // wherever the drawing left it.
            if (cur.visible) {
                EXPECT_EQ(e.cursor(), std::make_pair(cur.row, cur.col)) << "step " << step;
                EXPECT_EQ(e.cursorShape, cur.shape == CursorShape::Block ? VTERM_PROP_CURSORSHAPE_BLOCK
                                                                         : VTERM_PROP_CURSORSHAPE_UNDERLINE);
            }
            EXPECT_EQ(r.frame(g, cur, ptr), "") << "step " << step;
        }
        EXPECT_EQ(e.scrolled, 0);
    }
}

// PC colours count blue as 1 and red as 4, while ANSI counts red as 1 and blue as 4, so the
// renderer has to swap the two. Only the hue is tested here: 7, 8 and 15 all read "rgb".
TEST(TermRender, PcColoursShowAsTheirNames) {
    // Which of red, green, blue each PC colour has, in the emulator's palette.
    const char* names[16] = {"", "b", "g", "gb", "r", "rb", "rg", "rgb", "rgb", "b", "g", "gb", "r", "rb", "rg", "rgb"};
    Emulator e;
    TermRenderer r;
    Grid g;
    // The low four bits of the attribute are the foreground, so attribute c is PC colour c on
    // black.
    for (int c = 0; c < 16; ++c) g.at(1, 1 + c) = Cell{'X', static_cast<uint8_t>(c)};
    e.feed(r.frame(g, {}, {}));
    for (int c = 0; c < 16; ++c) {
        VTermColor col = e.cell(1, 1 + c).fg;
        // The cell may hold a palette index; toRgb turns this copy into red, green and blue, which
        // must happen before the rgb fields are read.
        e.toRgb(col);
        std::string has;
        if (col.rgb.red > 0x40) has += 'r';
        if (col.rgb.green > 0x40) has += 'g';
        if (col.rgb.blue > 0x40) has += 'b';
        EXPECT_EQ(has, names[c]) << "PC colour " << c;
    }
}

TEST(TermRender, MonochromeUsesReverseBoldUnderline) {
    TermOptions o;
    o.colors = ColorMode::Mono;
    Emulator e;
    TermRenderer r(o);
    Grid g;
    // Light background 0x70 becomes reverse, bright foreground 0x0F bold, foreground 1 (blue)
    // underline, and bit 0x80 blink. Column 5 is left untouched to show that the blink of column 4
    // does not run on.
    g.at(1, 1) = Cell{'R', 0x70};
    g.at(1, 2) = Cell{'B', 0x0F};
    g.at(1, 3) = Cell{'U', 0x01};
    g.at(1, 4) = Cell{'K', 0x87};
    e.feed(r.frame(g, {}, {}));
    struct Want {
        int col;
        bool reverse, bold, underline, blink;
    };
    for (const Want& w : {Want{1, true, false, false, false}, Want{2, false, true, false, false},
                          Want{3, false, false, true, false}, Want{4, false, false, false, true},
                          Want{5, false, false, false, false}}) {
        VTermScreenCell c = e.cell(1, w.col);
        EXPECT_EQ(bool(c.attrs.reverse), w.reverse) << w.col;
        EXPECT_EQ(bool(c.attrs.bold), w.bold) << w.col;
        EXPECT_EQ(bool(c.attrs.underline), w.underline) << w.col;
        EXPECT_EQ(bool(c.attrs.blink), w.blink) << w.col;
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&c.fg)) << w.col;
    }
}

TEST(TermRender, SmallWindowShowsANoticeAndALargeOneTheGridInTheMiddle) {
    Grid g = busyGrid();
    TermRenderer r;
    // One row too few, one column too few, and both too small: 24 rows and 80 columns are each
    // needed.
    for (auto [rows, cols] : {std::pair{23, 80}, std::pair{24, 79}, std::pair{20, 70}}) {
        SCOPED_TRACE(testing::Message() << cols << " x " << rows);
        Emulator small(true, rows, cols);
        // The emulator is new for each size but the renderer is not, so setSize must make the next
        // frame a complete one; a difference against the old screen would leave this one partly
        // empty.
        r.setSize(rows, cols);
        small.feed(r.frame(g, {}, {}));
        EXPECT_NE(small.text(1, 1, cols).find("ZARVO II needs a terminal of at least 80 x 24."), std::string::npos)
            << small.text(1, 1, cols);
        EXPECT_EQ(r.frame(g, {}, {}), "");
    }
    struct Case {
        int rows, cols;
        Placement at;
    };
    // The margins are halved and rounded down: 30 x 100 gives (30 - 25) / 2 = 2 rows above and
    // (100 - 80) / 2 = 10 columns to the left. An odd row or column goes below or to the right, so
    // 26 x 80 and 25 x 81 start at 0, 0. With 24 rows and no spare row asked for, row 25 is left
    // out.
    for (const Case& c : {Case{30, 100, {2, 10, 0}}, Case{40, 120, {7, 20, 0}}, Case{25, 81, {0, 0, 0}},
                          Case{26, 80, {0, 0, 0}}, Case{24, 100, {0, 10, 25}}}) {
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows);
        Emulator big(true, c.rows, c.cols);
        r.setSize(c.rows, c.cols);
        big.feed(r.frame(g, {}, {}));
        EXPECT_EQ(compare(big, g, ColorMode::Sixteen, true, {}, c.at), 0);
        // The margin keeps the terminal's default colours.
        int coloured = 0;
        for (int row = 1; row <= c.rows; ++row)
            for (int col = 1; col <= c.cols; ++col) {
                // For 30 x 100 this is rows 3 to 27 and columns 11 to 90. With a spare row only 24
                // rows belong to the grid.
                const bool inGrid = row > c.at.top && row <= c.at.top + (c.at.spare ? 24 : 25) && col > c.at.left &&
                                    col <= c.at.left + 80;
                if (!inGrid && !blankDefault(big, row, col)) ++coloured;
            }
        EXPECT_EQ(coloured, 0);
        EXPECT_EQ(big.scrolled, 0);
        // A cleared screen stays inside the grid too.
        Grid blank;
        // The short erase of a whole screen would also paint the margin blue, so here the renderer
        // has to clear in another way.
        for (auto& cell : blank.cells) cell = Cell{' ', 0x1F};
        big.feed(r.frame(blank, {}, {}));
        EXPECT_EQ(compare(big, blank, ColorMode::Sixteen, true, {}, c.at), 0);
        // In each of these sizes the bottom right corner lies outside the grid, and an erase that
        // runs too far reaches it.
        EXPECT_TRUE(blankDefault(big, c.rows, c.cols));
    }
}

// Each row of the grid says which it is, so that a row shown out of place
// or missing is seen.
static Grid numberedRows() {
    Grid g;
    for (int r = 1; r <= kScreenRows; ++r) {
        const std::string t = "row " + std::to_string(r);
        for (size_t i = 0; i < t.size(); ++i) g.at(r, 3 + int(i)).ch = uint8_t(t[i]);
        // Foregrounds 0 to 6 on blue, repeating every seven rows, so neighbouring rows differ in
        // colour as well as in number.
        for (int c = 1; c <= kScreenCols; ++c) g.at(r, c).attr = uint8_t(0x10 + r % 7);
    }
    return g;
}

TEST(TermRender, TwentyFourRowsLeaveTheSpareRowOut) {
    // spare asked for, row left out
    const std::pair<int, int> cases[] = {{1, 1}, {12, 12}, {24, 24}, {25, 25}, {0, 25}, {99, 25}};
    for (const Mode& m : kModes) {
        SCOPED_TRACE(testing::Message() << "colours " << int(m.colors) << " utf8 " << m.utf8);
        Emulator e(m.utf8, 24, 80);
        TermRenderer r(optionsFor(m));
        r.setSize(24, 80);
        Grid g = numberedRows();
        for (auto [asked, left] : cases) {
            SCOPED_TRACE(testing::Message() << "spare " << asked);
            // The renderer is kept from case to case, so a new spare row moves the view over a
            // grid that may not have changed. Going from spare 1 to 12, terminal rows 1 to 11
            // change from grid rows 2-12 to 1-11 and must be sent again. 0 and 99 name no row of
            // the grid and leave out row 25.
            e.feed(r.frame(g, {}, {}, asked));
            EXPECT_EQ(compare(e, g, m.colors, m.utf8, {}, {0, 0, left}), 0);
            EXPECT_EQ(e.scrolled, 0);
            EXPECT_EQ(r.frame(g, {}, {}, asked), "");
            // Changes after it land in the right rows.
            g.at(left == 1 ? 2 : 1, 70) = Cell{'*', 0x4E};
            // The last row shown is 24 when row 25 is left out and 25 otherwise, so the '#' lands
            // in the terminal's bottom right corner each time.
            g.at(kScreenRows - (left == 25 ? 1 : 0), 80) = Cell{'#', 0x2F};
            e.feed(r.frame(g, {}, {}, asked));
            EXPECT_EQ(compare(e, g, m.colors, m.utf8, {}, {0, 0, left}), 0);
        }
    }
}

TEST(TermRender, CursorAndPointerFollowTheView) {
    struct Case {
        int rows, cols, spare;
        int cursorRow, cursorCol;
        bool shown;
        int termRow, termCol;
    };
    // Rows below the spare one move up: with spare 4, grid row 10 is terminal row 9; with spare 12
    // it stays at 10. With spare 10 the cursor's own row is missing, so the cursor must be hidden,
    // not put on a neighbour, and the 0, 0 is not looked at.
    const Case cases[] = {
        {25, 80, 0, 10, 5, true, 10, 5},     {24, 80, 4, 10, 5, true, 9, 5},  {24, 80, 12, 10, 5, true, 10, 5},
        {24, 80, 10, 10, 5, false, 0, 0},    {30, 100, 0, 1, 1, true, 3, 11}, {30, 100, 0, 25, 80, true, 27, 90},
        {24, 120, 25, 24, 80, true, 24, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows << " cursor " << c.cursorRow);
        Emulator e(true, c.rows, c.cols);
        TermRenderer r;
        r.setSize(c.rows, c.cols);
        TextCursor cur;
        cur.visible = true;
        cur.row = c.cursorRow;
        cur.col = c.cursorCol;
        PointerView ptr;
        ptr.shown = true;
        ptr.row = c.cursorRow;
        ptr.col = c.cursorCol;
        Grid g = numberedRows();
        e.feed(r.frame(g, cur, ptr, c.spare));
        EXPECT_EQ(e.cursorVisible, c.shown);
        const Placement at{std::max(0, (c.rows - 25) / 2), (c.cols - 80) / 2, c.rows == 24 ? c.spare : 0};
        EXPECT_EQ(compare(e, g, ColorMode::Sixteen, true, ptr, at), 0);
        if (c.shown) {
            EXPECT_EQ(e.cursor(), std::make_pair(c.termRow, c.termCol));
        }
    }
}

TEST(TermRender, TerminalCellsMapToGridCells) {
    struct Case {
        int rows, cols, spare;
        int termRow, termCol;
        bool onGrid;
        int row, col;
    };
    // The way back from terminal to grid. With spare 12, terminal row 12 shows grid row 13. A
    // place off the grid gives false but still the nearest cell: at 30 x 100, row 28 is 28 - 2 =
    // 26, held to 25, and column 91 is 81, held to 80.
    const Case cases[] = {
        {25, 80, 0, 1, 1, true, 1, 1},       {25, 80, 0, 25, 80, true, 25, 80},
        {24, 80, 12, 11, 5, true, 11, 5},    {24, 80, 12, 12, 5, true, 13, 5},
        {24, 80, 12, 24, 80, true, 25, 80},  {24, 80, 1, 1, 1, true, 2, 1},
        {24, 80, 25, 24, 1, true, 24, 1},    {30, 100, 0, 3, 11, true, 1, 1},
        {30, 100, 0, 27, 90, true, 25, 80},  {30, 100, 0, 2, 11, false, 1, 1},
        {30, 100, 0, 28, 50, false, 25, 40}, {30, 100, 0, 10, 10, false, 8, 1},
        {30, 100, 0, 10, 91, false, 8, 80},  {24, 100, 12, 12, 11, true, 13, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows << " spare " << c.spare << " at " << c.termRow
                                        << "," << c.termCol);
        TermRenderer r;
        r.setSize(c.rows, c.cols);
        // Called for its effect, not its bytes: the spare row reaches the renderer only through
        // frame, and gridCellAt needs it to count the rows.
        r.frame(Grid{}, {}, {}, c.spare);
        int row = 0, col = 0;
        EXPECT_EQ(r.gridCellAt(c.termRow, c.termCol, row, col), c.onGrid);
        EXPECT_EQ(std::make_pair(row, col), std::make_pair(c.row, c.col));
    }
}

// Single and double frames, shades, a block and a word with an accent.
static Grid boxGrid() {
    Grid g;
    // Bytes of code page 437: DA C4 C2 C4 BF is the top of a single frame, C9 CD CB CD BB that of
    // a double one, B0 to B2 are the shades, DB the full block and 82 is é.
    const char* lines[] = {"\xDA\xC4\xC2\xC4\xBF \xC9\xCD\xCB\xCD\xBB \xB0\xB1\xB2 \xDB Caf\x82",
                           "\xC3\xC4\xC5\xC4\xB4 \xCC\xCD\xCE\xCD\xB9",
                           "\xC0\xC4\xC1\xC4\xD9 \xC8\xCD\xCA\xCD\xBC \xB3 \xBA"};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; lines[r][i]; ++i) g.at(r + 1, i + 1) = Cell{uint8_t(lines[r][i]), 0x1F};
    return g;
}

TEST(TermRender, LineDrawingFromTheTerminalsSetWithoutUtf8) {
    const TermCaps vt100 = readTermCaps("vt100");
    ASSERT_TRUE(vt100.known);
    struct Case {
        const char* what;
        TermOptions o;
        const char* rows[3]; // as the emulator shows them, in UTF-8
    };
    TermOptions plain;
    plain.utf8 = false;
    // The vt100 set has single lines only, so double frames are drawn single, and the three shades
    // become one. Without a set, double lines keep their difference as = against -. In both, é
    // falls back to e.
    const Case cases[] = {
        {"vt100, no UTF-8", termOptionsFor(vt100, "vt100", nullptr, nullptr, false),
         {"┌─┬─┐ ┌─┬─┐ ▒▒▒ # Cafe", "├─┼─┤ ├─┼─┤", "└─┴─┘ └─┴─┘ │ │"}},
        {"no line-drawing set", plain, {"+-+-+ +=+=+ ::# # Cafe", "+-+-+ +=+=+", "+-+-+ +=+=+ | |"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Emulator e(false, 25, 80, false);
        // Set-up comes before the first frame, as in a real session, and the same options serve
        // set-up, drawing and restoring, so all three agree on how the line-drawing set is
        // switched.
        e.feed(termSetupBytes(c.o));
        TermRenderer r(c.o);
        Grid g = boxGrid();
        e.feed(r.frame(g, {}, {}));
        for (int row = 0; row < 3; ++row) {
            const std::string want = c.rows[row];
            std::string got;
            // Lengths are counted in bytes, not columns: a line character takes three bytes in
            // UTF-8, a letter one. Cells are added until the text is as long as the expected one
            // or the row ends.
            for (int col = 1; got.size() < want.size() && col <= 80; ++col) got += Emulator::utf8Of(e.ch(row + 1, col));
            EXPECT_EQ(got, want) << "row " << row + 1;
        }
        // Plain text after the frames is not drawn from the set.
        g.at(5, 1) = Cell{'q', 0x1F};
        // In the line-drawing set q is the code of the horizontal line and x that of the vertical
        // one. With a real line between the two letters, a missing switch back would turn the x
        // into a line.
        g.at(5, 2) = Cell{0xC4, 0x1F};
        g.at(5, 3) = Cell{'x', 0x1F};
        e.feed(r.frame(g, {}, {}));
        EXPECT_EQ(e.ch(5, 1), U'q');
        EXPECT_EQ(e.ch(5, 3), U'x');
        // Given back, the terminal is out of the set.
        e.feed(termRestoreBytes(c.o) + "q");
        // Restoring also leaves the cursor at the top left, which is why the q is looked for
        // there.
        EXPECT_EQ(e.ch(1, 1), U'q');
    }
}

TEST(TermRender, TheLocalesOwnCharactersWithoutUtf8) {
    // A Latin-1 locale: é (code page 437 0x82) is its byte 0xE9; a box
    // character it lacks comes from the line-drawing set.
    TermOptions o = termOptionsFor(readTermCaps("xterm-256color"), "xterm-256color", nullptr, nullptr, false);
    // Entry i is the character of byte 0x80 + i. In Latin-1 the two numbers are equal, so é,
    // U+00E9, is found at entry 0x69 and sent as byte E9.
    for (int i = 0; i < 128; ++i) o.localeHigh[size_t(i)] = char32_t(0x80 + i);
    TermRenderer r(o);
    Grid g;
    g.at(1, 1) = Cell{0x82, 0x07};
    g.at(1, 2) = Cell{0xC4, 0x07};
    g.at(1, 3) = Cell{0x9C, 0x07}; // the pound sign, in Latin-1 too
    const std::string bytes = r.frame(g, {}, {});
    // The three cells share one attribute and stand side by side, so nothing but the switch into
    // the set and back may come between them.
    EXPECT_NE(bytes.find("\xE9\x1b(0q\x1b(B\xA3"), std::string::npos) << testing::PrintToString(bytes);
}

#endif

// Compares option values and byte strings only, so it runs without the emulator too, but the
// terminfo database must have all of these entries.
TEST(TermRender, OptionsFromTheTerminfoDatabase) {
    struct Case {
        const char* term;
        const char* colorterm;
        const char* noColor;
        ColorMode colors;
        CursorStyle cursor;
        bool mouse, altScreen;
    };
    // COLORTERM=truecolor lifts xterm from eight colours to sixteen but does not give xterm-mono
    // any. NO_COLOR turns colours off when it is "1" and counts as unset when empty.
    const Case cases[] = {
        {"xterm-256color", nullptr, nullptr, ColorMode::Sixteen, CursorStyle::Decscusr, true, true},
        {"xterm", nullptr, nullptr, ColorMode::Eight, CursorStyle::Decscusr, true, true},
        {"xterm", "truecolor", nullptr, ColorMode::Sixteen, CursorStyle::Decscusr, true, true},
        {"tmux-256color", nullptr, nullptr, ColorMode::Sixteen, CursorStyle::Decscusr, true, true},
        {"screen", nullptr, nullptr, ColorMode::Eight, CursorStyle::None, true, true},
        {"screen-256color", nullptr, nullptr, ColorMode::Sixteen, CursorStyle::None, true, true},
        {"linux", nullptr, nullptr, ColorMode::Eight, CursorStyle::LinuxConsole, true, false},
        {"xterm-256color", nullptr, "1", ColorMode::Mono, CursorStyle::Decscusr, true, true},
        {"xterm-256color", nullptr, "", ColorMode::Sixteen, CursorStyle::Decscusr, true, true},
        {"xterm-mono", "truecolor", nullptr, ColorMode::Mono, CursorStyle::None, true, true},
        {"vt100", nullptr, nullptr, ColorMode::Mono, CursorStyle::None, false, false},
        {"vt220", nullptr, nullptr, ColorMode::Mono, CursorStyle::None, false, false},
        {"ansi", nullptr, nullptr, ColorMode::Eight, CursorStyle::None, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.term << " COLORTERM " << (c.colorterm ? c.colorterm : "-")
                                        << " NO_COLOR " << (c.noColor ? c.noColor : "-"));
        const TermCaps caps = readTermCaps(c.term);
        ASSERT_TRUE(caps.known);
        EXPECT_EQ(termRefusal(c.term, caps), "");
        const TermOptions o = termOptionsFor(caps, c.term, c.colorterm, c.noColor, true);
        EXPECT_EQ(o.colors, c.colors);
        EXPECT_EQ(o.cursorStyle, c.cursor);
        EXPECT_EQ(o.mouse, c.mouse);
        const std::string setup = termSetupBytes(o), restore = termRestoreBytes(o);
        // Mouse reports switched on at set-up must be switched off again on leaving, and neither
        // is sent to a terminal without them.
        EXPECT_EQ(setup.find("\x1b[?1000h") != std::string::npos, c.mouse);
        EXPECT_EQ(restore.find("\x1b[?1000l") != std::string::npos, c.mouse);
        // The alternate screen only where there is one, and then as the
        // database spells it; without one the screen is cleared on leaving.
        EXPECT_EQ(o.altScreenOn.empty(), !c.altScreen);
        if (c.altScreen) {
            // rfind from position 0 asks whether the string starts with smcup. It has to come
            // first so that the rest of the set-up acts on the alternate screen, and rmcup last
            // for the same reason in reverse.
            EXPECT_EQ(setup.rfind(caps.smcup, 0), 0u);
            EXPECT_EQ(restore.substr(restore.size() - caps.rmcup.size()), caps.rmcup);
        } else {
            EXPECT_EQ(setup.find("\x1b[?1049h"), std::string::npos);
            EXPECT_NE(restore.find("\x1b[H\x1b[2J"), std::string::npos);
        }
        // The line-drawing set only without UTF-8.
        EXPECT_TRUE(o.acsOn.empty());
        EXPECT_EQ(termOptionsFor(caps, c.term, nullptr, nullptr, false).acsOn, caps.smacs);
    }
}

TEST(TermRender, TerminalsTheScreensCannotUse) {
    // Unset and empty TERM give the same reason. The escape byte in the fifth name is shown as
    // '?', so printing the message cannot send a control sequence to the terminal. vt52 is in the
    // database but moves its cursor with sequences of its own.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "TERM is not set, so the kind of terminal is not known"},
        {"", "TERM is not set, so the kind of terminal is not known"},
        {"dumb", "the terminal type 'dumb' (TERM) cannot move the cursor"},
        {"no-such-terminal", "the terminal type 'no-such-terminal' (TERM) is not in the terminfo database"},
        {"x\x1b]0;y", "the terminal type 'x?]0;y' (TERM) is not in the terminfo database"},
        {"vt52", "the terminal type 'vt52' (TERM) does not take ANSI cursor sequences"},
    };
    for (auto [term, why] : cases) {
        SCOPED_TRACE(term ? term : "(unset)");
        // readTermCaps is called only for a name that is neither null nor empty; otherwise
        // termRefusal gets empty capabilities and must decide from the name.
        EXPECT_EQ(termRefusal(term, term && *term ? readTermCaps(term) : TermCaps{}), why);
    }
}

TEST(Cp437, UnicodeRoundTripAndTypedText) {
    // Byte 0 is left out. The other 255 can all come back as themselves only if no two of them
    // share a Unicode character.
    for (int i = 1; i < 256; ++i) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(i))), i) << i;
    for (int i = 0; i < 256; ++i) {
        char a = cp437ToAscii(static_cast<uint8_t>(i));
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << i;
    }
    // The euro sign is not in code page 437 and is dropped without a substitute, so "€5" becomes
    // "5". The literal is split before the 5 because the hex escape would otherwise take it as
    // another digit.
    EXPECT_EQ(utf8ToCp437("Caf\xc3\xa9 \xe2\x82\xac" "5 \xe2\x95\x90"), "Caf\x82 5 \xcd");
}
