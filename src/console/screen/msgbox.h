// The message box: the one window for notices and yes/no questions. A
// double-lined box, centred, its top edge on the cursor row. It only draws
// and removes the window; callers wait for ticks or input themselves.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/screencolors.h"

struct Console;

// The lines text breaks into: each at most w characters, broken after the
// last blank that keeps it within w (the blank is dropped). A word longer
// than w is cut at w characters.
std::vector<std::string> messageLines(std::string_view text, int w);

// Non-empty text: open the box at the cursor row (w = the line width, 1..76)
// and return. Empty text: close the open box, restoring the rows under it;
// nothing happens when none is open. Opening while a box is open forgets
// the first box's saved rows.
void messageBox(Console& con, std::string_view text, int w, const ScreenColors& colors);
bool messageBoxOpen(const Console& con);

// Where needle starts inside the open box's text (row, col); false when no
// box is open or the text does not hold it on one line.
bool messageBoxFind(const Console& con, std::string_view needle, int& row, int& col);
// True when (row, col) is the "Y" of "(Y / N)" in the open box.
bool messageBoxYesAt(const Console& con, int row, int col);

// A question at that top row: open, wait for a key or click, close. True for
// "Y", "y" or a left click on the "Y" of "(Y / N)".
// clicked (when given) tells whether the answer came from the mouse.
bool askYesNo(Console& con, int row, std::string_view text, int w, const ScreenColors& colors,
              bool* clicked = nullptr);
// A notice at that top row, left on screen for ticks clock ticks.
void showNotice(Console& con, int row, std::string_view text, int w, int ticks, const ScreenColors& colors);
// The same after the attention chirp: warnings and refusals.
void showWarning(Console& con, int row, std::string_view text, int w, int ticks, const ScreenColors& colors);
// A notice that stays until a key or click (pending presses are then discarded).
void showNoticeUntilKey(Console& con, int row, std::string_view text, int w, const ScreenColors& colors);
