// What the ingredient screens share inside the module: the stored screens,
// the sort order setting, notices and the keyed sort of listing entries.
#pragma once
#include <cstdint>
#include <string>

#include "console/screencolors.h"

enum class IngredientScreen { Listing, Help, Form, WhereUsed };

void setIngredientDisplayMode(int mode);
int ingredientDisplayMode();
void showIngredientScreen(IngredientScreen which);
// F1 of the listing.
void showIngredientHelp();

// SETUP.DAT offset 0; 2 when missing or 0.
int storedIngredientSortOrder();
// Writes the order into SETUP.DAT; false when the file could not be written.
bool saveIngredientSortOrder(int order);

struct ListingKey {
    int16_t offset, length;
};
// Keys of a sort order (none for 1 or out of range).
int ingredientSortKeys(int order, ListingKey* keys);
void sortListing(uint8_t* entries, int entrySize, int32_t count, const ListingKey* keys, int keyCount);

// mm-dd-yyyy of a day number (1 = 01-01-1980).
std::string listingDateText(int16_t day);
