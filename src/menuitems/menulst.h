// The menu item catalogue: its listing, and the loop behind main-menu choice
// 3 that runs it, the item screen and the empty-file question.
#pragma once
#include <cstdint>
#include <string>

#include "catalog/context.h"

struct Listing;
struct RecordFile;

// 64-byte entries: MDescrip at 0, MDept at 25, the record number at 60.
namespace menulst {
constexpr int kDescrAt = 0, kDeptAt = 25, kNumAt = 60;
}

extern const RecordFile kMenuItemRecords;

// Reads MENU.DAT and sorts by the menu item sort order; true when a menu
// item in use exists.
bool buildMenuItemListing(const CatalogContext& ctx, Listing& listing);
// The text of an entry in the listing box (dept and description, or
// description and dept, by the order).
std::string menuItemListingLine(const uint8_t* entry, int order);

// F4 of the listing: the question, then the record blanked in place. True
// when deleted (position is then one less).
bool deleteMenuItem(const Listing& listing, int& position, const CatalogContext& ctx);

// The highlighted menu item, component line and recipe selection entry, kept
// for the whole run, start on entry 1.

// Main-menu choice 3, once the ingredient file holds an ingredient.
void runMenuItemCatalogue(const CatalogContext& ctx);
