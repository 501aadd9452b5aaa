// What the terminfo database says of a terminal. Capabilities are only
// read here (libtinfo); the screens are drawn by our own renderer.
#pragma once
#include <string>

struct TermCaps {
    bool known = false;            // the database has the terminal
    bool cursorAddressing = false; // cup
    bool ansiCursor = false;       // cup is the ANSI sequence the renderer sends
    int colors = -1;               // colors; -1 none
    bool bce = false;              // an erase paints the current background
    bool mouse = false;            // kmous: it reports the mouse
    bool cursorShape = false;      // Ss: the cursor's shape can be set (DECSCUSR)
    std::string smcup, rmcup;      // the alternate screen ("" none)
    std::string smacs, rmacs, enacs, acsc; // the line-drawing set ("" none)
};

// The terminal's capabilities from the database (TERM's entry when term is
// nullptr), padding left out. Nothing is sent to any terminal.
TermCaps readTermCaps(const char* term);

// Why the screens cannot be drawn on this terminal, as a clause for a
// message ("the terminal type 'dumb' (TERM) cannot move the cursor"); ""
// when they can.
std::string termRefusal(const char* term, const TermCaps& caps);
