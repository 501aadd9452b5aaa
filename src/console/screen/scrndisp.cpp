/*
 * Unpacks stored text screens and paints them on the console. An image starts with its rectangle,
 * followed by character and attribute pairs, some packed as runs. showScreen decodes straight to
 * the console, while expandScreen decodes into a CellBuffer that showBuffer can paint later with
 * an opening effect. Both paths recolour cells through displayAttr at painting time, so a buffer
 * keeps the stored attributes. Embedded images are looked up by name.
 */
#include "console/screen/scrndisp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/platform/console.h"
#include "console/screen/screendata.h"

namespace {

struct Rect {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The header is four bytes: top, left, bottom, right, counted from 1. A rectangle that is inverted
// or leaves the screen is refused, so decode never gets a zero width to divide by.
bool readHeader(ScreenImage image, Rect& r) {
    if (image.size() < 4) return false;
    r = {image[0], image[1], image[2], image[3]};
    return r.top >= 1 && r.top <= r.bottom && r.bottom <= kScreenRows && r.left >= 1 && r.left <= r.right &&
           r.right <= kScreenCols;
}

// Walks the cells of a well-formed header, calling put(row, col, cell).
// Returns the offset just past the last cell read.
template <class Put>
size_t decode(ScreenImage image, const Rect& r, Put put) {
    const int width = r.right - r.left + 1;
    const long total = static_cast<long>(r.bottom - r.top + 1) * width;
    size_t p = 4;
    long done = 0;
    while (done < total && p + 2 <= image.size()) {
        long count = 1;
        Cell cell{image[p], image[p + 1]};
        // A 7 marks a run: count less one, character, attribute. The bytes 7, 4, 32, 0x1F give
        // five blanks in 0x1F, and one run holds up to 256 cells.
        if (image[p] == 7) {
            if (p + 4 > image.size()) break;
            count = image[p + 1] + 1L;
            cell = Cell{image[p + 2], image[p + 3]};
            p += 4;
        } else {
            p += 2;
        }
        // Cells are numbered across the rectangle, so a run may pass from one row into the next;
        // whatever exceeds the rectangle is dropped.
        for (; count > 0 && done < total; --count, ++done)
            put(r.top + static_cast<int>(done / width), r.left + static_cast<int>(done % width), cell);
    }
    return p;
}

Cell bufferCell(const CellBuffer& b, int row, int col, int mode) {
    uint16_t w = b.at(row, col);
    return Cell{static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(displayAttr(w >> 8, mode))};
}

// Copies the part of the buffer's rectangle inside rows r1..r2, columns c1..c2.
void copyRect(Console& con, const CellBuffer& b, int r1, int c1, int r2, int c2, int mode) {
    // Clipping lets the effects in showBuffer ask for areas wider than the buffer. Where nothing
    // overlaps, the loops do not run.
    r1 = std::max(r1, b.top());
    r2 = std::min(r2, b.bottom());
    c1 = std::max(c1, b.left());
    c2 = std::min(c2, b.right());
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) putCell(con, r, c, bufferCell(b, r, c, mode));
}

void clearKeepingCursor(Console& con) {
    int row = cursorRow(con), col = cursorCol(con);
    bool visible = cursorVisible(con);
    clearScreen(con);
    locate(con, row, col, visible);
}

} // namespace

int displayAttr(int a, int mode) {
    a &= 0xFF;
    switch (mode) {
    // Drops the background and sets the foreground to 7, keeping the two high bits of each half:
    // 0x1E becomes 0x0F.
    case 1: return (a & 0x8F) | 0x07;
    // Sets background 7 and foreground 0, so 0x1E becomes 0x78.
    case 2: return (a | 0x70) & 0xF8;
    // Cells with foreground 0 get background 7 (0x10 becomes 0x70); others are treated as in mode
    // 1.
    case 3: return (a & 7) != 0 ? ((a & 0x8F) | 0x07) : (a | 0x70);
    // Foreground 7 only loses its background (0x1F becomes 0x0F); others are treated as in mode 2.
    case 4: return (a & 7) == 7 ? (a & 0x8F) : ((a | 0x70) & 0xF8);
    default: return a;
    }
}

bool showScreen(Console& con, ScreenImage image, int displayMode) {
    Rect r;
    if (!readHeader(image, r)) return false;
    hideMouse(con);
    decode(image, r, [&](int row, int col, Cell c) {
        c.attr = static_cast<uint8_t>(displayAttr(c.attr, displayMode));
        putCell(con, row, col, c);
    });
    showMouse(con);
    chooseSpareRowAgain(con);
    return true;
}

int expandScreen(ScreenImage image, CellBuffer& buffer) {
    Rect r;
    if (!readHeader(image, r)) {
        // Valid corners are never 0, as rows and columns start at 1, so zeros mark a failed
        // expansion.
        buffer.corner1 = buffer.corner2 = 0;
        return -1;
    }
    // Row in the low byte, column in the high byte: row 25, column 80 is stored as 0x5019.
    buffer.corner1 = static_cast<uint16_t>(r.top | (r.left << 8));
    buffer.corner2 = static_cast<uint16_t>(r.bottom | (r.right << 8));
    size_t end = decode(image, r, [&](int row, int col, Cell c) {
        buffer.at(row, col) = static_cast<uint16_t>(c.ch | (c.attr << 8));
    });
    // The byte that follows the cells is handed back, or 0 when the image ends with them.
    return end < image.size() ? image[end] : 0;
}

void showBuffer(Console& con, const CellBuffer& b, int displayMode, int effect) {
    if (b.empty()) return;
    const int top = b.top(), left = b.left(), bottom = b.bottom(), right = b.right();
    hideMouse(con);
    if (effect == 4) {
        // A window growing from the centre; a smaller rectangle takes fewer
        // steps with longer pauses, so every opening lasts about as long.
        const int cy = top + (bottom - top) / 2, cx = left + (right - left) / 2;
        const int pause = std::min(150 / cy, 480 / cx);
        for (int c = cx; c >= left; c -= 2) {
            // The top row moves in proportion to the left column, and the opposite corner mirrors
            // both about the centre. For a full screen the centre is row 13, column 40, so c = 20
            // gives rows 6 to 20 and columns 20 to 60.
            int r = std::max(c * cy / cx, top);
            copyRect(con, b, r, c, 2 * cy - r, 2 * cx - c, displayMode);
            fineDelay(con, pause);
        }
    } else if (effect == 10) {
        // Eight strips, starting at columns 1, 11 and so on to 71, each widen by one column a tick
        // until they meet at k = 9.
        for (int k = 0; k <= 9; ++k) {
            for (int s = 1; s <= 71; s += 10) copyRect(con, b, top, s, bottom, s + k, displayMode);
            delayTicks(con, 1);
        }
    } else if (effect != 0) {
        clearKeepingCursor(con);
    }
    // Needed after the growing window too, whose steps of two columns can stop short of the edges.
    copyRect(con, b, top, left, bottom, right, displayMode);
    showMouse(con);
    chooseSpareRowAgain(con);
}

ScreenImage screenImage(std::string_view name) {
    const EmbeddedScreen* end = kEmbeddedScreens + kEmbeddedScreenCount;
    // The binary search relies on the table being sorted by name in byte order; an entry out of
    // place could be missed.
    const EmbeddedScreen* it = std::lower_bound(kEmbeddedScreens, end, name, [](const EmbeddedScreen& e, std::string_view n) {
        return std::string_view(e.name) < n;
    });
    if (it == end || std::string_view(it->name) != name) {
        std::fprintf(stderr, "zarvo: no stored screen named \"%s\"\n", std::string(name).c_str());
        std::abort();
    }
    return {it->data, it->size};
}

// Lets a caller test a name first, as screenImage ends the program on an unknown one.
bool haveScreenImage(std::string_view name) {
    for (size_t i = 0; i < kEmbeddedScreenCount; ++i)
        if (kEmbeddedScreens[i].name == name) return true;
    return false;
}

std::vector<std::string_view> screenImageNames() {
    std::vector<std::string_view> names;
    for (size_t i = 0; i < kEmbeddedScreenCount; ++i) names.emplace_back(kEmbeddedScreens[i].name);
    return names;
}

void showNamedScreen(Console& con, std::string_view name, int displayMode) {
    showScreen(con, screenImage(name), displayMode);
}
