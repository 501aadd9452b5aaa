// The price-change comparison: each required price, rounded to three
// decimals, against the price so rounded and its minimum.
#include <gtest/gtest.h>

#include "kitchen/pricechange.h"
#include "storage/settings.h"

namespace {

// comparePrices takes its minimums as int64_t currency amounts, so the dollar figures of the table
// are converted here first.
int64_t units(double v) { return currencyFromDouble(v); }

} // namespace

TEST(PriceComparison, EachBasisAgainstItsMinimum) {
    struct Case {
        const char* what;
        double price;
        float total, dgpPrcnt;
        double dgpDllar, min1, min2;
        bool percent, dollars;
    };
    // R% is total / (1 - dgpPrcnt / 100) and R$ is total + dgpDllar. In the first row 2.25 / 0.5 =
    // 4.50 lies exactly 0.5 from 4, and reaching the minimum is enough; with 0.501 it is not. A
    // minimum of 1000 keeps one basis out of the result so that the row tests the other. Both
    // prices are rounded before they are subtracted: 4.0004 and 4.0001 both become 4.000.
    const Case cases[] = {
        {"R% exactly the minimum away", 4, 2.25f, 50, 0, 0.5, 1000, true, false},
        {"R% just short of the minimum", 4, 2.25f, 50, 0, 0.501, 1000, false, false},
        {"R% 4.80 and R$ 4.10 against 4.00", 4, 2.4f, 50, 1.7, 0.5, 1000, true, false},
        {"4.0004 against 4.0001 is no change", 4.0004, 2, 0, 2.0001, 1000, 0.001, false, false},
        {"4.0004 against 4.0011 is 0.001", 4.0004, 2, 0, 2.0011, 1000, 0.001, false, true},
        {"R$ only", 4, 2, 50, 1, 0.01, 0.5, false, true},
        {"both", 10, 2, 50, 1, 1, 1, true, true},
        {"neither", 4, 2, 50, 2, 0.01, 0.01, false, false},
        {"a gross profit of 100% asks 0 for R%", 4, 2, 100, 2, 4, 0.01, true, false},
    };
    for (const auto& c : cases) {
        MenuItem m;
        m.currPrc = c.price;
        m.dgpPrcnt = c.dgpPrcnt;
        m.dgpDllar = c.dgpDllar;
        PriceComparison p = comparePrices(m, c.total, units(c.min1), units(c.min2));
        EXPECT_EQ(p.percent, c.percent) << c.what;
        EXPECT_EQ(p.dollars, c.dollars) << c.what;
        EXPECT_EQ(p.listed(), c.percent || c.dollars) << c.what;
    }
}
