// Menu item costing: the total food cost T summed from the current ingredient
// and recipe records, and the figures derived from it. Every screen, report,
// comparison, mix and export that shows what an item costs calls these.
//
// T is held in single precision, rounded after each line. An ingredient line
// costs LineQty x UNITCOST (double); a recipe line (any present line whose
// source is not 1) LineQty / (RQty x RYield) x batch cost x 100 as a single,
// 0 when RQty or RYield is 0. A line whose record is beyond its file or a free
// slot, or that meets a number that is no usable number (kitchen/usable.h),
// costs 0 and is marked broken.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "kitchen/records.h"
#include "recipes/recipcost.h"

struct Files;

// The files a costing pass reads. For passes over many items call
// remember(): records and recipe batch costs are then kept for the pass, so
// each is read and summed once.
struct CostingFiles {
    IngredientReader ingredients;
    RecipeReader recipes;

    explicit CostingFiles(Files& files) : ingredients(files), recipes(files) {}
    // With an INGRED.DAT the caller has open (it stays open).
    CostingFiles(Files& files, int ingredHandle) : ingredients(files, ingredHandle), recipes(files) {}
    // With INGRED.DAT's bytes in memory (kept by the caller).
    CostingFiles(Files& files, const uint8_t* ingredImage, size_t bytes)
        : ingredients(files, ingredImage, bytes), recipes(files) {}
    void remember();

    // What a recipe line needs of its recipe.
    struct RecipeSum {
        float batch = 0, qty = 0, yield = 0;
        int broken = 0; // its ingredient lines that cost 0
        RecordFault fault = RecordFault::None;
        StoredNumber damaged = StoredNumber::RecipeQty; // with a Damaged fault
    };
    RecipeSum recipe(int32_t num);

  private:
    bool remembering_ = false;
    std::vector<RecipeSum> sums_;
    std::vector<bool> summed_;
};

struct MenuLineCost {
    int16_t source = 0;
    int32_t num = 0; // 0: no line in this slot
    float qty = 0;
    double unitCost = 0;  // ingredient: UNITCOST; recipe: its cost per net usable unit
    double cost = 0;      // what the line adds to T
    int brokenInside = 0; // recipe line: its ingredient lines that cost 0
    RecordFault fault = RecordFault::None;
    // With a Damaged fault, the number that is no use: the line's quantity,
    // its ingredient's UNITCOST, or its recipe's RQty or RYield.
    StoredNumber damaged = StoredNumber::LineQty;
    bool present() const { return num != 0; }
    bool isRecipe() const { return source != kLineIngredient; }
    bool broken() const { return num != 0 && fault != RecordFault::None; }
};

struct MenuCost {
    float total = 0;                             // T
    double totalDouble = 0;                      // the same lines summed in double
    int lines = 0;                               // present lines
    int broken = 0;                              // present lines that cost 0
    std::array<MenuLineCost, kMenuLines> line{}; // by slot, 1..30 at 0..29
};

MenuCost costMenuItem(const uint8_t* menuRecord, CostingFiles& costing);
MenuCost costMenuItem(const MenuItem& m, CostingFiles& costing);

struct MenuFigures {
    double foodCostPct = 0;     // T / CurrPrc x 100; 0 when CurrPrc is 0
    double grossProfit = 0;     // CurrPrc - T
    double grossProfitPct = 0;  // (CurrPrc - T) / CurrPrc x 100; 0 when CurrPrc is 0
    double reqPriceDollars = 0; // T + DGPDllar
    double reqPricePercent = 0; // T / (100 - DGPPrcnt) x 100; 0 when DGPPrcnt is 100
    // CurrPrc, DGPDllar, DGPPrcnt hold no usable number (kitchen/usable.h):
    // the screens and reports show that figure as damaged and leave what is
    // worked out from it (the price's percents and profit; each required
    // price) blank.
    bool priceBroken = false, dollarsBroken = false, percentBroken = false;
};

// A stored price, desired gross profit or percent that is no usable number
// or blank counts as 0 in the figures; only the damaged ones are marked.

MenuFigures menuFigures(float total, double currPrc, double dgpDllar, float dgpPrcnt);
MenuFigures menuFigures(float total, const uint8_t* menuRecord);
