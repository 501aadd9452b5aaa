#include "ingredients/ingrselect.h"

#include <cstring>
#include <string>

#include "catalog/sortorders.h"
#include "console/platform/console.h"
#include "console/text/numtext.h"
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

void buildIngredientSelection(const CatalogContext& ctx, IngredientSelection& sel) {
    buildListing(ctx, sel.list, RecordFile{kIngredFile, kIngredRecordLen, ingr::kIngrNumAt}, fillEntry,
                 kIngredientSorts);
    sel.built = true;
}

void prepareIngredientSelection(IngredientSelection& sel, const CatalogContext& ctx) {
    prepareSelection(sel, "Sorting.....", [&](Listing&) { buildIngredientSelection(ctx, sel); }, ctx);
}

void discardIngredientSelection(IngredientSelection& sel) {
    discardSelection(sel);
}

std::optional<int32_t> runIngredientSelection(IngredientSelection& sel, const SelectionPlace& at,
                                              const CatalogContext& ctx) {
    // Its shadow beside the frame starts at the frame's top row.
    static const SelectionView view{
        .sorts = &kIngredientSorts, .width = kTextWidth, .line = entryText, .shadowFromTop = true};
    return runSelection(sel, view, at, ctx);
}
