#include "kitchen/usable.h"

#include <cmath>
#include <iterator>

#include "storage/fields.h"

namespace {

using enum StoredNumber;

// The ranges of the forms (data/forms/*.frm), but for the desired gross
// profit %, whose costing rule gives a figure at 100 as well. UNITCOST is
// what the form's formula gives from the largest purchase cost and the
// smallest non-zero pack count, count per pack and yield (a zero divisor
// gives 0). A mix
// line's money is at most ten times the largest revenue a line can have
// (9999.9 plates at 9999.99), so the cents of any mix add up exactly. A
// recipe form saves an empty quantity or yield as 0, and the quantity forms
// always hold a number: a blank there is damage.
constexpr NumberRange kRanges[] = {
    {PackCount, "pack count", "ingredient", "PACKCNT", 0, 9999.99, true, true},
    {CountPerPack, "count per pack", "ingredient", "CNTPERPK", 0, 9999.99, true, true},
    {Yield, "yield %", "ingredient", "YIELD", 0, 100, true, true},
    {PurchaseCost, "purchase cost", "ingredient", "PURCCOST", 0, 999.9, false, true},
    {UnitCost, "cost per usable unit", "", "", 0, 1e10, false, true},
    {RecipeQty, "quantity", "recipe", "RQty", 0, 9999.9, true, false},
    {RecipeYield, "yield %", "recipe", "RYield", 0, 100, true, false},
    {LineQty, "quantity", "menuqty", "Qty", 0, 9999.99, true, false},
    {Price, "price", "menuitem", "CurrPrc", 0, 9999.99, false, true},
    {DesiredGP, "desired gross profit $", "menuitem", "DGPDllar", 0, 9999.99, false, true},
    {DesiredGPPct, "desired gross profit %", "menuitem", "DGPPrcnt", 0, 100, true, true},
    {MixQty, "quantity", "mixqty", "Qty", 0, 9999.9, true, false},
    {MixLineMoney, "revenue or food cost", "", "", 0, 1e9, false, false},
};

constexpr bool inOrder() {
    for (size_t i = 0; i < std::size(kRanges); ++i)
        if (size_t(kRanges[i].field) != i) return false;
    return std::size(kRanges) == size_t(MixLineMoney) + 1;
}
static_assert(inOrder());

} // namespace

std::span<const NumberRange> storedNumberRanges() { return kRanges; }

const NumberRange& rangeOf(StoredNumber field) { return kRanges[size_t(field)]; }

bool usableNumber(double v, StoredNumber field) {
    const NumberRange& r = rangeOf(field);
    // A single entered as 9999.99 is stored as the single nearest it.
    const double low = r.single ? double(float(r.low)) : r.low;
    const double high = r.single ? double(float(r.high)) : r.high;
    return std::isfinite(v) && v >= low && v <= high;
}

bool damagedNumber(double v, StoredNumber field) {
    const NumberRange& r = rangeOf(field);
    const bool blank = r.single ? isBlankSingle(float(v)) : isBlankDouble(v);
    return !usableNumber(v, field) && !(r.blankAllowed && blank);
}

double usableOrZero(double v, StoredNumber field) { return usableNumber(v, field) ? v : 0; }

float usableOrZero(float v, StoredNumber field) { return usableNumber(v, field) ? v : 0; }
