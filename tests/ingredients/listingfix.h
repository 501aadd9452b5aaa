// A listing built straight from ingredients, in the order given (as a sort
// would leave it), for the report and export tests.
#pragma once
#include <vector>

#include "ingredients/ingrlist.h"
#include "kitchen/records.h"
#include "storage/bytes.h"

inline IngredientListing listingOf(const std::vector<Ingredient>& inOrder) {
    IngredientListing l;
    for (const auto& in : inOrder) {
        size_t at = l.bytes.size();
        l.bytes.resize(at + kListingEntryLen);
        uint8_t* e = l.bytes.data() + at;
        putText(e + lst::kDescrAt, 25, in.descr);
        putText(e + lst::kVendorAt, 10, in.vendor);
        putText(e + lst::kDeptAt, 8, in.dept);
        putText(e + lst::kUnitAt, 7, in.purcUnit);
        putF64(e + lst::kCostAt, in.purcCost);
        putI16(e + lst::kDateAt, in.costDate);
        putI32(e + lst::kNumAt, in.ingrNum);
    }
    return l;
}
