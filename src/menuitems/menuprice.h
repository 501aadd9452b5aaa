// Price changes: F9 of the menu item listing. A criteria form takes the two
// smallest changes worth showing (kept in SETUP.DAT), then the menu items
// whose selling price lies that far from what their desired gross profit
// calls for are shown on screen (F6) or printed (F10).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/report.h"
#include "catalog/context.h"
#include "kitchen/pricechange.h"

// entries: the menu item listing's 64-byte entries in its current order
// (description at 0, department at 25, record number as int32 at 60).
// Returns to the listing with the screen as it was on entry.
void runPriceChanges(std::span<const uint8_t> entries, const CatalogContext& ctx);

// ---- Pieces of the comparison ----------------------------------------------

// A number in a criteria text, in ten-thousandths.
int64_t criterionOfText(std::string_view text);

// One listed item's line in the window and on paper. A price for one basis
// alone leaves the other's column blank, so the dollar price always starts
// in the same column.
std::string priceChangeScreenLine(const MenuItem& m, const PriceComparison& c);
std::string priceChangePrintLine(const MenuItem& m, const PriceComparison& c);
// The seven heading lines of every printed page.
std::vector<std::string> priceChangeHeadings(Console& con, std::string_view compare1,
                                             std::string_view compare2);

// The printout on a begun run (margins and page length set in run): the
// headings on every page, one line per listed item. True when an item was
// listed.
bool printPriceChanges(Files& files, PrintRun& run, std::span<const uint8_t> entries,
                       std::string_view compare1, std::string_view compare2);
