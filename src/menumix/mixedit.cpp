// The mix editor: the entries of one mix file with their figures and the
// totals of the whole mix; insert, change, delete and print. Every change is
// saved at once and the mix is loaded and costed afresh from the file.
#include <algorithm>
#include <string>
#include <vector>

#include "catalog/complines.h"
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

namespace {

// The picker keeps each item's food cost beside its listing fields.
constexpr int kPickerCostAt = 40;

struct ShownMix {
    MixList entries;
    std::vector<MixLine> lines;
    MixTotals totals;
    bool readable = true; // false: the file is kept as it is, never saved over
};

ShownMix loadAndCost(const CatalogContext& ctx, std::string_view fileName) {
    ShownMix m;
    m.entries = loadMix(ctx.files, fileName, m.readable);
    MenuReader items(ctx.files);
    items.remember();
    CostingFiles costing(ctx.files);
    costing.remember();
    m.lines.reserve(m.entries.size());
    for (const MixEntry& e : m.entries) {
        m.lines.push_back(mixLine(e, items, costing));
        m.totals.add(m.lines.back());
    }
    return m;
}

void showMixScreen(std::string_view fileName, const ShownMix& m, const CatalogContext& ctx) {
    showNamedScreen(ctx.con, "menu-mix-editor", ctx.displayMode);
    // The name stands out from the white "Current file =" before it.
    writeAt(ctx.con, fileName, 1, 42, ctx.colors.accentAttr);
    // The whole row inside the box: "$ TOTALS:" where the screen has it, the
    // totals from column 42 (further left when one is too wide for its picture).
    writeAt(ctx.con, mixTableTotals(m.totals), 22, 2, 255);
}

// Writes the changed list over the file shown; what could not be read is
// never written over.
void saveChange(const ShownMix& shown, const MixList& mix, std::string_view fileName,
                const CatalogContext& ctx) {
    if (!shown.readable)
        unreadableFileNotice(fileName, ctx);
    else if (!saveMix(ctx.files, mix, fileName))
        showWarning(ctx.con, 11, {"The mix file could not be saved.  It keeps what it held before.", 36}, 90, ctx.colors);
}

// The menu items to insert from: built on the first F3, kept while the
// editor runs; each item's food cost is kept beside its listing fields.
void buildPicker(const CatalogContext& ctx, Listing& list) {
    buildMenuItemListing(ctx, list);
    // Summed in double, kept as a single.
    MenuReader items(ctx.files);
    CostingFiles costing(ctx.files);
    costing.remember();
    for (int i = 1; i <= list.count(); ++i) {
        const uint8_t* rec = items.find(list.recordNo(i));
        putF32(list.entry(i) + kPickerCostAt, rec ? float(costMenuItem(rec, costing).totalDouble) : 0.0f);
    }
}

std::string pickerLine(const uint8_t* e, int order) {
    return menuItemListingLine(e, order) + picture(getF32(e + kPickerCostAt), "$$####,.####");
}

// The picker window under the "Escape" bar: the chosen menu item.
std::optional<int32_t> pickMenuItem(Selection& picker, const CatalogContext& ctx) {
    prepareSelection(
        picker, "Calculating and Sorting .....", [&](Listing& l) { buildPicker(ctx, l); }, ctx);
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
    int position = 1;
    for (;;) {
        ShownMix m = loadAndCost(ctx, fileName);
        // A mix that cannot be read is never shown empty: back to the list.
        if (!m.readable) {
            unreadableFileNotice(fileName, ctx);
            break;
        }
        showMixScreen(fileName, m, ctx);
        const int count = int(m.entries.size());
        // The changed mix written; what could not be read is never written over.
        auto change = [&](const MixList& mix) { saveChange(m, mix, fileName, ctx); };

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
            MixList mix = m.entries;
            if (!editQuantity(mix[size_t(line - 1)], ctx)) return false;
            change(mix);
            return true;
        };
        screen.removeLine = [&](int line) {
            MixList mix = m.entries;
            mix.erase(mix.begin() + std::ptrdiff_t(line - 1));
            change(mix);
        };
        screen.onKey = [&](int key, int line, const ListBox&) {
            switch (key) {
            case kKeyF3: {
                const std::optional<int32_t> num = pickMenuItem(picker, ctx);
                if (!num) return false;
                MixList mix = m.entries;
                const size_t at = count == 0 ? 0 : size_t(line - 1);
                mix.insert(mix.begin() + std::ptrdiff_t(at), MixEntry{"", 0, *num});
                if (editQuantity(mix[at], ctx)) change(mix);
                return true;
            }
            case kKeyF10: printMix(m.entries, fileName, m.totals, ctx); return false;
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
