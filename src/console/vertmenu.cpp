#include "console/vertmenu.h"

#include <algorithm>
#include <cctype>

#include "console/console.h"

namespace {

constexpr int32_t kTicksPerDay = 1573040;
constexpr int kDoubleClickTicks = 6;
constexpr int kFirstRepeatTicks = 6;
constexpr int kRepeatTicks = 2;

enum class Drag { None, Entries, RepeatUp, RepeatDown, Track, Thumb };

struct Menu {
    bool open = false;
    MenuGeometry g;
    int w = 0;
    int offset = 0; // entries hidden above the window
    std::vector<Cell> saved;
    Drag drag = Drag::None;
    int32_t nextRepeat = 0;
    int thumbRow = 0; // where a held thumb was last seen
    int litRow = 0;   // the row painted as the highlight
    int lastPressEntry = 0;
    int32_t lastPressTick = 0;
    bool pressedBefore = false;
};

// The window the form engine keeps open across calls.
Menu& kept() {
    static Menu m;
    return m;
}

int32_t ticksSince(int32_t then) {
    int32_t d = clockTicks() - then;
    return d < 0 ? d + kTicksPerDay : d;
}

bool isSeparator(const std::vector<std::string>& e, int i) {
    return i >= 1 && i <= static_cast<int>(e.size()) && e[i - 1] == "-";
}

std::string entryText(const std::vector<std::string>& e, int i) {
    return i >= 1 && i <= static_cast<int>(e.size()) ? e[i - 1] : std::string();
}

int reversedFrame(int attr) {
    int fg = attr & 7, bg = (attr >> 4) & 7;
    return (fg << 4) | bg | (attr & 0x80);
}

void clampOffset(Menu& m) {
    m.offset = std::clamp(m.offset, 0, std::max(0, m.g.count - m.g.visible));
}

void scrollIntoView(Menu& m, int current) {
    if (current <= m.offset) m.offset = current - 1;
    else if (current > m.offset + m.g.visible) m.offset = current - m.g.visible;
    clampOffset(m);
}

// Nearest entry that is not a separator, searching from i in direction dir.
int selectable(const std::vector<std::string>& e, int n, int i, int dir) {
    for (; i >= 1 && i <= n; i += dir)
        if (!isSeparator(e, i)) return i;
    return 0;
}

void drawEntries(Menu& m, const std::vector<std::string>& e, int current, const ScreenColors& colors) {
    const MenuGeometry& g = m.g;
    for (int row = g.first; row <= g.last; ++row) {
        int i = m.offset + (row - g.first) + 1;
        if (isSeparator(e, i)) {
            writeAt(std::string(m.w + 2, static_cast<char>(196)), row, g.col + 1, colors.frameAttr);
            continue;
        }
        std::string text = entryText(e, i).substr(0, m.w + 1);
        text.resize(m.w + 1, ' ');
        writeAt(" ", row, g.col + 1, colors.frameAttr);
        writeAt(text, row, g.col + 2, colors.textAttr);
    }
    if (g.scrolls) {
        const int bar = reversedFrame(colors.frameAttr);
        for (int row = g.first; row <= g.last; ++row) writeAt(std::string(1, static_cast<char>(178)), row, g.right, bar);
        writeAt(std::string(1, static_cast<char>(24)), g.first, g.right, bar);
        writeAt(std::string(1, static_cast<char>(25)), g.last, g.right, bar);
        if (g.visible >= 3) writeAt(std::string(1, static_cast<char>(8)), menuThumbRow(g, current), g.right, colors.frameAttr);
    }
    int row = g.first + (current - m.offset - 1);
    if (m.litRow >= g.first && m.litRow <= g.last && m.litRow != row)
        paintAttr(m.litRow, g.col + 1, m.litRow, g.col + m.w + 2, colors.textAttr);
    m.litRow = 0;
    if (row >= g.first && row <= g.last) {
        paintAttr(row, g.col + 1, row, g.col + m.w + 2, colors.screenAttr);
        m.litRow = row;
        locate(row, g.col + 2, false);
    }
}

void openWindow(Menu& m, const std::vector<std::string>& e, int& current, int w, int bottomLimit, int top, int col,
                const ScreenColors& colors) {
    const int n = menuEntryCount(e);
    m = Menu{};
    m.open = true;
    m.w = w;
    m.g = menuGeometry(top, col, n, w, bottomLimit);
    const MenuGeometry& g = m.g;
    if (current < 1 || current > n) current = 1;
    if (isSeparator(e, current)) current = std::max(selectable(e, n, current, 1), selectable(e, n, current, -1));
    scrollIntoView(m, current);
    // A press that opened the list is not a pick in it.
    for (int b = 0; b < 3; ++b) {
        int count, pc, pr;
        mousePresses(b, count, pc, pr);
    }

    saveRect(g.top, g.col, g.last + 2, g.right + 2, m.saved);
    writeAt(frameRow(201, 205, w + 2, 187), g.top, g.col, colors.frameAttr);
    writeAt(frameRow(200, 205, w + 2, 188), g.last + 1, g.col, colors.frameAttr);
    for (int row = g.first; row <= g.last; ++row) {
        writeAt(std::string(1, static_cast<char>(186)), row, g.col, colors.frameAttr);
        writeAt(std::string(1, static_cast<char>(186)), row, g.right, colors.frameAttr);
    }
    paintAttr(g.first, g.right + 1, g.last + 1, g.right + 2, 0x08);
    paintAttr(g.last + 2, g.col + 2, g.last + 2, g.right + 2, 0x08);
    drawEntries(m, e, current, colors);
}

void closeWindow(Menu& m) {
    if (!m.open) return;
    const MenuGeometry& g = m.g;
    restoreRect(g.top, g.col, g.last + 2, g.right + 2, m.saved);
    if (m.drag != Drag::None) confineMouse(1, 1, kScreenRows, kScreenCols);
    m = Menu{};
}

void moveUp(Menu& m, const std::vector<std::string>& e, int& current) {
    const int n = m.g.count;
    int i = selectable(e, n, current - 1, -1);
    if (!i && !m.g.scrolls) i = selectable(e, n, n, -1);
    if (i) current = i;
    scrollIntoView(m, current);
}

void moveDown(Menu& m, const std::vector<std::string>& e, int& current) {
    const int n = m.g.count;
    int i = selectable(e, n, current + 1, 1);
    if (!i && !m.g.scrolls) i = selectable(e, n, 1, 1);
    if (i) current = i;
    scrollIntoView(m, current);
}

// Page keys move the window; the highlight keeps its window row.
void page(Menu& m, const std::vector<std::string>& e, int& current, int dir) {
    const int n = m.g.count;
    const int windowRow = current - m.offset;
    m.offset += dir * m.g.visible;
    clampOffset(m);
    current = std::clamp(m.offset + windowRow, 1, n);
    if (isSeparator(e, current)) {
        int i = selectable(e, n, current, dir);
        current = i ? i : selectable(e, n, current, -dir);
    }
    scrollIntoView(m, current);
}

enum class Outcome { Handled, Ignored, End, Unhandled };

Outcome handleKey(Menu& m, const std::vector<std::string>& e, int& current, int code) {
    const int n = m.g.count;
    switch (code) {
    case kKeyEnter:
    case kKeyEsc: return Outcome::End;
    case kKeyUp: moveUp(m, e, current); return Outcome::Handled;
    case kKeyDown: moveDown(m, e, current); return Outcome::Handled;
    case kKeyPgUp: page(m, e, current, -1); return Outcome::Handled;
    case kKeyPgDn: page(m, e, current, 1); return Outcome::Handled;
    case kKeyHome:
        current = std::max(selectable(e, n, 1, 1), 1);
        m.offset = 0;
        scrollIntoView(m, current);
        return Outcome::Handled;
    case kKeyEnd:
        current = std::max(selectable(e, n, n, -1), 1);
        m.offset = n - m.g.visible;
        clampOffset(m);
        scrollIntoView(m, current);
        return Outcome::Handled;
    default: break;
    }
    if (code >= '!' && code <= 'z') {
        if (int i = menuSearch(e, n, current, static_cast<char>(code))) {
            current = i;
            scrollIntoView(m, current);
        }
        return Outcome::Handled;
    }
    return Outcome::Unhandled;
}

int entryAtRow(const Menu& m, const std::vector<std::string>& e, int row) {
    if (row < m.g.first || row > m.g.last) return 0;
    int i = m.offset + (row - m.g.first) + 1;
    return i <= m.g.count && !isSeparator(e, i) ? i : 0;
}

void thumbTo(Menu& m, const std::vector<std::string>& e, int& current, int row) {
    const MenuGeometry& g = m.g;
    if (g.visible <= 3) return;
    row = std::clamp(row, g.first + 1, g.last - 1);
    int i = std::clamp(((row - g.first) - 1) * (g.count - 1) / (g.visible - 3) + 1, 1, g.count);
    if (isSeparator(e, i)) i = std::max(selectable(e, g.count, i, 1), selectable(e, g.count, i, -1));
    if (i) current = i;
    scrollIntoView(m, current);
}

// A left press at (row, col). Returns End for a double click on an entry.
Outcome handlePress(Menu& m, const std::vector<std::string>& e, int& current, int row, int col) {
    const MenuGeometry& g = m.g;
    const bool inWindow = row >= g.top && row <= g.last + 1 && col >= g.col && col <= g.right;
    if (!inWindow) return Outcome::Ignored;
    const int32_t now = clockTicks();
    Outcome out = Outcome::Handled;
    if (row >= g.first && row <= g.last && col > g.col && col < g.right) {
        if (int i = entryAtRow(m, e, row)) {
            if (m.pressedBefore && i == m.lastPressEntry && ticksSince(m.lastPressTick) < kDoubleClickTicks)
                out = Outcome::End;
            current = i;
            m.pressedBefore = true;
            m.lastPressEntry = i;
            m.lastPressTick = now;
        }
        m.drag = Drag::Entries;
        confineMouse(g.top, g.col + 1, g.last + 1, g.right - 1);
    } else if (g.scrolls && col == g.right && row >= g.first && row <= g.last) {
        const int thumb = menuThumbRow(g, current);
        if (row == g.first) {
            moveUp(m, e, current);
            m.drag = Drag::RepeatUp;
        } else if (row == g.last) {
            moveDown(m, e, current);
            m.drag = Drag::RepeatDown;
        } else if (row < thumb) {
            page(m, e, current, -1);
            m.drag = Drag::Track;
        } else if (row > thumb) {
            page(m, e, current, 1);
            m.drag = Drag::Track;
        } else {
            m.drag = g.visible > 3 ? Drag::Thumb : Drag::Track;
            m.thumbRow = row;
        }
        m.nextRepeat = now;
        confineMouse(g.top, g.right, g.last + 1, g.right);
    } else {
        if (g.scrolls && row == g.top) {
            moveUp(m, e, current);
            m.drag = Drag::RepeatUp;
        } else if (g.scrolls && row == g.last + 1) {
            moveDown(m, e, current);
            m.drag = Drag::RepeatDown;
        } else {
            m.drag = Drag::Track; // held on the frame: nothing to do but keep the pointer in
        }
        m.nextRepeat = now;
        confineMouse(g.top, g.col + 1, g.last + 1, g.right - 1);
    }
    if (m.drag == Drag::RepeatUp || m.drag == Drag::RepeatDown) m.nextRepeat = now + kFirstRepeatTicks;
    return out;
}

// The left button is still held with the pointer at (row, col).
void handleHeld(Menu& m, const std::vector<std::string>& e, int& current, int row) {
    const MenuGeometry& g = m.g;
    auto due = [&] {
        int32_t d = clockTicks() - m.nextRepeat;
        if (d > kTicksPerDay / 2) d -= kTicksPerDay; // across midnight
        if (d < -kTicksPerDay / 2) d += kTicksPerDay;
        if (d < 0) return false;
        m.nextRepeat = clockTicks() + kRepeatTicks;
        return true;
    };
    switch (m.drag) {
    case Drag::Entries:
        if (int i = entryAtRow(m, e, row)) {
            current = i;
        } else if (g.scrolls && row < g.first) {
            if (due()) moveUp(m, e, current);
        } else if (g.scrolls && row > g.last) {
            if (due()) moveDown(m, e, current);
        }
        break;
    case Drag::RepeatUp:
        if (due()) moveUp(m, e, current);
        break;
    case Drag::RepeatDown:
        if (due()) moveDown(m, e, current);
        break;
    case Drag::Thumb:
        // Only a move drags: a press that stays put keeps the entry it shows.
        if (row != m.thumbRow) {
            m.thumbRow = row;
            thumbTo(m, e, current, row);
        }
        break;
    default: break;
    }
}

// Reads input until the call ends; Handled never escapes.
Outcome runMenu(Menu& m, const std::vector<std::string>& e, int& current, bool keepWindow, std::string& result,
                const ScreenColors& colors) {
    for (;;) {
        const int before = current, offsetBefore = m.offset;
        Outcome out = Outcome::Handled;
        std::string key = pollKey();
        if (!key.empty()) {
            out = handleKey(m, e, current, keyTextCode(key));
            if (out == Outcome::End || (out == Outcome::Unhandled && keepWindow)) result = key;
        } else {
            int presses = 0, pcol = 0, prow = 0;
            mousePresses(1, presses, pcol, prow);
            if (presses > 0) {
                result = std::string(1, static_cast<char>(kKeyEsc));
                waitButtonsReleased();
                out = Outcome::End;
            } else {
                mousePresses(0, presses, pcol, prow);
                if (presses > 0) {
                    out = handlePress(m, e, current, prow, pcol);
                    if (out == Outcome::End) result = std::string(1, static_cast<char>(kKeyEnter));
                } else if (m.drag != Drag::None) {
                    int col = 0, row = 0, buttons = 0;
                    mouseState(col, row, buttons);
                    if (buttons & kButtonLeft) {
                        handleHeld(m, e, current, row);
                    } else {
                        m.drag = Drag::None;
                        confineMouse(1, 1, kScreenRows, kScreenCols);
                    }
                }
            }
        }
        if (current != before || m.offset != offsetBefore) drawEntries(m, e, current, colors);
        if (out == Outcome::End || (out == Outcome::Unhandled && keepWindow)) {
            if (m.drag != Drag::None && out == Outcome::End) {
                // Let the pointer go; the button may still be down after a double click.
                m.drag = Drag::None;
                confineMouse(1, 1, kScreenRows, kScreenCols);
            }
            return out;
        }
    }
}

} // namespace

MenuGeometry menuGeometry(int top, int col, int count, int w, int bottomLimit) {
    MenuGeometry g;
    int b = (bottomLimit <= 0 || bottomLimit > kScreenRows - 1) ? kScreenRows - 1 : bottomLimit;
    g.top = top;
    g.col = col;
    g.first = top + 1;
    g.right = col + w + 3;
    g.count = count;
    g.scrolls = g.first + count - 1 >= b;
    g.last = g.scrolls ? b - 1 : g.first + count - 1;
    if (g.last < g.first) g.last = g.first; // no room below: one row all the same
    g.visible = g.last - g.first + 1;
    if (g.visible >= count) g.scrolls = false;
    return g;
}

int menuThumbRow(const MenuGeometry& g, int current) {
    if (g.count <= 1) return g.first + 1;
    int row = g.first + 1 + current * (g.visible - 3) / (g.count - 1);
    return std::clamp(row, g.first + 1, std::max(g.first + 1, g.last - 1));
}

int menuEntryCount(const std::vector<std::string>& entries) {
    int n = static_cast<int>(entries.size());
    while (n > 0 && entries[n - 1].empty()) --n;
    return n;
}

char menuSearchChar(std::string_view entry) {
    if (entry.empty()) return 0;
    // "[ Open ]" is found by "O"; an entry such as "[x" is too short and gives 0.
    if (entry[0] == '[') return entry.size() >= 3 ? entry[2] : 0;
    return entry[0];
}

int menuSearch(const std::vector<std::string>& entries, int count, int current, char ch) {
    auto up = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    auto matches = [&](int i) {
        if (isSeparator(entries, i)) return false;
        char c = menuSearchChar(entryText(entries, i));
        return c != 0 && up(c) == up(ch);
    };
    for (int i = std::max(current + 1, 1); i <= count; ++i)
        if (matches(i)) return i;
    for (int i = 1; i <= std::min(current, count); ++i)
        if (matches(i)) return i;
    return 0;
}

int verticalMenu(const std::vector<std::string>& entries, int& current, int w, int bottomLimit, std::string& result,
                 int& mode, const ScreenColors& colors) {
    result.clear();
    w = std::clamp(w, 1, kScreenCols - 4);
    const int n = menuEntryCount(entries);
    Menu& k = kept();

    if (mode == 5) {
        closeWindow(k);
        return 0;
    }
    if (n == 0) {
        // Nothing to pick from.
        if (mode != 0) {
            closeWindow(k);
            mode = 4;
        }
        result = std::string(1, static_cast<char>(kKeyEsc));
        return kKeyEsc;
    }
    if (mode == 0) {
        Menu m;
        openWindow(m, entries, current, w, bottomLimit, cursorRow(), cursorCol(), colors);
        runMenu(m, entries, current, false, result, colors);
        closeWindow(m);
        setCursorVisible(true);
        return keyTextCode(result);
    }

    if (mode == 1 || mode == 4 || !k.open) {
        int top = k.open ? k.g.top : cursorRow(), col = k.open ? k.g.col : cursorCol();
        closeWindow(k);
        openWindow(k, entries, current, w, bottomLimit, top, col, colors);
    } else if (mode == 2) {
        if (current < 1 || current > k.g.count) current = 1;
        scrollIntoView(k, current);
        drawEntries(k, entries, current, colors);
    }
    mode = 3;
    Outcome out = runMenu(k, entries, current, true, result, colors);
    if (out == Outcome::End) mode = 4;
    return keyTextCode(result);
}
