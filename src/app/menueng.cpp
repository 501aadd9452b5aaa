/*
 * Rates menu items by how often they sell and by their margin. The worksheet first merges the
 * inputs by item number, then totals the merged rows, and rates each row last, since both
 * benchmarks need the finished totals and row count.
 */
#include "app/menueng.h"

#include <cmath>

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
        // Only the amounts add up; the price and unit cost stay those of the first input with this
        // number.
        same->in.soldTenths += in.soldTenths;
        same->in.revenueCents += in.revenueCents;
        same->in.foodCostCents += in.foodCostCents;
    }
    for (auto& r : w.rows) {
        r.cm = double(r.in.priceCents) / 100.0 - r.in.unitCost;
        r.cmCents = r.in.revenueCents - r.in.foodCostCents;
        if (r.in.revenueCents != 0)
            r.foodCostPct = double(r.in.foodCostCents) / double(r.in.revenueCents) * 100.0;
        w.soldTenths += r.in.soldTenths;
        w.revenueCents += r.in.revenueCents;
        w.foodCostCents += r.in.foodCostCents;
        w.cmCents += r.cmCents;
    }
    const int64_t n = int64_t(w.rows.size());
    if (n == 0) return w;
    // The benchmark is 70% of an equal share: with 4 rows 17.5%, so of 1000 tenths sold, 175 just
    // count as high (175 * 4 * 10 = 7 * 1000).
    w.mmThresholdPct = 70.0 / double(n);
    if (w.revenueCents != 0)
        w.foodCostPct = double(w.foodCostCents) / double(w.revenueCents) * 100.0;
    // Cents over tenths of a unit: 50000 cents on 1000 tenths (100 units) give 50000 / 1000 / 10 =
    // 5.00 a unit, the scale of each row's cm.
    if (w.soldTenths != 0) w.averageCm = double(w.cmCents) / double(w.soldTenths) / 10.0;
    for (auto& r : w.rows) {
        if (w.soldTenths != 0) r.mixPct = double(r.in.soldTenths) / double(w.soldTenths) * 100.0;
        // A share exactly at the benchmark is high: compared in whole numbers.
        r.highMm = w.soldTenths > 0 && r.in.soldTenths * n * 10 >= 7 * w.soldTenths;
        // A margin equal to the average to within a thousandth of a cent is high.
        r.highCm = r.cm >= w.averageCm - 1e-5;
        r.cls = r.highCm ? (r.highMm ? MenuClass::Star : MenuClass::Puzzle)
                         : (r.highMm ? MenuClass::Plowhorse : MenuClass::Dog);
    }
    return w;
}
