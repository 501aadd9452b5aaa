// The menu-engineering worksheet of a mix: each item's popularity (its
// share of the plates sold) and profitability (its contribution margin, CM)
// against the mix's own benchmarks. An item's CM is high when it is at least
// the mix's average CM per plate sold; its popularity (MM) is high when its
// share is at least 70 % of an equal share (0.7 / number of items). The
// money totals are the mix's own figures, as its editor shows them, and an
// item's CM per plate comes from the same figures as the average, so a plate
// exactly at a benchmark is high.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct WorksheetInput {
    std::string descrip;
    int32_t menuNum = 0;
    int64_t soldTenths = 0;                      // plates sold, to one decimal
    double unitCost = 0;                         // food cost of one plate
    int64_t priceCents = 0;                      // selling price
    int64_t revenueCents = 0, foodCostCents = 0; // the mix's figures for these plates
};

enum class MenuClass { Star, Plowhorse, Puzzle, Dog };
const char* menuClassName(MenuClass c);

struct WorksheetRow {
    WorksheetInput in;
    double mixPct = 0;   // share of the plates sold, %
    double cm = 0;       // margin per plate sold (of one plate when none was sold)
    int64_t cmCents = 0; // revenue - food cost of the plates sold
    double foodCostPct = 0; // food cost / revenue x 100; 0 without revenue
    bool highCm = false, highMm = false;
    MenuClass cls = MenuClass::Dog;
};

struct Worksheet {
    std::vector<WorksheetRow> rows;
    int64_t soldTenths = 0;
    int64_t revenueCents = 0, foodCostCents = 0, cmCents = 0;
    double foodCostPct = 0;    // food cost / revenue x 100; 0 without revenue
    double averageCm = 0;      // total CM / plates sold; 0 when none sold
    double mmThresholdPct = 0; // 70 % of an equal share, %
};

// Entries for the same menu item are taken together.
Worksheet menuWorksheet(const std::vector<WorksheetInput>& items);
