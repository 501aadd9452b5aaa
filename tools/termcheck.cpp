// Terminal check screen: every glyph and every colour pair drawn through the
// terminal backend, with the decoded keys, mouse reports and wheel turns
// echoed at the bottom. q or Esc quits; b rings the bell; c shows or hides
// the text cursor; s switches its shape.
#include <cstdio>
#include <string>

#include "console/platform/console.h"
#include "console/platform/terminal.h"

namespace {

// Columns count from 1, and text running past kScreenCols is cut off, not wrapped. Each byte of
// the string fills one cell unchanged, so a multi-byte UTF-8 character would take several cells.
// The row is not checked.
void put(Grid& g, int row, int col, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= kScreenCols; ++i)
        g.at(row, col + static_cast<int>(i)) = Cell{static_cast<uint8_t>(text[i]), attr};
}

// Blanks the full row first, so a shorter message leaves no tail of the longer one before it.
void line(Grid& g, int row, const std::string& text) {
    put(g, row, 1, std::string(kScreenCols, ' '), 0x30);
    put(g, row, 2, text, 0x30);
}

} // namespace

int main() {
    std::string refusal;
    std::unique_ptr<Backend> b = terminalBackend(&refusal);
    if (!b) {
        std::fprintf(stderr, "zarvo-termcheck: %s\n", refusal.c_str());
        return 1;
    }
    Grid g;
    for (auto& c : g.cells) c = Cell{' ', 0x07};
    put(g, 1, 1, std::string(kScreenCols, ' '), 0x70);
    put(g, 1, 2, "ZARVO II terminal check", 0x70);
    // Glyphs 0-255, 16 to a row.
    for (int i = 0; i < 256; ++i) g.at(3 + i / 16, 3 + 2 * (i % 16)) = Cell{static_cast<uint8_t>(i), 0x1F};
    // Hex labels for the glyph table: the high digit is at the left, the low digit on top. Glyph
    // 0xDB, for example, sits at row 3 + 13 = 16, column 3 + 2 * 11 = 25.
    for (int i = 0; i < 16; ++i) {
        const char* hex = "0123456789ABCDEF";
        g.at(2, 3 + 2 * i) = Cell{static_cast<uint8_t>(hex[i]), 0x0E};
        g.at(3 + i, 1) = Cell{static_cast<uint8_t>(hex[i]), 0x0E};
    }
    // Colour pairs: foreground across, background down; blinking on the right.
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
            // The foreground takes the low four bits and the background the three above them.
            // Foreground 14 on background 1 gives 0x1E at row 4, columns 66 and 67; the same pair
            // with bit 0x80 added, 0x9E, is nine rows lower.
            auto attr = static_cast<uint8_t>(fg | (bg << 4));
            g.at(3 + bg, 38 + 2 * fg) = Cell{'A', attr};
            g.at(3 + bg, 39 + 2 * fg) = Cell{'b', attr};
            g.at(12 + bg, 38 + 2 * fg) = Cell{'A', static_cast<uint8_t>(attr | 0x80)};
            g.at(12 + bg, 39 + 2 * fg) = Cell{'b', static_cast<uint8_t>(attr | 0x80)};
        }
    put(g, 2, 38, "colour pairs", 0x0E);
    put(g, 11, 38, "blinking", 0x0E);
    line(g, 22, "Key: (none)");
    line(g, 23, "Mouse: (none)");
    line(g, 24, "adapter kind " + std::to_string(b->adapterKind()) + (b->hasMouse() ? ", mouse" : ", no mouse"));
    line(g, 25, "q/Esc quit  b bell  c cursor  s shape");
    // Set after the help line, whose blanking reaches the last column and would overwrite this
    // cell.
    g.at(kScreenRows, kScreenCols) = Cell{0xDB, 0x4E}; // the bottom-right cell

    TextCursor cursor;
    cursor.row = 22;
    cursor.col = 40;
    PointerView pointer;
    bool quit = false;
    while (!quit) {
        // The grid is presented at the top of each pass, so whatever the events below change
        // becomes visible on the next one.
        b->present(g, cursor, pointer, spareRowOf(g, cursor, 0, -1));
        std::vector<InputEvent> events;
        b->pump(1000, events);
        // Setting quit does not leave this loop: the rest of the batch is still handled, but not
        // drawn.
        for (const auto& ev : events) {
            if (ev.type == InputEvent::Key) {
                std::string t = "Key: " + std::to_string(ev.key);
                // Only codes 32 to 255 are also echoed as a character: q shows as 113 'q', while
                // Esc shows as plain 27.
                if (ev.key >= 32 && ev.key < 256) t += std::string(" '") + static_cast<char>(ev.key) + "'";
                line(g, 22, t);
                if (ev.key == 'q' || ev.key == 27) quit = true;
                if (ev.key == 'b') b->sound(Sound::Beep);
                if (ev.key == 'c') cursor.visible = !cursor.visible;
                if (ev.key == 's')
                    cursor.shape = cursor.shape == CursorShape::Block ? CursorShape::Underline : CursorShape::Block;
            } else if (ev.type == InputEvent::Mouse) {
                line(g, 23, "Mouse: row " + std::to_string(ev.row) + " col " + std::to_string(ev.col) + " buttons " +
                                std::to_string(ev.buttons));
                // The pointer stays hidden until the first mouse report; wheel turns share the
                // echo row but do not move it.
                pointer.shown = true;
                pointer.row = ev.row;
                pointer.col = ev.col;
            } else if (ev.type == InputEvent::Wheel) {
                line(g, 23, "Wheel: row " + std::to_string(ev.row) + " col " + std::to_string(ev.col) +
                                (ev.steps > 0 ? " down" : " up"));
            }
        }
    }
    b->shutdown();
    return 0;
}
