// The vertical menu: a framed, scrolling pick list opened at the text cursor,
// worked with the movement keys, letter search, the mouse and a scroll bar.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/listbox.h"
#include "console/screen/screencolors.h"

struct Console;

// A menu window over its own copy of the entries, so that a window kept open
// across calls never looks at a caller's vector that has gone. Whoever keeps
// a menu open across calls (modes 1-5) keeps its window.
struct MenuWindow {
    std::vector<std::string> entries;
    ListBox box;
};

// entries[0] is entry 1. The list ends at the last non-empty entry; an entry
// "-" is a separator, drawn as a line and never selected.
//
// current (in/out): the highlighted entry, 1..n (anything else opens on 1).
// w: text width; the window spans columns C .. C + w + 3 from the cursor
// column C. bottomLimit: the lowest row the list may use (0 or more than 24:
// row 24).
// result: the key that ended the call, as pollKey text ("\r" Enter, "\x1b"
// Esc, or in modes 1-5 any key the menu does not handle itself).
// mode (in/out):
//   0  open, run until Enter or Esc, close; the text cursor is made visible.
//   1  open the window (at the cursor, or where it already stands), then
//      read keys; mode becomes 3.
//   2  redraw the entries (the frame stays), then as 3.
//   3  go on reading keys, no redraw.
//   4  as 1.
//   5  close the window and return at once.
//   In modes 1-4 the call returns on Enter or Esc (mode becomes 4, the
//   window stays until a call with mode 5) and on any other key it does not
//   handle (the window stays, mode 3).
// Returns the input code of result (0 when result is empty). Mode 0 uses a
// window of its own; window is then left alone.
int verticalMenu(Console& con, MenuWindow& window, const std::vector<std::string>& entries,
                 int& current, int w, int bottomLimit, std::string& result, int& mode,
                 const ScreenColors& colors);

// Window layout for n entries with the cursor at (top, col).
struct MenuGeometry {
    int top = 0;     // T: top frame row
    int col = 0;     // C: left frame column
    int first = 0;   // F: first entry row
    int last = 0;    // L: last entry row
    int right = 0;   // R: right frame column (the scroll bar)
    int visible = 0; // V: entries shown
    int count = 0;   // n
    bool scrolls = false;
};
MenuGeometry menuGeometry(int top, int col, int count, int w, int bottomLimit);
// Row of the scroll-bar thumb (scrolling lists; inside the track).
int menuThumbRow(const MenuGeometry& g, int current);

// Number of entries: up to the last non-empty one.
int menuEntryCount(const std::vector<std::string>& entries);
// The character a letter search compares: the first, or the third when the
// first is "[".
char menuSearchChar(std::string_view entry);
// Letter search: the first entry after current (to n), then from entry 1,
// whose search character matches ch in either case; 0 when none does.
int menuSearch(const std::vector<std::string>& entries, int count, int current, char ch);
