// The figures of a mix: per entry the quantity, price, revenue, unit and
// total food cost and gross profit; the totals of the whole mix. The mix
// editor, its report and the commands all take them from here.
//
// Every money figure is held in whole cents as it is shown, and every total
// is the sum of the figures shown in its column, so a long mix adds up to the
// cent on screen, on paper and in a spreadsheet of the same figures. A line's
// gross profit is its revenue less its food cost as shown.
#pragma once
#include <cstdint>

#include "kitchen/costing.h"
#include "kitchen/records.h"

// Why a line has no figures. Such a line shows its description, its
// quantity when that is usable, and "*BROKEN*" in the price column; it adds
// nothing to the totals.
enum class MixFault : uint8_t {
    None,
    Quantity, // the entry's quantity is no usable number
    Price,    // its menu item's price is no usable number
    Costing,  // a line of its menu item cannot be costed (missing, or a number that is no use)
    TooLarge, // its food cost or revenue is more than a line can add up to the cent
};

struct MixLine {
    int64_t qtyTenths = 0;  // the quantity to its one decimal
    int64_t priceCents = 0; // CurrPrc
    float unitCost = 0;     // U, the menu item costing's total food cost
    int64_t revenueCents = 0, foodCostCents = 0, profitCents = 0;
    MixFault fault = MixFault::None;
    bool broken() const { return fault != MixFault::None; }
};

// Food cost as a percentage of revenue; 0 without revenue.
inline double foodCostPercent(int64_t foodCostCents, int64_t revenueCents) {
    return revenueCents != 0 ? double(foodCostCents) / double(revenueCents) * 100.0 : 0.0;
}

struct MixTotals {
    int64_t revenueCents = 0, foodCostCents = 0;
    int64_t profitCents() const { return revenueCents - foodCostCents; }
    double foodCostPct() const { return foodCostPercent(foodCostCents, revenueCents); }
    void add(const MixLine& l) {
        if (l.broken()) return;
        revenueCents += l.revenueCents;
        foodCostCents += l.foodCostCents;
    }
};

// One entry's figures from its menu item record as it is now (a record that
// cannot be read gives a line of zeros).
MixLine mixLine(const MixEntry& e, MenuReader& menuItems, CostingFiles& costing);
MixLine mixLineOf(float qty, double currPrc, float unitCost);
// A stored quantity to its one decimal, as the table shows it (0 when it is
// no usable number).
int64_t mixQtyTenths(float qty);
