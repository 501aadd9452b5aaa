// The costing of the kitchen, one place for the screens, the reports and
// the commands alike, so a figure can never differ between them:
//
// - an ingredient's cost per usable unit, the ingredient form's formula
//   "PURCCOST / PACKCNT / CNTPERPK / (YIELD / 100.00)" worked out as its
//   evaluator works it out;
// - a recipe's batch cost B (single precision, rounded after each line; a
//   line's own cost is quantity x UNITCOST in double), its net quantity and
//   cost per net usable unit;
// - a menu item's total food cost T (single precision, rounded after each
//   line: an ingredient line LineQty x UNITCOST, a recipe line - any present
//   line whose source is not 1 - LineQty / (RQty x RYield) x B x 100 as a
//   single) and the figures derived from it.
//
// A line whose record is beyond its file or a free slot, or that meets a
// number that is no usable number (kitchen/usable.h), costs 0 and is marked
// broken.
//
// Costing reads the kitchen through CostingFiles alone, and asks it two
// things only: an ingredient's stored cost per usable unit and what a
// recipe line needs of its recipe. Here they come record by record from
// the files; tables of those figures built in one pass over each file can
// answer the same two questions without any caller changing.
#pragma once
#include <array>
#include <span>
#include <cstdint>
#include <vector>

#include "kitchen/records.h"
#include "kitchen/usable.h"
#include "storage/recreader.h"

struct CostOverlay;
struct CostTables;
struct Files;

// ---- Ingredients -------------------------------------------------------------

// Purchase cost per usable unit, left to right as the form's evaluator
// works it from the stored values: each put in as its shortest text (a
// blank as 0), each step's result written as text and read back; a zero
// divisor, a value that is no number or a result beyond UNITCOST's range
// gives 0. Bit for bit what the form stores.
double ingredientUnitCost(double purcCost, float packCnt, float cntPerPk, float yield);
inline double ingredientUnitCost(const Ingredient& in) {
    return ingredientUnitCost(in.purcCost, in.packCnt, in.cntPerPk, in.yield);
}
// The same from a stored record's fields.
inline double ingredientUnitCostOf(const uint8_t* rec) {
    return ingredientUnitCost(stored<&Ingredient::purcCost>(rec), stored<&Ingredient::packCnt>(rec),
                              stored<&Ingredient::cntPerPk>(rec), stored<&Ingredient::yield>(rec));
}
// UNITCOST of many stored records set so from their fields (an import's
// new purchase costs), worked out on all cores.
void storeIngredientUnitCosts(std::span<uint8_t* const> records);

// ---- What costing reads --------------------------------------------------------

// What an ingredient line needs of its ingredient: its stored UNITCOST, or
// why there is none (beyond the file, a free slot).
struct IngredientCost {
    double unitCost = 0;
    RecordFault fault = RecordFault::None;
};

// What a recipe line of a menu item needs of its recipe.
struct RecipeSum {
    float batch = 0, qty = 0, yield = 0;
    int broken = 0; // its ingredient lines that cost 0
    RecordFault fault = RecordFault::None;
    StoredNumber damaged = StoredNumber::RecipeQty; // with a Damaged fault
};

// The files a costing pass reads. For passes over many items call
// remember(): records and recipe sums are then kept for the pass, so each
// is read and summed once; or give the pass cost tables
// (kitchen/costtables.h), which answer both questions without a read. The
// readers also give what a line shows of its component (its description,
// department, unit).
struct CostingFiles {
    IngredientReader ingredients;
    RecipeReader recipes;

    explicit CostingFiles(Files& files) : ingredients(files), recipes(files) {}
    // Costs answered by tables the caller keeps while this lives.
    CostingFiles(Files& files, const CostTables& tables) : ingredients(files), recipes(files), tables_(&tables) {}
    // The same with a few costs beside them that answer first (none: null).
    CostingFiles(Files& files, const CostTables& tables, const CostOverlay* overlay)
        : ingredients(files), recipes(files), tables_(&tables), overlay_(overlay) {}
    // With an INGRED.DAT the caller has open (it stays open).
    CostingFiles(Files& files, int ingredHandle) : ingredients(files, ingredHandle), recipes(files) {}
    // With INGRED.DAT's bytes in memory (kept by the caller): how costs come
    // out for ingredients not yet written.
    CostingFiles(Files& files, const uint8_t* ingredImage, size_t bytes)
        : ingredients(files, ingredImage, bytes), recipes(files) {}
    void remember();

    IngredientCost ingredient(int32_t num);
    RecipeSum recipe(int32_t num);

  private:
    const CostTables* tables_ = nullptr;
    const CostOverlay* overlay_ = nullptr;
    bool remembering_ = false;
    std::vector<RecipeSum> sums_;
    std::vector<bool> summed_;
};

// ---- Recipes -------------------------------------------------------------------

struct RecipeLineCost {
    int32_t ingrNum = 0; // 0: no line in this slot
    float qty = 0;
    double unitCost = 0; // the ingredient's UNITCOST, 0 when broken
    double cost = 0;     // qty x UNITCOST, 0 when broken
    RecordFault fault = RecordFault::None;
    StoredNumber damaged = StoredNumber::LineQty; // with a Damaged fault: the number that is no use
    bool present() const { return ingrNum != 0; }
    bool broken() const { return ingrNum != 0 && fault != RecordFault::None; }
};

struct RecipeCost {
    float batch = 0;       // B
    float netQty = 0;      // RQty x RYield / 100
    float netUnitCost = 0; // B / (RQty x RYield) x 100; 0 when either is 0
    int lines = 0;         // present lines
    int broken = 0;        // present lines that cost 0 for want of a sound ingredient
    // RQty and RYield can be used (else the net figures are 0): each a usable
    // number, and not so small that the cost per net unit is beyond a single.
    bool usableFigures = true;
    std::array<RecipeLineCost, kRecipeLines> line{}; // by slot, 1..30 at 0..29
};

// One quantity of an ingredient (a recipe line, a menu item's ingredient
// line): its cost, or 0 with the reason when it cannot be costed. m: the
// multiplier of a print, applied to the quantity once it is known to be
// usable (the stored values are what the forms allow; scaled ones may be
// larger).
RecipeLineCost ingredientLineCost(int32_t ingrNum, float qty, const IngredientCost& ingredient, float m = 1);
inline RecipeLineCost costIngredientLine(int32_t ingrNum, float qty, CostingFiles& costing, float m = 1) {
    return ingredientLineCost(ingrNum, qty, costing.ingredient(ingrNum), m);
}

RecipeCost costRecipe(const uint8_t* recipeRecord, CostingFiles& costing, float m = 1);
RecipeCost costRecipe(const Recipe& r, CostingFiles& costing);
// The cost per net usable unit alone (the same sum, without the per-line
// breakdown), for lists that cost every recipe.
float recipeNetUnitCostOf(const uint8_t* recipeRecord, CostingFiles& costing);
// What a recipe line of a menu item needs of this recipe.
RecipeSum recipeSumOf(const uint8_t* recipeRecord, CostingFiles& costing);

// The steps of the sum and the derived figures from the stored RQty and
// RYield (0 when either is no usable number), RQty scaled by m.
float addToBatch(float batch, double lineCost);
float recipeNetQty(float qty, float yield, float m = 1);
float recipeNetUnitCost(float batch, float qty, float yield, float m = 1);

// ---- Menu items ------------------------------------------------------------------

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

// A line of a menu item (its source, number and quantity set) costed in
// place: a recipe line from its recipe's sum, an ingredient line from its
// ingredient's cost.
void costRecipeLine(MenuLineCost& line, const RecipeSum& recipe);
void costIngredientLine(MenuLineCost& line, const IngredientCost& ingredient);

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
inline MenuFigures menuFigures(float total, const MenuItem& m) {
    return menuFigures(total, m.currPrc, m.dgpDllar, m.dgpPrcnt);
}
