// The one decision on which stored numbers can be used: the forms' ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "forms/formload.h"
#include "kitchen/usable.h"
#include "storage/fields.h"

// Each range is its form's (the desired gross profit % takes 100 too, as
// its costing rule does), so what the forms store is always usable.
TEST(UsableNumbers, RangesAreTheForms) {
    for (const NumberRange& r : storedNumberRanges()) {
        if (r.form.empty()) continue; // worked out, not entered
        FieldTable table;
        FieldValues values;
        ASSERT_TRUE(loadForm(formDefinitionText(r.form), table, values)) << r.form;
        bool found = false;
        for (const FieldDef& f : table) {
            if (f.name != r.formField) continue;
            found = true;
            EXPECT_EQ(f.minimum, r.low) << r.formField;
            EXPECT_EQ(f.maximum, r.field == StoredNumber::DesiredGPPct ? 99 : r.high) << r.formField;
        }
        EXPECT_TRUE(found) << r.form << " " << r.formField;
    }
}

TEST(UsableNumbers, Boundaries) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        double v;
        StoredNumber field;
        bool usable;
    };
    const Case cases[] = {
        {0, StoredNumber::Price, true},
        {9999.99, StoredNumber::Price, true},
        {10000, StoredNumber::Price, false},
        {1e300, StoredNumber::Price, false},
        {-0.01, StoredNumber::Price, false},
        {std::nan(""), StoredNumber::Price, false},
        {blankDouble(), StoredNumber::Price, false},
        {double(9999.99f), StoredNumber::LineQty, true}, // the single nearest the bound
        {3e38, StoredNumber::LineQty, false},
        {double(inf), StoredNumber::MixQty, false},
        {3.4e38, StoredNumber::MixQty, false},
        {100, StoredNumber::DesiredGPPct, true},
        {1e10, StoredNumber::UnitCost, true},
        {1e30, StoredNumber::UnitCost, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(usableNumber(c.v, c.field), c.usable) << c.v << " " << rangeOf(c.field).said;
    EXPECT_EQ(usableOrZero(1e300, StoredNumber::Price), 0);
    EXPECT_EQ(usableOrZero(4.5f, StoredNumber::MixQty), 4.5f);
}
