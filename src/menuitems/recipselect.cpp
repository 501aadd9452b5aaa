/*
 * Builds the list of recipes with their unit costs and runs the selection screen over it.
 * prepareRecipeSelection fills the list through buildRecipeSelection, and runRecipeSelection then
 * shows it, with entryText making each row from the stored entry bytes. The list has to be
 * prepared before it is run.
 */
#include "menuitems/recipselect.h"

#include <cstring>
#include <string>

#include "catalog/costs.h"
#include "catalog/sortorders.h"
#include "recipes/reciplst.h"
#include "console/text/numtext.h"
#include "kitchen/costing.h"
#include "storage/bytes.h"

namespace {

constexpr int kTextWidth = 57;

std::string entryText(const uint8_t* e, int order) {
    return leadingColumns(kRecipeSorts, order, e) + getText(e + recsel::kUsedByAt, kField<&Recipe::usedBy>.width) +
           "  " + picture(getF64(e + recsel::kUnitCostAt), "$$###.####") + "  ";
}

} // namespace

bool buildRecipeSelection(const CatalogContext& ctx, Listing& list) {
    // Recipes share ingredients: their costs come from one pass over INGRED.DAT.
    CostTables visit;
    CostingFiles costing(ctx.files, screenCostTables(ctx, visit, false));
    auto fill = [&](uint8_t* e, const uint8_t* r) {
        copyStored<&Recipe::descrip>(e + recsel::kDescrAt, r);
        copyStored<&Recipe::dept>(e + recsel::kDeptAt, r);
        copyStored<&Recipe::usedBy>(e + recsel::kUsedByAt, r);
        putF64(e + recsel::kUnitCostAt, recipeNetUnitCostOf(r, costing));
        // The 12 blanks fill bytes 48 to 59 and stop just short of the record number at 60, which
        // fill itself does not write.
        std::memset(e + recsel::kBlanksAt, ' ', 12);
    };
    // Each entry costed on all cores from the table.
    return buildListing(ctx, list, kRecordFile<Recipe>, fill, kRecipeSorts, true);
}

bool prepareRecipeSelection(Selection& sel, const CatalogContext& ctx) {
    prepareSelection(
        sel, "Calculating and Sorting .....", [&](Listing& l) { buildRecipeSelection(ctx, l); }, ctx);
    // Asks the list itself rather than the build's result, so the answer also holds when a list
    // built earlier in the visit is kept.
    return sel.list.count() > 0;
}

std::optional<int32_t> runRecipeSelection(Selection& sel, const CatalogContext& ctx) {
    static const SelectionView view{&kRecipeSorts, kTextWidth, entryText};
    return runSelection(sel, view, {"menu-recipe-select", 14, 10, 23}, ctx);
}
