#include "kitchen/costing.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "console/platform/workers.h"
#include "console/text/numtext.h"
#include "kitchen/costtables.h"
#include "storage/fields.h"

// ---- Ingredients -------------------------------------------------------------

namespace {

// The form's evaluator holds every value as its text: an operand is put in
// as its shortest text, and each step's result is written out and read
// back. A text that is no number (NaN, infinities) or lies beyond the
// doubles fails the formula.
bool readBack(std::string_view text, double& v) {
    bool error = false;
    size_t used = 0;
    v = readLeadingNumber(text, error, &used);
    return !error && used > 0 && used == text.size();
}

bool operand(double v, double& out) {
    if (isBlankDouble(v)) return out = 0, true;
    char buf[kNumberTextMax];
    return readBack({buf, doubleTextTo(v, buf)}, out);
}

bool operand(float v, double& out) {
    if (isBlankSingle(v)) return out = 0, true;
    char buf[kNumberTextMax];
    return readBack({buf, singleTextTo(v, buf)}, out);
}

// One division of the formula, its result as the evaluator keeps it.
bool divide(double a, double b, double& out) {
    if (b == 0) return false;
    const double q = a / b;
    if (!std::isfinite(q)) return false;
    char buf[kNumberTextMax];
    return readBack({buf, doubleTextTo(q, buf)}, out);
}

// UNITCOST's range in the form; a result outside it is stored as 0.
constexpr double kUnitCostLimit = 1.79769313486231E+308;

} // namespace

double ingredientUnitCost(double purcCost, float packCnt, float cntPerPk, float yield) {
    double cost, pack, count, yieldPct;
    if (!operand(purcCost, cost) || !operand(packCnt, pack) || !operand(cntPerPk, count) ||
        !operand(yield, yieldPct))
        return 0;
    // "(YIELD / 100.00)" is worked out first and put back as its value (its
    // text read once more gives the same value again); then the divisions
    // from the left.
    double share, v;
    if (!divide(yieldPct, 100.0, share)) return 0;
    if (!divide(cost, pack, v) || !divide(v, count, v) || !divide(v, share, v)) return 0;
    return v < -kUnitCostLimit || v > kUnitCostLimit ? 0.0 : v;
}

void storeIngredientUnitCosts(std::span<uint8_t* const> records) {
    // The formula's steps go through texts: a thousand records a part.
    constexpr size_t kPart = 1024;
    runParts(int((records.size() + kPart - 1) / kPart), [&](int part) {
        const size_t from = size_t(part) * kPart, to = std::min(records.size(), from + kPart);
        for (size_t i = from; i < to; ++i) store<&Ingredient::unitCost>(records[i], ingredientUnitCostOf(records[i]));
    });
}

// ---- What costing reads --------------------------------------------------------

void CostingFiles::remember() {
    remembering_ = true;
    ingredients.remember();
    recipes.remember();
}

IngredientCost CostingFiles::ingredient(int32_t num) {
    if (tables_) {
        if (overlay_)
            if (const IngredientCost* c = overlay_->ingredient(num)) return *c;
        return tables_->ingredient(num);
    }
    IngredientCost c;
    if (const uint8_t* in = ingredients.find(num, &c.fault)) c.unitCost = stored<&Ingredient::unitCost>(in);
    return c;
}

RecipeSum CostingFiles::recipe(int32_t num) {
    if (tables_) {
        if (overlay_)
            if (const RecipeSum* s = overlay_->recipe(num)) return *s;
        return tables_->recipe(num);
    }
    bool memo = remembering_ && num >= 1 && num <= recipes.count();
    if (memo && summed_.empty()) {
        summed_.assign(size_t(recipes.count()) + 1, false);
        sums_.resize(summed_.size());
    }
    if (memo && summed_[size_t(num)]) return sums_[size_t(num)];
    RecipeSum s;
    if (const uint8_t* r = recipes.find(num, &s.fault)) s = recipeSumOf(r, *this);
    if (memo) {
        summed_[size_t(num)] = true;
        sums_[size_t(num)] = s;
    }
    return s;
}

// ---- Recipes -------------------------------------------------------------------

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

float recipeNetQty(float qty, float yield, float m) {
    if (!usableRecipe(qty, yield)) return 0;
    return float(double(scaled(qty, m)) * double(yield) / 100.0);
}

float recipeNetUnitCost(float batch, float qty, float yield, float m) {
    if (!usableRecipe(qty, yield) || qty == 0 || yield == 0) return 0;
    // A batch so small that its cost per unit is beyond a single has none.
    const float v = float(double(batch) / (double(scaled(qty, m)) * double(yield)) * 100.0);
    return std::isfinite(v) ? v : 0.0f;
}

namespace {

// A quantity of an ingredient into a line of a recipe or a menu item (each
// has its qty, unitCost, cost, fault and damaged), in place: a costing pass
// fills many.
template <class Line> void costQuantity(Line& l, float qty, const IngredientCost& in, float m) {
    l.qty = usableNumber(qty, StoredNumber::LineQty) ? scaled(qty, m) : qty;
    l.fault = in.fault;
    if (in.fault != RecordFault::None) return;
    // The line's own quantity first: it is the line's to mend.
    if (!usableNumber(qty, StoredNumber::LineQty) || !usableNumber(in.unitCost, StoredNumber::UnitCost)) {
        l.fault = RecordFault::Damaged;
        l.damaged = usableNumber(qty, StoredNumber::LineQty) ? StoredNumber::UnitCost : StoredNumber::LineQty;
        return;
    }
    l.unitCost = in.unitCost;
    l.cost = double(l.qty) * in.unitCost;
}

} // namespace

RecipeLineCost ingredientLineCost(int32_t ingrNum, float qty, const IngredientCost& in, float m) {
    RecipeLineCost l;
    l.ingrNum = ingrNum;
    costQuantity(l, qty, in, m);
    return l;
}

namespace {

// The one pass over a recipe's lines: each present line costed in slot
// order and added to the batch as a single; seen(slot, line) gets each line.
template <class Seen> float sumLines(const uint8_t* p, CostingFiles& costing, float m, Seen&& seen) {
    float batch = 0;
    for (int i = 0; i < kRecipeLines; ++i) {
        int32_t num = stored<&Recipe::ingrNum>(p, i);
        if (num == 0) continue;
        const RecipeLineCost l = costIngredientLine(num, stored<&Recipe::ingrQty>(p, i), costing, m);
        seen(i, l);
        batch = addToBatch(batch, l.cost);
    }
    return batch;
}

} // namespace

RecipeCost costRecipe(const uint8_t* p, CostingFiles& costing, float m) {
    RecipeCost c;
    c.batch = sumLines(p, costing, m, [&c](int i, const RecipeLineCost& l) {
        c.line[size_t(i)] = l;
        ++c.lines;
        if (l.broken()) ++c.broken;
    });
    float qty = stored<&Recipe::qty>(p), yield = stored<&Recipe::yield>(p);
    c.netQty = recipeNetQty(qty, yield, m);
    c.netUnitCost = recipeNetUnitCost(c.batch, qty, yield, m);
    c.usableFigures = usableRecipe(qty, yield) && (c.netUnitCost != 0 || c.batch == 0 || qty == 0 || yield == 0);
    return c;
}

RecipeCost costRecipe(const Recipe& r, CostingFiles& costing) {
    return costRecipe(encodeRecord(r).data(), costing);
}

float recipeNetUnitCostOf(const uint8_t* p, CostingFiles& costing) {
    float batch = sumLines(p, costing, 1, [](int, const RecipeLineCost&) {});
    return recipeNetUnitCost(batch, stored<&Recipe::qty>(p), stored<&Recipe::yield>(p));
}

RecipeSum recipeSumOf(const uint8_t* r, CostingFiles& costing) {
    RecipeSum s;
    const RecipeCost c = costRecipe(r, costing);
    s.batch = c.batch;
    s.broken = c.broken;
    s.qty = stored<&Recipe::qty>(r);
    s.yield = stored<&Recipe::yield>(r);
    if (!c.usableFigures) {
        s.fault = RecordFault::Damaged;
        s.damaged = usableNumber(s.yield, StoredNumber::RecipeYield) ? StoredNumber::RecipeQty
                                                                     : StoredNumber::RecipeYield;
    }
    return s;
}

// ---- Menu items ------------------------------------------------------------------

void costRecipeLine(MenuLineCost& l, const RecipeSum& r) {
    l.fault = r.fault;
    l.damaged = r.damaged;
    l.brokenInside = r.broken;
    if (r.fault != RecordFault::None) return;
    // The line's own quantity is the line's to mend.
    if (!usableNumber(l.qty, StoredNumber::LineQty)) {
        l.fault = RecordFault::Damaged;
        l.damaged = StoredNumber::LineQty;
        return;
    }
    l.unitCost = recipeNetUnitCost(r.batch, r.qty, r.yield);
    if (r.qty == 0 || r.yield == 0) return;
    const float cost = float(double(l.qty) / (double(r.qty) * double(r.yield)) * double(r.batch) * 100.0);
    if (!std::isfinite(cost)) {
        // A batch so small that this much of it costs beyond a single.
        l.fault = RecordFault::Damaged;
        l.damaged = StoredNumber::RecipeQty;
        l.unitCost = 0;
        return;
    }
    l.cost = cost;
}

void costIngredientLine(MenuLineCost& l, const IngredientCost& ingredient) { costQuantity(l, l.qty, ingredient, 1); }

MenuCost costMenuItem(const uint8_t* p, CostingFiles& costing) {
    MenuCost c;
    for (int i = 0; i < kMenuLines; ++i) {
        const int32_t num = stored<&MenuItem::lineNum>(p, i);
        if (num == 0) continue;
        MenuLineCost& l = c.line[size_t(i)];
        l.source = stored<&MenuItem::lineSrc>(p, i);
        l.num = num;
        l.qty = stored<&MenuItem::lineQty>(p, i);
        if (l.isRecipe())
            costRecipeLine(l, costing.recipe(num));
        else
            costIngredientLine(l, costing.ingredient(num));
        ++c.lines;
        if (!l.broken() && !std::isfinite(float(double(c.total) + l.cost))) {
            // Beyond a single in all: this line cannot be added.
            l.fault = RecordFault::Damaged;
            l.damaged = l.isRecipe() ? StoredNumber::RecipeQty : StoredNumber::LineQty;
            l.unitCost = l.cost = 0;
        }
        if (l.broken()) ++c.broken;
        c.total = float(double(c.total) + l.cost);
        c.totalDouble += l.cost;
    }
    return c;
}

MenuCost costMenuItem(const MenuItem& m, CostingFiles& costing) {
    return costMenuItem(encodeRecord(m).data(), costing);
}

MenuFigures menuFigures(float total, double currPrc, double dgpDllar, float dgpPrcnt) {
    MenuFigures f;
    f.priceBroken = damagedNumber(currPrc, StoredNumber::Price);
    f.dollarsBroken = damagedNumber(dgpDllar, StoredNumber::DesiredGP);
    f.percentBroken = damagedNumber(dgpPrcnt, StoredNumber::DesiredGPPct);
    currPrc = usableOrZero(currPrc, StoredNumber::Price);
    dgpDllar = usableOrZero(dgpDllar, StoredNumber::DesiredGP);
    dgpPrcnt = usableOrZero(dgpPrcnt, StoredNumber::DesiredGPPct);
    double t = total;
    f.grossProfit = currPrc - t;
    if (currPrc != 0) {
        f.foodCostPct = t / currPrc * 100.0;
        f.grossProfitPct = (currPrc - t) / currPrc * 100.0;
    }
    f.reqPriceDollars = t + dgpDllar;
    if (dgpPrcnt != 100) f.reqPricePercent = t / (100.0 - double(dgpPrcnt)) * 100.0;
    return f;
}

MenuFigures menuFigures(float total, const uint8_t* p) {
    return menuFigures(total, stored<&MenuItem::currPrc>(p), stored<&MenuItem::dgpDllar>(p),
                       stored<&MenuItem::dgpPrcnt>(p));
}
