// Bytes the terminal renderer writes: a first full draw of a busy coloured
// screen, an unchanged frame, and a highlight bar moving down one row.
#include <benchmark/benchmark.h>

#include <string>

#include "console/platform/termout.h"

namespace {

// Row and column count from 1. Text running past kScreenCols is cut off there, not wrapped to the
// next row; row and a col below 1 are not checked, so the caller must keep them in range.
void put(Grid& g, int row, int col, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= kScreenCols; ++i)
        g.at(row, col + static_cast<int>(i)) = Cell{static_cast<uint8_t>(text[i]), attr};
}

// A listing screen: title, double frame, columns of figures in several
// colours, a scroll bar and a key bar.
Grid busyScreen() {
    Grid g;
    for (auto& c : g.cells) c = Cell{' ', 0x17};
    put(g, 1, 1, std::string(80, ' '), 0x70);
    put(g, 1, 3, "ZARVO II  Ingredients                      03-16-26", 0x70);
    for (int c = 1; c <= 80; ++c) {
        g.at(2, c) = Cell{0xCD, 0x1E};
        g.at(23, c) = Cell{0xCD, 0x1E};
    }
    for (int r = 3; r <= 22; ++r) {
        g.at(r, 1) = Cell{0xBA, 0x1E};
        g.at(r, 80) = Cell{0xBA, 0x1E};
        g.at(r, 79) = Cell{static_cast<uint8_t>(r == 8 ? 0xDB : 0xB0), 0x13};
        // For rows 3 to 22 this runs from 111 to 814, so the figure always has three digits; row 3
        // shows $111.30.
        std::string n = std::to_string(r * 37 % 1000);
        put(g, r, 3, "Item " + std::to_string(r) + " flour, sugar & co", static_cast<uint8_t>(0x1F));
        put(g, r, 30, "Dept " + std::to_string(r % 7), static_cast<uint8_t>(0x1B));
        put(g, r, 45, "$" + n + "." + std::to_string(r % 10) + "0", static_cast<uint8_t>(r % 2 ? 0x1A : 0x1E));
        put(g, r, 60, std::to_string(r * 3) + " lb", static_cast<uint8_t>(0x1D));
    }
    // The corners come after the loops because the row loop has already put 0xCD in columns 1 and
    // 80 of both rows.
    g.at(2, 1) = Cell{0xC9, 0x1E};
    g.at(2, 80) = Cell{0xBB, 0x1E};
    g.at(23, 1) = Cell{0xC8, 0x1E};
    g.at(23, 80) = Cell{0xBC, 0x1E};
    put(g, 24, 1, std::string(80, ' '), 0x30);
    put(g, 24, 2, "Highlight an item and press a key", 0x30);
    const char* keys[] = {"F1 Help", "F2 Add", "F3 Edit", "F4 Delete", "F5 Sort", "F8 Used", "F10 Print", "Esc"};
    int col = 1;
    for (const char* k : keys) {
        // Each key takes its length plus two columns: "F1 Help" has its edges in columns 1 and 9,
        // and the next key starts at 10. These edge cells bypass the clipping in put, so the
        // labels must fit the row; the present ones end at column 71.
        g.at(25, col) = Cell{0xDD, 0x04};
        put(g, 25, col + 1, k, 0x4F);
        col += static_cast<int>(std::string(k).size()) + 1;
        g.at(25, col++) = Cell{0xDE, 0x04};
    }
    return g;
}

// Recolours columns 3 to 23 and leaves the characters alone. The item text covers all of these
// columns in 0x1F, so painting with 0x1F restores the row exactly.
void paintBar(Grid& g, int row, uint8_t attr) {
    for (int c = 3; c < 3 + 21; ++c) g.at(row, c).attr = attr;
}

void BM_FirstFullDraw(benchmark::State& state) {
    Grid g = busyScreen();
    TermRenderer r;
    size_t bytes = 0;
    for (auto _ : state) {
        // Without this, every pass after the first would hand r a grid it had already drawn, which
        // is the case BM_UnchangedFrame times.
        r.invalidate();
        std::string out = r.frame(g, {}, {});
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FirstFullDraw);

void BM_UnchangedFrame(benchmark::State& state) {
    Grid g = busyScreen();
    TermRenderer r;
    // Draws the screen once outside the timing, so the loop sees only repeats.
    r.frame(g, {}, {});
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = r.frame(g, {}, {});
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_UnchangedFrame);

void BM_HighlightMoveOneRow(benchmark::State& state) {
    Grid g = busyScreen();
    TermRenderer r;
    int row = 3;
    paintBar(g, row, 0x70);
    r.frame(g, {}, {});
    // The bytes of one move, measured once: row 10 to row 11.
    {
        // A separate grid and renderer keep this measurement from disturbing the state the timed
        // loop starts from. Only the second frame is counted.
        Grid h = busyScreen();
        TermRenderer m;
        paintBar(h, 10, 0x70);
        m.frame(h, {}, {});
        paintBar(h, 10, 0x1F);
        paintBar(h, 11, 0x70);
        state.counters["bytes"] = static_cast<double>(m.frame(h, {}, {}).size());
    }
    for (auto _ : state) {
        paintBar(g, row, 0x1F);
        // After row 22 the bar jumps back to row 3, so one pass in 20 repaints two rows that are
        // not adjacent.
        row = row == 22 ? 3 : row + 1;
        paintBar(g, row, 0x70);
        std::string out = r.frame(g, {}, {});
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_HighlightMoveOneRow);

} // namespace
