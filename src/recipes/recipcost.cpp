/*
 * Adds up a recipe's ingredient lines and derives the net quantity and net unit cost from the sum.
 * costRecipe and recipeNetUnitCostOf share sumLines, so a list and a full breakdown show the same
 * unit cost.
 */
#include "recipes/recipcost.h"

#include <cmath>

#include "storage/bytes.h"

using namespace recip;

bool usableSingle(float v) {
    return std::isfinite(v) && !isBlankSingle(v);
}

float addToBatch(float batch, double lineCost) {
    // Narrowing to float after every addition is part of the result: a running double total could
    // differ in the last digits.
    return float(double(batch) + lineCost);
}

// Yield is a percentage: quantity 10 at yield 80 gives 8.
float recipeNetQty(float qty, float yield) {
    if (!usableSingle(qty) || !usableSingle(yield)) return 0;
    return float(double(qty) * double(yield) / 100.0);
}

float recipeNetUnitCost(float batch, float qty, float yield) {
    if (!usableSingle(qty) || !usableSingle(yield) || qty == 0 || yield == 0) return 0;
    // A batch of 12 with quantity 10 and yield 80 gives 12 / 800 x 100 = 1.5 per net unit.
    double v = double(batch) / (double(qty) * double(yield)) * 100.0;
    return std::isfinite(v) ? float(v) : 0.0f;
}

RecipeLineCost costIngredientLine(int32_t ingrNum, float qty, IngredientReader& ingredients) {
    RecipeLineCost l;
    l.ingrNum = ingrNum;
    l.qty = qty;
    const uint8_t* in = ingredients.find(ingrNum, &l.fault);
    if (!in) return l;
    double unit = getF64(in + ingr::kUnitCostAt);
    double cost = double(qty) * unit;
    // The cost fields are filled only after this test, so a damaged line keeps its number and
    // quantity but costs 0.
    if (!usableSingle(qty) || !std::isfinite(unit) || isBlankDouble(unit) || !std::isfinite(cost)) {
        l.fault = RecordFault::Damaged;
        return l;
    }
    l.unitCost = unit;
    l.cost = cost;
    return l;
}

namespace {

// The one pass over a recipe's lines: each present line costed in slot
// order and added to the batch as a single; seen(slot, line) gets each line.
template <class Seen> float sumLines(const uint8_t* p, IngredientReader& ingredients, Seen&& seen) {
    float batch = 0;
    for (int i = 0; i < kRecipeLines; ++i) {
        int32_t num = getI32(p + kIngrNumAt + 4 * i);
        // An empty slot is skipped and does not end the list, so lines may have gaps between them.
        if (num == 0) continue;
        const RecipeLineCost l = costIngredientLine(num, getF32(p + kIngrQtyAt + 4 * i), ingredients);
        seen(i, l);
        batch = addToBatch(batch, l.cost);
    }
    return batch;
}

} // namespace

RecipeCost costRecipe(const uint8_t* p, IngredientReader& ingredients) {
    RecipeCost c;
    c.batch = sumLines(p, ingredients, [&c](int i, const RecipeLineCost& l) {
        c.line[size_t(i)] = l;
        ++c.lines;
        if (l.broken()) ++c.broken;
    });
    float qty = getF32(p + kQtyAt), yield = getF32(p + kYieldAt);
    c.netQty = recipeNetQty(qty, yield);
    c.netUnitCost = recipeNetUnitCost(c.batch, qty, yield);
    return c;
}

float recipeNetUnitCostOf(const uint8_t* p, IngredientReader& ingredients) {
    float batch = sumLines(p, ingredients, [](int, const RecipeLineCost&) {});
    return recipeNetUnitCost(batch, getF32(p + kQtyAt), getF32(p + kYieldAt));
}

RecipeCost costRecipe(const Recipe& r, IngredientReader& ingredients) {
    // Goes through the stored form so that both overloads cost alike; the encoded bytes last until
    // the call returns.
    return costRecipe(encodeRecipe(r).data(), ingredients);
}
