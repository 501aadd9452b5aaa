// An independent terminal emulator (libvterm) to draw the renderer's bytes
// on, and the check that it shows the grid where the terminal should.
#pragma once
#ifdef ZARVO_HAVE_VTERM
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <utility>

#include "console/text/cp437.h"
#include "console/platform/grid.h"
#include "console/platform/termout.h"

class Emulator {
public:
    // takeOver: the emulator has had the renderer's setup bytes.
    explicit Emulator(bool utf8 = true, int rows = kScreenRows, int cols = kScreenCols, bool takeOver = true) {
        vt_ = vterm_new(rows, cols);
        vterm_set_utf8(vt_, utf8);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        static VTermScreenCallbacks cb{};
        cb.settermprop = [](VTermProp p, VTermValue* v, void* user) {
            auto* self = static_cast<Emulator*>(user);
            if (p == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = v->boolean;
            if (p == VTERM_PROP_CURSORSHAPE) self->cursorShape = v->number;
            if (p == VTERM_PROP_ALTSCREEN) self->altScreen = v->boolean;
            if (p == VTERM_PROP_MOUSE) self->mouse = v->number;
            return 1;
        };
        cb.sb_pushline = [](int, const VTermScreenCell*, void* user) {
            ++static_cast<Emulator*>(user)->scrolled;
            return 1;
        };
        vterm_screen_set_callbacks(screen_, &cb, this);
        vterm_screen_reset(screen_, 1);
        if (takeOver) feed(termSetupBytes(TermOptions{}));
    }
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
        return c;
    }
    char32_t ch(int row, int col) const {
        const VTermScreenCell c = cell(row, col);
        return c.chars[0] ? c.chars[0] : U' ';
    }
    // Columns col1..col2 of a row as UTF-8.
    std::string text(int row, int col1, int col2) const {
        std::string s;
        for (int c = col1; c <= col2; ++c) s += utf8Of(ch(row, c));
        return s;
    }
    void toRgb(VTermColor& c) const { vterm_screen_convert_color_to_rgb(screen_, &c); }
    std::pair<int, int> cursor() const {
        VTermPos p;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
        return {p.row + 1, p.col + 1};
    }
    bool cursorVisible = true;
    int cursorShape = 0;
    bool altScreen = false;
    int mouse = 0; // VTERM_PROP_MOUSE_*
    int scrolled = 0;

    static std::string utf8Of(char32_t u) {
        std::string s;
        if (u < 0x80) {
            s += char(u);
        } else if (u < 0x800) {
            s += char(0xC0 | (u >> 6));
            s += char(0x80 | (u & 0x3F));
        } else {
            s += char(0xE0 | (u >> 12));
            s += char(0x80 | ((u >> 6) & 0x3F));
            s += char(0x80 | (u & 0x3F));
        }
        return s;
    }

private:
    VTerm* vt_;
    VTermScreen* screen_;
};

// The terminal's colour index of a PC colour: PC counts blue, green, red.
inline int ansiColour(int pc) {
    static const int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kOrder[pc & 7] + (pc & 8);
}

inline int colourIndex(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

// Where the grid should stand on the emulator: rows and columns before it,
// and the grid row left out (0: none).
struct Placement {
    int top = 0, left = 0, spare = 0;
};

// Compares every grid cell shown with the emulator's (colours 0-15 and
// blink after the pointer); returns the number of mismatches, reporting the
// first five.
inline int compareScreen(const Emulator& e, const Grid& g, ColorMode mode, bool utf8, const PointerView& p = {},
                         Placement at = {}) {
    int bad = 0;
    for (int r = 1; r <= kScreenRows; ++r) {
        if (r == at.spare) continue;
        const int tr = at.top + (at.spare && r > at.spare ? r - 1 : r);
        for (int c = 1; c <= kScreenCols; ++c) {
            const Cell& cell = g.at(r, c);
            int wantFg = cell.attr & 15, wantBg = (cell.attr >> 4) & 7;
            const bool wantBlink = (cell.attr & 0x80) != 0;
            if (p.shown && p.row == r && p.col == c) {
                wantFg = p.fgMode == -1 ? wantFg : p.fgMode == -2 ? (wantFg ^ 7) : p.fgMode;
                wantBg = p.bgMode == -1 ? wantBg : p.bgMode == -2 ? (wantBg ^ 7) : p.bgMode;
            }
            VTermScreenCell got = e.cell(tr, at.left + c);
            char32_t ch = got.chars[0] ? got.chars[0] : U' ';
            char32_t wantCh = utf8 ? cp437ToUnicode(cell.ch) : static_cast<char32_t>(cp437ToAscii(cell.ch));
            int fg = ansiColour(mode == ColorMode::Eight ? wantFg & 7 : wantFg);
            int bg = ansiColour(mode == ColorMode::Eight ? wantBg & 7 : wantBg);
            bool bold = mode == ColorMode::Eight && (wantFg & 8);
            bool blink = wantBlink || (mode == ColorMode::Eight && (wantBg & 8));
            if (ch != wantCh || colourIndex(got.fg) != fg || colourIndex(got.bg) != bg ||
                bool(got.attrs.bold) != bold || bool(got.attrs.blink) != blink) {
                if (++bad <= 5)
                    ADD_FAILURE() << "cell " << r << "," << c << ": char U+" << std::hex << uint32_t(ch) << " want U+"
                                  << uint32_t(wantCh) << std::dec << ", fg " << colourIndex(got.fg) << " want " << fg
                                  << ", bg " << colourIndex(got.bg) << " want " << bg << ", bold " << got.attrs.bold
                                  << " want " << bold << ", blink " << got.attrs.blink << " want " << blink;
            }
        }
    }
    return bad;
}

// The emulator cell is blank in the terminal's default colours.
inline bool blankDefault(const Emulator& e, int row, int col) {
    const VTermScreenCell c = e.cell(row, col);
    return (c.chars[0] == 0 || c.chars[0] == ' ') && VTERM_COLOR_IS_DEFAULT_FG(&c.fg) &&
           VTERM_COLOR_IS_DEFAULT_BG(&c.bg) && !c.attrs.reverse;
}

// Every glyph and every attribute, with something in the bottom-right cell.
inline Grid busyGrid() {
    Grid g;
    for (int i = 0; i < kScreenRows * kScreenCols; ++i) {
        g.cells[i].ch = static_cast<uint8_t>(i % 256);
        g.cells[i].attr = static_cast<uint8_t>((i * 7 + i / 256) % 256);
    }
    g.at(kScreenRows, kScreenCols) = Cell{'#', 0x4E};
    return g;
}
#endif
