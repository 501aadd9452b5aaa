// The vertical menu: a framed, scrolling pick list with a shadow, worked with
// the movement keys, letter search, the mouse and a scroll bar; a
// configuration of the list engine (listbox.h) over a list of texts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/listbox.h"
#include "console/screen/screencolors.h"

struct Console;

// Where a menu stands: the top-left frame corner, the text width w (the
// window spans columns left .. left + w + 3) and the lowest row it may use
// (0 or more than 24: row 24).
struct MenuPlace {
    int top = 1, left = 1;
    int width = 10;
    int bottomLimit = 0;
};

// A menu window over its own copy of the entries, so that a window kept open
// across calls never looks at a caller's vector that has gone.
struct MenuWindow {
    std::vector<std::string> entries;
    ListBox box;
    bool isOpen() const { return box.open; }
    int current() const { return box.current; }
};

// Entries: entries[0] is entry 1. The list ends at the last non-empty entry;
// an entry "-" is a separator, drawn as a line and never selected. current
// outside 1..n opens on 1.

// How a menu run in one call ended: the entry highlighted last, and whether
// it was chosen (Enter or a double click) rather than left (Esc or the right
// button, or nothing to pick from).
struct MenuEnd {
    int entry = 1;
    bool chosen = false;
};
// Opens the menu, runs it until Enter or Esc and closes it; keys it does not
// handle are ignored. The text cursor is made visible afterwards.
MenuEnd runMenu(Console& con, const std::vector<std::string>& entries, int current, const MenuPlace& at,
                const ScreenColors& colors);

// A menu kept open across calls (the form engine's pick lists): opened once,
// then run until Enter, Esc or a key it does not handle itself, as often as
// the caller likes, and closed. Opening with no entry opens nothing.
void openMenu(Console& con, MenuWindow& window, const std::vector<std::string>& entries, int current,
              const MenuPlace& at, const ScreenColors& colors);
// The key that ended the run (Enter also for a double click, Esc also for the
// right button); Esc at once when the window is not open.
ListKey runOpenMenu(Console& con, MenuWindow& window, const ScreenColors& colors);
// Restores what the window covered (nothing when it is not open).
void closeMenu(Console& con, MenuWindow& window);

// Window layout for n entries from the top-left corner (top, col).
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
