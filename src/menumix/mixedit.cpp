// The mix editor: the entries of one mix file with their figures and the
// totals of the whole mix; insert, change, delete and print. Every change is
// saved at once and the mix is loaded and costed afresh from the file.
#include <algorithm>
#include <string>
#include <vector>

#include "catalog/complines.h"
#include "catalog/listing.h"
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

void showMixScreen(std::string_view fileName, const ShownMix& m, const CatalogContext& ctx, int displayMode) {
    showNamedScreen(ctx.con, "menu-mix-editor", displayMode);
    // The name stands out from the white "Current file =" before it.
    writeAt(ctx.con, fileName, 1, 42, ctx.colors.accentAttr);
    // The whole row inside the box: "$ TOTALS:" where the screen has it, the
    // totals from column 42 (further left when one is too wide for its picture).
    writeAt(ctx.con, mixTableTotals(m.totals), 22, 2, 255);
}

void noEntriesNotice(const CatalogContext& ctx) {
    showWarning(ctx.con, 11, "There are no menu items in this file.", 54, ctx.colors);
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
    return menuItemListingLine(e, order) + formatPicture(singleText(getF32(e + kPickerCostAt)), "$$####,.####");
}

// The picker window under the "Escape" bar; true with the chosen menu item.
bool pickMenuItem(Selection& picker, int32_t& num, const CatalogContext& ctx, int displayMode) {
    prepareSelection(
        picker, "Calculating and Sorting .....", [&](Listing& l) { buildPicker(ctx, l); }, ctx);
    std::vector<Cell> bar;
    saveRect(ctx.con, 25, 1, 25, kScreenCols, bar);
    showNamedScreen(ctx.con, "menu-mix-escape", displayMode);
    const int width = int(selectionHeadingOf(kMenuItemSorts, storedSortOrder(ctx, kMenuItemSorts)).size());
    const SelectionView view{&kMenuItemSorts, width, pickerLine, true};
    locate(ctx.con, 13, 15, false);
    // Bottom limit 23, as the other pickers: the shadow stops above the bar.
    bool chosen = runSelection(picker, view, 23, num, ctx);
    restoreRect(ctx.con, 25, 1, 25, kScreenCols, bar);
    return chosen;
}

// The quantity window for one entry of the mix; F6 stores the quantity and
// the menu item's current description, true. Esc: false, nothing changes.
bool editQuantity(MixEntry& e, const CatalogContext& ctx, int displayMode) {
    MenuBytes rec{};
    if (readRecordInUse<MenuItem>(ctx.files, e.menuNum, rec) != RecordFault::None) return false;
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    paintAttr(ctx.con, 16, 74, 23, 75, 0x08);
    paintAttr(ctx.con, 23, 9, 23, 75, 0x08);
    showNamedScreen(ctx.con, "menu-mix-hint", displayMode);

    QuantityForm form;
    form.screenName = "menu-mix-quantity";
    form.displayMode = displayMode;
    form.formName = "mixqty";
    form.descr = stored<&MenuItem::descrip>(rec.data());
    form.usedBy = stored<&MenuItem::dept>(rec.data());
    form.qtyHelp = "Input the usage quantity of this menu item.";
    form.saveHelp = "Save the mix file with any changes.";
    form.escHelp = "Return to the previous screen.";
    float qty = e.qty;
    bool kept = runQuantityForm(form, qty, ctx);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    if (!kept) return false;
    e.qty = qty;
    e.descrip = form.descr; // the marker of a reused record goes with it
    return true;
}

} // namespace

void runMixEditor(std::string_view fileName, const CatalogContext& ctx, int displayMode) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    Selection picker;
    int position = 1;
    for (bool leave = false; !leave;) {
        ShownMix m = loadAndCost(ctx, fileName);
        // A mix that cannot be read is never shown empty: back to the list.
        if (!m.readable) {
            unreadableFileNotice(fileName, ctx);
            break;
        }
        showMixScreen(fileName, m, ctx, displayMode);

        ListBox box;
        box.cfg.top = 4;
        box.cfg.left = 1;
        box.cfg.width = 76;
        box.cfg.textIndent = 1;
        box.cfg.bottomLimit = 19;
        box.cfg.saveUnder = false;
        box.cfg.count = int(m.entries.size());
        box.cfg.rowText = [&](int i) { return mixTableLine(m.entries[size_t(i - 1)], m.lines[size_t(i - 1)]); };
        box.cfg.searchChar = [&](int i) { return m.entries[size_t(i - 1)].descrip[0]; };
        box.cfg.keyBar = keyBarOf("menu-mix-editor");
        // The same place in the list; after the last entry was deleted, the new last one.
        position = std::clamp(position, 1, std::max(1, box.cfg.count));
        box.current = position;
        openListBox(ctx.con, box, ctx.colors);

        for (bool changed = false; !changed && !leave;) {
            ListKey k = runListBox(ctx.con, box, ctx.colors);
            const bool empty = m.entries.empty();
            if (!empty) position = box.current;
            switch (k.key) {
            case kKeyEnter: {
                if (empty) {
                    noEntriesNotice(ctx);
                    break;
                }
                MixList mix = m.entries;
                if (editQuantity(mix[size_t(position - 1)], ctx, displayMode)) {
                    saveChange(m, mix, fileName, ctx);
                    changed = true;
                }
                break;
            }
            case kKeyF3: {
                int32_t num = 0;
                if (!pickMenuItem(picker, num, ctx, displayMode)) break;
                MixList mix = m.entries;
                size_t at = empty ? 0 : size_t(position - 1);
                mix.insert(mix.begin() + std::ptrdiff_t(at), MixEntry{"", 0, num});
                if (editQuantity(mix[at], ctx, displayMode)) saveChange(m, mix, fileName, ctx);
                changed = true;
                break;
            }
            case kKeyF4:
                if (empty) {
                    noEntriesNotice(ctx);
                    break;
                }
                if (askYesNo(ctx.con, 13, "Delete the highlighted menu item? (Y / N)", ctx.colors)) {
                    MixList mix = m.entries;
                    mix.erase(mix.begin() + std::ptrdiff_t(position - 1));
                    saveChange(m, mix, fileName, ctx);
                    changed = true;
                }
                break;
            case kKeyF10:
                printMix(m.entries, fileName, m.totals, ctx, displayMode);
                break;
            case kKeyF1: showHelpPage(ctx, "menu-mix-editor-help", displayMode); break;
            case kKeyEsc: leave = true; break;
            default: break;
            }
        }
        closeListBox(ctx.con, box);
    }
    locate(ctx.con, 1, 1, false);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}
