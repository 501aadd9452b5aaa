// What the ingredient screens share inside the module: the stored screens,
// the sort order setting, notices and the keyed sort of listing entries.
#pragma once
#include <cstdint>
#include <string>

#include "console/screencolors.h"
#include "storage/sortkeyed.h"

enum class IngredientScreen { Listing, Help, Form, WhereUsed };

void setIngredientDisplayMode(int mode);
int ingredientDisplayMode();
void showIngredientScreen(IngredientScreen which);
// F1 of the listing.
void showIngredientHelp();

// SETUP.DAT offset 0; 2 when missing or 0.
int storedIngredientSortOrder();

// Keys of a sort order (none for 1 or out of range).
int ingredientSortKeys(int order, SortKey* keys);

// mm-dd-yyyy of a day number (1 = 01-01-1980).
std::string listingDateText(int16_t day);
