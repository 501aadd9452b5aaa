// The renderer's bytes fed through an independent terminal emulator must
// reproduce the grid: characters, colours, pointer and cursor.
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/termout.h"

#ifdef ZARVO_HAVE_VTERM
#include <vterm.h>

namespace {

// Wraps a libvterm terminal and takes rows and columns counted from 1, as the grid does. The
// object hands its own address to the library for callbacks and frees the terminal in its
// destructor, so it must not be copied.
class Emulator {
public:
    explicit Emulator(bool utf8 = true, int rows = kScreenRows, int cols = kScreenCols) {
        vt_ = vterm_new(rows, cols);
        // With UTF-8 off the emulator reads single bytes, which suits the renderer's plain ASCII
        // mode.
        vterm_set_utf8(vt_, utf8);
        screen_ = vterm_obtain_screen(vt_);
        // The screen layer keeps no alternate buffer unless it is enabled here, before the setup
        // bytes are fed.
        vterm_screen_enable_altscreen(screen_, 1);
        // libvterm keeps the pointer instead of copying the table, so the table has to outlive the
        // constructor. All emulators share it; the user argument tells the callbacks which object
        // they serve.
        static VTermScreenCallbacks cb{};
        cb.settermprop = [](VTermProp p, VTermValue* v, void* user) {
            auto* self = static_cast<Emulator*>(user);
            if (p == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = v->boolean;
            if (p == VTERM_PROP_CURSORSHAPE) self->cursorShape = v->number;
            return 1;
        };
        // Called when a line is pushed off the top into the scrollback; the tests expect this
        // count to stay 0.
        cb.sb_pushline = [](int, const VTermScreenCell*, void* user) {
            ++static_cast<Emulator*>(user)->scrolled;
            return 1;
        };
        vterm_screen_set_callbacks(screen_, &cb, this);
        // The screen has to be reset before use. The callbacks are already in place, so properties
        // reported during the reset reach the fields below.
        vterm_screen_reset(screen_, 1);
        feed(termSetupBytes(TermOptions{}));
    }
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        // libvterm counts from 0.
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
        return c;
    }
    // Replaces a palette index by its RGB value in place, so callers pass a copy of the cell's
    // colour.
    void toRgb(VTermColor& c) const { vterm_screen_convert_color_to_rgb(screen_, &c); }
    std::pair<int, int> cursor() const {
        VTermPos p;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
        return {p.row + 1, p.col + 1};
    }
    bool cursorVisible = true;
    int cursorShape = 0;
    int scrolled = 0;

private:
    // The screen belongs to the terminal and goes with it, which is why the destructor frees only
    // vt_.
    VTerm* vt_;
    VTermScreen* screen_;
};

// The terminal's colour index of a PC colour: PC counts blue, green, red.
int ansi(int pc) {
    // Swaps the red and blue bits and keeps the brightness bit: PC 4, red, becomes 1, and PC 12
    // becomes 9.
    static const int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kOrder[pc & 7] + (pc & 8);
}

// A default or RGB colour gives -1, which no ansi() result equals, so compare() reports a cell
// whose colour was never set by index.
int index(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

// What a cell should look like: colours 0-15 and blink after the pointer.
struct Look {
    uint8_t ch;
    int fg, bg;
    bool blink;
};

Look lookOf(const Grid& g, int row, int col, const PointerView& p) {
    const Cell& c = g.at(row, col);
    // The attribute's top bit is blink, which leaves three bits for the background: colours 0 to 7
    // unless the pointer forces another.
    Look l{c.ch, c.attr & 15, (c.attr >> 4) & 7, (c.attr & 0x80) != 0};
    if (p.shown && p.row == row && p.col == col) {
        // Pointer modes: -1 keeps the cell's colour, -2 flips its three colour bits and any other
        // value replaces it. With both at -2, attribute 0x1F turns from 15 on 1 into 8 on 6. Blink
        // is left as it was.
        l.fg = p.fgMode == -1 ? l.fg : p.fgMode == -2 ? (l.fg ^ 7) : p.fgMode;
        l.bg = p.bgMode == -1 ? l.bg : p.bgMode == -2 ? (l.bg ^ 7) : p.bgMode;
    }
    return l;
}

// Compares every cell; returns the number of mismatches (reported once each).
int compare(const Emulator& e, const Grid& g, ColorMode mode, bool utf8, const PointerView& p = {}) {
    int bad = 0;
    for (int r = 1; r <= kScreenRows; ++r)
        for (int c = 1; c <= kScreenCols; ++c) {
            Look want = lookOf(g, r, c, p);
            VTermScreenCell got = e.cell(r, c);
            // An erased cell holds no character, so it counts as a space; the renderer may erase
            // or write blanks.
            char32_t ch = got.chars[0] ? got.chars[0] : U' ';
            char32_t wantCh = utf8 ? cp437ToUnicode(want.ch) : static_cast<char32_t>(cp437ToAscii(want.ch));
            // With eight colours the brightness bit cannot be part of the index. A bright
            // foreground is expected as bold, a bright background as blink: a forced background of
            // 12 must arrive as index 1 with blink on.
            int fg = ansi(mode == ColorMode::Eight ? want.fg & 7 : want.fg);
            int bg = ansi(mode == ColorMode::Eight ? want.bg & 7 : want.bg);
            bool bold = mode == ColorMode::Eight && (want.fg & 8);
            bool blink = want.blink || (mode == ColorMode::Eight && (want.bg & 8));
            if (ch != wantCh || index(got.fg) != fg || index(got.bg) != bg || bool(got.attrs.bold) != bold ||
                bool(got.attrs.blink) != blink) {
                // Only the first five mismatches are printed, but all of them are counted.
                if (++bad <= 5)
                    ADD_FAILURE() << "cell " << r << "," << c << ": char U+" << std::hex
                                  << uint32_t(ch) << " want U+" << uint32_t(wantCh) << std::dec
                                  << ", fg " << index(got.fg) << " want " << fg << ", bg "
                                  << index(got.bg) << " want " << bg << ", bold " << got.attrs.bold
                                  << " want " << bold << ", blink " << got.attrs.blink << " want "
                                  << blink;
            }
        }
    return bad;
}

// Every glyph and every attribute, with something in the bottom-right cell.
Grid busyGrid() {
    Grid g;
    for (int i = 0; i < kScreenRows * kScreenCols; ++i) {
        g.cells[i].ch = static_cast<uint8_t>(i % 256);
        // Since 7 is odd, 256 cells in a row run through every attribute. The i / 256 term shifts
        // the pairing on each pass, so glyph 65 appears with attribute 199 first and 200 the next
        // time.
        g.cells[i].attr = static_cast<uint8_t>((i * 7 + i / 256) % 256);
    }
    // Writing the last cell is what can make a terminal wrap and scroll, so it must hold something
    // visible.
    g.at(kScreenRows, kScreenCols) = Cell{'#', 0x4E};
    return g;
}

struct Mode {
    ColorMode colors;
    bool utf8;
};
// The second and third entries each change one setting of the first, so a failure points to the
// colours or to the character set.
const Mode kModes[] = {{ColorMode::Sixteen, true}, {ColorMode::Eight, true}, {ColorMode::Sixteen, false}};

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
        EXPECT_EQ(e.scrolled, 0);
        // The renderer remembers what it last sent and returns only differences, so a caller must
        // deliver every frame it asks for.
        EXPECT_EQ(r.frame(g, {}, {}), "") << "an unchanged frame sends nothing";
    }
}

TEST(TermRender, AClearedScreenIsOneErase) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(testing::Message() << "colours " << int(m.colors) << " utf8 " << m.utf8);
        Emulator e(m.utf8);
        TermRenderer r(optionsFor(m));
        // Starting from a busy screen forces the clear to change nearly everything; the second
        // attribute then has to recolour every cell.
        e.feed(r.frame(busyGrid(), {}, {}));
        for (uint8_t attr : {0x07, 0x1F}) {
            Grid g;
            for (auto& c : g.cells) c = Cell{' ', attr};
            std::string bytes = r.frame(g, {}, {});
            // Far below one byte per cell, so writing blanks cell by cell cannot pass. The
            // comparison afterwards proves that the erase also carried the background colour.
            EXPECT_LT(bytes.size(), 40u) << int(attr);
            e.feed(bytes);
            EXPECT_EQ(compare(e, g, m.colors, m.utf8), 0) << int(attr);
        }
    }
}

// Sends forty incremental frames to one emulator and compares the whole screen after each, since a
// wrong assumption about the terminal's current colour or position may show only in a later frame.
TEST(TermRender, ChangesPointerAndCursorStayInStep) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(testing::Message() << "colours " << int(m.colors) << " utf8 " << m.utf8);
        Emulator e(m.utf8);
        TermRenderer r(optionsFor(m));
        Grid g = busyGrid();
        TextCursor cur;
        PointerView ptr;
        e.feed(r.frame(g, cur, ptr));
        // A fixed seed repeats the same sequence in each run and each mode, so a failing step can
        // be reproduced.
        uint32_t seed = 12345;
        auto rnd = [&](uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat after short periods, so they are dropped.
            return (seed >> 8) % n;
        };
        for (int step = 0; step < 40; ++step) {
            // A few scattered cells, a run, sometimes a whole row.
            for (int k = 0, n = static_cast<int>(rnd(6)); k < n; ++k)
                g.cells[rnd(g.cells.size())] = Cell{static_cast<uint8_t>(rnd(256)), static_cast<uint8_t>(rnd(256))};
            int row = 1 + static_cast<int>(rnd(kScreenRows)), col = 1 + static_cast<int>(rnd(60));
            uint8_t attr = static_cast<uint8_t>(rnd(256));
            // The start column is at most 60, so the 21 cells end at column 80 at the latest and
            // still reach the right edge.
            for (int c = col; c < col + 21; ++c) g.at(row, c).attr = attr;
            if (step % 7 == 0)
                for (int c = 1; c <= kScreenCols; ++c) g.at(row, c) = Cell{0xCD, 0x1F};
            ptr.shown = step % 3 != 0;
            ptr.row = 1 + static_cast<int>(rnd(kScreenRows));
            ptr.col = 1 + static_cast<int>(rnd(kScreenCols));
            ptr.fgMode = step % 4 == 1 ? -1 : -2;
            ptr.bgMode = step % 5 == 2 ? 12 : -2; // a forced bright background
            // The cursor is visible on even steps only. The shape changes every two steps, so the
            // visible frames alternate between block and underline.
            cur.visible = step % 2 == 0;
            cur.row = 1 + static_cast<int>(rnd(kScreenRows));
            cur.col = 1 + static_cast<int>(rnd(kScreenCols));
            cur.shape = step % 4 < 2 ? CursorShape::Block : CursorShape::Underline;
            e.feed(r.frame(g, cur, ptr));
            // Stops at the first bad step, because later frames build on the same screen.
            ASSERT_EQ(compare(e, g, m.colors, m.utf8, ptr), 0) << "step " << step;
            EXPECT_EQ(e.cursorVisible, cur.visible) << "step " << step;
            // Position and shape are checked only while the cursor shows; a hidden one may be left
            // anywhere.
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

TEST(TermRender, PcColoursShowAsTheirNames) {
    // Which of red, green, blue each PC colour has, in the emulator's palette.
    const char* names[16] = {"", "b", "g", "gb", "r", "rb", "rg", "rgb", "rgb", "b", "g", "gb", "r", "rb", "rg", "rgb"};
    Emulator e;
    TermRenderer r;
    Grid g;
    // Sixteen foregrounds on black in row 1, so column 1 + c shows PC colour c.
    for (int c = 0; c < 16; ++c) g.at(1, 1 + c) = Cell{'X', static_cast<uint8_t>(c)};
    e.feed(r.frame(g, {}, {}));
    for (int c = 0; c < 16; ++c) {
        VTermColor col = e.cell(1, 1 + c).fg;
        e.toRgb(col);
        std::string has;
        // The threshold tells a component that is present from one that is absent, not bright from
        // dark; that is why 7 and 8 both read rgb. PC 3 is sent as index 6, which has green and
        // blue.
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
    g.at(1, 1) = Cell{'R', 0x70};
    g.at(1, 2) = Cell{'B', 0x0F};
    g.at(1, 3) = Cell{'U', 0x01};
    g.at(1, 4) = Cell{'K', 0x87};
    e.feed(r.frame(g, {}, {}));
    struct Want {
        int col;
        bool reverse, bold, underline, blink;
    };
    // Column 5 was never set and must come out plain, which also shows that the blink of column 4
    // was switched off again.
    for (const Want& w : {Want{1, true, false, false, false}, Want{2, false, true, false, false},
                          Want{3, false, false, true, false}, Want{4, false, false, false, true},
                          Want{5, false, false, false, false}}) {
        VTermScreenCell c = e.cell(1, w.col);
        EXPECT_EQ(bool(c.attrs.reverse), w.reverse) << w.col;
        EXPECT_EQ(bool(c.attrs.bold), w.bold) << w.col;
        EXPECT_EQ(bool(c.attrs.underline), w.underline) << w.col;
        EXPECT_EQ(bool(c.attrs.blink), w.blink) << w.col;
        // The foreground must stay the terminal's default: monochrome output relies on attributes
        // alone.
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&c.fg)) << w.col;
    }
}

TEST(TermRender, SmallWindowShowsANoticeAndALargeOneTheGridTopLeft) {
    Grid g = busyGrid();
    TermRenderer r;
    {
        Emulator small(true, 20, 70);
        // The renderer learns the window size only through setSize, so it has to match the
        // emulator's.
        r.setSize(20, 70);
        std::string bytes = r.frame(g, {}, {});
        small.feed(bytes);
        std::string line;
        for (int c = 1; c <= 70; ++c)
            line += static_cast<char>(small.cell(1, c).chars[0] ? small.cell(1, c).chars[0] : ' ');
        EXPECT_NE(line.find("ZARVO II needs a terminal of at least 80 x 25."), std::string::npos) << line;
        EXPECT_EQ(r.frame(g, {}, {}), "");
    }
    Emulator big(true, 30, 100);
    r.setSize(30, 100);
    // The grid is the same object as before and this emulator starts empty, so the comparison
    // holds only if the change of size made the renderer send everything again.
    big.feed(r.frame(g, {}, {}));
    EXPECT_EQ(compare(big, g, ColorMode::Sixteen, true), 0);
    // Cells just below and to the right of the grid hold no character at all: the larger window is
    // left blank there.
    EXPECT_EQ(big.cell(26, 1).chars[0], 0u);
    EXPECT_EQ(big.cell(1, 81).chars[0], 0u);
    EXPECT_EQ(big.scrolled, 0);
}

#endif

TEST(TermRender, OptionsFromTheEnvironment) {
    struct Case {
        const char* term;
        const char* colorterm;
        const char* noColor;
        ColorMode colors;
        CursorStyle cursor;
    };
    // COLORTERM lifts a plain screen from eight colours to sixteen. A non-empty NO_COLOR wins over
    // TERM, while an empty one counts as not set. Dropping colour does not change the cursor
    // style, and an unset TERM is treated like dumb.
    const Case cases[] = {
        {"xterm-256color", nullptr, nullptr, ColorMode::Sixteen, CursorStyle::Decscusr},
        {"xterm", nullptr, nullptr, ColorMode::Sixteen, CursorStyle::Decscusr},
        {"screen", nullptr, nullptr, ColorMode::Eight, CursorStyle::Decscusr},
        {"screen-256color", nullptr, nullptr, ColorMode::Sixteen, CursorStyle::Decscusr},
        {"screen", "truecolor", nullptr, ColorMode::Sixteen, CursorStyle::Decscusr},
        {"linux", nullptr, nullptr, ColorMode::Eight, CursorStyle::LinuxConsole},
        {"xterm-256color", nullptr, "1", ColorMode::Mono, CursorStyle::Decscusr},
        {"xterm-256color", nullptr, "", ColorMode::Sixteen, CursorStyle::Decscusr},
        {"vt100", nullptr, nullptr, ColorMode::Mono, CursorStyle::None},
        {"dumb", nullptr, nullptr, ColorMode::Mono, CursorStyle::None},
        {nullptr, nullptr, nullptr, ColorMode::Mono, CursorStyle::None},
    };
    for (const auto& c : cases) {
        TermOptions o = termOptionsFor(c.term, c.colorterm, c.noColor, true);
        EXPECT_EQ(o.colors, c.colors) << (c.term ? c.term : "(unset)");
        EXPECT_EQ(o.cursorStyle, c.cursor) << (c.term ? c.term : "(unset)");
    }
    // Mouse reports only where a mouse is used: elsewhere the terminal's own
    // selection keeps working.
    const std::pair<const char*, bool> mice[] = {
        {"xterm-256color", true}, {"screen", true}, {"linux", true}, {"vt100", false}, {"VT220", false},
        {"dumb", false},          {nullptr, false},
    };
    for (auto [term, mouse] : mice) {
        TermOptions o = termOptionsFor(term, nullptr, nullptr, true);
        EXPECT_EQ(o.mouse, mouse) << (term ? term : "(unset)");
        // Setup and restore must agree: a terminal whose mouse reports were switched on needs them
        // switched off at the end, and one without a mouse gets neither sequence.
        EXPECT_EQ(termSetupBytes(o).find("\x1b[?1000h") != std::string::npos, mouse)
            << (term ? term : "(unset)");
        EXPECT_EQ(termRestoreBytes(o).find("\x1b[?1000l") != std::string::npos, mouse)
            << (term ? term : "(unset)");
    }
}

TEST(Cp437, UnicodeRoundTripAndTypedText) {
    for (int i = 1; i < 256; ++i) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(i))), i) << i;
    for (int i = 0; i < 256; ++i) {
        char a = cp437ToAscii(static_cast<uint8_t>(i));
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << i;
    }
    EXPECT_EQ(utf8ToCp437("Caf\xc3\xa9 \xe2\x82\xac" "5 \xe2\x95\x90"), "Caf\x82 5 \xcd");
}
