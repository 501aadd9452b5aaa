/*
 * Checks the text of one listing line, its heading and the names of the sort orders. A 64-byte
 * entry is packed by hand, then ingredientLine lays out its columns according to the sort order,
 * so the same vendor or department is looked for at different columns.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ingredients/ingrlist.h"
#include "kitchen/records.h"
#include "storage/bytes.h"

namespace {
// Packs the fields without gaps: the cost at 50 takes eight bytes, the date at 58 two and the
// number at 60 four, which ends at 64.
std::array<uint8_t, 64> entry(const char* descr, const char* vendor, const char* dept,
                              const char* unit, double cost, int16_t date, int32_t num) {
    std::array<uint8_t, 64> e{};
    putText(e.data() + 0, 25, descr);
    putText(e.data() + 25, 10, vendor);
    putText(e.data() + 35, 8, dept);
    putText(e.data() + 43, 7, unit);
    putF64(e.data() + 50, cost);
    putI16(e.data() + 58, date);
    putI32(e.data() + 60, num);
    return e;
}
} // namespace

TEST(IngredientListingLines, LayoutsPlaceEveryColumn) {
    auto e = entry("Tomatoes, diced", "Sysco", "Grocery", "Case", 30, 16863, 1);
    // The line is written from column 4; positions below are columns.
    struct Case {
        int order;
        int col;
        const char* text;
    };
    const Case cases[] = {{2, 4, "Grocery "},  {2, 14, "Tomatoes, diced"}, {2, 41, "Sysco"},
                          {2, 53, "Case   "},  {2, 60, "  $30.00"},        {2, 70, "03-02-26"},
                          {1, 4, "Grocery "},  {3, 14, "Sysco"},           {3, 26, "Tomatoes"},
                          {7, 4, "Sysco"},     {8, 16, "Grocery"},         {9, 16, "Tomatoes"},
                          {11, 43, "Grocery"}, {12, 4, "Tomatoes"},        {14, 31, "Sysco"},
                          {16, 43, "Grocery"}, {13, 31, "Grocery"},        {15, 41, "Sysco"},
                          {4, 14, "Tomatoes"}, {10, 60, "  $30.00"}};
    for (const auto& c : cases) {
        std::string line = ingredientLine(e.data(), c.order);
        EXPECT_EQ(line.size(), 74u);
        // Columns count from 4, so the date at column 70 starts at index 66 and its eight
        // characters end the 74-character line.
        EXPECT_EQ(line.substr(size_t(c.col - 4), std::strlen(c.text)), c.text)
            << c.order << " col " << c.col;
    }
    EXPECT_EQ(ingredientHeading(2),
              "    DEPT           DESCRIPTION           VENDOR     UNIT     COST     DATE    ");
    EXPECT_EQ(ingredientHeading(13),
              "         DESCRIPTION           DEPT      VENDOR     UNIT     COST     DATE    ");
    // An order outside the table gets the heading of order 1.
    EXPECT_EQ(ingredientHeading(99), ingredientHeading(1));
}

TEST(IngredientListingLines, DatesAndCosts) {
    struct Case {
        int16_t day;
        double cost;
        const char* date;
        const char* costText;
    };
    // Day 1 is 01-01-80, so day 0 is the day before, and 31368 falls in 2065 although only 65 is
    // printed. The double nearest 1.005 lies slightly below it, so plain rounding to cents would
    // give 1.00; the listing has to show 1.01.
    const Case cases[] = {{0, 0, "12-31-79", "   $0.00"},
                          {1, 1.005, "01-01-80", "   $1.01"},
                          {2923, 999.9, "01-01-88", " $999.90"},
                          {31368, 12.5, "11-17-65", "  $12.50"}};
    for (const auto& c : cases) {
        std::string line = ingredientLine(entry("X", "", "", "", c.cost, c.day, 1).data(), 2);
        EXPECT_EQ(line.substr(66), c.date) << c.day;
        EXPECT_EQ(line.substr(56, 8), c.costText) << c.cost;
    }
    EXPECT_EQ(sortOrderOf(kIngredientSorts, 1)->name, "NO SORTING");
    EXPECT_EQ(sortOrderOf(kIngredientSorts, 16)->name, "Description/Vendor/Dept");
}
