#include "ingredients/ingrselect.h"

#include <cstring>
#include <string>

#include "catalog/sortorders.h"
#include "console/console.h"
#include "console/listbox.h"
#include "console/msgbox.h"
#include "console/numtext.h"
#include "ingredients/ingrrec.h"
#include "storage/bytes.h"

namespace {

constexpr int kTextWidth = 67; // frame from the corner's column to 70 columns right of it

void fillEntry(uint8_t* e, const uint8_t* r) {
    std::memcpy(e + ingrsel::kDescrAt, r + ingr::kDescrAt, ingr::kDescrLen);
    std::memcpy(e + ingrsel::kVendorAt, r + ingr::kVendorAt, ingr::kVendorLen);
    std::memcpy(e + ingrsel::kDeptAt, r + ingr::kDeptAt, ingr::kDeptLen);
    std::memcpy(e + ingrsel::kUsedByAt, r + ingr::kUsedByAt, ingr::kUsedByLen);
    std::memcpy(e + ingrsel::kUnitCostAt, r + ingr::kUnitCostAt, 8);
    e[ingrsel::kBlanksAt] = e[ingrsel::kBlanksAt + 1] = ' ';
}

std::string entryText(const uint8_t* e, int order) {
    return leadingColumns(kIngredientSorts, order, e) + getText(e + ingrsel::kUsedByAt, 7) +
           formatPicture(doubleText(getF64(e + ingrsel::kUnitCostAt)), "$$###.####") + "  ";
}

} // namespace

IngredientSelection& ingredientSelection() {
    static IngredientSelection sel;
    return sel;
}

void buildIngredientSelection(IngredientSelection& sel) {
    buildListing(sel.list, RecordFile{kIngredFile, kIngredRecordLen, ingr::kIngrNumAt}, fillEntry,
                 kIngredientSorts);
    sel.built = true;
}

void prepareIngredientSelection(IngredientSelection& sel, const ScreenColors& colors) {
    if (sel.built) return;
    locate(11, cursorCol());
    messageBox("Sorting.....", 12, colors);
    refreshScreen(); // the notice shows while the file is read
    buildIngredientSelection(sel);
    messageBox("", 0, colors);
}

void discardIngredientSelection(IngredientSelection& sel) {
    sel.list.bytes.clear();
    sel.list.bytes.shrink_to_fit();
    sel.built = false;
}

bool runIngredientSelection(IngredientSelection& sel, int bottomLimit, int32_t& ingrNum,
                            const ScreenColors& colors) {
    const int order = storedSortOrder(kIngredientSorts);
    const int top = cursorRow(), left = cursorCol();
    writeAt(std::string(selectionHeadingOf(kIngredientSorts, order)), top - 1, left,
            colors.textAttr);

    ListBox box;
    box.cfg.top = top;
    box.cfg.left = left;
    box.cfg.width = kTextWidth;
    box.cfg.bottomLimit = bottomLimit;
    box.cfg.shadow = true;
    box.cfg.shadowFromTop = true;
    box.cfg.count = sel.list.shownCount();
    box.cfg.rowText = [&](int i) { return entryText(sel.list.entry(i), order); };
    box.cfg.searchChar = [&](int i) { return char(sel.list.entry(i)[ingrsel::kDescrAt]); };
    box.cfg.keyBar = {{36, 45, kKeyEsc}};
    box.cfg.returnUnhandled = false;
    if (sel.highlight < 1 || sel.highlight > box.cfg.count) sel.highlight = 1;
    box.current = sel.highlight;

    openListBox(box, colors);
    ListKey k;
    do {
        k = runListBox(box, colors);
    } while (k.key != kKeyEnter && k.key != kKeyEsc);
    closeListBox(box);
    sel.highlight = box.current;
    if (k.key != kKeyEnter || !sel.list.valid(box.current)) return false;
    ingrNum = sel.list.recordNo(box.current);
    return true;
}
