// Console services: screen cells, keyboard and mouse, clock and sound,
// files and printer ports. Everything outside the program goes through here.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/backend.h"
#include "console/platform/files.h"
#include "console/platform/grid.h"
#include "console/platform/keys.h"

#include <array>
#include <deque>
#include <optional>

// ---- The console: one value per run ----------------------------------------
// Everything the screen toolkit knows about the screen, keyboard and mouse
// lives here, on top of the backend it was made for. The program makes one
// and hands it to every screen; a test makes one per run.
struct Console {
    struct Click {
        int code = 0, row = 1, col = 1;
    };
    struct Window {
        int row1 = 1, col1 = 1, row2 = kScreenRows, col2 = kScreenCols;
        int row = 1, col = 1; // absolute cursor
    };
    // The message box on screen (msgbox.h) and the rows it covers.
    struct OpenBox {
        bool open = false;
        int top = 0, left = 0, row1 = 0, row2 = 0;
        std::vector<std::string> lines;
        std::vector<Cell> saved;
    };

    explicit Console(Backend& b) : backend(b) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Backend& backend;
    Grid grid;
    TextCursor cursor;
    int textAttr = 0x07;
    bool dirty = true;
    Window win;
    OpenBox box;

    std::deque<int> keys;
    std::deque<Click> clicks;
    bool mousePresent = false;
    int mouseFlag = -1; // shown when 0; hide/show nest
    int mRow = 1, mCol = 1, mButtons = 0;
    int fgMode = -2, bgMode = -2;
    int limRow1 = 1, limCol1 = 1, limRow2 = kScreenRows, limCol2 = kScreenCols;
    int pressCount[3] = {0, 0, 0};
    int pressRow[3] = {1, 1, 1}, pressCol[3] = {1, 1, 1};
    int wheelSteps = 0; // turned since last read, down positive
    std::vector<InputEvent> events;
    // The row a terminal one row short of the grid leaves out, and what it
    // held when it was chosen (see spareRowOf).
    struct Spare {
        int row = 0;
        bool stale = true; // a stored screen was shown since: choose again
        std::array<Cell, kScreenCols> cells{};
    };
    Spare spare;
    // The day the form engine's formulas take for today, fixed when they
    // first run (forms/qscalc.h).
    std::optional<int> evaluatorDay;
};

// ---- Attributes -----------------------------------------------------------
// fg 0..31 (16 added = blink), bg 0..7.
int makeAttr(int fg, int bg);
void splitAttr(int attr, int& fg, int& bg);

// ---- Screen ---------------------------------------------------------------
void setTextColor(Console& con, int fg, int bg);
int currentTextAttr(const Console& con);
void locate(Console& con, int row, int col);
void locate(Console& con, int row, int col, bool cursorVisible);
void setCursorVisible(Console& con, bool visible);
bool cursorVisible(const Console& con);
void setCursorShape(Console& con, CursorShape shape);
int cursorRow(const Console& con);
int cursorCol(const Console& con);
void print(Console& con, std::string_view text);
void printLine(Console& con, std::string_view text);
void clearScreen(Console& con);
// attr 255 keeps each cell's attribute; no wrapping past column 80.
void writeAtCursor(Console& con, std::string_view text, int attr);
void writeAt(Console& con, std::string_view text, int row, int col, int attr);
void paintAttr(Console& con, int row1, int col1, int row2, int col2, int attr);
// Buffers hold (rows x cols) cells row by row.
void saveRect(Console& con, int row1, int col1, int row2, int col2, std::vector<Cell>& buffer);
void restoreRect(Console& con, int row1, int col1, int row2, int col2, const std::vector<Cell>& buffer);
// style 1 single, 2 double, 3 double horizontal/single vertical,
// 4 single horizontal/double vertical, anything else: that character.
void drawBox(Console& con, int row1, int col1, int row2, int col2, int style, int attr);
// A frame line: left, n times mid, right (code page 437 bytes).
std::string frameRow(int left, int mid, int n, int right);
Cell cellAt(const Console& con, int row, int col);
void putCell(Console& con, int row, int col, Cell c);
const Grid& screenGrid(const Console& con);

struct VideoState {
    int mode = 3, page = 0, pageSize = 4000, rows = kScreenRows, cols = kScreenCols;
};
VideoState videoState();
int adapterKind(Console& con);
bool monochromeDisplay(Console& con);

// Text window: wraps at its right edge and scrolls up at its bottom; attr 255
// keeps each cell's attribute.
void defineWindow(Console& con, int row1, int col1, int row2, int col2);
void clearWindow(Console& con, int attr);
void windowLocate(Console& con, int row, int col); // relative to the window, clamped
void windowWrite(Console& con, std::string_view text, int attr);

// Pressed look of a clicked key-bar button while the mouse button is held.
void flashKeyButton(Console& con, int row, int firstCol, int lastCol);

// Push the grid to the backend now (input waits and delays do this too).
void refreshScreen(Console& con);

// ---- A terminal one row short ---------------------------------------------
// An 80 x 24 terminal shows the grid without one row. It is the lowest row
// that carries nothing (the same character and attribute in all 80 cells),
// chosen at the first frame after a stored screen is shown and kept while
// its cells stay as they were, so the view never moves while the user
// types. The cursor's row and the rows of an open message box are never
// left out. Where no row carries nothing, the row with the most cells alike
// is left out, a blank line before a frame's edge, the lowest of equals,
// never the key bar's row 25; it gives way as soon as a row carries
// nothing.
int spareRowOf(const Grid& grid, const TextCursor& cursor, int avoidFirst, int avoidLast);
// A stored screen was shown: choose the row again at the next frame.
void chooseSpareRowAgain(Console& con);

// ---- Keyboard and mouse ---------------------------------------------------
bool resetMouse(Console& con);
void showMouse(Console& con);
void hideMouse(Console& con);
void setMouseTextCursor(Console& con, int fgMode, int bgMode);
void confineMouse(Console& con, int row1, int col1, int row2, int col2);
// What answered a wait: a code of keys.h, and for a click (kClickLeft ...)
// the pointer cell.
struct KeyOrClick {
    int code = 0;
    int row = 1, col = 1;
};
// Waits for a key or click. Keys and clicks that came before the wait answer
// it only when discardTyped is false.
KeyOrClick waitKeyOrClick(Console& con, bool discardTyped = true);
// "" when nothing waits; one character, or "\0" + scan code for extended keys.
std::string pollKey(Console& con);
// The pointer's cell and the buttons held (kButtonLeft ...); cell 1, 1 and
// none without a mouse.
struct Pointer {
    int row = 1, col = 1;
    int buttons = 0;
};
Pointer mouseState(Console& con);
// The presses of button (0 left, 1 right, 2 middle) since it was last asked,
// and the cell of the last one (the pointer's when there was none); the
// count starts again from 0.
struct Presses {
    int count = 0;
    int row = 1, col = 1;
};
Presses mousePresses(Console& con, int button);
void waitButtonsReleased(Console& con);
// Notches the wheel turned since the last call, towards the user (down)
// positive; reading clears them. Only lists use the wheel: waits for a key
// or click and dropped presses forget it.
int mouseWheelSteps(Console& con);
// Waits until no button is held, then empties the press counters of the
// left and right buttons: what a finished dialogue leaves behind is no click.
void discardMousePresses(Console& con);
// Empties the press counters of every button at once, without waiting.
void dropMousePresses(Console& con);
struct MouseSaved {
    int row = 1, col = 1;
    int fgMode = -2, bgMode = -2;
    int limRow1 = 1, limCol1 = 1, limRow2 = kScreenRows, limCol2 = kScreenCols;
    int shown = 0;
};
MouseSaved saveMouseState(Console& con);
void restoreMouseState(Console& con, const MouseSaved& saved);
void flushKeys(Console& con);
// "\0" followed by a scan code makes an extended key.
void queueKeys(Console& con, std::string_view text);
// Converts an input code to pollKey's text form and back.
std::string keyCodeText(int code);
int keyTextCode(std::string_view text);

// ---- Time and sound -------------------------------------------------------
constexpr double kTicksPerSecond = 18.2;
void delayTicks(Console& con, int n);
void fineDelay(Console& con, int n); // units of 1/44 tick
int32_t clockTicks(Console& con);  // ticks since midnight
std::tm localNow(Console& con);
void beep(Console& con);
void chirp(Console& con);


// ---- Waiting on a descriptor ---------------------------------------------
// Waits at most timeoutMs (console clock) until fd takes bytes or reports
// an error, keeping input that arrives meanwhile. False on time-out.
bool waitFdWritable(Console& con, int fd, int timeoutMs);
