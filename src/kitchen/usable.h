// Which stored numbers can be computed with: the one place that decides.
// A number is usable when it is finite and within the range its form lets
// the user enter, so everything the program stores itself is usable and
// anything else came from a damaged or foreign file. Costing, the screens
// and the commands all ask here; what they do with an unusable number (a
// line shown "*BROKEN*", a fault named on standard error) is theirs.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

enum class StoredNumber : uint8_t {
    PackCount,    // INGRED.DAT PACKCNT
    CountPerPack, // CNTPERPK
    Yield,        // YIELD
    PurchaseCost, // PURCCOST
    UnitCost,     // UNITCOST, worked out from the four above
    RecipeQty,    // RECIPE.DAT RQty
    RecipeYield,  // RYield
    LineQty,      // a recipe's RIngrQty, a menu item's LineQty
    Price,        // MENU.DAT CurrPrc
    DesiredGP,    // DGPDllar
    DesiredGPPct, // DGPPrcnt
    MixQty,       // a mix entry's quantity
    MixLineMoney, // a mix line's revenue or food cost (worked out)
};

struct NumberRange {
    StoredNumber field;
    std::string_view said; // in messages: "price", "yield %"
    std::string_view form, formField; // the form that enters it; "" when worked out
    double low, high;
    bool single;       // held as a single: the bounds are taken as singles too
    bool blankAllowed; // the form may leave it empty: blank is nothing, not damage
};

namespace usable_detail {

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
inline constexpr NumberRange kRanges[] = {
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

} // namespace usable_detail

// Every range, in StoredNumber order.
inline std::span<const NumberRange> storedNumberRanges() { return usable_detail::kRanges; }
inline const NumberRange& rangeOf(StoredNumber field) { return usable_detail::kRanges[size_t(field)]; }

// Costing asks this of every line it sums: inline.
inline bool usableNumber(double v, StoredNumber field) {
    const NumberRange& r = rangeOf(field);
    // A single entered as 9999.99 is stored as the single nearest it.
    const double low = r.single ? double(float(r.low)) : r.low;
    const double high = r.single ? double(float(r.high)) : r.high;
    return std::isfinite(v) && v >= low && v <= high;
}

// The cost dates the ingredient form takes (COSTDATE): 01-01-1988 to
// 11-17-2065, as day numbers.
constexpr int kFirstCostDay = 2923, kLastCostDay = 31368;
// Neither usable nor the blank of a field the form may leave empty: a
// number that came from a damaged or foreign file, to be named.
bool damagedNumber(double v, StoredNumber field);
// v when usable, else 0 (a blank or damaged value computes as nothing).
double usableOrZero(double v, StoredNumber field);
float usableOrZero(float v, StoredNumber field);
