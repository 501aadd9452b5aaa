#include "kitchen/mixcost.h"

#include "console/text/numtext.h"
#include "kitchen/usable.h"

namespace {

// Damaged numbers count as 0 rather than overflow the sums.
template <class Made> int64_t orZero(Made&& made) {
    int64_t units = 0;
    return made(units) ? units : 0;
}

} // namespace

int64_t mixQtyTenths(float qty) {
    if (!usableNumber(qty, StoredNumber::MixQty)) return 0;
    return orZero([&](int64_t& u) { return shownUnits(qty, 1, u); });
}

MixLine mixLineOf(float qty, double currPrc, float unitCost) {
    MixLine l;
    const bool usableQty = usableNumber(qty, StoredNumber::MixQty);
    l.qtyTenths = mixQtyTenths(qty);
    if (!usableQty) l.fault = MixFault::Quantity;
    else if (damagedNumber(currPrc, StoredNumber::Price)) l.fault = MixFault::Price;
    else if (!usableNumber(unitCost, StoredNumber::MixLineMoney)) l.fault = MixFault::TooLarge;
    if (l.broken()) return l;
    currPrc = usableOrZero(currPrc, StoredNumber::Price); // a price never set is 0
    l.unitCost = unitCost;
    l.priceCents = orZero([&](int64_t& u) { return shownUnits(currPrc, 2, u); });
    // The stored values multiplied as the screens show them (the quantity
    // 0.7, not the single just below), then rounded to the cent: for a price
    // in cents and a quantity in tenths that is the shown price times the
    // shown quantity.
    int64_t revenue = 0, cost = 0;
    const double most = rangeOf(StoredNumber::MixLineMoney).high * 100;
    if (!shownProductUnits(qty, currPrc, 2, revenue) || !shownProductUnits(qty, unitCost, 2, cost) ||
        double(revenue) > most || double(cost) > most) {
        l = MixLine{l.qtyTenths, 0, 0, 0, 0, 0, MixFault::TooLarge};
        return l;
    }
    l.revenueCents = revenue;
    l.foodCostCents = cost;
    l.profitCents = revenue - cost;
    return l;
}

MixLine mixLine(const MixEntry& e, MenuReader& menuItems, CostingFiles& costing) {
    const uint8_t* rec = menuItems.find(e.menuNum);
    if (!rec) return mixLineOf(e.qty, 0, 0);
    MenuCost cost = costMenuItem(rec, costing);
    MixLine l = mixLineOf(e.qty, stored<&MenuItem::currPrc>(rec), cost.total);
    bool inside = false;
    for (const MenuLineCost& c : cost.line) inside = inside || c.brokenInside > 0;
    // Its food cost would leave out what those lines cost.
    if (!l.broken() && (cost.broken > 0 || inside)) l = MixLine{l.qtyTenths, 0, 0, 0, 0, 0, MixFault::Costing};
    return l;
}
