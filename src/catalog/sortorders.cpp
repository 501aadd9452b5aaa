/*
 * Turns a catalogue's 1-based sort order number into sort keys, column layout and headings, and
 * lets the user change the stored number. Lookups go from the order to its layout index and from
 * there to fields and headings, so orders that lead with the same fields share one layout. The
 * number itself lives in the settings file: storedSortOrder reloads it, and chooseSortOrder
 * compares the menu's pick with it before saving.
 */
#include "catalog/sortorders.h"

#include <vector>

#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/screen/vertmenu.h"
#include "storage/bytes.h"
#include "storage/settings.h"
#include "catalog/unwritable.h"

namespace {

using F = ListField;
constexpr F D = F::Descr, P = F::Dept, V = F::Vendor;

// ---- Recipes and menu items: 3 orders over department and description ---------
constexpr SortOrder kDeptDescrOrderList[] = {
    {"NO SORTING", {}, 0, 1},
    {"Dept/Description", {P, D}, 2, 1},
    {"Description/Dept", {D, P}, 2, 2},
};
constexpr ColumnLayout kDeptDescrLayoutList[] = {{{P, D}, 2}, {{D, P}, 2}};
constexpr std::string_view kDeptDescrHeadingList[] = {
    "    DEPT           DESCRIPTION         ",
    "         DESCRIPTION           DEPT    ",
};
// The default branch serves Descr, which is also what an unset slot of a key or field array holds,
// its value being 0.
FieldSpan spanOf(const SortOrderTable& t, ListField f) {
    switch (f) {
    case F::Dept: return t.dept;
    case F::Vendor: return t.vendor;
    default: return t.descr;
    }
}

} // namespace

// Descriptions take bytes 0 to 24 of an entry and departments bytes 25 to 32; vendor width 0 means
// none. The orders, layouts and listing headings are spans over constants of this file, but
// selectionHeadings is not copied, so the caller's array must outlive the table.
SortOrderTable deptDescrSorts(std::string_view catalogue, int settingsOffset,
                              std::span<const std::string_view> selectionHeadings) {
    return {catalogue, settingsOffset, kDeptDescrOrderList, kDeptDescrLayoutList, {0, 25}, {25, 8}, {0, 0},
            kDeptDescrHeadingList, selectionHeadings, 10, 31, 16};
}

int sortOrderCount(const SortOrderTable& t) {
    return int(t.orders.size());
}

const SortOrder* sortOrderOf(const SortOrderTable& t, int order) {
    return order >= 1 && order <= sortOrderCount(t) ? &t.orders[size_t(order - 1)] : nullptr;
}

// keys needs room for the order's keyCount entries, at most 3. Order 2 of the department tables
// gives {25, 8}, then {0, 25}.
int sortKeysOf(const SortOrderTable& t, int order, SortKey* keys) {
    const SortOrder* o = sortOrderOf(t, order);
    if (!o) return 0;
    for (int i = 0; i < o->keyCount; ++i) {
        FieldSpan s = spanOf(t, o->keys[size_t(i)]);
        keys[i] = SortKey{int16_t(s.offset), int16_t(s.width)};
    }
    return o->keyCount;
}

int layoutIndexOf(const SortOrderTable& t, int order) {
    const SortOrder* o = sortOrderOf(t, order);
    int l = o ? o->layout : 1;
    // The index is checked against the table as well, so layoutOf can subtract 1 and use it
    // directly, provided the table has at least one layout.
    return l >= 1 && l <= int(t.layouts.size()) ? l : 1;
}

const ColumnLayout& layoutOf(const SortOrderTable& t, int order) {
    return t.layouts[size_t(layoutIndexOf(t, order) - 1)];
}

std::string_view listingHeadingOf(const SortOrderTable& t, int order) {
    size_t l = size_t(layoutIndexOf(t, order) - 1);
    // A table may give fewer headings than layouts; the heading is then empty.
    return l < t.listingHeadings.size() ? t.listingHeadings[l] : std::string_view();
}

std::string_view selectionHeadingOf(const SortOrderTable& t, int order) {
    size_t l = size_t(layoutIndexOf(t, order) - 1);
    return l < t.selectionHeadings.size() ? t.selectionHeadings[l] : std::string_view();
}

std::string leadingColumns(const SortOrderTable& t, int order, const uint8_t* entry) {
    const ColumnLayout& l = layoutOf(t, order);
    std::string s;
    for (int i = 0; i < l.count; ++i) {
        FieldSpan f = spanOf(t, l.fields[size_t(i)]);
        s += getText(entry + f.offset, f.width);
        s += "  ";
    }
    return s;
}

int storedSortOrder(const CatalogContext& ctx, const SortOrderTable& t) {
    loadSettings(ctx.files, ctx.settings);
    return sortOrderAt(ctx.settings, t.settingsOffset);
}

bool chooseSortOrder(const SortOrderTable& t, const CatalogContext& ctx) {
    if (!fileExists(ctx.files, kSettingsFile)) createFile(ctx.files, kSettingsFile);
    int current = storedSortOrder(ctx, t);
    std::vector<std::string> names;
    for (const SortOrder& o : t.orders) names.emplace_back(o.name);
    const MenuEnd picked = runMenu(ctx.con, names, current, {t.menuRow, t.menuCol, t.menuWidth, 24}, ctx.colors);
    setCursorVisible(ctx.con, false);
    // Picking the order already in effect ends here, without a write.
    if (!picked.chosen || picked.entry == current) return false;
    SettingsChange c = changeSortOrder(ctx.files, ctx.settings, t.settingsOffset, picked.entry);
    // Only Saved counts as a change; an outcome that is neither Saved nor Failed returns false
    // without a warning.
    if (c != SettingsChange::Failed) return c == SettingsChange::Saved;
    locate(ctx.con, 10, 1);
    showWarning(ctx.con, 10,
                notWrittenText(ctx, {"The sort order could not be saved: SETUP.DAT could not be written.", 40}), 90,
                ctx.colors);
    return false;
}
