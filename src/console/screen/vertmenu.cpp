/*
 * Turns a list of texts into a configuration of the list engine, which does the drawing, key
 * handling and searching. One path opens, runs and closes a local window in a single call; the
 * other splits these steps over a window the caller keeps. Both go through configure, which must
 * run before the box is opened because the engine reads its rows through the callbacks set there.
 */
#include "console/screen/vertmenu.h"

#include <algorithm>

#include "console/platform/console.h"
#include "console/screen/listbox.h"

namespace {

// The window over its own copy of the entries; keepOpen hands back the keys
// the menu does not handle itself.
void configure(MenuWindow& m, const std::vector<std::string>& entries, int current, const MenuPlace& at,
               bool keepOpen) {
    m.entries = entries;
    // Drops trailing empty entries only: "A", "", "B", "" keeps three, the blank second one
    // included.
    m.entries.resize(size_t(menuEntryCount(entries)));
    ListBoxConfig& c = m.box.cfg;
    c = ListBoxConfig{};
    c.top = at.top;
    c.left = at.left;
    // The frame takes four columns beyond the text, so a wider text could not fit on the screen.
    c.width = std::clamp(at.width, 1, kScreenCols - 4);
    c.bottomLimit = at.bottomLimit;
    c.shadow = true;
    c.discardPressesOnOpen = true;
    c.returnUnhandled = keepOpen;
    c.count = int(m.entries.size());
    // The callbacks keep this pointer, so the window must not be copied or moved while they are in
    // use. Rows count from 1, hence i - 1.
    const std::vector<std::string>* e = &m.entries;
    c.rowText = [e](int i) { return (*e)[size_t(i - 1)]; };
    c.isSeparator = [e](int i) { return (*e)[size_t(i - 1)] == "-"; };
    c.searchChar = [e](int i) { return menuSearchChar((*e)[size_t(i - 1)]); };
    m.box.current = current;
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
    // Filled by position: the order must match the fields of MenuGeometry, as the reverse list in
    // menuThumbRow must match ListGeometry.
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
    // "[ab" gives 'b', while "[a" is too short and gives 0.
    if (entry[0] == '[') return entry.size() >= 3 ? entry[2] : 0;
    return entry[0];
}

int menuSearch(const std::vector<std::string>& entries, int count, int current, char ch) {
    // Keeps the callbacks from indexing past the vector when count is too large.
    count = std::min(count, int(entries.size()));
    return listSearch(
        count, current, ch, [&](int i) { return menuSearchChar(entries[size_t(i - 1)]); },
        [&](int i) { return entries[size_t(i - 1)] == "-"; });
}

MenuEnd runMenu(Console& con, const std::vector<std::string>& entries, int current, const MenuPlace& at,
                const ScreenColors& colors) {
    if (menuEntryCount(entries) == 0) return {current, false};
    MenuWindow m;
    configure(m, entries, current, at, false);
    openListBox(con, m.box, colors);
    ListKey key = runListBox(con, m.box, colors);
    closeListBox(con, m.box);
    setCursorVisible(con, true);
    return {m.box.current, key.key == kKeyEnter};
}

void openMenu(Console& con, MenuWindow& m, const std::vector<std::string>& entries, int current,
              const MenuPlace& at, const ScreenColors& colors) {
    // Comes before configure, which replaces the entries and settings an open window still uses.
    closeListBox(con, m.box);
    if (menuEntryCount(entries) == 0) return;
    configure(m, entries, current, at, true);
    openListBox(con, m.box, colors);
}

ListKey runOpenMenu(Console& con, MenuWindow& m, const ScreenColors& colors) {
    if (!m.box.open) return {kKeyEsc, false};
    return runListBox(con, m.box, colors);
}

void closeMenu(Console& con, MenuWindow& m) {
    closeListBox(con, m.box);
}
