// The ingredient listing: its entries, lines and headings.
#pragma once
#include <cstdint>
#include <string>

#include "catalog/context.h"
#include "catalog/listing.h"
#include "catalog/sortorders.h"

// ---- Listing ----------------------------------------------------------------
// 64-byte entries: description at 0, vendor 25, department 35, purchase
// unit 43, purchase cost (double) 50, cost date 58, record number (int32)
// 60: the slot, which a sound file also holds as INGRNUM.
namespace lst {
constexpr int kDescrAt = kListingDescrAt, kVendorAt = 25, kDeptAt = 35, kUnitAt = 43, kCostAt = 50, kDateAt = 58,
              kNumAt = kListingNumAt;
}
using IngredientListing = Listing;

// The 16 sort orders (settings offset 0) and their layouts.
extern const SortOrderTable kIngredientSorts;

// The listing's fields of one INGRED.DAT record.
void fillIngredientEntry(uint8_t* entry, const uint8_t* record);
// The heading of row 3 and one entry's line (from column 4) for a sort order.
std::string ingredientHeading(int order);
std::string ingredientLine(const uint8_t* entry, int order);

// Reads INGRED.DAT and sorts by the stored order; true when an active
// ingredient exists.
bool loadIngredientListing(const CatalogContext& ctx, IngredientListing& listing);
