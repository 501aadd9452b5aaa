/*
 * Compares each frame's cell grid with the one sent before and returns only the bytes that bring
 * the terminal up to date. The options, picked from the terminal's capabilities, decide the
 * colours, cursor sequences and character bytes. The renderer writes nothing itself: it keeps a
 * model of the terminal (cells, pen, cursor, line-drawing set) and updates it as it appends bytes.
 * What it returns must therefore reach the terminal complete and in order, and after any other
 * output invalidate() has to be called. frame() places the grid, draws the changed cells, then
 * sets the text cursor.
 */
#include "console/platform/termout.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "console/text/cp437.h"
#include "console/platform/terminfo.h"

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

void appendNum(std::string& out, int n) { out += std::to_string(n); }

// "ESC [ n X" with n left out when it is 1.
std::string csiCount(int n, char f) {
    std::string s = "\x1b[";
    if (n != 1) appendNum(s, n);
    s += f;
    return s;
}

// The VT100 line-drawing character for a code page 437 one (0: none).
// Double lines are drawn single: the set has no others.
char lineDrawingOf(uint8_t ch) {
    // The result is the VT100 name of the character, used as an index into TermOptions::acs, not
    // the byte to send. Several characters share one name: the three shades 176 to 178 all become
    // 'a' and look alike.
    switch (ch) {
    case 196: case 205: return 'q';
    case 179: case 186: return 'x';
    case 218: case 201: case 213: case 214: return 'l';
    case 191: case 187: case 184: case 183: return 'k';
    case 192: case 200: case 212: case 211: return 'm';
    case 217: case 188: case 190: case 189: return 'j';
    case 195: case 204: case 198: case 199: return 't';
    case 180: case 185: case 181: case 182: return 'u';
    case 193: case 202: case 207: case 208: return 'v';
    case 194: case 203: case 209: case 210: return 'w';
    case 197: case 206: case 216: case 215: return 'n';
    case 176: case 177: case 178: return 'a';
    case 219: return '0';
    case 4: return '`';
    case 248: return 'f';
    case 241: return 'g';
    case 243: return 'y';
    case 242: return 'z';
    case 227: return '{';
    case 156: return '}';
    case 7: case 249: case 250: return '~';
    case 24: case 30: return '-';
    case 25: case 31: return '.';
    case 27: case 17: return ',';
    case 26: case 16: return '+';
    default: return 0;
    }
}

} // namespace

TermOptions termOptionsFor(const TermCaps& caps, const char* term, const char* colorterm, const char* noColor,
                           bool utf8) {
    std::string t = term ? term : "";
    // The cast matters: tolower is undefined for negative values, which a plain char above 0x7F
    // may have.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    TermOptions o;
    o.utf8 = utf8;
    // NO_COLOR counts only when it is not empty. A count of -1 (none) also falls under 8 and gives
    // Mono; 8 colours with COLORTERM set give Sixteen, without it Eight.
    if ((noColor && *noColor) || caps.colors < 8) o.colors = ColorMode::Mono;
    else if (caps.colors >= 16 || (colorterm && *colorterm)) o.colors = ColorMode::Sixteen;
    else o.colors = ColorMode::Eight;
    // Tested before cursorShape, so a linux terminal gets its own sequences even if its entry has
    // Ss.
    if (startsWith(t, "linux")) o.cursorStyle = CursorStyle::LinuxConsole;
    else if (caps.cursorShape) o.cursorStyle = CursorStyle::Decscusr;
    else o.cursorStyle = CursorStyle::None;
    // Without a mouse the terminal keeps its own selection.
    o.mouse = caps.mouse;
    o.bce = caps.bce;
    // Both strings or neither: termRestoreBytes takes an empty altScreenOff to mean that it must
    // clear the screen itself.
    if (caps.smcup.empty() || caps.rmcup.empty()) {
        o.altScreenOn.clear();
        o.altScreenOff.clear();
    } else {
        o.altScreenOn = caps.smcup;
        o.altScreenOff = caps.rmcup;
    }
    // A locale that cannot show Unicode's box characters gets the
    // terminal's own line drawing.
    if (!utf8 && !caps.smacs.empty() && !caps.acsc.empty()) {
        o.acsOn = caps.smacs;
        o.acsOff = caps.rmacs;
        o.acsEnable = caps.enacs;
        // acsc is a run of pairs, the VT100 name and then the terminal's byte: "qDx3" sets
        // acs['q'] to 'D' and acs['x'] to '3'. An odd character at the end is ignored.
        for (size_t i = 0; i + 1 < caps.acsc.size(); i += 2) {
            const auto vt = static_cast<unsigned char>(caps.acsc[i]);
            if (vt < 128) o.acs[vt] = caps.acsc[i + 1];
        }
    }
    return o;
}

std::string termSetupBytes(const TermOptions& o) {
    // The alternate screen comes first, so that what follows is set up there. With autowrap off,
    // writing the bottom right cell cannot scroll the screen.
    std::string s = o.altScreenOn + o.acsEnable + "\x1b[?7l\x1b[?25l";
    // Button presses, motion while a button is held, and the SGR form of the reports, which has no
    // limit at column 223.
    if (o.mouse) s += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
    return s;
}

std::string termRestoreBytes(const TermOptions& o) {
    // The attributes are reset before the screen may be cleared below; otherwise the erase could
    // paint the last background colour over the whole screen.
    std::string s = o.mouse ? "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m" : "\x1b[0m";
    s += o.acsOff;
    if (o.cursorStyle == CursorStyle::Decscusr) s += "\x1b[0 q";
    if (o.cursorStyle == CursorStyle::LinuxConsole) s += "\x1b[?0c";
    if (o.altScreenOff.empty()) s += "\x1b[H\x1b[2J"; // no alternate screen: leave nothing behind
    s += "\x1b[?25h\x1b[?7h" + o.altScreenOff;
    return s;
}

// Settles once how each of the 256 characters is sent, so that drawing is only a table lookup.
// Control codes and 0x7F take the same fallbacks as the upper half, since sent raw they would act
// on the terminal.
TermRenderer::TermRenderer(TermOptions o) : opt_(std::move(o)) {
    for (int b = 0; b < 256; ++b) {
        Glyph& g = glyphs_[size_t(b)];
        const auto ch = static_cast<uint8_t>(b);
        if (opt_.utf8) {
            g.bytes = cp437Utf8(ch);
            continue;
        }
        if (b >= 0x20 && b < 0x7F) {
            g.bytes.assign(1, char(b));
            continue;
        }
        // The locale's own character, else the terminal's line drawing,
        // else a plain stand-in.
        const char32_t u = cp437ToUnicode(ch);
        // Entry i stands for byte 0x80 + i, so a match at 100 sends 0xE4. The test against 0xA0
        // also keeps empty entries (0) from matching.
        for (int i = 0; i < 128 && g.bytes.empty(); ++i)
            if (u >= 0xA0 && opt_.localeHigh[size_t(i)] == u) g.bytes.assign(1, char(0x80 + i));
        if (!g.bytes.empty()) continue;
        const char vt = lineDrawingOf(ch);
        if (vt && !opt_.acsOn.empty() && opt_.acs[size_t(vt)]) {
            g.bytes.assign(1, opt_.acs[size_t(vt)]);
            g.lineDrawing = true;
            continue;
        }
        g.bytes.assign(1, cp437ToAscii(ch));
    }
}

void TermRenderer::setSize(int rows, int cols) {
    // An unchanged size must not invalidate, or each such call would cost a full redraw.
    if (rows == rows_ && cols == cols_) return;
    rows_ = rows;
    cols_ = cols;
    invalidate();
}

// Only the flags and positions are reset; last_ and pen_ keep stale values, which is why they may
// be read only while known_ and penKnown_ are set.
void TermRenderer::invalidate() {
    known_ = false;
    noticeShown_ = false;
    penKnown_ = false;
    curRow_ = curCol_ = 0;
    cursorOn_ = -1;
    shape_ = -1;
    lineSet_ = -1;
}

TermRenderer::View TermRenderer::viewFor(int spareRow) const {
    View v;
    // On a terminal of 30 rows and 100 columns, left is 10 and top is 2: grid cell 1,1 lands on
    // terminal cell 3,11.
    v.left = std::max(0, (cols_ - kScreenCols) / 2);
    if (rows_ >= kScreenRows) {
        v.top = (rows_ - kScreenRows) / 2;
    } else {
        v.spare = spareRow >= 1 && spareRow <= kScreenRows ? spareRow : kScreenRows;
    }
    return v;
}

// With row 10 left out, grid row 9 stays on 9, row 10 gives 0 and row 11 moves up to 10.
// gridCellAt is the inverse and must change along with this.
int TermRenderer::termRow(int gridRow) const {
    if (view_.spare == 0) return view_.top + gridRow;
    if (gridRow == view_.spare) return 0;
    return view_.top + (gridRow > view_.spare ? gridRow - 1 : gridRow);
}

bool TermRenderer::gridCellAt(int termRow, int termCol, int& row, int& col) const {
    const int shownRows = view_.spare != 0 ? kScreenRows - 1 : kScreenRows;
    int r = termRow - view_.top; // among the rows shown
    const int c = termCol - view_.left;
    // Decided before the clamping below, which would make every position look as if it were on the
    // grid.
    const bool on = r >= 1 && r <= shownRows && c >= 1 && c <= kScreenCols;
    r = std::clamp(r, 1, shownRows);
    // Rows from the left-out one on stand one higher on the terminal: with row 10 left out,
    // terminal row 10 is grid row 11.
    if (view_.spare != 0 && r >= view_.spare) ++r;
    row = r;
    col = std::clamp(c, 1, kScreenCols);
    return on;
}

const TermRenderer::Shown* TermRenderer::shownAt(const Shown* target, int trow, int tcol) const {
    int row = 0, col = 0;
    if (!gridCellAt(trow, tcol, row, col)) return nullptr;
    return &target[(row - 1) * kScreenCols + (col - 1)];
}

TermRenderer::Pen TermRenderer::penFor(const Shown& s) const {
    Pen p;
    switch (opt_.colors) {
    case ColorMode::Sixteen:
        p.fg = s.fg;
        p.bg = s.bg;
        p.blink = s.blink;
        break;
    case ColorMode::Eight:
        p.fg = s.fg & 7;
        p.bold = (s.fg & 8) != 0;
        p.bg = s.bg & 7;
        // shownCells keeps only three background bits of an attribute, so bit 8 can be set here
        // only by the mouse pointer's colour.
        p.blink = s.blink || (s.bg & 8);
        break;
    case ColorMode::Mono: {
        // Monochrome attributes: a light background is reverse video,
        // blue ink is underlined, bright ink is bold.
        int f = s.fg & 7, b = s.bg & 7;
        // Compared by colour number: black on white (0 on 7) is reversed, white on blue (7 on 1)
        // is not. fg and bg stay -1, so no colour codes are sent.
        p.reverse = b > f;
        p.underline = !p.reverse && f == 1;
        p.bold = (s.fg & 8) != 0;
        p.blink = s.blink || (s.bg & 8);
        break;
    }
    }
    return p;
}

void TermRenderer::setPen(std::string& out, const Pen& p) {
    // Also needed for correctness: for equal pens the difference below would be empty and come out
    // as "ESC [ m", a full reset.
    if (penKnown_ && p == pen_) return;
    // PC colours count blue, green, red; ANSI ones red, green, blue.
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // Blue (1) as foreground gives 30 + 4 = 34; light red (12) gives 90 + 1 = 91. A negative
    // colour selects the terminal's default.
    auto colour = [](std::vector<int>& v, int c, int base, int bright, int dflt) {
        v.push_back(c < 0 ? dflt : c < 8 ? base + kAnsi[c] : bright + kAnsi[c - 8]);
    };
    // From scratch: reset, then everything that differs from the defaults.
    std::vector<int> full{0};
    if (p.bold) full.push_back(1);
    if (p.underline) full.push_back(4);
    if (p.blink) full.push_back(5);
    if (p.reverse) full.push_back(7);
    if (p.fg >= 0) colour(full, p.fg, 30, 90, 39);
    if (p.bg >= 0) colour(full, p.bg, 40, 100, 49);
    std::vector<int> diff;
    // A change from fg 7 to 14 on blue needs only "93" here, against "0;93;44" from scratch.
    // Starting over wins when many attributes are to be switched off.
    if (penKnown_) {
        if (p.bold != pen_.bold) diff.push_back(p.bold ? 1 : 22);
        if (p.underline != pen_.underline) diff.push_back(p.underline ? 4 : 24);
        if (p.blink != pen_.blink) diff.push_back(p.blink ? 5 : 25);
        if (p.reverse != pen_.reverse) diff.push_back(p.reverse ? 7 : 27);
        if (p.fg != pen_.fg) colour(diff, p.fg, 30, 90, 39);
        if (p.bg != pen_.bg) colour(diff, p.bg, 40, 100, 49);
    }
    auto render = [](const std::vector<int>& v) {
        std::string s = "\x1b[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) s += ';';
            if (!(v.size() == 1 && v[0] == 0)) s += std::to_string(v[i]);
        }
        return s + 'm';
    };
    std::string a = render(full);
    if (penKnown_) {
        std::string b = render(diff);
        if (b.size() < a.size()) a = b;
    }
    out += a;
    pen_ = p;
    penKnown_ = true;
}

void TermRenderer::setLineSet(std::string& out, bool on) {
    // Where there is no line-drawing set nothing is ever sent, and lineSet_ stays -1.
    if (opt_.acsOn.empty() || lineSet_ == int(on)) return;
    out += on ? opt_.acsOn : opt_.acsOff;
    lineSet_ = int(on);
}

void TermRenderer::glyph(std::string& out, uint8_t ch) {
    const Glyph& g = glyphs_[ch];
    // The set must be switched before the byte goes out, as the same byte means a letter in one
    // set and a line in the other. The caller keeps track of the column.
    setLineSet(out, g.lineDrawing);
    out += g.bytes;
}

void TermRenderer::moveTo(std::string& out, int row, int col, const Shown* target) {
    if (curRow_ == row && curCol_ == col) return;
    // The absolute move is the fallback that works from an unknown position. Parameters of 1 are
    // left out: row 5, column 1 is "ESC [ 5 H". A relative way replaces it only when shorter.
    std::string best = "\x1b[";
    if (row != 1 || col != 1) {
        appendNum(best, row);
        if (col != 1) {
            best += ';';
            appendNum(best, col);
        }
    }
    best += 'H';
    if (curRow_ > 0) {
        // Vertical moves and line feeds keep the column.
        std::string way;
        if (row > curRow_) {
            int n = row - curRow_;
            // Up to three line feeds are no longer than the move sequence. They cannot scroll,
            // because the target row lies on the screen.
            if (n <= 3) way.assign(static_cast<size_t>(n), '\n');
            else way = csiCount(n, 'B');
        } else if (row < curRow_) {
            way = csiCount(curRow_ - row, 'A');
        }
        // Then along the row, the shortest of several ways.
        std::string along;
        bool found = false;
        auto consider = [&](std::string s) {
            if (!found || s.size() < along.size()) along = std::move(s);
            found = true;
        };
        // 0 after a character in the last column: the row is still known, but only the ways that
        // do not start from the current column may be used.
        int from = curCol_;
        if (from == col) {
            consider(std::string());
        } else {
            if (col == 1) {
                consider("\r");
            } else {
                std::string cha = "\x1b[";
                appendNum(cha, col);
                cha += 'G';
                consider(std::move(cha));
                std::string cr = "\r";
                cr += csiCount(col - 1, 'C');
                consider(std::move(cr));
            }
            if (from > 0 && col > from) {
                consider(csiCount(col - from, 'C'));
                // Rewriting the cells in between can be shorter than a move.
                if (target && penKnown_ && col - from < 8) {
                    std::string s;
                    bool ok = true;
                    for (int c = from; c < col && ok; ++c) {
                        const Shown* t = shownAt(target, row, c);
                        ok = t && penFor(*t) == pen_ &&
                             (opt_.acsOn.empty() || lineSet_ == int(glyphs_[t->ch].lineDrawing));
                        if (ok) s += glyphs_[t->ch].bytes;
                    }
                    if (ok) consider(std::move(s));
                }
            } else if (from > 0) {
                int n = from - col;
                consider(n <= 3 ? std::string(static_cast<size_t>(n), '\b') : csiCount(n, 'D'));
            }
        }
        way += along;
        if (way.size() < best.size()) best = std::move(way);
    }
    out += best;
    curRow_ = row;
    curCol_ = col;
}

std::string TermRenderer::notice() {
    std::vector<std::string> words;
    std::string text = "ZARVO II needs a terminal of at least 80 x 24. This one is " + std::to_string(cols_) +
                       " x " + std::to_string(rows_) + ". Please make the window larger.";
    size_t p = 0;
    while (p < text.size()) {
        size_t q = text.find(' ', p);
        if (q == std::string::npos) q = text.size();
        if (q > p) words.push_back(text.substr(p, q - p));
        p = q + 1;
    }
    int width = std::max(cols_, 1);
    std::vector<std::string> lines(1);
    for (const auto& w : words) {
        std::string& l = lines.back();
        // The 1 is the space before the word. A word wider than the terminal gets its own line and
        // is cut when written.
        if (!l.empty() && static_cast<int>(l.size() + 1 + w.size()) > width) lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += w;
    }
    std::string out = "\x1b[0m";
    lineSet_ = -1; // whatever it was: off for the text
    setLineSet(out, false);
    out += "\x1b[?25l\x1b[2J";
    for (int i = 0; i < static_cast<int>(lines.size()) && i < std::max(rows_, 1); ++i) {
        out += "\x1b[" + std::to_string(i + 1) + "H";
        out += lines[i].substr(0, static_cast<size_t>(width));
    }
    return out;
}

// The cells as the terminal is to show them, the mouse pointer's cell
// recoloured.
TermRenderer::Cells TermRenderer::shownCells(const Grid& grid, const PointerView& pointer) {
    Cells target;
    for (size_t i = 0; i < target.size(); ++i) {
        const Cell& c = grid.cells[i];
        // The low four bits are the ink, the next three the background, the top one blink: 0x9E is
        // 14 on 1, blinking.
        target[i] = Shown{c.ch, static_cast<uint8_t>(c.attr & 15), static_cast<uint8_t>((c.attr >> 4) & 7),
                          (c.attr & 0x80) != 0};
    }
    if (pointer.shown && pointer.row >= 1 && pointer.row <= kScreenRows && pointer.col >= 1 &&
        pointer.col <= kScreenCols) {
        Shown& s = target[(pointer.row - 1) * kScreenCols + (pointer.col - 1)];
        int fg = s.fg, bg = s.bg;
        // -1 keeps the cell's colour, -2 flips its lower three bits, and other values are the
        // colour itself. Flipping leaves brightness alone: ink 14 becomes 9.
        fg = pointer.fgMode == -1 ? fg : pointer.fgMode == -2 ? (fg ^ 7) : (pointer.fgMode & 15);
        bg = pointer.bgMode == -1 ? bg : pointer.bgMode == -2 ? (bg ^ 7) : (pointer.bgMode & 15);
        s.fg = static_cast<uint8_t>(fg);
        s.bg = static_cast<uint8_t>(bg);
    }
    return target;
}

// A screen cleared in one colour (as when quitting) is one erase, not
// 2 000 cells, where the grid fills the terminal and the erase paints the
// colour.
bool TermRenderer::clearedScreen(const Cells& target) const {
    const int shownRows = view_.spare != 0 ? kScreenRows - 1 : kScreenRows;
    // The size must match exactly, or the erase would colour the margin too.
    if (rows_ != shownRows || cols_ != kScreenCols) return false;
    const Pen first = penFor(target[0]);
    // An erase is not relied on for reverse or underline. Without bce only the default background
    // will do, which is what Mono pens have.
    if (first.reverse || first.underline || (!opt_.bce && first.bg >= 0)) return false;
    for (const Shown& s : target)
        if (s.ch != ' ' || !(penFor(s) == first)) return false;
    return true;
}

// The cells that differ from what the terminal shows (all of them when
// that is not known).
void TermRenderer::drawCells(std::string& out, const Cells& target) {
    if (cursorOn_ != 0) {
        out += "\x1b[?25l";
        cursorOn_ = 0;
    }
    if (!known_) {
        // The margin of a larger terminal keeps its default colours.
        out += "\x1b[0m\x1b[2J\x1b[H";
        pen_ = Pen{};
        penKnown_ = true;
        // The three sequences above leave default attributes and the cursor at the top left, and
        // the model has to say the same. The line-drawing set is not touched by them.
        curRow_ = curCol_ = 1;
    }
    if (clearedScreen(target)) {
        setPen(out, penFor(target[0]));
        out += "\x1b[2J";
    } else {
        for (int r = 1; r <= kScreenRows; ++r) {
            const int tr = termRow(r);
            if (tr == 0) continue;
            for (int c = 1; c <= kScreenCols; ++c) {
                const size_t i = static_cast<size_t>((r - 1) * kScreenCols + (c - 1));
                // Compared as cells, not pens, so a cell whose colours differ only in the grid is
                // sent again even if it looks the same in Mono.
                if (known_ && target[i] == last_[i]) continue;
                const int tc = termCol(c);
                // The move comes before the pen change because moveTo may rewrite cells in between
                // with the pen as it stands.
                moveTo(out, tr, tc, target.data());
                setPen(out, penFor(target[i]));
                glyph(out, target[i].ch);
                curCol_ = tc < cols_ ? tc + 1 : 0; // no autowrap: the last column keeps it
            }
        }
    }
    // Includes the row left out, although it was not sent; a change of spare row changes the view,
    // and that forces a full redraw.
    last_ = target;
    known_ = true;
}

// The text cursor: its shape, its place, shown or hidden.
void TermRenderer::drawCursor(std::string& out, const TextCursor& cursor, const Cells& target) {
    // A cursor on the row left out has no place on the terminal and is hidden.
    const bool show = cursor.visible && cursor.row >= 1 && cursor.row <= kScreenRows && cursor.col >= 1 &&
                      cursor.col <= kScreenCols && termRow(cursor.row) != 0;
    if (!show) {
        if (cursorOn_ != 0) {
            out += "\x1b[?25l";
            cursorOn_ = 0;
        }
        return;
    }
    const int shape = static_cast<int>(cursor.shape);
    // Sent only when the shape changes; invalidate() sets shape_ to -1, so the next visible cursor
    // sends it again.
    if (opt_.cursorStyle != CursorStyle::None && shape_ != shape) {
        const bool block = cursor.shape == CursorShape::Block;
        if (opt_.cursorStyle == CursorStyle::Decscusr) out += block ? "\x1b[2 q" : "\x1b[4 q";
        else out += block ? "\x1b[?6c" : "\x1b[?2c";
        shape_ = shape;
    }
    moveTo(out, termRow(cursor.row), termCol(cursor.col), target.data());
    if (cursorOn_ != 1) {
        out += "\x1b[?25h";
        cursorOn_ = 1;
    }
}

std::string TermRenderer::frame(const Grid& grid, const TextCursor& cursor, const PointerView& pointer,
                                int spareRow) {
    if (tooSmall()) {
        if (noticeShown_) return {};
        std::string out = notice();
        // invalidate() would forget that notice() has just switched line drawing off, so that
        // state is carried across. noticeShown_ is set afterwards for the same reason.
        const int lineSet = lineSet_;
        invalidate();
        lineSet_ = lineSet;
        noticeShown_ = true;
        cursorOn_ = 0;
        return out;
    }
    noticeShown_ = false;
    const View v = viewFor(spareRow);
    // view_ has to be in place before anything is drawn, since termRow and termCol read it. A new
    // view moves rows or columns, so last_ no longer tells what stands where.
    if (!(v == view_)) {
        view_ = v;
        known_ = false;
    }
    const Cells target = shownCells(grid, pointer);
    std::string out;
    // With unchanged cells only the cursor can add bytes, and the result is empty if it has not
    // changed either.
    if (!known_ || target != last_) drawCells(out, target);
    drawCursor(out, cursor, target);
    return out;
}
