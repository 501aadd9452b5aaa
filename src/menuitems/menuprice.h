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
#include "kitchen/records.h"

// entries: the menu item listing's 64-byte entries in its current order
// (description at 0, department at 25, record number as int32 at 60).
// Returns to the listing with the screen as it was on entry.
void runPriceChanges(std::span<const uint8_t> entries, const CatalogContext& ctx);

// ---- Pieces of the comparison ----------------------------------------------

// One item compared. Each basis counts when its required price, rounded to
// three decimals, lies at least its minimum from the price so rounded.
struct PriceChange {
    bool percent = false; // the price for the desired gross profit percent
    bool dollars = false; // the price for the desired gross profit dollars
    double price = 0, reqPercent = 0, reqDollars = 0; // as shown, unrounded
    // CurrPrc, DGPPrcnt, DGPDllar hold no usable number: that column is
    // marked, and counts whatever the minimum (a broken price lists both).
    bool priceBroken = false, percentBroken = false, dollarsBroken = false;
    bool listed() const { return percent || dollars; }
};
// Minimums in ten-thousandths; total is the item's food cost T.
PriceChange comparePrices(const MenuItem& m, float total, int64_t minPercent, int64_t minDollars);

// A number in a criteria text, in ten-thousandths.
int64_t criterionOfText(std::string_view text);

// One listed item's line in the window and on paper. A price for one basis
// alone leaves the other's column blank, so the dollar price always starts
// in the same column.
std::string priceChangeScreenLine(const MenuItem& m, const PriceChange& c);
std::string priceChangePrintLine(const MenuItem& m, const PriceChange& c);
// The seven heading lines of every printed page.
std::vector<std::string> priceChangeHeadings(Console& con, std::string_view compare1,
                                             std::string_view compare2);

// Compares items one after the other from the current files; each record
// and recipe is read once for the whole pass.
class PriceComparer {
public:
    PriceComparer(Files& files, int64_t minPercent, int64_t minDollars);
    ~PriceComparer();
    PriceComparer(const PriceComparer&) = delete;
    PriceComparer& operator=(const PriceComparer&) = delete;
    // Menu item num compared into out; false when no such item is in use.
    bool compare(int32_t num, PriceChange& out);
    // The item last compared: its description, department and prices.
    const MenuItem& item() const { return item_; }

private:
    struct Readers;
    std::unique_ptr<Readers> readers_;
    int64_t minPercent_, minDollars_;
    MenuItem item_;
};

// The printout on a begun run (margins and page length set in run): the
// headings on every page, one line per listed item. True when an item was
// listed.
bool printPriceChanges(Files& files, PrintRun& run, std::span<const uint8_t> entries,
                       std::string_view compare1, std::string_view compare2);
