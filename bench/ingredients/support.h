// Shared by the ingredient benchmarks: a made-up catalogue of n ingredients
// (in a scratch directory, support/benchdir.h).
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "support/benchdir.h"

namespace {

// Writes n made-up ingredient records to the ingredient file with one writeAll call. The seed
// starts at a fixed value and is stepped once per record, so each run gets the same catalogue, and
// the unit cost is worked out by ingredientUnitCost from the fields set before it.
void makeIngredients(int n) {
    static const char* depts[] = {"Produce", "Dairy",  "Meat",    "Grocery",
                                  "Frozen",  "Bakery", "Seafood", "Spices"};
    static const char* vendors[] = {"Sysco",    "US Foods", "Baldor",
                                    "Hillside", "Dairylea", "Hearth"};
    std::vector<IngredBytes> recs;
    recs.reserve(size_t(n));
    uint32_t seed = 12345;
    for (int i = 1; i <= n; ++i) {
        // Unsigned arithmetic wraps at 32 bits. The first step gives 3554416254, and from it "Item
        // 405592", a cost of 741.54 and a cost date of 16254.
        seed = seed * 1103515245u + 12345u;
        Ingredient in;
        in.descr = "Item " + std::to_string(seed % 1000003);
        in.vendor = vendors[(seed >> 8) % 6];
        in.dept = depts[(seed >> 12) % 8];
        in.purcUnit = "Case";
        in.packUnit = "pound";
        in.packCnt = 10;
        in.usedBy = "ounce";
        in.cntPerPk = 16;
        in.yield = 90;
        in.purcCost = double(seed % 99900) / 100;
        in.costDate = int16_t(16000 + seed % 800);
        in.ingrNum = i;
        in.unitCost = ingredientUnitCost(in.purcCost, in.packCnt, in.cntPerPk, in.yield);
        recs.push_back(encodeRecord(in));
    }
    writeAll(kIngredFile, recs);
}

} // namespace
