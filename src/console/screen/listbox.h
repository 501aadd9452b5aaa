// The list engine: one framed, scrolling list window with a highlight bar,
// worked by the movement keys, a letter search, the mouse, its wheel (three
// lines a notch) and a scroll bar.
// Every list of the program is a configuration of it: the vertical menu and
// the form engine's pick lists, the catalogue listings, the item screens'
// component windows, the selection lists, the mix file list and editor.
//
// Geometry (from the configured top-left corner T, C, text width w, bottom
// limit B, n entries): top frame on row T, entries from row F = T + 1 (one
// later per header line), right frame (the scroll bar) in column R = C + w + 3.
// The list scrolls when F + n - 1 >= B; its last entry row is then B - 1,
// otherwise F + n - 1 (never less than F). The highlight covers columns C + 1
// to C + w + 2; entry text starts at column C + textIndent.
//
// Usage: the caller pushes events and acts on the key that ends a run.
//     ListBox box;
//     box.cfg.top = 4; box.cfg.left = 2; box.cfg.width = 74; box.cfg.bottomLimit = 23;
//     box.cfg.count = n;
//     box.cfg.rowText = [&](int i) { return lineOf(i); };
//     box.current = position;
//     openListBox(con, box, colors);
//     for (;;) {
//         ListKey k = runListBox(con, box, colors); // reads events until one ends a run
//         ...
//     }
//     closeListBox(con, box);
// A caller with events of its own (a test, a script) hands them over one at a
// time with listBoxEvent.
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/platform/grid.h"
#include "console/screen/keybar.h"
#include "console/screen/screencolors.h"

struct Console;

// Mouse timing, in clock ticks (18.2 a second).
struct ListTiming {
    double firstRepeat = 6; // a held scroll arrow or border repeats after this...
    double repeat = 2;      // ...and then at this interval
    double doubleClick = 6; // two presses on one entry closer than this end the list
};
// The catalogue listings count in seconds: 0.25 s, 0.05 s and 0.5 s.
ListTiming listingTiming();

// Where the window stands when an entry outside it must be shown.
enum class Reveal {
    Nearest, // scroll the least amount
    Top,     // the entry becomes the top row when the list allows it
};

struct ListBoxConfig {
    // Frame and size.
    int top = 1, left = 1; // the top-left frame corner (row T, column C)
    int width = 10;        // text width w
    int bottomLimit = 0;   // lowest row the list may use; 0 or beyond 24: row 24
    int textIndent = 2;    // entry text starts at column C + textIndent (1 or more)
    bool shadow = false;   // attribute 8 right of and below the frame
    bool shadowFromTop = false; // beside the frame from its top row (else from the first entry row)
    bool saveUnder = true; // save the cells under the window and restore them on close
    std::string bottomCaption; // centred in the bottom frame line ("" plain)
    std::string headerLine;    // shown on the first row inside the frame with a rule under it

    // Entries 1..count. rowText gives entry i's text (cut or padded to end at
    // column C + w + 2).
    int count = 0;
    std::function<std::string(int)> rowText;
    // Entries that are drawn as a rule and never highlighted (may be empty).
    std::function<bool(int)> isSeparator;
    // The character the letter search compares for entry i, either case (may be
    // empty: no letter search; typed characters are then handed back).
    std::function<char(int)> searchChar;

    // Behaviour.
    bool wrap = true; // Up on entry 1 / Down on entry n wrap while all entries fit
    Reveal openReveal = Reveal::Nearest;
    Reveal searchReveal = Reveal::Nearest;
    ListTiming timing;
    bool discardPressesOnOpen = false; // a press that opened the list is no pick in it
    bool returnUnhandled = true;       // hand back keys it does not handle; false: ignore them
    // Key bar (row keyBarRow); clicks on its buttons flash them and hand back their key.
    std::vector<KeyBarButton> keyBar;
    int keyBarRow = 25;
};

// Where things stand on screen; computed by openListBox.
struct ListGeometry {
    int top = 0, col = 0; // T, C
    int first = 0;        // F: first entry row
    int last = 0;         // L: last entry row
    int right = 0;        // R: right frame column
    int visible = 0;      // V: entries shown
    int count = 0;        // n
    bool scrolls = false;
};
ListGeometry listGeometry(const ListBoxConfig& cfg);
// Row of the thumb of a scrolling list (inside the track).
int listThumbRow(const ListGeometry& g, int current);
// The entry a thumb dragged to row stands for (clamped to the track).
int listThumbEntry(const ListGeometry& g, int row);

// What ended a run.
struct ListKey {
    int key = 0;          // kKeyEnter (also a double click), kKeyEsc (also the right button),
                          // a key-bar key, or any key not handled (returnUnhandled)
    bool clicked = false; // it came from the mouse
};

struct ListBox {
    ListBoxConfig cfg;
    int current = 1; // the highlighted entry (in/out); outside 1..n it opens on 1
    int offset = 0;  // entries hidden above the window

    // Kept by the engine.
    ListGeometry g;
    bool open = false;
    std::vector<Cell> saved;
    int litRow = 0;
    int drag = 0; // what a held left button works on
    double nextRepeat = 0;
    int thumbRow = 0;
    int lastPressEntry = 0;
    double lastPressTick = -1e9;
};

// Works out the geometry, saves the area (saveUnder), draws frame, entries,
// scroll bar, shadow and highlight. current outside 1..n becomes 1.
void openListBox(Console& con, ListBox& box, const ScreenColors& colors);
// Redraws the entries (count or texts may have changed; the frame stays).
void redrawListBox(Console& con, ListBox& box, const ScreenColors& colors);
// Lets the pointer go and restores the saved area (saveUnder).
void closeListBox(Console& con, ListBox& box);

// One input event as a list takes it.
struct ListEvent {
    enum Kind {
        Key,        // key: a code of keys.h
        LeftPress,  // row, col: where the left button went down
        RightPress, // the right button (Esc)
        Held,       // the left button still down with the pointer at row, col
        Released,   // the left button is up again
        Wheel,      // steps notches, towards the user positive
    };
    Kind kind = Key;
    int key = 0;
    int row = 0, col = 0;
    int steps = 0;
};

// The next event for the box from the console's queues: a key, a press, a
// turn of the wheel, or while the left button works on the box where the
// pointer is. Nothing when nothing happened.
std::optional<ListEvent> nextListEvent(Console& con, const ListBox& box);
// The box acts on one event and redraws what moved. Nothing while the run
// goes on; the key that ends it otherwise.
std::optional<ListKey> listBoxEvent(Console& con, ListBox& box, const ListEvent& event,
                                    const ScreenColors& colors);
// Pushes the console's events until one ends a run.
ListKey runListBox(Console& con, ListBox& box, const ScreenColors& colors);
// Letter search over entries 1..count: the first after current (to count),
// then from entry 1, whose search character matches ch in either case; 0
// when none does.
int listSearch(int count, int current, char ch, const std::function<char(int)>& searchChar,
               const std::function<bool(int)>& isSeparator = {});
