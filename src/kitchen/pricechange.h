// The price-change comparison: for a menu item, the two selling prices its
// desired gross profits ask for (by percent and by dollars) against its
// current price, each listed when it lies at least a minimum from it.
#pragma once
#include <cstdint>
#include <memory>

#include "kitchen/costing.h"
#include "kitchen/records.h"

struct Files;

// One item compared. Each basis counts when its required price, rounded to
// three decimals, lies at least its minimum from the price so rounded.
struct PriceComparison {
    bool percent = false; // the price for the desired gross profit percent
    bool dollars = false; // the price for the desired gross profit dollars
    double price = 0, reqPercent = 0, reqDollars = 0; // as shown, unrounded
    // CurrPrc, DGPPrcnt, DGPDllar hold no usable number: that column is
    // marked, and counts whatever the minimum (a broken price lists both).
    bool priceBroken = false, percentBroken = false, dollarsBroken = false;
    bool listed() const { return percent || dollars; }
};
// Minimums in ten-thousandths; total is the item's food cost T.
PriceComparison comparePrices(const MenuItem& m, float total, int64_t minPercent, int64_t minDollars);

// One menu item's record compared: into item what the comparison shows of
// it (description, department, prices), into out the comparison; false when
// the record is no item in use. It reads only the record and what costing
// answers, so passes over many items may compare on several threads with
// costing that tables answer.
bool compareMenuItem(const uint8_t* rec, CostingFiles& costing, int64_t minPercent, int64_t minDollars,
                     MenuItem& item, PriceComparison& out);

// Compares items one after the other from the current files. With cost
// tables (kitchen/costtables.h) each item's record is read alone and costed
// from them; without, each record and recipe is read once for the whole pass.
struct CostTables;
class PriceComparer {
public:
    PriceComparer(Files& files, int64_t minPercent, int64_t minDollars, const CostTables* tables = nullptr);
    ~PriceComparer();
    PriceComparer(const PriceComparer&) = delete;
    PriceComparer& operator=(const PriceComparer&) = delete;
    // Menu item num compared into out; false when no such item is in use.
    bool compare(int32_t num, PriceComparison& out);
    // The same from its record's bytes, read by the caller (nullptr: none).
    bool compareRecord(int32_t num, const uint8_t* rec, PriceComparison& out);
    // The item last compared: its description, department and prices.
    const MenuItem& item() const { return item_; }

private:
    struct Readers;
    std::unique_ptr<Readers> readers_;
    int64_t minPercent_, minDollars_;
    MenuItem item_;
};
