// Sort orders, headings and lines of the ingredient listing.
#include "ingredients/ingrlist.h"

#include "storage/settings.h"
#include "console/numtext.h"
#include "ingredients/ingrcommon.h"
#include "ingredients/ingrrec.h"
#include "storage/bytes.h"

namespace {

// Offsets and widths within a listing entry, not within the INGRED.DAT record.
constexpr SortKey kDept{lst::kDeptAt, 8}, kVendor{lst::kVendorAt, 10}, kDescr{lst::kDescrAt, 25};

// Only the first count keys are meaningful; the others are zero-filled.
struct OrderKeys {
    int count;
    SortKey keys[3];
};
// Row i belongs to sort order i + 1, so rows can't be moved without changing layoutOf too. Order 1
// has no keys.
const OrderKeys kOrderKeys[kSortOrders] = {
    {0, {}},
    {1, {kDept}},
    {2, {kDept, kVendor}},
    {2, {kDept, kDescr}},
    {3, {kDept, kVendor, kDescr}},
    {3, {kDept, kDescr, kVendor}},
    {1, {kVendor}},
    {2, {kVendor, kDept}},
    {2, {kVendor, kDescr}},
    {3, {kVendor, kDept, kDescr}},
    {3, {kVendor, kDescr, kDept}},
    {1, {kDescr}},
    {2, {kDescr, kDept}},
    {2, {kDescr, kVendor}},
    {3, {kDescr, kDept, kVendor}},
    {3, {kDescr, kVendor, kDept}},
};

// Column layouts: which of the six headings an order uses.
int layoutOf(int order) {
    // A layout shows the order's keys leftmost and in key sequence. Order 11 sorts by vendor,
    // description and department, and layout 4 has its columns in that same sequence. Orders 1, 2,
    // 4 and 6, and any number out of range, get layout 1.
    switch (order) {
    case 3:
    case 5:
        return 2;
    case 7:
    case 8:
    case 10:
        return 3;
    case 9:
    case 11:
        return 4;
    case 12:
    case 14:
    case 16:
        return 5;
    case 13:
    case 15:
        return 6;
    default:
        return 1;
    }
}

// Indexed by layout - 1. The column sequence and widths must agree with the matching case in
// ingredientLine.
const char* const kHeadings[6] = {
    "    DEPT           DESCRIPTION           VENDOR     UNIT     COST     DATE    ",
    "    DEPT      VENDOR           DESCRIPTION          UNIT     COST     DATE    ",
    "    VENDOR      DEPT           DESCRIPTION          UNIT     COST     DATE    ",
    "    VENDOR           DESCRIPTION           DEPT     UNIT     COST     DATE    ",
    "         DESCRIPTION           VENDOR      DEPT     UNIT     COST     DATE    ",
    "         DESCRIPTION           DEPT      VENDOR     UNIT     COST     DATE    ",
};

} // namespace

// keys needs room for three entries. An unknown order returns 0 and leaves keys untouched, just as
// order 1 does.
int ingredientSortKeys(int order, SortKey* keys) {
    if (order < 1 || order > kSortOrders) return 0;
    const OrderKeys& k = kOrderKeys[order - 1];
    for (int i = 0; i < k.count; ++i) keys[i] = k.keys[i];
    return k.count;
}

int32_t IngredientListing::ingrNum(int i) const {
    return getI32(entry(i) + lst::kNumAt);
}
std::string IngredientListing::descr(int i) const {
    return getText(entry(i) + lst::kDescrAt, 25);
}

int IngredientListing::shownCount() const {
    // Only blank descriptions at the end are dropped. With 10 entries of which 4, 9 and 10 are
    // blank, the result is 8, and entry 4 is still counted.
    int n = count();
    while (n > 0 && trimRight(getText(entry(n), 25)).empty()) --n;
    return n;
}

std::string_view ingredientSortName(int order) {
    return order >= 1 && order <= kSortOrders ? ingredientSortNames[order - 1] : "";
}

std::string ingredientHeading(int order) {
    return kHeadings[layoutOf(order) - 1];
}

std::string shortDateText(int16_t day) {
    std::string t = listingDateText(day); // mm-dd-yyyy
    // Joins "mm-dd-" with the last two digits of the year, 8 characters in all. substr throws when
    // its start lies past the end, so the long form must have at least 8 characters.
    return t.substr(0, 6) + t.substr(8, 2);
}

std::string ingredientLine(const uint8_t* e, int order) {
    std::string dept = getText(e + lst::kDeptAt, 8);
    std::string descr = getText(e + lst::kDescrAt, 25);
    std::string vendor = getText(e + lst::kVendorAt, 10);
    // Unit, cost and date close the line in every layout; only the three columns before them
    // change places.
    std::string tail = getText(e + lst::kUnitAt, 7) +
                       formatPicture(doubleText(getF64(e + lst::kCostAt)), "$$###.##") + "  " +
                       shortDateText(getI16(e + lst::kDateAt));
    const std::string s = "  ";
    switch (layoutOf(order)) {
    case 2:
        return dept + s + vendor + s + descr + s + tail;
    case 3:
        return vendor + s + dept + s + descr + s + tail;
    case 4:
        return vendor + s + descr + s + dept + s + tail;
    case 5:
        return descr + s + vendor + s + dept + s + tail;
    case 6:
        return descr + s + dept + s + vendor + s + tail;
    default:
        return dept + s + descr + s + vendor + s + tail;
    }
}
