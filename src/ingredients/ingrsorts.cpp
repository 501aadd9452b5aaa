// The ingredient sort orders: 16 over department, vendor and description,
// their six column layouts and the headings of the listing and of the
// selection list the recipe and menu item screens insert from.
#include "ingredients/ingrlist.h"

#include "storage/settings.h"

namespace {

using F = ListField;
// In the tables below P is the department and D the description.
constexpr F D = F::Descr, P = F::Dept, V = F::Vendor;

// Each row gives the name, the sort keys from first to last, how many keys there are, and the
// number of its column layout, counted from 1. The layout begins with the row's keys in the same
// order: "Vendor/Description" has two keys and layout 4, which shows vendor, description,
// department. Without sorting, layout 1 is used.
constexpr SortOrder kIngredientOrders[] = {
    {"NO SORTING", {}, 0, 1},
    {"Dept", {P}, 1, 1},
    {"Dept/Vendor", {P, V}, 2, 2},
    {"Dept/Description", {P, D}, 2, 1},
    {"Dept/Vendor/Description", {P, V, D}, 3, 2},
    {"Dept/Description/Vendor", {P, D, V}, 3, 1},
    {"Vendor", {V}, 1, 3},
    {"Vendor/Dept", {V, P}, 2, 3},
    {"Vendor/Description", {V, D}, 2, 4},
    {"Vendor/Dept/Description", {V, P, D}, 3, 3},
    {"Vendor/Description/Dept", {V, D, P}, 3, 4},
    {"Description", {D}, 1, 5},
    {"Description/Dept", {D, P}, 2, 6},
    {"Description/Vendor", {D, V}, 2, 5},
    {"Description/Dept/Vendor", {D, P, V}, 3, 6},
    {"Description/Vendor/Dept", {D, V, P}, 3, 5},
};
// The six arrangements of the three fields. The rows above refer to them by position, so moving
// one means renumbering the orders and moving its two headings.
constexpr ColumnLayout kIngredientLayouts[] = {
    {{P, D, V}, 3}, {{P, V, D}, 3}, {{V, P, D}, 3}, {{V, D, P}, 3}, {{D, V, P}, 3}, {{D, P, V}, 3},
};
// One heading per layout, in the same sequence. From UNIT onward they are alike, as ingredientLine
// puts those columns after the three that change places.
constexpr std::string_view kIngredientListingHeadings[] = {
    "    DEPT           DESCRIPTION           VENDOR     UNIT     COST     DATE    ",
    "    DEPT      VENDOR           DESCRIPTION          UNIT     COST     DATE    ",
    "    VENDOR      DEPT           DESCRIPTION          UNIT     COST     DATE    ",
    "    VENDOR           DESCRIPTION           DEPT     UNIT     COST     DATE    ",
    "         DESCRIPTION           VENDOR      DEPT     UNIT     COST     DATE    ",
    "         DESCRIPTION           DEPT      VENDOR     UNIT     COST     DATE    ",
};
// The same six arrangements for the selection list. UNIT is here the usage unit and the cost the
// unit cost, where the listing shows the purchase unit and purchase cost.
constexpr std::string_view kIngredientSelectionHeadings[] = {
    "    DEPT           DESCRIPTION           VENDOR     UNIT    UNIT COST  ",
    "    DEPT      VENDOR           DESCRIPTION          UNIT    UNIT COST  ",
    "    VENDOR      DEPT           DESCRIPTION          UNIT    UNIT COST  ",
    "    VENDOR           DESCRIPTION           DEPT     UNIT    UNIT COST  ",
    "         DESCRIPTION           VENDOR      DEPT     UNIT    UNIT COST  ",
    "         DESCRIPTION           DEPT      VENDOR     UNIT    UNIT COST  ",
};

} // namespace

// The offsets are those of the listing's entries, but the selection list uses this table too, so
// its entries must hold these three fields at the same places.
const SortOrderTable kIngredientSorts{"ingredient",
                                      kIngredientSortOffset,
                                      kIngredientOrders,
                                      kIngredientLayouts,
                                      {lst::kDescrAt, 25},
                                      {lst::kDeptAt, 8},
                                      {lst::kVendorAt, 10},
                                      kIngredientListingHeadings,
                                      kIngredientSelectionHeadings,
                                      3,
                                      27,
                                      24};
