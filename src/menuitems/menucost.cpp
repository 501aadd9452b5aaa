/*
 * Works out what a menu item costs and the profit figures that follow from it. Each present line
 * gets its cost from an ingredient record or from a recipe's batch cost, and costMenuItem adds the
 * lines in slot order, rounding as it goes. CostingFiles supplies both kinds of record and can
 * keep recipe sums between lines and items. A line that cannot be costed carries a fault and adds
 * 0, so one bad record never spoils the total.
 */
#include "menuitems/menucost.h"

#include <cmath>

#include "storage/bytes.h"
#include "storage/fields.h"

void CostingFiles::remember() {
    remembering_ = true;
    ingredients.remember();
    recipes.remember();
}

CostingFiles::RecipeSum CostingFiles::recipe(int32_t num) {
    // Numbers outside the file bypass the memo, which keeps the indexing in range and leaves find
    // to report the fault.
    bool memo = remembering_ && num >= 1 && num <= recipes.count();
    if (memo && summed_.empty()) {
        // One extra element lets the record number be the index: 40 recipes need 41 entries, with
        // entry 0 unused.
        summed_.assign(size_t(recipes.count()) + 1, false);
        sums_.resize(summed_.size());
    }
    if (memo && summed_[size_t(num)]) return sums_[size_t(num)];
    RecipeSum s;
    if (const uint8_t* r = recipes.find(num, &s.fault)) {
        RecipeCost c = costRecipe(r, ingredients);
        s.batch = c.batch;
        s.broken = c.broken;
        s.qty = stored<&Recipe::qty>(r);
        s.yield = stored<&Recipe::yield>(r);
        if (!c.usableFigures) {
            s.fault = RecordFault::Damaged;
            // When both figures are unusable, the yield is the one named.
            s.damaged = usableNumber(s.yield, StoredNumber::RecipeYield) ? StoredNumber::RecipeQty
                                                                         : StoredNumber::RecipeYield;
        }
    }
    // Faulted results are kept too, so a bad recipe is not looked up again for each line that
    // names it.
    if (memo) {
        summed_[size_t(num)] = true;
        sums_[size_t(num)] = s;
    }
    return s;
}

namespace {

void costMenuIngredient(MenuLineCost& l, IngredientReader& ingredients) {
    RecipeLineCost c = costIngredientLine(l.num, l.qty, ingredients);
    l.unitCost = c.unitCost;
    l.cost = c.cost;
    l.fault = c.fault;
    l.damaged = c.damaged;
}

void costRecipeLine(MenuLineCost& l, CostingFiles& costing) {
    CostingFiles::RecipeSum r = costing.recipe(l.num);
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
    // A zero divisor leaves the cost at 0 without a fault, so the line is not counted as broken.
    if (r.qty == 0 || r.yield == 0) return;
    // RYield is a percent, hence the 100. With a batch costing 40, RQty 10 and RYield 80, a line
    // of 2 costs 2 / 800 x 40 x 100 = 10.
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

} // namespace

MenuCost costMenuItem(const uint8_t* p, CostingFiles& costing) {
    MenuCost c;
    for (int i = 0; i < kMenuLines; ++i) {
        int32_t num = stored<&MenuItem::lineNum>(p, i);
        if (num == 0) continue;
        MenuLineCost& l = c.line[size_t(i)];
        l.source = stored<&MenuItem::lineSrc>(p, i);
        l.num = num;
        l.qty = stored<&MenuItem::lineQty>(p, i);
        if (l.isRecipe())
            costRecipeLine(l, costing);
        else
            costMenuIngredient(l, costing.ingredients);
        ++c.lines;
        // Tested before the line is added, so the running total stays finite and later lines can
        // still be summed.
        if (!l.broken() && !std::isfinite(float(double(c.total) + l.cost))) {
            // Beyond a single in all: this line cannot be added.
            l.fault = RecordFault::Damaged;
            l.damaged = l.isRecipe() ? StoredNumber::RecipeQty : StoredNumber::LineQty;
            l.unitCost = l.cost = 0;
        }
        // Counted only after the overflow test, so that a line rejected there is included.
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
    // The damage marks are taken first, because the next step turns damaged values into 0 and the
    // difference is lost.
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
    // The percent is a share of the price, not of the cost: T of 3 with 70 desired gives 3 / 30 x
    // 100 = 10. At 100 the divisor would be 0, so the figure stays 0.
    if (dgpPrcnt != 100) f.reqPricePercent = t / (100.0 - double(dgpPrcnt)) * 100.0;
    return f;
}

MenuFigures menuFigures(float total, const uint8_t* p) {
    return menuFigures(total, stored<&MenuItem::currPrc>(p), stored<&MenuItem::dgpDllar>(p),
                       stored<&MenuItem::dgpPrcnt>(p));
}
