// The ingredient catalogue: listing, sort menu, editor, delete, where-used
// and the catalogue loop behind main-menu choice 1.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screencolors.h"

// ---- Listing ----------------------------------------------------------------
// 64-byte entries: description at 0, vendor 25, department 35, purchase
// unit 43, purchase cost (double) 50, cost date 58, record number (int32)
// 60: the slot, which a sound file also holds as INGRNUM.
constexpr int kListingEntryLen = 64;
namespace lst {
constexpr int kDescrAt = 0, kVendorAt = 25, kDeptAt = 35, kUnitAt = 43, kCostAt = 50, kDateAt = 58,
              kNumAt = 60;
}

struct IngredientListing {
    std::vector<uint8_t> bytes; // entry 1 first
    int count() const { return int(bytes.size() / kListingEntryLen); }
    uint8_t* entry(int i) { return bytes.data() + size_t(i - 1) * kListingEntryLen; }
    const uint8_t* entry(int i) const { return bytes.data() + size_t(i - 1) * kListingEntryLen; }
    int32_t ingrNum(int i) const;
    std::string descr(int i) const; // 25 characters
    // Entries shown: up to the last one whose description is not blank.
    int shownCount() const;
};

enum class ListingAction { Resort, New, Edit, Leave };

constexpr int kSortOrders = 16;
std::string_view ingredientSortName(int order); // 1..16
// The heading of row 3 and one entry's line (from column 4) for a sort order.
std::string ingredientHeading(int order);
std::string ingredientLine(const uint8_t* entry, int order);
// Cost date as mm-dd-yy.
std::string shortDateText(int16_t day);

// Reads INGRED.DAT and sorts by the stored order; true when an active
// ingredient exists.
bool loadIngredientListing(IngredientListing& listing);
// Shows and drives the listing from the cursor position (row 4, column 2).
ListingAction runIngredientListing(IngredientListing& listing, int& position, int bottomLimit,
                                   const ScreenColors& colors);
// F2: true when a different order was chosen (and saved).
bool ingredientSortMenu(const ScreenColors& colors);

// ---- Delete and where-used --------------------------------------------------
bool ingredientInUse(const IngredientListing& listing, int position);
void deleteIngredient(IngredientListing& listing, int& position, bool& deleted,
                      const ScreenColors& colors);
void showIngredientUses(const IngredientListing& listing, int position, const ScreenColors& colors);

// ---- Catalogue --------------------------------------------------------------
// Main-menu choice 1.
void runIngredientCatalogue(const ScreenColors& colors, int displayMode);
