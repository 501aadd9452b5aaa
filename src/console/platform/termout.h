// Terminal renderer: turns the cell grid into the bytes that bring the
// terminal from the last frame it was sent to this one.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "console/platform/grid.h"

enum class ColorMode : uint8_t {
    Mono,    // no colour: bold, underline, reverse and blink only
    Eight,   // SGR 30-37/40-47; bright foreground as bold, bright background as blink
    Sixteen, // SGR 30-37/90-97 and 40-47/100-107
};

// How the terminal is told the text cursor's shape.
enum class CursorStyle : uint8_t { None, Decscusr, LinuxConsole };

struct TermCaps;

struct TermOptions {
    ColorMode colors = ColorMode::Sixteen;
    bool utf8 = true;
    CursorStyle cursorStyle = CursorStyle::Decscusr;
    bool mouse = true; // mouse reports asked for (not on terminals that have none)
    bool bce = true;   // an erase paints the current background
    // The alternate screen; both empty where the terminal has none (the
    // screen is cleared on leaving instead).
    std::string altScreenOn = "\x1b[?1049h", altScreenOff = "\x1b[?1049l";
    // Without UTF-8: the characters of the locale's bytes 0x80-0xFF (0:
    // none), and the terminal's line-drawing set: switched on and off, made
    // ready at the start, and for each VT100 line-drawing character (`q`
    // a horizontal line, `x` a vertical one, ...) the byte the terminal takes
    // for it (0: none).
    std::array<char32_t, 128> localeHigh{};
    std::string acsOn, acsOff, acsEnable;
    std::array<char, 128> acs{};
};

// Picks the options for a terminal from its capabilities, TERM, COLORTERM,
// NO_COLOR and the locale.
TermOptions termOptionsFor(const TermCaps& caps, const char* term, const char* colorterm, const char* noColor,
                           bool utf8);

// Bytes that take the terminal over (alternate screen where there is one,
// line drawing made ready, no autowrap, mouse reports on when wanted, cursor
// hidden) and give it back (mouse reports off first).
std::string termSetupBytes(const TermOptions& o);
std::string termRestoreBytes(const TermOptions& o);

class TermRenderer {
public:
    explicit TermRenderer(TermOptions o = {});
    const TermOptions& options() const { return opt_; }

    // The terminal's size; a change redraws everything. The grid stands in
    // the middle of a larger terminal, the margin in its default colours;
    // one of 24 rows shows it without the spare row of each frame.
    void setSize(int rows, int cols);
    bool tooSmall() const { return rows_ < kScreenRows - 1 || cols_ < kScreenCols; }
    // Forget what the terminal shows: the next frame is drawn in full.
    void invalidate();

    // Bytes for this frame; empty when nothing changed. spareRow is the row
    // a terminal of 24 rows leaves out (0: row 25). A terminal smaller than
    // 80 x 24 gets a notice instead, once.
    std::string frame(const Grid& grid, const TextCursor& cursor, const PointerView& pointer, int spareRow = 0);

    // The grid cell under a terminal cell (both from 1), as the last frame
    // placed the grid: false beyond the grid, row and col then its nearest
    // edge cell.
    bool gridCellAt(int termRow, int termCol, int& row, int& col) const;

private:
    // A cell as the terminal shows it.
    struct Shown {
        uint8_t ch = 0, fg = 0, bg = 0;
        bool blink = false;
        bool operator==(const Shown&) const = default;
    };
    // SGR state of the terminal.
    struct Pen {
        int fg = -1, bg = -1; // -1: terminal default
        bool bold = false, underline = false, blink = false, reverse = false;
        bool operator==(const Pen&) const = default;
    };
    // Where the grid stands: terminal rows and columns before it, and the
    // grid row left out (0: none).
    struct View {
        int top = 0, left = 0, spare = 0;
        bool operator==(const View&) const = default;
    };
    // How a code page 437 character is sent.
    struct Glyph {
        std::string bytes;
        bool lineDrawing = false; // from the terminal's line-drawing set
    };

    using Cells = std::array<Shown, kScreenRows * kScreenCols>;

    TermOptions opt_;
    std::array<Glyph, 256> glyphs_;
    int rows_ = kScreenRows, cols_ = kScreenCols;
    View view_;
    bool known_ = false;       // last_ is what the terminal shows
    bool noticeShown_ = false;
    Cells last_{};
    Pen pen_;
    bool penKnown_ = false;
    int curRow_ = 0, curCol_ = 0; // terminal cell; 0: unknown
    int cursorOn_ = -1;           // -1 unknown, 0 hidden, 1 shown
    int shape_ = -1;              // CursorShape sent, -1 unknown
    int lineSet_ = -1;            // line-drawing set: -1 unknown, 0 off, 1 on

    View viewFor(int spareRow) const;
    int termRow(int gridRow) const; // 0 for the row left out
    int termCol(int gridCol) const { return view_.left + gridCol; }
    // The grid cell of a terminal cell in target; nullptr beyond the grid.
    const Shown* shownAt(const Shown* target, int termRow, int termCol) const;
    Pen penFor(const Shown& s) const;
    void setPen(std::string& out, const Pen& p);
    void setLineSet(std::string& out, bool on);
    void moveTo(std::string& out, int row, int col, const Shown* target);
    void glyph(std::string& out, uint8_t ch);
    std::string notice();
    static Cells shownCells(const Grid& grid, const PointerView& pointer);
    bool clearedScreen(const Cells& target) const;
    void drawCells(std::string& out, const Cells& target);
    void drawCursor(std::string& out, const TextCursor& cursor, const Cells& target);
};
