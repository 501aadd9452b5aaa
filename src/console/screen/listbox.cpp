/*
 * Draws a framed list on the screen and turns keys, wheel and mouse into a moved highlight or a
 * final answer. nextListEvent picks one input, listBoxEvent applies it to the ListBox and returns
 * a ListKey once the caller has something to act on, and runListBox loops over the two. Movement
 * works on current, counted from 1, and offset, the number of entries hidden above the window; a
 * change in either brings a redraw. The window's rows come from listGeometry and are fixed when
 * the box opens.
 */
#include "console/screen/listbox.h"

#include <algorithm>

#include "console/platform/console.h"

namespace {

constexpr int32_t kTicksPerDay = 1573040;
constexpr int kWheelLines = 3; // a notch of the wheel

enum Drag : int { kNoDrag, kDragEntries, kRepeatUp, kRepeatDown, kDragTrack, kDragThumb };

// The clock starts again at midnight: from tick 1573030 to tick 10 the difference is -1573020, and
// adding a day gives 20.
int32_t ticksSince(Console& con, double then) {
    double d = double(clockTicks(con)) - then;
    if (d < 0) d += kTicksPerDay; // past midnight
    return int32_t(d);
}

bool separatorAt(const ListBox& b, int i) {
    return b.cfg.isSeparator && i >= 1 && i <= b.g.count && b.cfg.isSeparator(i);
}

// Foreground and background swapped, the bright bit dropped (0x71 gives 0x17).
int trackAttr(int attr) {
    return ((attr & 7) << 4) | ((attr >> 4) & 7) | (attr & 0x80);
}

// Keeps the window full where it can: 25 entries in 10 rows allow offsets 0 to 15, a list that
// fits only 0.
void clampOffset(ListBox& b) {
    b.offset = std::clamp(b.offset, 0, std::max(0, b.g.count - b.g.visible));
}

// Scrolls only when current lies outside the window. With 10 rows, offset 0 and current 11 of 40,
// Nearest gives offset 1 and shows the entry on the last row; Top gives offset 10 and shows it on
// the first. Near the end of the list Top ends up lower, as the offset stops at count - visible.
void reveal(ListBox& b, Reveal how) {
    const int cur = b.current;
    if (how == Reveal::Top) {
        if (cur < b.offset + 1 || cur > b.offset + b.g.visible) b.offset = std::min(cur - 1, b.g.count - b.g.visible);
    } else if (cur <= b.offset) {
        b.offset = cur - 1;
    } else if (cur > b.offset + b.g.visible) {
        b.offset = cur - b.g.visible;
    }
    clampOffset(b);
}

// Nearest entry that is not a separator, from i in direction dir; 0 for none.
int selectable(const ListBox& b, int i, int dir) {
    for (; i >= 1 && i <= b.g.count; i += dir)
        if (!separatorAt(b, i)) return i;
    return 0;
}

// Moves current off a separator, first in direction dir, then the other way. When the list holds
// nothing but separators current becomes 1, so it does not stay 0.
void settleOnEntry(ListBox& b, int dir) {
    if (!separatorAt(b, b.current)) return;
    int i = selectable(b, b.current, dir);
    b.current = i ? i : selectable(b, b.current, -dir);
    if (!b.current) b.current = 1;
}

std::string rowTextOf(const ListBox& b, int i) {
    std::string text = i >= 1 && i <= b.g.count && b.cfg.rowText ? b.cfg.rowText(i) : std::string();
    // Width 20 and indent 2 give 21 characters, ending just before the right frame. The padding
    // also wipes what a longer row left there.
    text.resize(size_t(b.cfg.width + 3 - b.cfg.textIndent), ' '); // up to column C + w + 2
    return text;
}

void drawScrollBar(Console& con, ListBox& b, const ScreenColors& colors) {
    const ListGeometry& g = b.g;
    if (!g.scrolls) {
        for (int row = g.first; row <= g.last; ++row)
            writeAt(con, std::string(1, char(186)), row, g.right, colors.frameAttr);
        return;
    }
    const int bar = trackAttr(colors.frameAttr);
    for (int row = g.first; row <= g.last; ++row) writeAt(con, std::string(1, char(178)), row, g.right, bar);
    writeAt(con, std::string(1, char(24)), g.first, g.right, bar);
    writeAt(con, std::string(1, char(25)), g.last, g.right, bar);
    // With fewer than three rows the marker would land on an arrow.
    if (g.visible >= 3)
        writeAt(con, std::string(1, char(8)), listThumbRow(g, b.current), g.right,
                colors.frameAttr);
}

void drawHighlight(Console& con, ListBox& b, const ScreenColors& colors) {
    const ListGeometry& g = b.g;
    const int row = g.count > 0 ? g.first + (b.current - b.offset - 1) : 0;
    if (b.litRow >= g.first && b.litRow <= g.last && b.litRow != row)
        paintAttr(con, b.litRow, g.col + 1, b.litRow, g.col + b.cfg.width + 2, colors.textAttr);
    b.litRow = 0;
    if (row >= g.first && row <= g.last) {
        paintAttr(con, row, g.col + 1, row, g.col + b.cfg.width + 2, colors.screenAttr);
        b.litRow = row;
        locate(con, row, g.col + 2, false);
    }
}

void drawEntries(Console& con, ListBox& b, const ScreenColors& colors) {
    const ListGeometry& g = b.g;
    for (int row = g.first; row <= g.last; ++row) {
        const int i = b.offset + (row - g.first) + 1;
        if (separatorAt(b, i)) {
            writeAt(con, std::string(size_t(b.cfg.width + 2), char(196)), row, g.col + 1, colors.frameAttr);
            continue;
        }
        writeAt(con, " ", row, g.col + 1, colors.frameAttr);
        if (b.cfg.textIndent > 2)
            writeAt(con, std::string(size_t(b.cfg.textIndent - 2), ' '), row, g.col + 2,
                    colors.textAttr);
        writeAt(con, rowTextOf(b, i), row, g.col + b.cfg.textIndent, colors.textAttr);
    }
    drawScrollBar(con, b, colors);
    // Comes last, because the loop has just written the highlighted row in its normal colours.
    drawHighlight(con, b, colors);
}

void drawFrame(Console& con, ListBox& b, const ScreenColors& colors) {
    const ListGeometry& g = b.g;
    const int w = b.cfg.width;
    writeAt(con, frameRow(201, 205, w + 2, 187), g.top, g.col, colors.frameAttr);
    std::string bottom = frameRow(200, 205, w + 2, 188);
    const std::string& cap = b.cfg.bottomCaption;
    // Width 20 and a caption of 6 start at 1 + (22 - 6) / 2 = 9, the corner being 0. A caption
    // longer than width + 2 is left out, so the corners stay whole.
    if (!cap.empty() && int(cap.size()) <= w + 2) bottom.replace(size_t(1 + (w + 2 - int(cap.size())) / 2), cap.size(), cap);
    writeAt(con, bottom, g.last + 1, g.col, colors.frameAttr);
    for (int row = g.top + 1; row <= g.last; ++row) {
        writeAt(con, std::string(1, char(186)), row, g.col, colors.frameAttr);
        writeAt(con, std::string(1, char(186)), row, g.right, colors.frameAttr);
    }
    if (!b.cfg.headerLine.empty()) {
        std::string head = b.cfg.headerLine;
        head.resize(size_t(w + 1), ' ');
        writeAt(con, " ", g.top + 1, g.col + 1, colors.frameAttr);
        writeAt(con, head, g.top + 1, g.col + 2, colors.textAttr);
        // The rule joins the frame as the separators of the stored screens do.
        writeAt(con, frameRow(199, 196, w + 2, 182), g.top + 2, g.col, colors.frameAttr);
    }
    if (b.cfg.shadow) {
        paintAttr(con, b.cfg.shadowFromTop ? g.top : g.first, g.right + 1, g.last + 1, g.right + 2, 0x08);
        paintAttr(con, g.last + 2, g.col + 2, g.last + 2, g.right + 2, 0x08);
    }
}

// The area under frame and shadow, clipped to the screen. Opening and closing both ask here, so
// the frame's rows and columns and cfg.shadow must stay the same in between, or restoreRect gets
// another rectangle than saveRect did.
void saveRows(const ListBox& b, int& r1, int& c1, int& r2, int& c2) {
    r1 = b.g.top;
    c1 = b.g.col;
    r2 = std::min(kScreenRows, b.g.last + (b.cfg.shadow ? 2 : 1));
    c2 = std::min(kScreenCols, b.g.right + (b.cfg.shadow ? 2 : 0));
}

void releasePointer(Console& con, ListBox& b) {
    if (b.drag != kNoDrag) confineMouse(con, 1, 1, kScreenRows, kScreenCols);
    b.drag = kNoDrag;
}

// Steps over separators. With wrap set, a list that fits goes round to its last entry, while a
// scrolling one stops. With nowhere to go current stays.
void moveUp(ListBox& b) {
    if (b.g.count == 0) return;
    int i = selectable(b, b.current - 1, -1);
    if (!i && b.cfg.wrap && !b.g.scrolls) i = selectable(b, b.g.count, -1);
    if (i) b.current = i;
    reveal(b, Reveal::Nearest);
}

void moveDown(ListBox& b) {
    if (b.g.count == 0) return;
    int i = selectable(b, b.current + 1, 1);
    if (!i && b.cfg.wrap && !b.g.scrolls) i = selectable(b, 1, 1);
    if (i) b.current = i;
    reveal(b, Reveal::Nearest);
}

// Page keys move the window; the highlight keeps its window row.
void page(ListBox& b, int dir) {
    if (b.g.count == 0) return;
    const int windowRow = b.current - b.offset;
    // With 25 entries in 10 rows, offset 0 and entry 3, one page down gives offset 10 and entry
    // 13, the next offset 15 and entry 18. A further one changes nothing, as the window is at its
    // end.
    b.offset += dir * b.g.visible;
    clampOffset(b);
    b.current = std::clamp(b.offset + windowRow, 1, b.g.count);
    settleOnEntry(b, dir);
    reveal(b, Reveal::Nearest);
}

// The wheel moves the window by lines, the highlight keeping its window
// row; what the window cannot take at either end moves the highlight, so a
// list that fits is walked by the wheel too.
void wheel(ListBox& b, int lines) {
    if (b.g.count == 0 || lines == 0) return;
    b.offset += lines;
    clampOffset(b);
    // With 25 entries in 10 rows, offset 14 and entry 18, three lines down give offset 15 and
    // entry 21: the window takes one line, the highlight the other two.
    b.current = std::clamp(b.current + lines, 1, b.g.count); // the window's share and the rest
    settleOnEntry(b, lines > 0 ? 1 : -1);
    reveal(b, Reveal::Nearest);
}

enum class Outcome { Handled, Ignored, End, Unhandled };

Outcome handleKey(ListBox& b, int code) {
    const int n = b.g.count;
    switch (code) {
    case kKeyEnter:
    case kKeyEsc: return Outcome::End;
    case kKeyUp: moveUp(b); return Outcome::Handled;
    case kKeyDown: moveDown(b); return Outcome::Handled;
    case kKeyPgUp: page(b, -1); return Outcome::Handled;
    case kKeyPgDn: page(b, 1); return Outcome::Handled;
    case kKeyHome:
        if (n == 0) return Outcome::Handled;
        b.current = std::max(selectable(b, 1, 1), 1);
        // Set outright, as revealing the entry alone could leave separators ahead of it hidden
        // above the window.
        b.offset = 0;
        reveal(b, Reveal::Nearest);
        return Outcome::Handled;
    case kKeyEnd:
        if (n == 0) return Outcome::Handled;
        b.current = std::max(selectable(b, n, -1), 1);
        b.offset = n - b.g.visible;
        clampOffset(b);
        reveal(b, Reveal::Nearest);
        return Outcome::Handled;
    default: break;
    }
    // In a searchable list these characters count as handled even when no entry matches, so the
    // caller does not get them back. A blank is outside the range.
    if (code >= '!' && code <= 'z' && b.cfg.searchChar) {
        if (int i = listSearch(n, b.current, char(code), b.cfg.searchChar, b.cfg.isSeparator)) {
            b.current = i;
            reveal(b, b.cfg.searchReveal);
        }
        return Outcome::Handled;
    }
    return Outcome::Unhandled;
}

int entryAtRow(const ListBox& b, int row) {
    if (row < b.g.first || row > b.g.last) return 0;
    const int i = b.offset + (row - b.g.first) + 1;
    return i <= b.g.count && !separatorAt(b, i) ? i : 0;
}

void thumbTo(ListBox& b, int row) {
    if (b.g.visible <= 3) return;
    int i = listThumbEntry(b.g, row);
    // The entry below the separator wins, having the larger number; the one above serves only when
    // there is none below and selectable gives 0.
    if (separatorAt(b, i)) i = std::max(selectable(b, i, 1), selectable(b, i, -1));
    if (i) b.current = i;
    reveal(b, Reveal::Nearest);
}

void startRepeat(Console& con, ListBox& b, double after) {
    b.nextRepeat = clockTicks(con) + after;
}

// A left press at (row, col). End for a double click on an entry.
Outcome handlePress(Console& con, ListBox& b, int row, int col) {
    const ListGeometry& g = b.g;
    const bool inWindow = row >= g.top && row <= g.last + 1 && col >= g.col && col <= g.right;
    if (!inWindow) return Outcome::Ignored;
    const double now = clockTicks(con);
    Outcome out = Outcome::Handled;
    if (row >= g.first && row <= g.last && col > g.col && col < g.right) {
        if (int i = entryAtRow(b, row)) {
            if (i == b.lastPressEntry &&
                ticksSince(con, b.lastPressTick) < b.cfg.timing.doubleClick)
                out = Outcome::End;
            b.current = i;
            b.lastPressEntry = i;
            b.lastPressTick = now;
        }
        b.drag = kDragEntries;
        // The rows just above and below the entries stay within reach, because handleHeld scrolls
        // while the pointer is there.
        confineMouse(con, g.top, g.col + 1, g.last + 1, g.right - 1);
    } else if (g.scrolls && col == g.right && row >= g.first && row <= g.last) {
        const int thumb = listThumbRow(g, b.current);
        if (row == g.first) {
            moveUp(b);
            b.drag = kRepeatUp;
        } else if (row == g.last) {
            moveDown(b);
            b.drag = kRepeatDown;
        } else if (row < thumb) {
            page(b, -1);
            b.drag = kDragTrack;
        } else if (row > thumb) {
            page(b, 1);
            b.drag = kDragTrack;
        } else {
            // With three rows or fewer the thumb has no second place to be dragged to.
            b.drag = g.visible > 3 ? kDragThumb : kDragTrack;
            b.thumbRow = row;
        }
        confineMouse(con, g.top, g.right, g.last + 1, g.right);
    } else {
        if (g.scrolls && row == g.top) {
            moveUp(b);
            b.drag = kRepeatUp;
        } else if (g.scrolls && row == g.last + 1) {
            moveDown(b);
            b.drag = kRepeatDown;
        } else {
            b.drag = kDragTrack; // held on the frame: nothing to do but keep the pointer in
        }
        confineMouse(con, g.top, g.col + 1, g.last + 1, g.right - 1);
    }
    startRepeat(con, b, b.cfg.timing.firstRepeat);
    return out;
}

bool repeatDue(Console& con, ListBox& b) {
    // startRepeat can set a time past the day's last tick. With nextRepeat 1573042 and the clock
    // at 1, -1573041 becomes -1, not yet due; at tick 2 it is 0 and due.
    double d = double(clockTicks(con)) - b.nextRepeat;
    if (d > kTicksPerDay / 2) d -= kTicksPerDay; // across midnight
    if (d < -kTicksPerDay / 2) d += kTicksPerDay;
    if (d < 0) return false;
    // Counted from now, not from the time that was due, so a late call gives one step and no
    // burst.
    startRepeat(con, b, b.cfg.timing.repeat);
    return true;
}

// The left button is still held with the pointer on row.
void handleHeld(Console& con, ListBox& b, int row) {
    const ListGeometry& g = b.g;
    switch (b.drag) {
    case kDragEntries:
        if (int i = entryAtRow(b, row)) {
            b.current = i;
        } else if (g.scrolls && row < g.first) {
            if (repeatDue(con, b)) moveUp(b);
        } else if (g.scrolls && row > g.last) {
            if (repeatDue(con, b)) moveDown(b);
        }
        break;
    case kRepeatUp:
        if (repeatDue(con, b)) moveUp(b);
        break;
    case kRepeatDown:
        if (repeatDue(con, b)) moveDown(b);
        break;
    case kDragThumb:
        // Only a move drags: a press that stays put keeps the entry it shows.
        if (row != b.thumbRow) {
            b.thumbRow = row;
            thumbTo(b, row);
        }
        break;
    default: break;
    }
}

} // namespace

ListTiming listingTiming() {
    return {0.25 * kTicksPerSecond, 0.05 * kTicksPerSecond, 0.5 * kTicksPerSecond};
}

ListGeometry listGeometry(const ListBoxConfig& cfg) {
    ListGeometry g;
    const int b = (cfg.bottomLimit <= 0 || cfg.bottomLimit > kScreenRows - 1) ? kScreenRows - 1 : cfg.bottomLimit;
    const int n = std::max(0, cfg.count);
    g.top = cfg.top;
    g.col = cfg.left;
    g.first = cfg.top + 1 + (cfg.headerLine.empty() ? 0 : 2);
    g.right = cfg.left + cfg.width + 3;
    g.count = n;
    // Row b is the lowest the bottom frame may take. With first 5 and b 20, 15 entries end on row
    // 19 and fit; 16 would end on row 20, so the list scrolls within rows 5 to 19.
    g.scrolls = g.first + n - 1 >= b;
    g.last = g.scrolls ? b - 1 : g.first + n - 1;
    if (g.last < g.first) g.last = g.first; // no room below, or no entries: one row all the same
    g.visible = g.last - g.first + 1;
    // The one row granted above is enough for a single entry or none.
    if (g.visible >= n) g.scrolls = false;
    return g;
}

// Spreads the entries over the rows between the arrows. With first 5, last 19 and 100 entries,
// entry 1 gives row 6, entry 50 gives 6 + 600 / 99 = 12 and entry 100 gives 18. A count of 1 would
// divide by zero.
int listThumbRow(const ListGeometry& g, int current) {
    if (g.count <= 1) return g.first + 1;
    int row = g.first + 1 + int(int64_t(current) * (g.visible - 3) / (g.count - 1));
    return std::clamp(row, g.first + 1, std::max(g.first + 1, g.last - 1));
}

// The way back from listThumbRow: with first 5, last 19 and 100 entries, row 12 gives 6 * 99 / 12
// + 1 = 50. Entries can share a row, so going there and back may end on a neighbour. Three visible
// rows would divide by zero.
int listThumbEntry(const ListGeometry& g, int row) {
    if (g.visible <= 3) return 1;
    row = std::clamp(row, g.first + 1, g.last - 1);
    return std::clamp(int(int64_t((row - g.first) - 1) * (g.count - 1) / (g.visible - 3)) + 1, 1, std::max(1, g.count));
}

// Starts after current and comes round to current itself, so a repeated letter walks through its
// entries and a sole match is found again. With 10 entries and current 4 the order is 5 to 10,
// then 1 to 4. An entry whose searchChar is 0 does not match.
int listSearch(int count, int current, char ch, const std::function<char(int)>& searchChar,
               const std::function<bool(int)>& isSeparator) {
    if (!searchChar) return 0;
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    auto matches = [&](int i) {
        if (isSeparator && isSeparator(i)) return false;
        char c = searchChar(i);
        return c != 0 && up(c) == up(ch);
    };
    for (int i = std::max(current + 1, 1); i <= count; ++i)
        if (matches(i)) return i;
    for (int i = 1; i <= std::min(current, count); ++i)
        if (matches(i)) return i;
    return 0;
}

void openListBox(Console& con, ListBox& b, const ScreenColors& colors) {
    if (b.open) closeListBox(con, b);
    // The frame takes width + 4 columns, and rowTextOf needs width + 3 - textIndent to be at least
    // 1. Both limits must be in place before listGeometry uses the width.
    b.cfg.width = std::clamp(b.cfg.width, 1, kScreenCols - 4);
    b.cfg.textIndent = std::clamp(b.cfg.textIndent, 1, b.cfg.width + 2);
    b.g = listGeometry(b.cfg);
    b.open = true;
    b.litRow = 0;
    b.drag = kNoDrag;
    b.lastPressEntry = 0;
    b.lastPressTick = -1e9;
    const int n = b.g.count;
    if (b.current < 1 || b.current > n) b.current = 1;
    settleOnEntry(b, 1);
    b.offset = 0;
    reveal(b, b.cfg.openReveal);
    if (b.cfg.discardPressesOnOpen) dropMousePresses(con);
    con.wheelSteps = 0; // turned before the list was there: not for it
    if (b.cfg.saveUnder) {
        int r1, c1, r2, c2;
        saveRows(b, r1, c1, r2, c2);
        saveRect(con, r1, c1, r2, c2, b.saved);
    }
    drawFrame(con, b, colors);
    drawEntries(con, b, colors);
}

void redrawListBox(Console& con, ListBox& b, const ScreenColors& colors) {
    if (!b.open) return openListBox(con, b, colors);
    // Only the count is taken over. The window keeps the rows and scroll bar state it was opened
    // with; a new size needs closing and opening again.
    b.g.count = std::max(0, b.cfg.count);
    if (b.current < 1 || b.current > b.g.count) b.current = 1;
    clampOffset(b);
    reveal(b, Reveal::Nearest);
    drawEntries(con, b, colors);
}

void closeListBox(Console& con, ListBox& b) {
    if (!b.open) return;
    // A box closed in the middle of a drag must not leave the pointer confined.
    releasePointer(con, b);
    if (b.cfg.saveUnder) {
        int r1, c1, r2, c2;
        saveRows(b, r1, c1, r2, c2);
        restoreRect(con, r1, c1, r2, c2, b.saved);
    }
    b.saved.clear();
    b.open = false;
}

// Presses are looked at before the button's present state, so one made during a drag counts as a
// new press and not as Held. Without a drag and without input the result is empty; during a drag
// each call returns an event.
std::optional<ListEvent> nextListEvent(Console& con, const ListBox& b) {
    std::string key = pollKey(con);
    if (!key.empty()) return ListEvent{ListEvent::Key, keyTextCode(key)};
    if (b.drag == kNoDrag)
        if (const int steps = mouseWheelSteps(con)) return ListEvent{ListEvent::Wheel, 0, 0, 0, steps};
    if (const Presses right = mousePresses(con, 1); right.count > 0)
        return ListEvent{ListEvent::RightPress, 0, right.row, right.col};
    if (const Presses left = mousePresses(con, 0); left.count > 0)
        return ListEvent{ListEvent::LeftPress, 0, left.row, left.col};
    if (b.drag == kNoDrag) return std::nullopt;
    const Pointer p = mouseState(con);
    return ListEvent{p.buttons & kButtonLeft ? ListEvent::Held : ListEvent::Released, 0, p.row, p.col};
}

std::optional<ListKey> listBoxEvent(Console& con, ListBox& b, const ListEvent& ev, const ScreenColors& colors) {
    if (!b.open) openListBox(con, b, colors);
    const int before = b.current, offsetBefore = b.offset;
    Outcome out = Outcome::Handled;
    ListKey result;
    switch (ev.kind) {
    case ListEvent::Key:
        result.key = ev.key;
        out = handleKey(b, ev.key);
        if (out == Outcome::Unhandled && !b.cfg.returnUnhandled) out = Outcome::Ignored;
        break;
    case ListEvent::Wheel: wheel(b, ev.steps * kWheelLines); break;
    case ListEvent::RightPress:
        waitButtonsReleased(con);
        result = {kKeyEsc, true};
        out = Outcome::End;
        break;
    case ListEvent::LeftPress:
        out = handlePress(con, b, ev.row, ev.col);
        if (out == Outcome::End) {
            result = {kKeyEnter, true};
            // A third quick press then starts afresh instead of counting as another double click.
            b.lastPressEntry = 0;
        } else if (out == Outcome::Ignored && ev.row == b.cfg.keyBarRow) {
            for (const KeyBarButton& k : b.cfg.keyBar)
                if (ev.col >= k.firstCol && ev.col <= k.lastCol) {
                    flashKeyButton(con, b.cfg.keyBarRow, k.firstCol, k.lastCol);
                    result = {k.key, true};
                    // Hands the button's key to the caller whatever returnUnhandled says; the list
                    // does not act on the key itself.
                    out = Outcome::Unhandled;
                    break;
                }
        }
        break;
    case ListEvent::Held: handleHeld(con, b, ev.row); break;
    case ListEvent::Released: releasePointer(con, b); break;
    }
    // Done before returning, so the screen already shows the entry the caller is about to use.
    if (b.current != before || b.offset != offsetBefore) drawEntries(con, b, colors);
    if (out != Outcome::End && out != Outcome::Unhandled) return std::nullopt;
    if (b.drag != kNoDrag) {
        // After a double click the button may still be down.
        if (result.clicked && result.key == kKeyEnter) waitButtonsReleased(con);
        releasePointer(con, b);
    }
    return result;
}

// Returns at the first answer and leaves the box open, so the caller can act on b.current and call
// again; closing is up to the caller.
ListKey runListBox(Console& con, ListBox& b, const ScreenColors& colors) {
    if (!b.open) openListBox(con, b, colors);
    for (;;)
        if (std::optional<ListEvent> ev = nextListEvent(con, b))
            if (std::optional<ListKey> k = listBoxEvent(con, b, *ev, colors)) return *k;
}
