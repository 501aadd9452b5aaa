// The figures of a mix line: its revenue and food cost to the cent as the
// stored values multiplied, its gross profit the difference.
#include <gtest/gtest.h>

#include <random>

#include "kitchen/mixcost.h"

TEST(MixCost, LineFigures) {
    struct Case {
        float qty;
        double price;
        float unit;
        int64_t revenue, cost, profit;
    };
    const Case cases[] = {
        {10, 4.50, 1.234f, 4500, 1234, 3266},
        {0.5f, 4.25, 1.0f, 213, 50, 163},   // 2.125 rounds up
        {0.7f, 4.25, 0, 298, 0, 298},       // 2.975, though 0.7 is a little less as a single
        {2.5f, 12.95, 3.4567f, 3238, 864, 2374},
        {9999.9f, 9999.99, 0.5f, 9999890000, 499995, 9999390005},
        {0, 4.50, 1.234f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        MixLine l = mixLineOf(c.qty, c.price, c.unit);
        EXPECT_EQ(l.revenueCents, c.revenue) << c.qty << " x " << c.price;
        EXPECT_EQ(l.foodCostCents, c.cost) << c.qty << " x " << c.unit;
        EXPECT_EQ(l.profitCents, c.profit);
    }
}

// A line's revenue and food cost are the stored values multiplied, then
// rounded to the cent. For every price (whole cents) and quantity (tenths)
// the forms can store, that is the product of the shown price and quantity;
// other stored values are multiplied as they are.
TEST(MixCost, StoredValuesMultiplied) {
    struct Case {
        float qty;
        double price;
        float unit;
        int64_t revenue, cost;
    };
    const Case cases[] = {
        {10, 4.505, 0, 4505, 0},        // not 10 x 4.51
        {4, 2.25, 2.25f, 900, 900},     // the price; the unit food cost
        {2.25f, 4.00, 1.0f, 900, 225},  // not 2.3 x 4.00
        {0.25f, 4.25, 0.5f, 106, 13},   // 1.0625; 0.125 rounds up
        {1, 0.015, 0.015f, 2, 2},       // half a cent rounds up, as its picture shows it
    };
    for (const Case& c : cases) {
        MixLine l = mixLineOf(c.qty, c.price, c.unit);
        EXPECT_EQ(l.revenueCents, c.revenue) << c.qty << " x " << c.price;
        EXPECT_EQ(l.foodCostCents, c.cost) << c.qty << " x " << c.unit;
        EXPECT_EQ(l.profitCents, c.revenue - c.cost);
    }
    // Every stored price in cents and quantity in tenths: the product of the
    // two as shown, to the cent (half a cent up).
    std::mt19937 rng(11);
    std::uniform_int_distribution<int64_t> tenths(0, 99999), cents(0, 999999);
    for (int i = 0; i < 200000; ++i) {
        const int64_t t = i < 1000 ? i : tenths(rng), c = i < 1000 ? 999999 - i : cents(rng);
        const float qty = float(double(t) / 10.0);
        MixLine l = mixLineOf(qty, double(c) / 100.0, 0);
        const int64_t shown = (t * c + 5) / 10; // tenths x cents, in cents
        ASSERT_EQ(l.revenueCents, shown) << t << " tenths x " << c << " cents";
        ASSERT_EQ(l.qtyTenths, t);
        ASSERT_EQ(l.priceCents, c);
    }
}
