/*
 * Offers the ingredients for insertion into a recipe or menu item. pickIngredient takes the kept
 * selection, has prepareIngredientSelection build it if needed, and runs it on the screen; the
 * built flag carries the state between visits until the list is discarded. Building, sorting and
 * running are left to the shared listing and selection code, which gets this file's entry layout
 * and line text.
 */
#include "ingredients/ingrselect.h"

#include <string>

#include "catalog/memory.h"
#include "catalog/sortorders.h"
#include "ingredients/ingrlist.h"
#include "console/platform/console.h"
#include "console/text/numtext.h"
#include "kitchen/records.h"
#include "storage/bytes.h"

namespace {

constexpr int kTextWidth = 67; // frame from the corner's column to 70 columns right of it

void fillEntry(uint8_t* e, const uint8_t* r) {
    // Description, vendor and department must stay at the offsets of the listing's entries (0, 25
    // and 35), because both lists are sorted and printed through kIngredientSorts.
    copyStored<&Ingredient::descr>(e + ingrsel::kDescrAt, r);
    copyStored<&Ingredient::vendor>(e + ingrsel::kVendorAt, r);
    copyStored<&Ingredient::dept>(e + ingrsel::kDeptAt, r);
    copyStored<&Ingredient::usedBy>(e + ingrsel::kUsedByAt, r);
    copyStored<&Ingredient::unitCost>(e + ingrsel::kUnitCostAt, r);
    e[ingrsel::kBlanksAt] = e[ingrsel::kBlanksAt + 1] = ' ';
}

std::string entryText(const uint8_t* e, int order) {
    return leadingColumns(kIngredientSorts, order, e) + getText(e + ingrsel::kUsedByAt, 7) +
           picture(getF64(e + ingrsel::kUnitCostAt), "$$###.####") + "  ";
}

} // namespace

void buildIngredientSelection(const CatalogContext& ctx, IngredientSelection& sel) {
    buildListing(ctx, sel.list, kRecordFile<Ingredient>, fillEntry,
                 kIngredientSorts);
    sel.built = true;
}

void prepareIngredientSelection(IngredientSelection& sel, const CatalogContext& ctx) {
    // The callback ignores its Listing argument: buildIngredientSelection fills sel.list itself
    // and also sets sel.built.
    prepareSelection(sel, "Sorting.....", [&](Listing&) { buildIngredientSelection(ctx, sel); }, ctx);
}

void discardIngredientSelection(IngredientSelection& sel) {
    discardSelection(sel);
}

std::optional<int32_t> pickIngredient(const SelectionPlace& at, const CatalogContext& ctx) {
    IngredientSelection& sel = ctx.kept.ingredientSelection;
    prepareIngredientSelection(sel, ctx);
    return runIngredientSelection(sel, at, ctx);
}

std::optional<int32_t> runIngredientSelection(IngredientSelection& sel, const SelectionPlace& at,
                                              const CatalogContext& ctx) {
    // Its shadow beside the frame starts at the frame's top row.
    static const SelectionView view{
        .sorts = &kIngredientSorts, .width = kTextWidth, .line = entryText, .shadowFromTop = true};
    return runSelection(sel, view, at, ctx);
}
