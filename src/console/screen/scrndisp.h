// Stored screen images: decoding onto the screen, cell buffers with opening
// effects, display modes, and the images embedded in the program.
//
// A stored image is: top row, left column, bottom row, right column (one byte
// each), then the cells row by row, two bytes each (character, attribute). A
// cell whose character is 7 is a repeat code: a count n, then one cell that
// stands for n + 1 cells (runs may continue into the next row); a real
// character 7 is a repeat with n = 0. The title image carries one more byte
// after its cells: the opening effect.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "console/platform/grid.h"

struct Console;

using ScreenImage = std::span<const uint8_t>;

// The uncompressed form of an image: two header words (top row | left column
// << 8, bottom row | right column << 8), then every screen cell as a word
// (character | attribute << 8), 80 to a row. Only the header's rectangle
// matters; the rest of the cells are left as they are.
struct CellBuffer {
    uint16_t corner1 = 0, corner2 = 0;
    std::array<uint16_t, kScreenRows * kScreenCols> cells{};

    int top() const { return corner1 & 0xFF; }
    int left() const { return corner1 >> 8; }
    int bottom() const { return corner2 & 0xFF; }
    int right() const { return corner2 >> 8; }
    bool empty() const { return top() == 0; }
    uint16_t& at(int row, int col) { return cells[(row - 1) * kScreenCols + (col - 1)]; }
    uint16_t at(int row, int col) const { return cells[(row - 1) * kScreenCols + (col - 1)]; }
};

// Display modes: 0 as stored, 1 light grey on black, 2 black on light grey,
// 3 monochrome (coloured text light on black, black text on grey),
// 4 grey or white text on black, the rest black on grey. Others act as 0.
int displayAttr(int attr, int displayMode);

// Decodes the image onto the screen at its own rectangle. The cursor and the
// text colour stay. False (and nothing drawn) for a malformed header; a
// stream that ends early draws the cells it has.
bool showScreen(Console& con, ScreenImage image, int displayMode);

// Decodes the image into buffer (no display mode) and returns its opening
// effect byte (0 when it has none), or -1 for a malformed header, leaving
// the buffer empty.
int expandScreen(ScreenImage image, CellBuffer& buffer);

// Shows the buffer's rectangle with an opening effect: 0 none; 4 a window
// growing from the centre; 10 vertical blinds; 1 and any other value clear
// the screen first.
void showBuffer(Console& con, const CellBuffer& buffer, int displayMode, int effect);

// The embedded image of that name. A missing name is a programming error:
// the program stops with a message naming it.
ScreenImage screenImage(std::string_view name);
bool haveScreenImage(std::string_view name);
std::vector<std::string_view> screenImageNames();

// showScreen(screenImage(name), displayMode).
void showNamedScreen(Console& con, std::string_view name, int displayMode);
