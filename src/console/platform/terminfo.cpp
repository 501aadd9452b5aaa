#include "console/platform/terminfo.h"

#include <curses.h>
#include <term.h>

#include <string_view>

// curses.h names a few things that clash with ordinary words.
#undef lines
#undef columns

namespace {

// A string capability without its padding ("$<5>"); "" when absent.
std::string stringCap(const char* name) {
    const char* v = tigetstr(name);
    if (v == nullptr || v == reinterpret_cast<const char*>(-1)) return {};
    std::string s;
    for (std::string_view t(v); !t.empty();) {
        if (t.size() > 2 && t[0] == '$' && t[1] == '<') {
            const size_t end = t.find('>');
            if (end != std::string_view::npos) {
                t.remove_prefix(end + 1);
                continue;
            }
        }
        s += t[0];
        t.remove_prefix(1);
    }
    return s;
}

bool flagCap(const char* name) { return tigetflag(name) > 0; }

// TERM as it may stand in a message: what is not plain text shows as "?".
std::string shown(const char* term) {
    std::string s;
    for (const char* p = term; *p && s.size() < 40; ++p) s += (*p > 0x20 && *p < 0x7F && *p != '\'') ? *p : '?';
    return s;
}

} // namespace

TermCaps readTermCaps(const char* term) {
    TermCaps c;
    int err = 0;
    // The descriptor is only asked for the window's size, which we do not
    // take from here.
    if (setupterm(term, -1, &err) != OK) return c;
    c.known = true;
    const std::string cup = stringCap("cup");
    c.cursorAddressing = !cup.empty();
    // "ESC [ row ; col H", counted from 1, is what the renderer sends.
    c.ansiCursor = cup.rfind("\x1b[%i%p1%d;%p2%dH", 0) == 0;
    c.colors = tigetnum("colors");
    if (c.colors < 0) c.colors = -1;
    c.bce = flagCap("bce");
    c.mouse = !stringCap("kmous").empty();
    c.cursorShape = !stringCap("Ss").empty();
    c.smcup = stringCap("smcup");
    c.rmcup = stringCap("rmcup");
    c.smacs = stringCap("smacs");
    c.rmacs = stringCap("rmacs");
    c.enacs = stringCap("enacs");
    c.acsc = stringCap("acsc");
    del_curterm(cur_term);
    return c;
}

std::string termRefusal(const char* term, const TermCaps& caps) {
    if (term == nullptr || *term == '\0') return "TERM is not set, so the kind of terminal is not known";
    const std::string name = "the terminal type '" + shown(term) + "' (TERM)";
    if (!caps.known) return name + " is not in the terminfo database";
    if (!caps.cursorAddressing) return name + " cannot move the cursor";
    if (!caps.ansiCursor) return name + " does not take ANSI cursor sequences";
    return {};
}
