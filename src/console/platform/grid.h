// The 80 x 25 cell grid: the screen's single source of truth.
#pragma once
#include <array>
#include <cstdint>

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

struct Cell {
    uint8_t ch = ' ';   // code page 437
    uint8_t attr = 0x07; // PC attribute: fg bits 0-3, bg bits 4-6, blink bit 7
    bool operator==(const Cell&) const = default;
};

struct Grid {
    std::array<Cell, kScreenRows * kScreenCols> cells{};
    // Rows and columns count from 1.
    Cell& at(int row, int col) { return cells[(row - 1) * kScreenCols + (col - 1)]; }
    const Cell& at(int row, int col) const { return cells[(row - 1) * kScreenCols + (col - 1)]; }
    bool operator==(const Grid&) const = default;
};

// Text cursor shapes the form engine asks for.
enum class CursorShape : uint8_t { Underline, Block };

struct TextCursor {
    int row = 1, col = 1;
    bool visible = false;
    CursorShape shape = CursorShape::Underline;
};

// Mouse pointer as it should be drawn over the grid (never stored in it).
struct PointerView {
    bool shown = false;
    int row = 1, col = 1;
    int fgMode = -2, bgMode = -2; // -1 keep, -2 invert, else force that colour
};
