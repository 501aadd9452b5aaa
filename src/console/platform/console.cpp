// Screen grid, input queue, mouse state, clock and sound on top of a backend.
#include "console/platform/console.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// How long an empty poll naps, so that polling loops do not spin the CPU
// (and so that virtual time moves in the headless backend).
constexpr int kNapMs = 2;

bool inRange(int row, int col) {
    return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}

// Needs limRow1 <= limRow2 and limCol1 <= limCol2, since std::clamp is undefined for reversed
// bounds; confineMouse orders its arguments for that reason.
void clampToLimits(Console& con, int& row, int& col) {
    row = std::clamp(row, con.limRow1, con.limRow2);
    col = std::clamp(col, con.limCol1, con.limCol2);
}

// The pointer goes where a mouse or wheel event says, within its limits.
void movePointer(Console& con, const InputEvent& ev) {
    int row = ev.row, col = ev.col;
    clampToLimits(con, row, col);
    con.mRow = row;
    con.mCol = col;
    // The pointer is drawn as part of the screen, so a move alone calls for a new present.
    con.dirty = true;
}

void handleEvent(Console& con, const InputEvent& ev) {
    switch (ev.type) {
    case InputEvent::Key:
        // Code 0 stands for "no key" in keyCodeText and keyTextCode, so it is not queued.
        if (ev.key != 0) con.keys.push_back(ev.key);
        break;
    case InputEvent::Mouse: {
        if (!con.mousePresent) break;
        movePointer(con, ev);
        // Read back after movePointer, so presses and clicks carry the position within the limits,
        // not the raw one of the event.
        const int row = con.mRow, col = con.mCol;
        int before = con.mButtons;
        int after = ev.buttons & 7;
        // Only buttons that went down with this event: with 1 held before and 3 after, 3 & ~1 = 2,
        // so just button 1 (bit 1) counts a press.
        int pressed = after & ~before;
        for (int b = 0; b < 3; ++b) {
            if (pressed & (1 << b)) {
                ++con.pressCount[b];
                con.pressRow[b] = row;
                con.pressCol[b] = col;
            }
        }
        // Must follow the computation of pressed, which compares against the old mask.
        con.mButtons = after;
        // Exactly one button held after a change counts as a click; two held
        // report nothing until one is let go.
        if (after != before) {
            int code = 0;
            if (after == kButtonLeft) code = kClickLeft;
            else if (after == kButtonRight) code = kClickRight;
            else if (after == kButtonMiddle) code = kClickMiddle;
            if (code) con.clicks.push_back({code, row, col});
        }
        break;
    }
    case InputEvent::Wheel:
        if (!con.mousePresent) break;
        movePointer(con, ev);
        // Notches add up until mouseWheelSteps reads them or a question, a reset or a drop clears
        // them; turns in opposite directions cancel out.
        con.wheelSteps += ev.steps;
        break;
    case InputEvent::Redraw:
        // Nothing is drawn here: service presents before it collects, so the repaint comes with
        // its next call.
        con.dirty = true;
        break;
    case InputEvent::Untypable:
        con.backend.sound(Sound::Beep);
        break;
    }
}

// How little a row carries: how many of its cells are the same as the
// commonest of them, twice, and one more when that cell is a blank (an
// empty line of a frame carries less than the frame's edge).
int plainness(const Grid& g, int row) {
    // Character and attribute are packed into one number, so that sorting puts equal cells next to
    // each other and the longest run is the commonest cell.
    std::array<uint16_t, kScreenCols> v;
    for (int c = 1; c <= kScreenCols; ++c) {
        const Cell& cell = g.at(row, c);
        v[size_t(c - 1)] = uint16_t(cell.ch | (cell.attr << 8));
    }
    std::sort(v.begin(), v.end());
    int most = 0;
    uint16_t commonest = 0;
    for (size_t i = 0; i < v.size();) {
        size_t j = i;
        while (j < v.size() && v[j] == v[i]) ++j;
        // Strictly greater: of two equally common cells the one with the smaller packed value
        // stays.
        if (int(j - i) > most) {
            most = int(j - i);
            commonest = v[i];
        }
        i = j;
    }
    const int ch = commonest & 0xFF;
    // Doubling leaves room for the blank's extra point without upsetting the count: 40 equal
    // blanks give 81, which beats 40 equal edge characters (80) but not 41 (82).
    return 2 * most + (ch == ' ' || ch == 0 || ch == 255 ? 1 : 0);
}

bool uniformRow(const Grid& g, int row) {
    for (int c = 2; c <= kScreenCols; ++c)
        if (!(g.at(row, c) == g.at(row, 1))) return false;
    return true;
}

// Keeps the row left out while it holds what it held and nothing needs
// it, and while it carries nothing or no other row does; chooses again
// otherwise.
void updateSpareRow(Console& con) {
    Console::Spare& s = con.spare;
    const bool box = con.box.open;
    // Without a box the range is 0 to -1, which no row can fall into.
    const int avoidFirst = box ? con.box.row1 : 0, avoidLast = box ? con.box.row2 : -1;
    auto needed = [&](int r) {
        return (con.cursor.visible && con.cursor.row == r) || (r >= avoidFirst && r <= avoidLast);
    };
    if (!s.stale && s.row >= 1 && s.row <= kScreenRows && !needed(s.row)) {
        // Compares with the copy taken when the row was chosen. A changed row is not kept, even if
        // it is still uniform; the search below may well find it again.
        bool same = true;
        for (int c = 1; c <= kScreenCols && same; ++c) same = con.grid.at(s.row, c) == s.cells[size_t(c - 1)];
        bool keep = same && uniformRow(con.grid, s.row);
        if (same && !keep) { // a row chosen for want of an empty one gives way to one
            keep = true;
            // Stays true only if every other row is needed or has content; the first free uniform
            // row ends the loop and forces a new choice.
            for (int r = 1; r <= kScreenRows && keep; ++r) keep = needed(r) || !uniformRow(con.grid, r);
        }
        if (keep) return;
    }
    s.stale = false;
    s.row = spareRowOf(con.grid, con.cursor, avoidFirst, avoidLast);
    // With no row to leave out (0) there is nothing to copy, and the old cells do not matter
    // because the test above asks for a row of at least 1.
    if (s.row >= 1)
        for (int c = 1; c <= kScreenCols; ++c) s.cells[size_t(c - 1)] = con.grid.at(s.row, c);
}

// Presents the grid if it changed, then collects input (waiting at most
// waitMs, or napping: see Backend::nap). Returns whether any event arrived.
bool service(Console& con, int waitMs, bool napping = false) {
    Backend& b = con.backend;
    // Output comes before input, so whatever a caller has drawn is on the screen before the
    // program waits.
    if (con.dirty) {
        PointerView pv;
        // A hide count of exactly 0 means visible; see showMouse.
        pv.shown = con.mousePresent && con.mouseFlag == 0;
        pv.row = con.mRow;
        pv.col = con.mCol;
        pv.fgMode = con.fgMode;
        pv.bgMode = con.bgMode;
        // Must run before present, which is handed the row. As it runs only for a dirty screen,
        // chooseSpareRowAgain has to set dirty as well.
        updateSpareRow(con);
        b.present(con.grid, con.cursor, pv, con.spare.row);
        con.dirty = false;
    }
    // The event list is reused from call to call; without clearing it, old events would be handled
    // twice.
    con.events.clear();
    if (napping) b.nap(waitMs, con.events);
    else b.pump(waitMs, con.events);
    for (const auto& ev : con.events) handleEvent(con, ev);
    // True for any event, not just keys: a mouse move also makes pollKey skip its nap.
    return !con.events.empty();
}

void writeCells(Console& con, std::string_view text, int row, int col, int attr) {
    // Text is clipped, never wrapped. A row off the screen drops it whole, while a column left of
    // 1 drops only its start: "ABCD" at column -1 shows "CD" from column 1.
    if (row < 1 || row > kScreenRows) return;
    for (unsigned char ch : text) {
        if (col > kScreenCols) break;
        if (col >= 1) {
            Cell& c = con.grid.at(row, col);
            c.ch = ch;
            // Attribute 255 means "keep the cell's colours" here, as it does in drawBox and the
            // window functions.
            if (attr != 255) c.attr = static_cast<uint8_t>(attr);
        }
        ++col;
    }
    con.dirty = true;
}

void sleepFor(Console& con, double ms) {
    if (ms <= 0) return;
    // Shows pending changes before the pause, as nothing is presented during it. The second call
    // fetches what was typed meanwhile.
    service(con, 0);
    con.backend.sleepMs(static_cast<int64_t>(std::llround(ms)));
    service(con, 0);
}

} // namespace

// ---- Attributes -----------------------------------------------------------

int makeAttr(int fg, int bg) { return ((fg & 16) * 8) | (fg & 15) | ((bg & 7) * 16); }

// The inverse of makeAttr: foreground 30 (14 plus 16 for the high bit) on background 1 packs to
// 128 + 14 + 16 = 158, and 158 splits back into 30 and 1.
void splitAttr(int attr, int& fg, int& bg) {
    fg = (attr & 15) + ((attr & 0x80) ? 16 : 0);
    bg = (attr & 0x70) / 16;
}

// ---- Screen ---------------------------------------------------------------

void setTextColor(Console& con, int fg, int bg) { con.textAttr = makeAttr(fg, bg); }
int currentTextAttr(const Console& con) { return con.textAttr; }

// Positions off the screen are pulled to the nearest edge, which lets print index the grid at the
// cursor without a check.
void locate(Console& con, int row, int col) {
    con.cursor.row = std::clamp(row, 1, kScreenRows);
    con.cursor.col = std::clamp(col, 1, kScreenCols);
    con.dirty = true;
}

void locate(Console& con, int row, int col, bool visible) {
    locate(con, row, col);
    setCursorVisible(con, visible);
}

void setCursorVisible(Console& con, bool visible) {
    con.cursor.visible = visible;
    con.dirty = true;
}
bool cursorVisible(const Console& con) { return con.cursor.visible; }
void setCursorShape(Console& con, CursorShape shape) {
    con.cursor.shape = shape;
    con.dirty = true;
}
int cursorRow(const Console& con) { return con.cursor.row; }
int cursorCol(const Console& con) { return con.cursor.col; }

// Moves the whole screen, not the text window, and fills the last row with blanks in the current
// text colours. It leaves dirty to its callers.
static void scrollUp(Console& con) {
    for (int r = 1; r < kScreenRows; ++r)
        for (int c = 1; c <= kScreenCols; ++c) con.grid.at(r, c) = con.grid.at(r + 1, c);
    for (int c = 1; c <= kScreenCols; ++c)
        con.grid.at(kScreenRows, c) = Cell{' ', static_cast<uint8_t>(con.textAttr)};
}

void print(Console& con, std::string_view text) {
    for (unsigned char ch : text) {
        Cell& c = con.grid.at(con.cursor.row, con.cursor.col);
        c.ch = ch;
        c.attr = static_cast<uint8_t>(con.textAttr);
        // The cursor moves on as soon as a cell is filled, so a character in the bottom right
        // corner scrolls the screen at once. windowWrite instead waits for the next character.
        if (con.cursor.col < kScreenCols) {
            ++con.cursor.col;
        } else {
            con.cursor.col = 1;
            if (con.cursor.row < kScreenRows) ++con.cursor.row;
            else scrollUp(con);
        }
    }
    con.dirty = true;
}

void printLine(Console& con, std::string_view text) {
    // Also marks the screen dirty when text is empty, which covers the scroll below. Text that
    // fills the last column has already wrapped, so the cursor then goes down a second row.
    print(con, text);
    con.cursor.col = 1;
    if (con.cursor.row < kScreenRows) ++con.cursor.row;
    else scrollUp(con);
}

void clearScreen(Console& con) {
    for (auto& c : con.grid.cells) c = Cell{' ', static_cast<uint8_t>(con.textAttr)};
    con.cursor.row = 1;
    con.cursor.col = 1;
    con.dirty = true;
}

void writeAtCursor(Console& con, std::string_view text, int attr) {
    writeCells(con, text, con.cursor.row, con.cursor.col, attr);
}

void writeAt(Console& con, std::string_view text, int row, int col, int attr) {
    writeCells(con, text, row, col, attr);
}

// Characters stay as they are. Unlike in writeAt, 255 is no special value here but is stored as an
// attribute.
void paintAttr(Console& con, int row1, int col1, int row2, int col2, int attr) {
    for (int r = std::max(row1, 1); r <= std::min(row2, kScreenRows); ++r)
        for (int c = std::max(col1, 1); c <= std::min(col2, kScreenCols); ++c)
            con.grid.at(r, c).attr = static_cast<uint8_t>(attr);
    con.dirty = true;
}

void saveRect(Console& con, int row1, int col1, int row2, int col2, std::vector<Cell>& buffer) {
    buffer.clear();
    if (row2 < row1 || col2 < col1) return;
    buffer.reserve(static_cast<size_t>(row2 - row1 + 1) * (col2 - col1 + 1));
    // Cells off the screen are stored as default ones, so the buffer holds the full rectangle and
    // restoreRect can walk it in the same order. Both calls need the same coordinates.
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) buffer.push_back(inRange(r, c) ? con.grid.at(r, c) : Cell{});
}

void restoreRect(Console& con, int row1, int col1, int row2, int col2, const std::vector<Cell>& buffer) {
    // Counts cells off the screen too, to stay in step with saveRect. If the buffer is shorter
    // than the rectangle, the remaining cells keep their content.
    size_t i = 0;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c, ++i) {
            if (i >= buffer.size()) break;
            if (inRange(r, c)) con.grid.at(r, c) = buffer[i];
        }
    con.dirty = true;
}

void drawBox(Console& con, int row1, int col1, int row2, int col2, int style, int attr) {
    // corners: top-left, top-right, bottom-left, bottom-right; then horizontal, vertical
    struct Set {
        uint8_t tl, tr, bl, br, h, v;
    };
    Set set;
    switch (style) {
    case 1: set = {218, 191, 192, 217, 196, 179}; break;
    case 2: set = {201, 187, 200, 188, 205, 186}; break;
    case 3: set = {213, 184, 212, 190, 205, 179}; break;
    case 4: set = {214, 183, 211, 189, 196, 186}; break;
    default: {
        // Any other style is itself the character for the whole frame, so characters 1 to 4 cannot
        // be used that way.
        auto ch = static_cast<uint8_t>(style);
        set = {ch, ch, ch, ch, ch, ch};
    }
    }
    auto put = [&](int r, int c, uint8_t ch) {
        if (!inRange(r, c)) return;
        Cell& cell = con.grid.at(r, c);
        cell.ch = ch;
        if (attr != 255) cell.attr = static_cast<uint8_t>(attr);
    };
    for (int c = col1 + 1; c < col2; ++c) {
        put(row1, c, set.h);
        put(row2, c, set.h);
    }
    for (int r = row1 + 1; r < row2; ++r) {
        put(r, col1, set.v);
        put(r, col2, set.v);
    }
    // Corners go last. In a box of one row or column they fall on the same cells, and the later
    // ones win: with row1 == row2 the bottom corners show.
    put(row1, col1, set.tl);
    put(row1, col2, set.tr);
    put(row2, col1, set.bl);
    put(row2, col2, set.br);
    con.dirty = true;
}

std::string frameRow(int left, int mid, int n, int right) {
    std::string s;
    // A negative n counts as 0, leaving just the two end characters; cast directly it would become
    // a huge size.
    s.reserve(static_cast<size_t>(std::max(n, 0)) + 2);
    s.push_back(static_cast<char>(left));
    s.append(static_cast<size_t>(std::max(n, 0)), static_cast<char>(mid));
    s.push_back(static_cast<char>(right));
    return s;
}

Cell cellAt(const Console& con, int row, int col) {
    return inRange(row, col) ? con.grid.at(row, col) : Cell{};
}

void putCell(Console& con, int row, int col, Cell c) {
    if (!inRange(row, col)) return;
    con.grid.at(row, col) = c;
    con.dirty = true;
}

const Grid& screenGrid(const Console& con) { return con.grid; }

VideoState videoState() { return VideoState{}; }

int adapterKind(Console& con) { return con.backend.adapterKind(); }

bool monochromeDisplay(Console& con) {
    int k = adapterKind(con);
    return k == 1 || k == 2 || k == 6;
}

// ---- Text window ----------------------------------------------------------

void defineWindow(Console& con, int row1, int col1, int row2, int col2) {
    Console::Window& w = con.win;
    w.row1 = std::clamp(row1, 1, kScreenRows);
    // The lower bound is the row1 already clamped, so a window has at least one row: row1 10 with
    // row2 5 gives row 10 alone. The columns work alike, and windowWrite relies on this.
    w.row2 = std::clamp(row2, w.row1, kScreenRows);
    w.col1 = std::clamp(col1, 1, kScreenCols);
    w.col2 = std::clamp(col2, w.col1, kScreenCols);
    w.row = w.row1;
    w.col = w.col1;
}

void clearWindow(Console& con, int attr) {
    Console::Window& w = con.win;
    for (int r = w.row1; r <= w.row2; ++r)
        for (int c = w.col1; c <= w.col2; ++c) {
            Cell& cell = con.grid.at(r, c);
            cell.ch = ' ';
            if (attr != 255) cell.attr = static_cast<uint8_t>(attr);
        }
    w.row = w.row1;
    w.col = w.col1;
    con.dirty = true;
}

void windowLocate(Console& con, int row, int col) {
    Console::Window& w = con.win;
    // Rows and columns count from 1 at the window's corner: in a window starting at row 5, row 3
    // is screen row 5 + 3 - 1 = 7.
    w.row = std::clamp(w.row1 + row - 1, w.row1, w.row2);
    w.col = std::clamp(w.col1 + col - 1, w.col1, w.col2);
}

void windowWrite(Console& con, std::string_view text, int attr) {
    Console::Window& w = con.win;
    for (unsigned char ch : text) {
        // Wrapping is put off until a character needs the room. After a full line the column
        // stands one past the edge, so text that exactly fills the window does not scroll it.
        if (w.col > w.col2) {
            w.col = w.col1;
            ++w.row;
        }
        // Scrolls before writing, and only within the window's rows and columns; the rest of the
        // screen stays put.
        if (w.row > w.row2) {
            for (int r = w.row1; r < w.row2; ++r)
                for (int c = w.col1; c <= w.col2; ++c) con.grid.at(r, c) = con.grid.at(r + 1, c);
            // The new bottom line keeps that row's colours under attribute 255.
            for (int c = w.col1; c <= w.col2; ++c) {
                Cell& cell = con.grid.at(w.row2, c);
                cell.ch = ' ';
                if (attr != 255) cell.attr = static_cast<uint8_t>(attr);
            }
            w.row = w.row2;
        }
        Cell& c = con.grid.at(w.row, w.col);
        c.ch = ch;
        if (attr != 255) c.attr = static_cast<uint8_t>(attr);
        ++w.col;
    }
    con.dirty = true;
}

// ---- Key-bar button -------------------------------------------------------

void flashKeyButton(Console& con, int row, int firstCol, int lastCol) {
    if (row < 1 || row > kScreenRows) return;
    firstCol = std::max(firstCol, 1);
    lastCol = std::min(lastCol, kScreenCols);
    if (lastCol < firstCol) return;
    std::vector<Cell> saved;
    saveRect(con, row, firstCol, row, lastCol, saved);
    for (int c = firstCol; c <= lastCol; ++c) {
        Cell cell = con.grid.at(row, c);
        int fg, bg;
        splitAttr(cell.attr, fg, bg);
        // 221 and 222 are half blocks that form the button's edges. Only their foreground changes,
        // bright for one and dark for the other; swapping colours would fill the wrong half.
        if (cell.ch == 221 && fg <= 8) {
            fg = 15;
        } else if (cell.ch == 222 && fg > 8) {
            fg = 8;
        } else {
            // Backgrounds have just 8 colours, so a bright foreground is brought down before the
            // swap: 14 on 1 becomes 7 on 1, then 1 on 7.
            if (fg > 7) fg -= 7;
            std::swap(fg, bg);
        }
        cell.attr = static_cast<uint8_t>(makeAttr(fg, bg & 7));
        con.grid.at(row, c) = cell;
    }
    con.dirty = true;
    // The wait also presents the changed row. The button then stays lit for as long as a mouse
    // button is held.
    delayTicks(con, 2);
    waitButtonsReleased(con);
    // Only changes the grid; the old look returns to the screen with the next service.
    restoreRect(con, row, firstCol, row, lastCol, saved);
}

void refreshScreen(Console& con) {
    con.dirty = true;
    service(con, 0);
}

// ---- A terminal one row short ---------------------------------------------

int spareRowOf(const Grid& g, const TextCursor& cursor, int avoidFirst, int avoidLast) {
    // Starting below 0 lets any row win at first. The result stays 0 when every row but the last
    // is excluded and the last one is not uniform.
    int best = 0, bestPlainness = -1;
    for (int r = kScreenRows; r >= 1; --r) {
        if ((cursor.visible && r == cursor.row) || (r >= avoidFirst && r <= avoidLast)) continue;
        // A row of identical cells loses nothing when left out, so the search ends here, even at
        // the last row.
        if (uniformRow(g, r)) return r;
        const int p = plainness(g, r);
        if (r == kScreenRows) continue;     // the key bar stays in view
        if (p > bestPlainness) {            // from the bottom up: the lowest of equals
            best = r;
            bestPlainness = p;
        }
    }
    return best;
}

void chooseSpareRowAgain(Console& con) {
    con.spare.stale = true;
    con.dirty = true;
}

// ---- Keyboard and mouse ---------------------------------------------------

bool resetMouse(Console& con) {
    con.mousePresent = con.backend.hasMouse();
    // Hidden after a reset; one showMouse brings the pointer up.
    con.mouseFlag = -1;
    con.mButtons = 0;
    con.fgMode = con.bgMode = -2;
    con.limRow1 = con.limCol1 = 1;
    con.limRow2 = kScreenRows;
    con.limCol2 = kScreenCols;
    con.clicks.clear();
    for (int& n : con.pressCount) n = 0;
    con.wheelSteps = 0;
    con.dirty = true;
    return con.mousePresent;
}

void showMouse(Console& con) {
    // Hides nest and shows do not: two hides from 0 give -2 and need two shows, while extra shows
    // stop at 0 and cannot be saved up.
    if (con.mouseFlag < 0) ++con.mouseFlag;
    con.dirty = true;
}

void hideMouse(Console& con) {
    --con.mouseFlag;
    con.dirty = true;
}

void setMouseTextCursor(Console& con, int fgMode, int bgMode) {
    con.fgMode = fgMode;
    con.bgMode = bgMode;
    con.dirty = true;
}

void confineMouse(Console& con, int row1, int col1, int row2, int col2) {
    // Corners may come in either order. Sorting before clamping keeps the lower limit from
    // exceeding the upper one.
    con.limRow1 = std::clamp(std::min(row1, row2), 1, kScreenRows);
    con.limRow2 = std::clamp(std::max(row1, row2), 1, kScreenRows);
    con.limCol1 = std::clamp(std::min(col1, col2), 1, kScreenCols);
    con.limCol2 = std::clamp(std::max(col1, col2), 1, kScreenCols);
    // Pulls the pointer inside at once instead of waiting for the next mouse event.
    clampToLimits(con, con.mRow, con.mCol);
    con.dirty = true;
}

void flushKeys(Console& con) {
    // Keys still waiting in the backend are fetched first; otherwise they would turn up right
    // after the flush. Clicks are kept.
    service(con, 0);
    con.keys.clear();
}

void waitButtonsReleased(Console& con) {
    service(con, 0);
    while (con.mousePresent && con.mButtons != 0) service(con, 50);
}

void dropMousePresses(Console& con) {
    // Called for its side effect of zeroing the count. Queued clicks are a separate list and stay.
    for (int b = 0; b < 3; ++b) mousePresses(con, b);
    con.wheelSteps = 0;
}

int mouseWheelSteps(Console& con) {
    service(con, 0);
    const int n = con.mousePresent ? con.wheelSteps : 0;
    // Reading uses up the sum: three notches down and one up return 2, and the next call returns 0
    // unless the wheel turned again.
    con.wheelSteps = 0;
    return n;
}

void discardMousePresses(Console& con) {
    waitButtonsReleased(con);
    dropMousePresses(con);
}

KeyOrClick waitKeyOrClick(Console& con, bool discardTyped) {
    if (discardTyped) flushKeys(con);
    else service(con, 0); // the question is seen even when a kept key answers it
    // A button still held from an earlier action is let go first, so that its release cannot mix
    // with the answer.
    if (con.mousePresent) waitButtonsReleased(con);
    // Comes after the wait, because letting go of one of two held buttons queues a click.
    if (discardTyped) con.clicks.clear();
    for (;;) {
        // Keys go before clicks, and only one key is taken; those typed ahead stay for the next
        // question.
        if (!con.keys.empty()) {
            int k = con.keys.front();
            con.keys.pop_front();
            con.wheelSteps = 0; // the wheel answers no question
            return {k, con.mRow, con.mCol};
        }
        if (!con.clicks.empty()) {
            Console::Click c = con.clicks.front();
            // One click answers and the others are dropped, so a double click does not answer the
            // next question too.
            con.clicks.clear();
            con.wheelSteps = 0;
            return {c.code, c.row, c.col};
        }
        service(con, 100);
    }
}

std::string keyCodeText(int code) {
    if (code > 0 && code < 256) return std::string(1, static_cast<char>(code));
    // Keys without a character become two bytes, 0 and the scan code: -59 gives 0, 59. keyTextCode
    // turns that back into -59.
    if (code < 0 && code > -256) {
        std::string t(1, '\0');
        t += static_cast<char>(-code);
        return t;
    }
    return {};
}

int keyTextCode(std::string_view text) {
    if (text.empty()) return 0;
    auto first = static_cast<unsigned char>(text[0]);
    // The cast to unsigned keeps scan codes above 127 from changing sign. A lone 0 byte names no
    // key and gives 0.
    if (first == 0) return text.size() > 1 ? -static_cast<unsigned char>(text[1]) : 0;
    return first;
}

std::string pollKey(Console& con) {
    // A key already queued is returned without touching the backend, so nothing is presented then.
    // Otherwise there is one look without waiting, and a short nap only if no event came.
    if (con.keys.empty() && !service(con, 0)) service(con, kNapMs, true);
    if (con.keys.empty()) return {};
    int k = con.keys.front();
    con.keys.pop_front();
    return keyCodeText(k);
}

Pointer mouseState(Console& con) {
    if (!service(con, 0)) service(con, kNapMs, true);
    // Without a mouse the caller gets a default Pointer, but the nap above has still slowed its
    // loop.
    if (!con.mousePresent) return {};
    return {con.mRow, con.mCol, con.mButtons};
}

Presses mousePresses(Console& con, int button) {
    service(con, 0);
    if (!con.mousePresent || button < 0 || button > 2) return {0, con.mRow, con.mCol};
    // Copied before the count is reset. The position is that of the last press and remains after
    // reading.
    const Presses p{con.pressCount[button], con.pressRow[button], con.pressCol[button]};
    con.pressCount[button] = 0;
    return p;
}

MouseSaved saveMouseState(Console& con) {
    // Filled by position, so the order must match the fields of MouseSaved. Held buttons, press
    // counts and queued clicks are not part of it.
    return MouseSaved{con.mRow,    con.mCol,    con.fgMode,  con.bgMode,   con.limRow1,
                      con.limCol1, con.limRow2, con.limCol2, con.mouseFlag};
}

void restoreMouseState(Console& con, const MouseSaved& m) {
    con.mRow = m.row;
    con.mCol = m.col;
    con.fgMode = m.fgMode;
    con.bgMode = m.bgMode;
    con.limRow1 = m.limRow1;
    con.limCol1 = m.limCol1;
    con.limRow2 = m.limRow2;
    con.limCol2 = m.limCol2;
    // Restores the hide count itself, not just on or off, so hides that were nested at the time of
    // saving still need their shows.
    con.mouseFlag = m.shown;
    con.dirty = true;
}

void queueKeys(Console& con, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto ch = static_cast<unsigned char>(text[i]);
        if (ch == 0) {
            // Takes the 0 byte and the scan code after it as one key, the form keyCodeText
            // produces: "A", 0, 59 queues 65 and -59. A 0 at the very end is dropped.
            if (i + 1 < text.size()) con.keys.push_back(-static_cast<unsigned char>(text[++i]));
        } else {
            con.keys.push_back(ch);
        }
    }
}

bool waitFdWritable(Console& con, int fd, int timeoutMs) {
    Backend& b = con.backend;
    service(con, 0); // what is on the grid is seen while the destination stalls
    // A fixed end time, since input can cut single waits short; restarting the full timeout each
    // time could go on forever while someone types.
    const int64_t end = b.nowMs() + std::max(timeoutMs, 0);
    for (;;) {
        // Taken before the wait, so even a timeout of 0 checks the descriptor once before giving
        // up.
        const int64_t left = end - b.nowMs();
        con.events.clear();
        bool writable = b.pumpUntilWritable(fd, int(std::max<int64_t>(left, 0)), con.events);
        // Input that arrives meanwhile goes into the usual queues and is there for later reads.
        for (const auto& ev : con.events) handleEvent(con, ev);
        if (writable) return true;
        if (left <= 0) return false;
    }
}

// ---- Time and sound -------------------------------------------------------

void delayTicks(Console& con, int n) {
    if (n <= 0) return;
    sleepFor(con, n * 1000.0 / kTicksPerSecond);
}

void fineDelay(Console& con, int n) {
    if (n <= 0) return;
    // One unit is a 44th of a tick, so 44 units last as long as delayTicks(1). The span is rounded
    // to whole milliseconds.
    sleepFor(con, n * 1000.0 / kTicksPerSecond / 44.0);
}

std::tm localNow(Console& con) {
    std::time_t t = static_cast<std::time_t>(con.backend.wallMs() / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

int32_t clockTicks(Console& con) {
    int64_t ms = con.backend.wallMs();
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Time since local midnight as the clock shows it: 01:00:00.250 gives 3,600,250 ms. The
    // remainder is added because tm holds whole seconds only.
    int64_t msToday = (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * 1000LL + ms % 1000;
    return static_cast<int32_t>(msToday * kTicksPerSecond / 1000.0);
}

void beep(Console& con) { con.backend.sound(Sound::Beep); }

void chirp(Console& con) {
    con.backend.sound(Sound::Chirp);
    // Two 1/32 notes at the default tempo take about an eighth of a second.
    sleepFor(con, 125);
}
