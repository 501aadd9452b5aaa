// The message box: the one window for notices and yes/no questions. A
// double-lined box, centred, its top edge on the cursor row. It only draws
// and removes the window; callers wait for ticks or input themselves.
#pragma once
#include <string>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/screen/screencolors.h"

struct Console;

// The lines text breaks into: each at most w characters, broken after the
// last blank that keeps it within w (the blank is dropped). A word longer
// than w is cut at w characters.
std::vector<std::string> messageLines(std::string_view text, int w);

// What a box shows: a text and the most characters one of its lines holds.
// A text given alone is one line as long as itself; a text that is to wrap
// names its line width: {text, 31}.
struct MessageText {
    std::string_view text;
    int width = 0;
    template <class T>
        requires std::is_convertible_v<const T&, std::string_view>
    MessageText(const T& t) : text(t), width(int(text.size())) {}
    MessageText(std::string_view t, int w) : text(t), width(w) {}
};

// Non-empty text: open the box at the cursor row (line width 1..74, so that
// the box and its shadow fit on the screen) and
// return. Empty text: close the open box, restoring the rows under it;
// nothing happens when none is open. Opening while a box is open forgets
// the first box's saved rows.
void messageBox(Console& con, MessageText message, const ScreenColors& colors);
void closeMessageBox(Console& con);
bool messageBoxOpen(const Console& con);

// Where needle starts inside the open box's text; nothing when no box is
// open or the text does not hold it on one line.
struct CellPos {
    int row = 0, col = 0;
};
std::optional<CellPos> messageBoxFind(const Console& con, std::string_view needle);
// True when (row, col) is the "Y" of "(Y / N)" in the open box.
bool messageBoxYesAt(const Console& con, int row, int col);

// A question at that top row: open, wait for a key or click, close. Yes for
// "Y", "y" or a left click on the "Y" of "(Y / N)"; clicked tells whether the
// answer came from the mouse.
struct Answer {
    bool yes = false;
    bool clicked = false;
};
Answer askQuestion(Console& con, int row, MessageText question, const ScreenColors& colors);
// The same when only yes or no matters.
bool askYesNo(Console& con, int row, MessageText question, const ScreenColors& colors);
// A notice at that top row, left on screen for ticks clock ticks.
void showNotice(Console& con, int row, MessageText notice, int ticks, const ScreenColors& colors);
// The same after the attention chirp: warnings and refusals.
void showWarning(Console& con, int row, MessageText notice, int ticks, const ScreenColors& colors);
// A notice that stays until a key or click (pending presses are then discarded).
void showNoticeUntilKey(Console& con, int row, MessageText notice, const ScreenColors& colors);
