/*
 * Fills and prints the entries of the ingredient listing: buildListing is given
 * fillIngredientEntry to pick the wanted fields out of a record, and the line and heading
 * functions take their column order from the same sort table.
 */
#include "ingredients/ingrlist.h"

#include "console/text/numtext.h"
#include "storage/dates.h"
#include "kitchen/records.h"
#include "storage/bytes.h"

void fillIngredientEntry(uint8_t* e, const uint8_t* r) {
    copyStored<&Ingredient::descr>(e + lst::kDescrAt, r);
    copyStored<&Ingredient::vendor>(e + lst::kVendorAt, r);
    copyStored<&Ingredient::dept>(e + lst::kDeptAt, r);
    copyStored<&Ingredient::purcUnit>(e + lst::kUnitAt, r);
    copyStored<&Ingredient::purcCost>(e + lst::kCostAt, r);
    copyStored<&Ingredient::costDate>(e + lst::kDateAt, r);
}

bool loadIngredientListing(const CatalogContext& ctx, IngredientListing& listing) {
    return buildListing(ctx, listing, kRecordFile<Ingredient>, fillIngredientEntry, kIngredientSorts);
}

std::string ingredientHeading(int order) {
    return std::string(listingHeadingOf(kIngredientSorts, order));
}

std::string ingredientLine(const uint8_t* e, int order) {
    // Description, vendor and department come first, arranged by the sort order; unit, cost and
    // date follow in the same place for every order.
    return leadingColumns(kIngredientSorts, order, e) + getText(e + lst::kUnitAt, 7) +
           picture(getF64(e + lst::kCostAt), "$$###.##") + "  " +
           shortDateText(getI16(e + lst::kDateAt));
}
