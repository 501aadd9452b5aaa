// Screen grid, input queue, mouse state, clock and sound on top of a backend.
#include "console/console.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

// How long an empty poll naps, so that polling loops do not spin the CPU
// (and so that virtual time moves in the headless backend).
constexpr int kNapMs = 2;

// A queued click: its code and the pointer's cell, already clamped to the limits, at the time of
// the button change.
struct Click {
    int code, row, col;
};

// The cursor is kept in screen coordinates, not window ones. After a write into the last column,
// col rests at col2 + 1 until the next character wraps it.
struct Window {
    int row1 = 1, col1 = 1, row2 = kScreenRows, col2 = kScreenCols;
    int row = 1, col = 1; // absolute cursor
};

// Everything the console remembers between calls. Drawing changes only the grid and sets dirty;
// service() hands the result to the backend.
struct State {
    Backend* backend = nullptr;
    Grid grid;
    TextCursor cursor;
    int textAttr = 0x07;
    // Must be set by whatever changes the grid, cursor or pointer, or the change stays unseen
    // until something else sets it. It starts true so that the first service() presents.
    bool dirty = true;
    Window win;

    // Characters are held as 1 to 255, and keys whose text is a zero byte plus a code as the
    // negative of that code.
    std::deque<int> keys;
    std::deque<Click> clicks;
    bool mousePresent = false;
    int mouseFlag = -1; // shown when 0; hide/show nest
    int mRow = 1, mCol = 1, mButtons = 0;
    int fgMode = -2, bgMode = -2;
    int limRow1 = 1, limCol1 = 1, limRow2 = kScreenRows, limCol2 = kScreenCols;
    int pressCount[3] = {0, 0, 0};
    int pressRow[3] = {1, 1, 1}, pressCol[3] = {1, 1, 1};
    // Buffer shared by service() and waitFdWritable(). handleEvent runs while it is being walked,
    // so it must not call service(), which clears it.
    std::vector<InputEvent> events;
};

State& st() {
    static State s;
    return s;
}

bool inRange(int row, int col) {
    return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}

void clampToLimits(int& row, int& col) {
    State& s = st();
    row = std::clamp(row, s.limRow1, s.limRow2);
    col = std::clamp(col, s.limCol1, s.limCol2);
}

void handleEvent(const InputEvent& ev) {
    State& s = st();
    switch (ev.type) {
    case InputEvent::Key:
        if (ev.key != 0) s.keys.push_back(ev.key);
        break;
    case InputEvent::Mouse: {
        // Mouse events are ignored until resetMouse has found a mouse.
        if (!s.mousePresent) break;
        int row = ev.row, col = ev.col;
        clampToLimits(row, col);
        s.mRow = row;
        s.mCol = col;
        int before = s.mButtons;
        int after = ev.buttons & 7;
        // Only buttons that were up before count as pressed: going from 1 to 3 gives 2, so the
        // button already held is not counted again.
        int pressed = after & ~before;
        for (int b = 0; b < 3; ++b) {
            if (pressed & (1 << b)) {
                ++s.pressCount[b];
                s.pressRow[b] = row;
                s.pressCol[b] = col;
            }
        }
        s.mButtons = after;
        // Exactly one button held after a change counts as a click; two held
        // report nothing until one is let go.
        if (after != before) {
            // Letting go of the last button leaves code 0 and queues nothing. Going from two
            // buttons to one queues a click for the one still held, though its press count does
            // not rise.
            int code = 0;
            if (after == kButtonLeft) code = kClickLeft;
            else if (after == kButtonRight) code = kClickRight;
            else if (after == kButtonMiddle) code = kClickMiddle;
            if (code) s.clicks.push_back({code, row, col});
        }
        s.dirty = true; // the pointer moved
        break;
    }
    case InputEvent::Redraw:
        s.dirty = true;
        break;
    case InputEvent::Untypable:
        backend().sound(Sound::Beep);
        break;
    }
}

// Presents the grid if it changed, then collects input (waiting at most
// waitMs, or napping: see Backend::nap). Returns whether any event arrived.
bool service(int waitMs, bool napping = false) {
    State& s = st();
    Backend& b = backend();
    // Presenting comes before the wait for input, so the user sees what was drawn before being
    // asked to react to it.
    if (s.dirty) {
        PointerView pv;
        pv.shown = s.mousePresent && s.mouseFlag == 0;
        pv.row = s.mRow;
        pv.col = s.mCol;
        pv.fgMode = s.fgMode;
        pv.bgMode = s.bgMode;
        b.present(s.grid, s.cursor, pv);
        // Cleared before the events are handled: a redraw or pointer move among them sets it again
        // for the next call.
        s.dirty = false;
    }
    s.events.clear();
    if (napping) b.nap(waitMs, s.events);
    else b.pump(waitMs, s.events);
    for (const auto& ev : s.events) handleEvent(ev);
    // True for pointer moves and redraws too, so callers still have to look into the queues for a
    // key or click.
    return !s.events.empty();
}

// Clips instead of wrapping, and leaves the cursor alone. Text may start left of the screen:
// "abcd" at column -1 shows "cd" from column 1. Attribute 255 keeps each cell's colours.
void writeCells(std::string_view text, int row, int col, int attr) {
    State& s = st();
    if (row < 1 || row > kScreenRows) return;
    for (unsigned char ch : text) {
        if (col > kScreenCols) break;
        if (col >= 1) {
            Cell& c = s.grid.at(row, col);
            c.ch = ch;
            if (attr != 255) c.attr = static_cast<uint8_t>(attr);
        }
        ++col;
    }
    s.dirty = true;
}

// The first service() shows what was drawn before the pause; the second queues input that has
// arrived by its end.
void sleepFor(double ms) {
    if (ms <= 0) return;
    service(0);
    backend().sleepMs(static_cast<int64_t>(std::llround(ms)));
    service(0);
}

} // namespace

// ---- Backend --------------------------------------------------------------

Backend& backend() {
    State& s = st();
    if (!s.backend) {
        std::fputs("zarvo: no console backend installed\n", stderr);
        std::abort();
    }
    return *s.backend;
}

bool hasBackend() { return st().backend != nullptr; }

// Stores the pointer without taking ownership, so the backend must outlive its use here. With
// nullptr, hasBackend() turns false and backend() aborts.
void setBackend(Backend* b) {
    State& s = st();
    // A new backend starts afresh: the grid, queued input, window and mouse state are all reset,
    // and resetMouse must be called again before the mouse works.
    s = State{};
    s.backend = b;
}

// ---- Attributes -----------------------------------------------------------

int makeAttr(int fg, int bg) { return ((fg & 16) * 8) | (fg & 15) | ((bg & 7) * 16); }

// The reverse of makeAttr: bit 0x80 comes back as 16 in fg. 0x9F gives fg 31 and bg 1, and
// makeAttr(31, 1) gives 0x9F again.
void splitAttr(int attr, int& fg, int& bg) {
    fg = (attr & 15) + ((attr & 0x80) ? 16 : 0);
    bg = (attr & 0x70) / 16;
}

// ---- Screen ---------------------------------------------------------------

void setTextColor(int fg, int bg) { st().textAttr = makeAttr(fg, bg); }
int currentTextAttr() { return st().textAttr; }

void locate(int row, int col) {
    State& s = st();
    // print() indexes the grid at the cursor without a check, so the cursor has to be kept on the
    // screen here.
    s.cursor.row = std::clamp(row, 1, kScreenRows);
    s.cursor.col = std::clamp(col, 1, kScreenCols);
    s.dirty = true;
}

void locate(int row, int col, bool visible) {
    locate(row, col);
    setCursorVisible(visible);
}

void setCursorVisible(bool visible) {
    st().cursor.visible = visible;
    st().dirty = true;
}
bool cursorVisible() { return st().cursor.visible; }
void setCursorShape(CursorShape shape) {
    st().cursor.shape = shape;
    st().dirty = true;
}
int cursorRow() { return st().cursor.row; }
int cursorCol() { return st().cursor.col; }

static void scrollUp() {
    State& s = st();
    // Goes from the top down so that each row is copied before it is overwritten. Setting dirty is
    // left to the callers.
    for (int r = 1; r < kScreenRows; ++r)
        for (int c = 1; c <= kScreenCols; ++c) s.grid.at(r, c) = s.grid.at(r + 1, c);
    for (int c = 1; c <= kScreenCols; ++c) s.grid.at(kScreenRows, c) = Cell{' ', static_cast<uint8_t>(s.textAttr)};
}

// Wraps as soon as the last column is written, so a character in the bottom right cell scrolls the
// screen at once, without waiting for a next one.
void print(std::string_view text) {
    State& s = st();
    for (unsigned char ch : text) {
        Cell& c = s.grid.at(s.cursor.row, s.cursor.col);
        c.ch = ch;
        c.attr = static_cast<uint8_t>(s.textAttr);
        if (s.cursor.col < kScreenCols) {
            ++s.cursor.col;
        } else {
            s.cursor.col = 1;
            if (s.cursor.row < kScreenRows) ++s.cursor.row;
            else scrollUp();
        }
    }
    s.dirty = true;
}

// The line end is added to any wrap made by print(), so text that ends exactly in the last column
// leaves an empty row after it.
void printLine(std::string_view text) {
    print(text);
    State& s = st();
    s.cursor.col = 1;
    if (s.cursor.row < kScreenRows) ++s.cursor.row;
    else scrollUp();
}

void clearScreen() {
    State& s = st();
    for (auto& c : s.grid.cells) c = Cell{' ', static_cast<uint8_t>(s.textAttr)};
    s.cursor.row = 1;
    s.cursor.col = 1;
    s.dirty = true;
}

void writeAtCursor(std::string_view text, int attr) {
    writeCells(text, st().cursor.row, st().cursor.col, attr);
}

void writeAt(std::string_view text, int row, int col, int attr) { writeCells(text, row, col, attr); }

// Clips to the screen and keeps the characters. Unlike in the writing calls, 255 is not special
// here: it is stored as an attribute.
void paintAttr(int row1, int col1, int row2, int col2, int attr) {
    State& s = st();
    for (int r = std::max(row1, 1); r <= std::min(row2, kScreenRows); ++r)
        for (int c = std::max(col1, 1); c <= std::min(col2, kScreenCols); ++c)
            s.grid.at(r, c).attr = static_cast<uint8_t>(attr);
    s.dirty = true;
}

// Cells off the screen are stored as default cells, so the buffer keeps the full shape of the
// rectangle and restoreRect finds each cell by counting. An inverted rectangle gives an empty
// buffer.
void saveRect(int row1, int col1, int row2, int col2, std::vector<Cell>& buffer) {
    buffer.clear();
    if (row2 < row1 || col2 < col1) return;
    buffer.reserve(static_cast<size_t>(row2 - row1 + 1) * (col2 - col1 + 1));
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) buffer.push_back(inRange(r, c) ? st().grid.at(r, c) : Cell{});
}

// Expects the coordinates given to saveRect, since the buffer does not record them.
void restoreRect(int row1, int col1, int row2, int col2, const std::vector<Cell>& buffer) {
    State& s = st();
    size_t i = 0;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c, ++i) {
            // Leaves only the inner loop, but i no longer moves, so later rows stop at once too. A
            // short buffer restores just the cells it holds.
            if (i >= buffer.size()) break;
            if (inRange(r, c)) s.grid.at(r, c) = buffer[i];
        }
    s.dirty = true;
}

void drawBox(int row1, int col1, int row2, int col2, int style, int attr) {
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
        // A style outside 1 to 4 is itself the character for the whole frame: 42 draws edges and
        // corners with character 42.
        auto ch = static_cast<uint8_t>(style);
        set = {ch, ch, ch, ch, ch, ch};
    }
    }
    // Clips cell by cell, so a box partly off the screen still shows the part that is on it.
    auto put = [&](int r, int c, uint8_t ch) {
        if (!inRange(r, c)) return;
        Cell& cell = st().grid.at(r, c);
        cell.ch = ch;
        if (attr != 255) cell.attr = static_cast<uint8_t>(attr);
    };
    // The edges stop short of the corners, which are put last. In a box one row high, the bottom
    // corners replace the top ones.
    for (int c = col1 + 1; c < col2; ++c) {
        put(row1, c, set.h);
        put(row2, c, set.h);
    }
    for (int r = row1 + 1; r < row2; ++r) {
        put(r, col1, set.v);
        put(r, col2, set.v);
    }
    put(row1, col1, set.tl);
    put(row1, col2, set.tr);
    put(row2, col1, set.bl);
    put(row2, col2, set.br);
    st().dirty = true;
}

std::string frameRow(int left, int mid, int n, int right) {
    std::string s;
    // A negative n counts as 0; cast to size_t as it is, it would ask for a huge string. The
    // result has n + 2 characters.
    s.reserve(static_cast<size_t>(std::max(n, 0)) + 2);
    s.push_back(static_cast<char>(left));
    s.append(static_cast<size_t>(std::max(n, 0)), static_cast<char>(mid));
    s.push_back(static_cast<char>(right));
    return s;
}

Cell cellAt(int row, int col) { return inRange(row, col) ? st().grid.at(row, col) : Cell{}; }

void putCell(int row, int col, Cell c) {
    if (!inRange(row, col)) return;
    st().grid.at(row, col) = c;
    st().dirty = true;
}

const Grid& screenGrid() { return st().grid; }

VideoState videoState() { return VideoState{}; }

int adapterKind() { return backend().adapterKind(); }

bool monochromeDisplay() {
    int k = adapterKind();
    return k == 1 || k == 2 || k == 6;
}

// ---- Text window ----------------------------------------------------------

void defineWindow(int row1, int col1, int row2, int col2) {
    // There is one window for the whole console, so a caller that narrows it sets it back
    // afterwards. Each second corner is clamped against the first, which leaves at least one cell:
    // rows 5 to 3 become 5 to 5.
    Window& w = st().win;
    w.row1 = std::clamp(row1, 1, kScreenRows);
    w.row2 = std::clamp(row2, w.row1, kScreenRows);
    w.col1 = std::clamp(col1, 1, kScreenCols);
    w.col2 = std::clamp(col2, w.col1, kScreenCols);
    w.row = w.row1;
    w.col = w.col1;
}

// With 255 only the characters are blanked and the colours stay. The window's cursor goes back to
// its first cell.
void clearWindow(int attr) {
    Window& w = st().win;
    for (int r = w.row1; r <= w.row2; ++r)
        for (int c = w.col1; c <= w.col2; ++c) {
            Cell& cell = st().grid.at(r, c);
            cell.ch = ' ';
            if (attr != 255) cell.attr = static_cast<uint8_t>(attr);
        }
    w.row = w.row1;
    w.col = w.col1;
    st().dirty = true;
}

void windowLocate(int row, int col) {
    Window& w = st().win;
    // Row 1 is the window's own first row: in a window starting at row 7, row 2 is screen row 8.
    // The visible cursor does not move, so nothing needs presenting.
    w.row = std::clamp(w.row1 + row - 1, w.row1, w.row2);
    w.col = std::clamp(w.col1 + col - 1, w.col1, w.col2);
}

void windowWrite(std::string_view text, int attr) {
    State& s = st();
    Window& w = s.win;
    for (unsigned char ch : text) {
        // Wrapping waits for the next character, so text that exactly fills the window does not
        // scroll it.
        if (w.col > w.col2) {
            w.col = w.col1;
            ++w.row;
        }
        // Only the window's own columns move up; the rest of the screen stays.
        if (w.row > w.row2) {
            for (int r = w.row1; r < w.row2; ++r)
                for (int c = w.col1; c <= w.col2; ++c) s.grid.at(r, c) = s.grid.at(r + 1, c);
            // The new bottom line keeps that row's colours under attribute 255.
            for (int c = w.col1; c <= w.col2; ++c) {
                Cell& cell = s.grid.at(w.row2, c);
                cell.ch = ' ';
                if (attr != 255) cell.attr = static_cast<uint8_t>(attr);
            }
            w.row = w.row2;
        }
        Cell& c = s.grid.at(w.row, w.col);
        c.ch = ch;
        if (attr != 255) c.attr = static_cast<uint8_t>(attr);
        ++w.col;
    }
    s.dirty = true;
}

// ---- Key-bar button -------------------------------------------------------

void flashKeyButton(int row, int firstCol, int lastCol) {
    if (row < 1 || row > kScreenRows) return;
    firstCol = std::max(firstCol, 1);
    lastCol = std::min(lastCol, kScreenCols);
    if (lastCol < firstCol) return;
    std::vector<Cell> saved;
    // Kept to undo the effect exactly, as the colour changes below cannot be reversed from their
    // result.
    saveRect(row, firstCol, row, lastCol, saved);
    for (int c = firstCol; c <= lastCol; ++c) {
        Cell cell = st().grid.at(row, c);
        int fg, bg;
        splitAttr(cell.attr, fg, bg);
        // Cells 221 and 222 may get only a new foreground, 15 or 8, and keep their background; the
        // other cells swap the two colours.
        if (cell.ch == 221 && fg <= 8) {
            fg = 15;
        } else if (cell.ch == 222 && fg > 8) {
            fg = 8;
        } else {
            // A background has only 0 to 7, so a bright foreground is lowered before the swap: fg
            // 14 on bg 1 becomes fg 1 on bg 7.
            if (fg > 7) fg -= 7;
            std::swap(fg, bg);
        }
        cell.attr = static_cast<uint8_t>(makeAttr(fg, bg & 7));
        st().grid.at(row, c) = cell;
    }
    st().dirty = true;
    // The delay also presents the changed cells. The button then stays changed for as long as the
    // mouse button is held.
    delayTicks(2);
    waitButtonsReleased();
    restoreRect(row, firstCol, row, lastCol, saved);
}

void refreshScreen() {
    // Set even when nothing has changed, so that the backend gets the whole screen again.
    st().dirty = true;
    service(0);
}

// ---- Keyboard and mouse ---------------------------------------------------

bool resetMouse() {
    // The pointer ends up hidden, whatever the nesting was before, and needs a showMouse. Typed
    // keys stay queued, but clicks and press counts are dropped. As the buttons are taken to be
    // up, one held during the reset counts as a new press at the next mouse event.
    State& s = st();
    s.mousePresent = backend().hasMouse();
    s.mouseFlag = -1;
    s.mButtons = 0;
    s.fgMode = s.bgMode = -2;
    s.limRow1 = s.limCol1 = 1;
    s.limRow2 = kScreenRows;
    s.limCol2 = kScreenCols;
    s.clicks.clear();
    for (int& n : s.pressCount) n = 0;
    s.dirty = true;
    return s.mousePresent;
}

void showMouse() {
    State& s = st();
    // Stops at 0, so extra shows do not add up, while hides do: after two hides from 0 the flag is
    // -2 and two shows are needed.
    if (s.mouseFlag < 0) ++s.mouseFlag;
    s.dirty = true;
}

void hideMouse() {
    --st().mouseFlag;
    st().dirty = true;
}

void setMouseTextCursor(int fgMode, int bgMode) {
    st().fgMode = fgMode;
    st().bgMode = bgMode;
    st().dirty = true;
}

void confineMouse(int row1, int col1, int row2, int col2) {
    State& s = st();
    // The corners may come in any order. The pointer is moved inside the new limits at once,
    // without waiting for a mouse event.
    s.limRow1 = std::clamp(std::min(row1, row2), 1, kScreenRows);
    s.limRow2 = std::clamp(std::max(row1, row2), 1, kScreenRows);
    s.limCol1 = std::clamp(std::min(col1, col2), 1, kScreenCols);
    s.limCol2 = std::clamp(std::max(col1, col2), 1, kScreenCols);
    clampToLimits(s.mRow, s.mCol);
    s.dirty = true;
}

void flushKeys() {
    // Fetches keys still waiting in the backend first, as they would otherwise turn up after the
    // clearing. Clicks collected on the way stay queued.
    service(0);
    st().keys.clear();
}

void waitButtonsReleased() {
    // Brings the button state up to date before it is tested. The wait that follows has no time
    // limit.
    service(0);
    while (st().mousePresent && st().mButtons != 0) service(50);
}

void dropMousePresses() {
    for (int b = 0; b < 3; ++b) {
        int n, c, r;
        // Called for its side effect of zeroing the button's count; the values returned are not
        // used. Queued clicks are not touched.
        mousePresses(b, n, c, r);
    }
}

void discardMousePresses() {
    // Waiting comes first so that presses made during the wait are dropped as well.
    waitButtonsReleased();
    dropMousePresses();
}

int waitKeyOrClick(int& row, int& col) { return waitKeyOrClick(row, col, true); }

// Returns a key code or a click code; row and col are set only for a click. When both are queued,
// the key is taken first.
int waitKeyOrClick(int& row, int& col, bool discardTyped) {
    State& s = st();
    if (discardTyped) flushKeys();
    else service(0); // the question is seen even when a kept key answers it
    if (s.mousePresent) waitButtonsReleased();
    // A click is queued when the button goes down, so the one that led here may already be
    // waiting. Clearing after the release keeps it from answering this question.
    if (discardTyped) s.clicks.clear();
    for (;;) {
        if (!s.keys.empty()) {
            int k = s.keys.front();
            s.keys.pop_front();
            return k;
        }
        if (!s.clicks.empty()) {
            Click c = s.clicks.front();
            // Drops all queued clicks, not just the one returned, so that the second half of a
            // double click does not answer the next question.
            s.clicks.clear();
            row = c.row;
            col = c.col;
            return c.code;
        }
        // Waits in slices of at most 100 ms, then looks at both queues again.
        service(100);
    }
}

// 65 gives "A"; -59 gives two bytes, 0 and 59. Code 0 and anything beyond 255 either way give an
// empty string, which pollKey also uses for no key.
std::string keyCodeText(int code) {
    if (code > 0 && code < 256) return std::string(1, static_cast<char>(code));
    if (code < 0 && code > -256) {
        std::string t(1, '\0');
        t += static_cast<char>(-code);
        return t;
    }
    return {};
}

// The reverse of keyCodeText for the first key in the text; further characters are ignored. An
// empty text or a lone zero byte gives 0.
int keyTextCode(std::string_view text) {
    if (text.empty()) return 0;
    auto first = static_cast<unsigned char>(text[0]);
    if (first == 0) return text.size() > 1 ? -static_cast<unsigned char>(text[1]) : 0;
    return first;
}

std::string pollKey() {
    State& s = st();
    // Naps only when no key is queued and no event came, so a loop that polls stays responsive
    // while input arrives and rests when there is none.
    if (s.keys.empty() && !service(0)) service(kNapMs, true);
    if (s.keys.empty()) return {};
    int k = s.keys.front();
    s.keys.pop_front();
    return keyCodeText(k);
}

void mouseState(int& col, int& row, int& buttons) {
    State& s = st();
    // Takes in waiting input first, and naps only if there was none, for the same reason as
    // pollKey.
    if (!service(0)) service(kNapMs, true);
    if (!s.mousePresent) {
        col = row = 1;
        buttons = 0;
        return;
    }
    col = s.mCol;
    row = s.mRow;
    buttons = s.mButtons;
}

// Reports the presses of one button since the last call, with the place of the latest. Without a
// mouse, or with a button outside 0 to 2, it gives count 0 and the pointer's place.
void mousePresses(int button, int& pressCount, int& col, int& row) {
    State& s = st();
    service(0);
    pressCount = 0;
    col = s.mCol;
    row = s.mRow;
    if (!s.mousePresent || button < 0 || button > 2) return;
    pressCount = s.pressCount[button];
    col = s.pressCol[button];
    row = s.pressRow[button];
    // Reading uses the count up: three presses are reported once as 3, then as 0.
    s.pressCount[button] = 0;
}

MouseSaved saveMouseState() {
    State& s = st();
    // The values are matched to MouseSaved's fields by position, so their order must follow its
    // declaration. The last is the hide/show counter itself, so nested hides survive a save and
    // restore. Buttons, press counts and clicks are not saved.
    return MouseSaved{s.mRow, s.mCol, s.fgMode, s.bgMode, s.limRow1, s.limCol1, s.limRow2, s.limCol2, s.mouseFlag};
}

void restoreMouseState(const MouseSaved& m) {
    State& s = st();
    s.mRow = m.row;
    s.mCol = m.col;
    s.fgMode = m.fgMode;
    s.bgMode = m.bgMode;
    s.limRow1 = m.limRow1;
    s.limCol1 = m.limCol1;
    s.limRow2 = m.limRow2;
    s.limCol2 = m.limCol2;
    s.mouseFlag = m.shown;
    s.dirty = true;
}

void queueKeys(std::string_view text) {
    State& s = st();
    for (size_t i = 0; i < text.size(); ++i) {
        auto ch = static_cast<unsigned char>(text[i]);
        if (ch == 0) {
            // A zero byte and the byte after it make one key, as in keyCodeText: bytes 0 and 59
            // queue -59. A zero byte at the very end is dropped.
            if (i + 1 < text.size()) s.keys.push_back(-static_cast<unsigned char>(text[++i]));
        } else {
            s.keys.push_back(ch);
        }
    }
}

bool waitFdWritable(int fd, int timeoutMs) {
    // Works without a backend too, with a plain poll. A signal restarts the wait with the full
    // timeout.
    if (!hasBackend()) {
        pollfd p{fd, POLLOUT, 0};
        int r;
        do r = ::poll(&p, 1, timeoutMs);
        while (r < 0 && errno == EINTR);
        // Only a timeout gives false. A poll error counts as writable, so the caller's write is
        // what meets it.
        return r != 0;
    }
    State& s = st();
    Backend& b = backend();
    service(0); // what is on the grid is seen while the destination stalls
    // A fixed end time, so that input arriving during the wait does not extend it. A negative
    // timeout counts as 0.
    const int64_t end = b.nowMs() + std::max(timeoutMs, 0);
    for (;;) {
        const int64_t left = end - b.nowMs();
        s.events.clear();
        bool writable = b.pumpUntilWritable(fd, int(std::max<int64_t>(left, 0)), s.events);
        for (const auto& ev : s.events) handleEvent(ev);
        if (writable) return true;
        // Tested after the pump, so even a timeout of 0 looks at the descriptor once.
        if (left <= 0) return false;
    }
}

// ---- Time and sound -------------------------------------------------------

void delayTicks(int n) {
    if (n <= 0) return;
    sleepFor(n * 1000.0 / kTicksPerSecond);
}

void fineDelay(int n) {
    if (n <= 0) return;
    // A step is a 44th of a tick. Rounding to whole milliseconds is done on the total, not on each
    // step.
    sleepFor(n * 1000.0 / kTicksPerSecond / 44.0);
}

std::tm localNow() {
    // Taken from the backend's clock, not the system's, so that dates follow a backend that keeps
    // its own time.
    std::time_t t = static_cast<std::time_t>(backend().wallMs() / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Counts from local midnight and starts again at 0 there, so a difference taken across midnight is
// negative.
int32_t clockTicks() {
    int64_t ms = backend().wallMs();
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    // At 01:00:00.500 this is 3,600,500 ms.
    int64_t msToday = (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * 1000LL + ms % 1000;
    return static_cast<int32_t>(msToday * kTicksPerSecond / 1000.0);
}

void beep() { backend().sound(Sound::Beep); }

// Unlike beep, holds the caller for 125 ms, and keys typed meanwhile are queued.
void chirp() {
    backend().sound(Sound::Chirp);
    // Two 1/32 notes at the default tempo take about an eighth of a second.
    sleepFor(125);
}
