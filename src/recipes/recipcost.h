// Recipe costing: the batch cost summed from the ingredients' current unit
// costs, the net quantity and the cost per net usable unit. Every screen,
// report and scan that shows a recipe's cost calls these.
//
// The batch cost is held in single precision and rounded after each line; a
// line's own cost is quantity x UNITCOST in double. A line that names no
// ingredient in INGRED.DAT (beyond the file, a free slot), or whose quantity
// or ingredient's UNITCOST is no usable number (kitchen/usable.h), costs
// 0 and is marked broken.
#pragma once
#include <array>
#include <cstdint>

#include "kitchen/records.h"
#include "kitchen/usable.h"
#include "storage/recreader.h"

struct Files;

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

// m: the multiplier of a print, applied to each line's quantity once it is
// known to be usable (the stored values are what the forms allow; scaled
// ones may be larger).
RecipeCost costRecipe(const uint8_t* recipeRecord, IngredientReader& ingredients, float m = 1);
RecipeCost costRecipe(const Recipe& r, IngredientReader& ingredients);
// The cost per net usable unit alone (the same sum, without the per-line
// breakdown), for lists that cost every recipe.
float recipeNetUnitCostOf(const uint8_t* recipeRecord, IngredientReader& ingredients);

// One quantity of an ingredient: its cost, or 0 with the reason when it
// cannot be costed (menu item ingredient lines cost the same way).
RecipeLineCost costIngredientLine(int32_t ingrNum, float qty, IngredientReader& ingredients, float m = 1);

// The steps of the sum and the derived figures from the stored RQty and
// RYield (0 when either is no usable number), RQty scaled by m.
float addToBatch(float batch, double lineCost);
float recipeNetQty(float qty, float yield, float m = 1);
float recipeNetUnitCost(float batch, float qty, float yield, float m = 1);
