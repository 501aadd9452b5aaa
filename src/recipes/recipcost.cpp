/*
 * Works out what a recipe costs from its stored lines and the ingredients' current unit costs.
 * sumLines walks the slots and has costIngredientLine price each line; costRecipe keeps the
 * breakdown, recipeNetUnitCostOf just the sum. Both take the net unit cost from the same function,
 * so lists and screens agree. The multiplier scales the line quantities and the recipe's own
 * quantity alike, so the cost per net unit stays the same apart from rounding.
 */
#include "recipes/recipcost.h"

#include <cmath>

#include "kitchen/usable.h"
#include "storage/bytes.h"

// The rounding at each step makes the sum depend on the order of the lines, so totals that must
// agree have to add them in the same order.
float addToBatch(float batch, double lineCost) {
    return float(double(batch) + lineCost);
}

namespace {

bool usableRecipe(float qty, float yield) {
    return usableNumber(qty, StoredNumber::RecipeQty) && usableNumber(yield, StoredNumber::RecipeYield);
}

float scaled(float v, float m) {
    return m == 1 ? v : float(double(v) * double(m));
}

} // namespace

// Quantity 10, yield 80 and multiplier 2 give 20 x 80 / 100 = 16.
float recipeNetQty(float qty, float yield, float m) {
    if (!usableRecipe(qty, yield)) return 0;
    return float(double(scaled(qty, m)) * double(yield) / 100.0);
}

// The batch must already include m, since only the quantity is scaled here. A zero quantity or
// yield returns 0 before the division. Batch 12, quantity 10 and yield 80 give 12 / 800 x 100 =
// 1.5.
float recipeNetUnitCost(float batch, float qty, float yield, float m) {
    if (!usableRecipe(qty, yield) || qty == 0 || yield == 0) return 0;
    // A batch so small that its cost per unit is beyond a single has none.
    const float v = float(double(batch) / (double(scaled(qty, m)) * double(yield)) * 100.0);
    return std::isfinite(v) ? v : 0.0f;
}

RecipeLineCost costIngredientLine(int32_t ingrNum, float qty, IngredientReader& ingredients, float m) {
    RecipeLineCost l;
    l.ingrNum = ingrNum;
    // An unusable quantity is kept as stored and not scaled; the line is marked further down.
    l.qty = usableNumber(qty, StoredNumber::LineQty) ? scaled(qty, m) : qty;
    const uint8_t* in = ingredients.find(ingrNum, &l.fault);
    if (!in) return l;
    const double unit = stored<&Ingredient::unitCost>(in);
    // The line's own quantity first: it is the line's to mend.
    if (!usableNumber(qty, StoredNumber::LineQty) || !usableNumber(unit, StoredNumber::UnitCost)) {
        l.fault = RecordFault::Damaged;
        l.damaged = usableNumber(qty, StoredNumber::LineQty) ? StoredNumber::UnitCost : StoredNumber::LineQty;
        return l;
    }
    l.unitCost = unit;
    l.cost = double(l.qty) * unit;
    return l;
}

namespace {

// The one pass over a recipe's lines: each present line costed in slot
// order and added to the batch as a single; seen(slot, line) gets each line.
template <class Seen>
float sumLines(const uint8_t* p, IngredientReader& ingredients, float m, Seen&& seen) {
    float batch = 0;
    for (int i = 0; i < kRecipeLines; ++i) {
        int32_t num = stored<&Recipe::ingrNum>(p, i);
        // Empty slots may lie between lines, so they are skipped and do not end the loop.
        if (num == 0) continue;
        const RecipeLineCost l = costIngredientLine(num, stored<&Recipe::ingrQty>(p, i), ingredients, m);
        seen(i, l);
        batch = addToBatch(batch, l.cost);
    }
    return batch;
}

} // namespace

RecipeCost costRecipe(const uint8_t* p, IngredientReader& ingredients, float m) {
    RecipeCost c;
    c.batch = sumLines(p, ingredients, m, [&c](int i, const RecipeLineCost& l) {
        c.line[size_t(i)] = l;
        ++c.lines;
        if (l.broken()) ++c.broken;
    });
    float qty = stored<&Recipe::qty>(p), yield = stored<&Recipe::yield>(p);
    c.netQty = recipeNetQty(qty, yield, m);
    c.netUnitCost = recipeNetUnitCost(c.batch, qty, yield, m);
    // A net unit cost of 0 is sound when the batch, quantity or yield is 0. With all three nonzero
    // it means the result did not fit a single, so the figures are flagged.
    c.usableFigures = usableRecipe(qty, yield) && (c.netUnitCost != 0 || c.batch == 0 || qty == 0 || yield == 0);
    return c;
}

float recipeNetUnitCostOf(const uint8_t* p, IngredientReader& ingredients) {
    float batch = sumLines(p, ingredients, 1, [](int, const RecipeLineCost&) {});
    return recipeNetUnitCost(batch, stored<&Recipe::qty>(p), stored<&Recipe::yield>(p));
}

RecipeCost costRecipe(const Recipe& r, IngredientReader& ingredients) {
    // The encoded bytes are a temporary that lives until the call returns; the result holds no
    // pointer into them.
    return costRecipe(encodeRecord(r).data(), ingredients);
}
