// The menu item catalogue behind main-menu choice 3: its listing by
// department and description, its keys, and the item screen each menu item
// opens on.
#pragma once
#include <cstdint>
#include <string>

#include "catalog/catalogue.h"

// The 3 sort orders (settings offset 25), shared by the menu item reports,
// the price changes and the mix editor's picker.
extern const SortOrderTable kMenuItemSorts;

// Reads MENU.DAT and sorts by the menu item sort order; true when a menu
// item in use exists.
bool buildMenuItemListing(const CatalogContext& ctx, Listing& listing);
// The same, with more put into each entry from its record in the same pass,
// on all cores (more may only read the record and what nothing changes).
bool buildMenuItemListing(const CatalogContext& ctx, Listing& listing, const ListingFill& more);
// The text of an entry in the listing box (dept and description, or
// description and dept, by the order).
std::string menuItemListingLine(const uint8_t* entry, int order);

// What the menu item catalogue is.
Catalogue menuItemCatalogue();
// Runs it (once the ingredient file holds an ingredient) with the
// highlighted menu item kept for the run.
void runMenuItemCatalogue(const CatalogContext& ctx);
