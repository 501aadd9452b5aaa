// Which stored numbers can be computed with: the one place that decides.
// A number is usable when it is finite and within the range its form lets
// the user enter, so everything the program stores itself is usable and
// anything else came from a damaged or foreign file. Costing, the screens
// and the commands all ask here; what they do with an unusable number (a
// line shown "*BROKEN*", a fault named on standard error) is theirs.
#pragma once
#include <cstdint>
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

// Every range, in StoredNumber order.
std::span<const NumberRange> storedNumberRanges();
const NumberRange& rangeOf(StoredNumber field);

bool usableNumber(double v, StoredNumber field);

// The cost dates the ingredient form takes (COSTDATE): 01-01-1988 to
// 11-17-2065, as day numbers.
constexpr int kFirstCostDay = 2923, kLastCostDay = 31368;
// Neither usable nor the blank of a field the form may leave empty: a
// number that came from a damaged or foreign file, to be named.
bool damagedNumber(double v, StoredNumber field);
// v when usable, else 0 (a blank or damaged value computes as nothing).
double usableOrZero(double v, StoredNumber field);
float usableOrZero(float v, StoredNumber field);
