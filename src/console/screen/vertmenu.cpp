#include "console/screen/vertmenu.h"

#include <algorithm>

#include "console/platform/console.h"
#include "console/screen/listbox.h"

namespace {

void configure(MenuWindow& m, const std::vector<std::string>& entries, int w, int bottomLimit,
               int top, int col, bool keepWindow) {
    m.entries = entries;
    m.entries.resize(size_t(menuEntryCount(entries)));
    ListBoxConfig& c = m.box.cfg;
    c = ListBoxConfig{};
    c.top = top;
    c.left = col;
    c.width = w;
    c.bottomLimit = bottomLimit;
    c.shadow = true;
    c.discardPressesOnOpen = true;
    c.returnUnhandled = keepWindow;
    c.count = int(m.entries.size());
    const std::vector<std::string>* e = &m.entries;
    c.rowText = [e](int i) { return (*e)[size_t(i - 1)]; };
    c.isSeparator = [e](int i) { return (*e)[size_t(i - 1)] == "-"; };
    c.searchChar = [e](int i) { return menuSearchChar((*e)[size_t(i - 1)]); };
}

} // namespace

MenuGeometry menuGeometry(int top, int col, int count, int w, int bottomLimit) {
    ListBoxConfig c;
    c.top = top;
    c.left = col;
    c.count = count;
    c.width = w;
    c.bottomLimit = bottomLimit;
    ListGeometry g = listGeometry(c);
    return {g.top, g.col, g.first, g.last, g.right, g.visible, g.count, g.scrolls};
}

int menuThumbRow(const MenuGeometry& m, int current) {
    ListGeometry g{m.top, m.col, m.first, m.last, m.right, m.visible, m.count, m.scrolls};
    return listThumbRow(g, current);
}

int menuEntryCount(const std::vector<std::string>& entries) {
    int n = static_cast<int>(entries.size());
    while (n > 0 && entries[size_t(n - 1)].empty()) --n;
    return n;
}

char menuSearchChar(std::string_view entry) {
    if (entry.empty()) return 0;
    if (entry[0] == '[') return entry.size() >= 3 ? entry[2] : 0;
    return entry[0];
}

int menuSearch(const std::vector<std::string>& entries, int count, int current, char ch) {
    count = std::min(count, int(entries.size()));
    return listSearch(
        count, current, ch, [&](int i) { return menuSearchChar(entries[size_t(i - 1)]); },
        [&](int i) { return entries[size_t(i - 1)] == "-"; });
}

int verticalMenu(Console& con, MenuWindow& k, const std::vector<std::string>& entries, int& current,
                 int w, int bottomLimit, std::string& result, int& mode,
                 const ScreenColors& colors) {
    result.clear();
    w = std::clamp(w, 1, kScreenCols - 4);
    const int n = menuEntryCount(entries);

    if (mode == 5) {
        closeListBox(con, k.box);
        return 0;
    }
    if (n == 0) {
        // Nothing to pick from.
        if (mode != 0) {
            closeListBox(con, k.box);
            mode = 4;
        }
        result = std::string(1, static_cast<char>(kKeyEsc));
        return kKeyEsc;
    }
    if (mode == 0) {
        MenuWindow m;
        configure(m, entries, w, bottomLimit, cursorRow(con), cursorCol(con), false);
        m.box.current = current;
        openListBox(con, m.box, colors);
        ListKey key = runListBox(con, m.box, colors);
        current = m.box.current;
        closeListBox(con, m.box);
        setCursorVisible(con, true);
        result = keyCodeText(key.key);
        return key.key;
    }

    if (mode == 1 || mode == 4 || !k.box.open) {
        int top = k.box.open ? k.box.g.top : cursorRow(con), col = k.box.open ? k.box.g.col : cursorCol(con);
        closeListBox(con, k.box);
        configure(k, entries, w, bottomLimit, top, col, true);
        k.box.current = current;
        openListBox(con, k.box, colors);
    } else if (mode == 2) {
        k.entries = entries;
        k.entries.resize(size_t(n));
        k.box.cfg.count = n;
        k.box.current = current;
        redrawListBox(con, k.box, colors);
    } else {
        k.box.current = current;
    }
    mode = 3;
    ListKey key = runListBox(con, k.box, colors);
    current = k.box.current;
    result = keyCodeText(key.key);
    if (key.key == kKeyEnter || key.key == kKeyEsc) mode = 4;
    return key.key;
}
