#include "kitchen/menueng.h"

#include <cmath>

#include "console/text/numtext.h"
#include "kitchen/mixcost.h"

const char* menuClassName(MenuClass c) {
    switch (c) {
    case MenuClass::Star:
        return "Star";
    case MenuClass::Plowhorse:
        return "Plowhorse";
    case MenuClass::Puzzle:
        return "Puzzle";
    case MenuClass::Dog:
        return "Dog";
    }
    return "";
}

namespace {

// Cents per plate as a fraction: the margins and their average come from
// the same figures (the mix's cents), so equal margins compare equal.
struct PerPlate {
    int64_t cents = 0, plates = 1; // plates in tenths, or 1 for one plate
    double dollars() const { return double(cents) / double(plates) / 100.0; }
};

bool atLeast(const PerPlate& a, const PerPlate& b) {
    return __int128(a.cents) * b.plates >= __int128(b.cents) * a.plates;
}

// The margin of the plates sold; of one plate (price less its food cost,
// both in cents) for an item none of which was sold.
PerPlate marginPerPlate(const WorksheetRow& r) {
    if (r.in.soldTenths > 0) return {r.cmCents * 10, r.in.soldTenths};
    int64_t cost = 0;
    shownUnits(float(r.in.unitCost), 2, cost);
    return {r.in.priceCents - cost, 1};
}

} // namespace

Worksheet menuWorksheet(const std::vector<WorksheetInput>& items) {
    Worksheet w;
    for (const auto& in : items) {
        WorksheetRow* same = nullptr;
        for (auto& r : w.rows)
            if (r.in.menuNum == in.menuNum) same = &r;
        if (!same) {
            w.rows.push_back({in});
            continue;
        }
        same->in.soldTenths += in.soldTenths;
        same->in.revenueCents += in.revenueCents;
        same->in.foodCostCents += in.foodCostCents;
    }
    for (auto& r : w.rows) {
        w.soldTenths += r.in.soldTenths;
        w.revenueCents += r.in.revenueCents;
        w.foodCostCents += r.in.foodCostCents;
        r.cmCents = r.in.revenueCents - r.in.foodCostCents;
        r.foodCostPct = foodCostPercent(r.in.foodCostCents, r.in.revenueCents);
        w.cmCents += r.cmCents;
    }
    const int64_t n = int64_t(w.rows.size());
    if (n == 0) return w;
    w.mmThresholdPct = 70.0 / double(n);
    w.foodCostPct = foodCostPercent(w.foodCostCents, w.revenueCents);
    const PerPlate average = w.soldTenths > 0 ? PerPlate{w.cmCents * 10, w.soldTenths} : PerPlate{0, 1};
    w.averageCm = average.dollars();
    for (auto& r : w.rows) {
        const PerPlate cm = marginPerPlate(r);
        r.cm = cm.dollars();
        if (w.soldTenths != 0) r.mixPct = double(r.in.soldTenths) / double(w.soldTenths) * 100.0;
        // Both benchmarks compared exactly, so a plate at one counts as high.
        r.highMm = w.soldTenths > 0 && __int128(r.in.soldTenths) * n * 10 >= __int128(w.soldTenths) * 7;
        r.highCm = atLeast(cm, average);
        r.cls = r.highCm ? (r.highMm ? MenuClass::Star : MenuClass::Puzzle)
                         : (r.highMm ? MenuClass::Plowhorse : MenuClass::Dog);
    }
    return w;
}
