// The mix editor: the entries of one mix file with their figures and the
// totals of the whole mix; insert, change, delete and print. Every change is
// saved at once; the entry it touched is costed again and the totals added
// up anew.
#include <algorithm>
#include <string>
#include <vector>

#include "catalog/complines.h"
#include "catalog/costs.h"
#include "catalog/listing.h"
#include "catalog/itemscreen.h"
#include "catalog/listrun.h"
#include "catalog/selection.h"
#include "catalog/sortorders.h"
#include "catalog/unreadable.h"
#include "console/platform/console.h"
#include "console/screen/listbox.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "console/screen/scrndisp.h"
#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "menuitems/menulst.h"
#include "menumix/menumix.h"
#include "menumix/mixfigures.h"
#include "kitchen/mixfile.h"
#include "menumix/mixprint.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/recreader.h"
#include "catalog/unwritable.h"

namespace {

// The picker keeps each item's food cost beside its listing fields.
constexpr int kPickerCostAt = 40;

struct ShownMix {
    MixList entries;
    std::vector<MixLine> lines;
    MixTotals totals;
    bool readable = true; // false: the file is kept as it is, never saved over
};

MixTotals totalsOf(const std::vector<MixLine>& lines) {
    MixTotals t;
    for (const MixLine& l : lines) t.add(l);
    return t;
}

// Each entry costed from its menu item record and the cost tables.
ShownMix loadAndCost(const CatalogContext& ctx, std::string_view fileName, const CostTables& tables) {
    ShownMix m;
    m.entries = loadMix(ctx.files, fileName, m.readable);
    MenuReader items(ctx.files);
    CostingFiles costing(ctx.files, tables);
    m.lines.reserve(m.entries.size());
    for (const MixEntry& e : m.entries) m.lines.push_back(mixLine(e, items, costing));
    m.totals = totalsOf(m.lines);
    return m;
}

// The line of entry i costed again, after a change of that entry alone.
void recostLine(ShownMix& m, size_t i, const CatalogContext& ctx, const CostTables& tables) {
    MenuReader items(ctx.files);
    CostingFiles costing(ctx.files, tables);
    m.lines[i] = mixLine(m.entries[i], items, costing);
    m.totals = totalsOf(m.lines);
}

void showMixScreen(std::string_view fileName, const ShownMix& m, const CatalogContext& ctx) {
    showNamedScreen(ctx.con, "menu-mix-editor", ctx.displayMode);
    // The name stands out from the white "Current file =" before it.
    writeAt(ctx.con, fileName, 1, 42, ctx.colors.accentAttr);
    // The whole row inside the box: "$ TOTALS:" where the screen has it, the
    // totals from column 42 (further left when one is too wide for its picture).
    writeAt(ctx.con, mixTableTotals(m.totals), 22, 2, 255);
}

// Writes the changed list over the file shown, true once it is there; what
// could not be read is never written over.
bool saveChange(const ShownMix& shown, std::string_view fileName, const CatalogContext& ctx) {
    if (!shown.readable) {
        unreadableFileNotice(fileName, ctx);
        return false;
    }
    if (saveMix(ctx.files, shown.entries, fileName)) return true;
    showWarning(ctx.con, 11, notWrittenText(ctx, {"The mix file could not be saved.  It keeps what it held before.", 36}),
                90, ctx.colors);
    return false;
}

// The menu items to insert from: built on the first F3 from one read of
// MENU.DAT, kept while the editor runs; each item's food cost is kept
// beside its listing fields.
void buildPicker(const CatalogContext& ctx, Listing& list, const CostTables& tables) {
    CostingFiles costing(ctx.files, tables);
    // Summed in double, kept as a single.
    buildMenuItemListing(ctx, list, [&](uint8_t* e, const uint8_t* rec) {
        putF32(e + kPickerCostAt, float(costMenuItem(rec, costing).totalDouble));
    });
}

std::string pickerLine(const uint8_t* e, int order) {
    return menuItemListingLine(e, order) + picture(getF32(e + kPickerCostAt), "$$####,.####");
}

// The picker window under the "Escape" bar: the chosen menu item.
std::optional<int32_t> pickMenuItem(Selection& picker, const CatalogContext& ctx, const CostTables& tables) {
    prepareSelection(
        picker, "Calculating and Sorting .....", [&](Listing& l) { buildPicker(ctx, l, tables); }, ctx);
    const int width = int(selectionHeadingOf(kMenuItemSorts, storedSortOrder(ctx, kMenuItemSorts)).size());
    const SelectionView view{&kMenuItemSorts, width, pickerLine, true};
    // Bottom limit 23, as the other pickers: the shadow stops above the bar.
    return runSelection(picker, view, {"menu-mix-escape", 13, 15, 23}, ctx);
}

// The quantity window for one entry of the mix; F6 stores the quantity and
// the menu item's current description, true. Esc: false, nothing changes.
bool editQuantity(MixEntry& e, const CatalogContext& ctx) {
    MenuBytes rec{};
    if (readRecordInUse<MenuItem>(ctx.files, e.menuNum, rec) != RecordFault::None) return false;
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    paintAttr(ctx.con, 16, 74, 23, 75, 0x08);
    paintAttr(ctx.con, 23, 9, 23, 75, 0x08);
    showNamedScreen(ctx.con, "menu-mix-hint", ctx.displayMode);

    QuantityForm form{.screenName = "menu-mix-quantity",
                      .formName = "mixqty",
                      .qtyHelp = "Input the usage quantity of this menu item.",
                      .saveHelp = "Save the mix file with any changes."};
    form.descr = stored<&MenuItem::descrip>(rec.data());
    form.usedBy = stored<&MenuItem::dept>(rec.data());
    const std::optional<float> qty = runQuantityForm(form, e.qty, ctx);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    if (!qty) return false;
    e.qty = *qty;
    e.descrip = form.descr; // the marker of a reused record goes with it
    return true;
}

} // namespace

void runMixEditor(std::string_view fileName, const CatalogContext& ctx) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    Selection picker;
    // Nothing the editor does changes a cost: the tables serve the whole visit.
    CostTables visit;
    const CostTables& tables = screenCostTables(ctx, visit);
    // Loaded and costed once; every change after that is saved and costs
    // again only the entry it touched.
    ShownMix m = loadAndCost(ctx, fileName, tables);
    int position = 1;
    // A mix that cannot be read is never shown empty: back to the list.
    if (!m.readable) unreadableFileNotice(fileName, ctx);
    while (m.readable) {
        showMixScreen(fileName, m, ctx);
        const int count = int(m.entries.size());
        // The changed mix written; what could not be read is never written over.
        auto change = [&] { return saveChange(m, fileName, ctx); };

        ComponentScreen screen;
        screen.top = 4;
        screen.left = 1;
        screen.width = 76;
        screen.textIndent = 1;
        screen.bottomLimit = 19;
        screen.caption = "";
        screen.count = count;
        screen.rowText = [&](int i) { return mixTableLine(m.entries[size_t(i - 1)], m.lines[size_t(i - 1)]); };
        screen.searchChar = [&](int i) { return m.entries[size_t(i - 1)].descrip[0]; };
        screen.screenName = "menu-mix-editor";
        screen.helpScreen = "menu-mix-editor-help";
        screen.noLinesEnter = screen.noLinesDelete = "There are no menu items in this file.";
        screen.deleteQuestion = "Delete the highlighted menu item? (Y / N)";
        // The quantity window leaves the list as it is.
        screen.unlightToEdit = false;
        screen.editLine = [&](int line) {
            const size_t at = size_t(line - 1);
            MixEntry e = m.entries[at];
            if (!editQuantity(e, ctx)) return false;
            std::swap(m.entries[at], e);
            if (change()) recostLine(m, at, ctx, tables);
            else std::swap(m.entries[at], e); // the file keeps what it held, and so does the screen
            return true;
        };
        screen.removeLine = [&](int line) {
            const auto at = m.entries.begin() + std::ptrdiff_t(line - 1);
            MixEntry gone = std::move(*at);
            m.entries.erase(at);
            if (change()) {
                m.lines.erase(m.lines.begin() + std::ptrdiff_t(line - 1));
                m.totals = totalsOf(m.lines);
            } else {
                m.entries.insert(m.entries.begin() + std::ptrdiff_t(line - 1), std::move(gone));
            }
        };
        screen.onKey = [&](int key, int line, const ListBox&) {
            switch (key) {
            case kKeyF3: {
                const std::optional<int32_t> num = pickMenuItem(picker, ctx, tables);
                if (!num) return false;
                const size_t at = count == 0 ? 0 : size_t(line - 1);
                MixEntry e{"", 0, *num};
                if (!editQuantity(e, ctx)) return true;
                m.entries.insert(m.entries.begin() + std::ptrdiff_t(at), std::move(e));
                if (change()) {
                    m.lines.insert(m.lines.begin() + std::ptrdiff_t(at), MixLine{});
                    recostLine(m, at, ctx, tables);
                } else {
                    m.entries.erase(m.entries.begin() + std::ptrdiff_t(at));
                }
                return true;
            }
            case kKeyF10: printMix(m.entries, fileName, m.totals, ctx, tables); return false;
            default: return false;
            }
        };
        // The same place in the list; after the last entry was deleted, the new last one.
        const ComponentRun run = runComponentScreen(screen, std::clamp(position, 1, std::max(1, count)), ctx);
        position = run.line;
        if (run.end == ComponentEnd::Esc) break;
    }
    locate(ctx.con, 1, 1, false);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}
