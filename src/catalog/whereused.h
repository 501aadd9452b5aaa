// The where-used view: which records of other catalogues use an item, in
// pages of 15 rows (description, two blanks, department) in the stored
// where-used screen, one pass per record file that can use it. A record that
// uses the item on several lines is listed once.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "catalog/listing.h"
#include "catalog/context.h"
#include "kitchen/whereused.h"

struct UsesPass {
    // The records that use item num, with their description and department.
    UseScan (*scan)(int32_t num) = nullptr;
    // Written at row 5, column headingCol, in textAttr before the pass ("" none).
    std::string_view heading;
    int headingCol = 24;
    // The file is missing or holds no record.
    std::string_view noneDefined;
    // Nothing on the first page uses the item.
    std::string_view notUsed;
};

struct WhereUsedScreen {
    std::string_view screenName; // the stored screen
    std::string itemDescr; // the title: without trailing blanks + " used in:"
    // The list window: rows 7..21, text from column 23, cleared over 22..58.
    int firstRow = 7, rows = 15, firstCol = 22, lastCol = 58;
};

// Saves the screen, shows the title on row 2 (through a one-row window over
// columns 21..59, from column 22, in screenAttr), runs the passes over the
// users of item num in order, each page waiting for a key or click, and
// restores the screen.
void showWhereUsed(const WhereUsedScreen& screen, int32_t num, std::span<const UsesPass> passes,
                   const CatalogContext& ctx);
