// Terminal renderer: turns the cell grid into the bytes that bring the
// terminal from the last frame it was sent to this one.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "console/grid.h"

enum class ColorMode : uint8_t {
    Mono,    // no colour: bold, underline, reverse and blink only
    Eight,   // SGR 30-37/40-47; bright foreground as bold, bright background as blink
    Sixteen, // SGR 30-37/90-97 and 40-47/100-107
};

// How the terminal is told the text cursor's shape.
enum class CursorStyle : uint8_t { None, Decscusr, LinuxConsole };

struct TermOptions {
    ColorMode colors = ColorMode::Sixteen;
    bool utf8 = true;
    CursorStyle cursorStyle = CursorStyle::Decscusr;
    bool mouse = true; // mouse reports asked for (not on terminals that have none)
};

// Picks the options for a terminal from TERM, COLORTERM, NO_COLOR and the locale.
TermOptions termOptionsFor(const char* term, const char* colorterm, const char* noColor, bool utf8);

// Bytes that take the terminal over (alternate screen, no autowrap, mouse
// reports on when wanted, cursor hidden) and give it back (mouse reports off
// first).
std::string termSetupBytes(const TermOptions& o);
std::string termRestoreBytes(const TermOptions& o);

class TermRenderer {
public:
    explicit TermRenderer(TermOptions o = {});
    const TermOptions& options() const { return opt_; }

    // The terminal's size; a change redraws everything.
    void setSize(int rows, int cols);
    bool tooSmall() const { return rows_ < kScreenRows || cols_ < kScreenCols; }
    // Forget what the terminal shows: the next frame is drawn in full.
    void invalidate();

    // Bytes for this frame; empty when nothing changed. A terminal smaller
    // than the grid gets a notice instead, once.
    std::string frame(const Grid& grid, const TextCursor& cursor, const PointerView& pointer);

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

    using Cells = std::array<Shown, kScreenRows * kScreenCols>;

    TermOptions opt_;
    int rows_ = kScreenRows, cols_ = kScreenCols;
    bool known_ = false;       // last_ is what the terminal shows
    bool noticeShown_ = false;
    Cells last_{};
    Pen pen_;
    bool penKnown_ = false;
    int curRow_ = 0, curCol_ = 0; // 0: unknown
    int cursorOn_ = -1;           // -1 unknown, 0 hidden, 1 shown
    int shape_ = -1;              // CursorShape sent, -1 unknown

    Pen penFor(const Shown& s) const;
    void setPen(std::string& out, const Pen& p);
    void moveTo(std::string& out, int row, int col, const Shown* target);
    void glyph(std::string& out, uint8_t ch) const;
    std::string notice() const;
    static Cells shownCells(const Grid& grid, const PointerView& pointer);
    bool clearedScreen(const Cells& target) const;
    void drawCells(std::string& out, const Cells& target);
    void drawCursor(std::string& out, const TextCursor& cursor, const Cells& target);
};
