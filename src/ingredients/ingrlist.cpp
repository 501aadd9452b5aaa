#include "ingredients/ingrlist.h"

#include <cstring>

#include "console/text/numtext.h"
#include "forms/datenum.h"
#include "ingredients/ingrrec.h"
#include "storage/bytes.h"

const RecordFile kIngredientRecords{kIngredFile, kIngredRecordLen, ingr::kIngrNumAt};

void fillIngredientEntry(uint8_t* e, const uint8_t* r) {
    std::memcpy(e + lst::kDescrAt, r + ingr::kDescrAt, 25);
    std::memcpy(e + lst::kVendorAt, r + ingr::kVendorAt, 10);
    std::memcpy(e + lst::kDeptAt, r + ingr::kDeptAt, 8);
    std::memcpy(e + lst::kUnitAt, r + ingr::kPurcUnitAt, 7);
    std::memcpy(e + lst::kCostAt, r + ingr::kPurcCostAt, 8);
    std::memcpy(e + lst::kDateAt, r + ingr::kCostDateAt, 2);
}

bool loadIngredientListing(const CatalogContext& ctx, IngredientListing& listing) {
    return buildListing(ctx, listing, kIngredientRecords, fillIngredientEntry, kIngredientSorts);
}

std::string ingredientHeading(int order) {
    return std::string(listingHeadingOf(kIngredientSorts, order));
}

std::string ingredientLine(const uint8_t* e, int order) {
    return leadingColumns(kIngredientSorts, order, e) + getText(e + lst::kUnitAt, 7) +
           formatPicture(doubleText(getF64(e + lst::kCostAt)), "$$###.##") + "  " +
           shortDateText(getI16(e + lst::kDateAt));
}
