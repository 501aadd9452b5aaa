// Console services: screen cells, keyboard and mouse, clock and sound,
// files and printer ports. Everything outside the program goes through here.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/grid.h"
#include "console/keys.h"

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
// Codes of keys.h; for clicks the pointer cell goes to row and col.
int waitKeyOrClick(Console& con, int& row, int& col);
// The same, but keys and clicks that came before the wait answer it when
// discardTyped is false.
int waitKeyOrClick(Console& con, int& row, int& col, bool discardTyped);
// "" when nothing waits; one character, or "\0" + scan code for extended keys.
std::string pollKey(Console& con);
void mouseState(Console& con, int& col, int& row, int& buttons);
void mousePresses(Console& con, int button, int& pressCount, int& col, int& row);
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

// ---- Files (current directory, record numbers from 1) ---------------------
bool fileExists(std::string_view name);
// Something of any kind (a directory too) stands under that name.
bool nameTaken(std::string_view name);
// Names find their files without regard to letter case, as on the DOS the
// files come from: the name the directory holds for this one (the name
// itself when there is none).
std::string storedFileName(std::string_view name);
int64_t fileSize(std::string_view name); // -1 when missing; 0 for a device
// A plain file, the only kind that can hold data (not a device or pipe).
bool isRegularFile(std::string_view name);
// Read/write, created if missing; -1 on failure and for anything that is
// not a plain file. After readFilesOnly: read only, and a missing file is
// -1.
int openFile(std::string_view name);
// From now on no file is opened for writing, made, replaced or deleted
// (off: as before, for the end of a run that was read only).
void readFilesOnly(bool on = true);
// A write past the file-size limit fails (EFBIG) as on a full disk instead
// of ending the process. The program does this first thing; every write
// here does it again, whatever handler was set since.
void ignoreFileSizeSignal();
// Reads length bytes of record recNo; a read past the end leaves the buffer
// as it was. Returns the number of bytes read.
int readRecord(int handle, void* buffer, int32_t recNo, int length);
// Reads length bytes from a byte position; returns the number read.
int readAt(int handle, void* buffer, int64_t offset, int length);
// The same in one read straight from the file, for callers that make their
// own large reads in their own order.
int readDirect(int handle, void* buffer, int64_t offset, int length);
// Returns false when the whole record could not be written.
bool writeRecord(int handle, const void* buffer, int32_t recNo, int length);
// Size of an open file; -1 when the handle is not open.
int64_t handleFileSize(int handle);
// Cuts an open file back to size bytes.
bool truncateFile(int handle, int64_t size);
// Pushes written data to the device; false on failure.
bool flushFile(int handle);
bool closeFile(int handle);
bool createFile(std::string_view name); // an existing file is emptied
bool deleteFile(std::string_view name);
// Replaces the whole file so that a crash or a full disk leaves either the
// old or the new contents; true once the new contents are on disk.
bool replaceFile(std::string_view name, const void* data, int64_t length);
// The same for contents made in parts: begin, append any number of times,
// then commit (true once on disk) or abandon. Parts are gathered and written
// in blocks, so memory stays small whatever the file's size.
struct FileReplacement {
    static constexpr size_t kBlockBytes = 256 * 1024;
    std::string name, temp;
    int fd = -1;
    bool ok = false;
    std::vector<uint8_t> pending;
};
bool beginReplace(FileReplacement& r, std::string_view name);
bool appendReplace(FileReplacement& r, std::string_view bytes);
bool commitReplace(FileReplacement& r);
void abandonReplace(FileReplacement& r);
// Adds bytes at the end of a file (made when missing) in one write opened
// for appending, and pushes them to the disk; true once they are there. A
// failed append is cut off again, so the file ends where it did. sizeBefore,
// when given, gets the size the file had.
bool appendToFile(std::string_view name, std::string_view bytes, int64_t* sizeBefore = nullptr);
// Takes an append back: the file is cut to the size it had before.
bool cutFileBack(std::string_view name, int64_t size);
int countFiles(std::string_view pattern); // "*" and "?", letter case ignored
std::vector<std::string> listFiles(std::string_view pattern);
int64_t freeDiskBytes(std::string_view drive);
// Moves a file over another in one step (both in the current directory or
// given with their paths) and makes the move reach the disk.
bool renameFile(std::string_view from, std::string_view to);

// ---- Byte-range locks --------------------------------------------------------
// Locks of an open file (open file description locks: they belong to the
// handle, not the process, so two handles in one process exclude each other
// as two processes do, and the system drops them when the handle closes or
// the process dies).
enum class RangeLock : uint8_t { None, Shared, Exclusive };
// Sets this handle's lock on bytes [start, start + length) to kind (None
// lets go). With wait, waits until no other handle's lock stands in the
// way; without, Busy at once when one does.
enum class LockResult : uint8_t { Taken, Busy, Unsupported };
LockResult lockRange(int handle, int64_t start, int64_t length, RangeLock kind, bool wait);
// The lock another handle holds that keeps this one from taking want on the
// range; None when want could be taken now.
RangeLock rangeLockedElsewhere(int handle, int64_t start, int64_t length, RangeLock want);
// The data guard: with a handle given, every change made here to another
// file (a record written, a file cut, made, deleted, appended to, or
// replaced) holds the handle's bytes [start, start + length) exclusively
// while it is made, and every read from a file shares them, so no reader
// that keeps to the same range ever sees half of a change. -1 ends it.
void guardDataWith(int handle, int64_t start, int64_t length);
// A pass that must see one moment: the guard's range held (shared, or
// exclusive for a series of changes) until the matching release. Passes,
// changes and reads nest; without a guard they do nothing.
void holdDataGuard(RangeLock kind);
void releaseDataGuard(RangeLock kind);

// ---- Waiting on a descriptor ---------------------------------------------
// Waits at most timeoutMs (console clock) until fd takes bytes or reports
// an error, keeping input that arrives meanwhile. False on time-out.
bool waitFdWritable(Console& con, int fd, int timeoutMs);
