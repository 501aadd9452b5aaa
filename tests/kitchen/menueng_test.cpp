// Menu engineering: each plate's class from its margin and popularity
// against the mix's own benchmarks, a plate exactly at one counting as high.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitchen/menueng.h"

TEST(MenuEngineering, Classes) {
    // Two plates of 10 sold each (a share of 50 %, above 35 %) and two of
    // 1: the average margin per plate sold is (40 + 10 + 4 + 1) / 22.
    struct Case {
        const char* what;
        int64_t sold, cm; // tenths, cents
        MenuClass want;
        const char* name;
    };
    const Case cases[] = {
        {"popular and profitable", 100, 4000, MenuClass::Star, "Star"},
        {"popular and thin", 100, 1000, MenuClass::Plowhorse, "Plowhorse"},
        {"slow and profitable", 10, 400, MenuClass::Puzzle, "Puzzle"},
        {"slow and thin", 10, 100, MenuClass::Dog, "Dog"},
    };
    std::vector<WorksheetInput> in;
    for (size_t i = 0; i < std::size(cases); ++i)
        in.push_back({cases[i].what, int32_t(i + 1), cases[i].sold, 1.0, 500, cases[i].cm + 100, 100});
    const Worksheet w = menuWorksheet(in);
    ASSERT_EQ(w.rows.size(), std::size(cases));
    EXPECT_DOUBLE_EQ(w.mmThresholdPct, 17.5);
    EXPECT_DOUBLE_EQ(w.averageCm, 55.0 / 22.0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(w.rows[i].cls, cases[i].want) << cases[i].what;
        EXPECT_STREQ(menuClassName(w.rows[i].cls), cases[i].name) << cases[i].what;
    }
    EXPECT_EQ(w.cmCents, 5500);
    EXPECT_DOUBLE_EQ(w.foodCostPct, 400.0 / 5900.0 * 100.0);
}

TEST(MenuEngineering, Boundaries) {
    struct Case {
        const char* what;
        std::vector<int64_t> soldTenths;
        std::vector<bool> highMm;
    };
    // Four items: 70 % of an equal share is 17.5 % of the plates.
    const Case cases[] = {
        {"exactly at the share", {350, 1000, 500, 150}, {true, true, true, false}},
        {"a tenth of a plate below", {349, 1001, 500, 150}, {false, true, true, false}},
        {"nothing sold", {0, 0, 0, 0}, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        std::vector<WorksheetInput> in;
        for (size_t i = 0; i < c.soldTenths.size(); ++i)
            in.push_back({"Item", int32_t(i + 1), c.soldTenths[i], 2.0, 500, c.soldTenths[i] * 50,
                          c.soldTenths[i] * 20});
        Worksheet w = menuWorksheet(in);
        ASSERT_EQ(w.rows.size(), c.highMm.size());
        for (size_t i = 0; i < w.rows.size(); ++i)
            EXPECT_EQ(w.rows[i].highMm, c.highMm[i]) << c.what << " " << i;
        EXPECT_DOUBLE_EQ(w.mmThresholdPct, 17.5);
    }
    // Margins against the average: equal margins are high, whatever the
    // plates' food cost rounds to; entries none of which were sold are
    // judged by one plate's margin.
    struct CmCase {
        const char* what;
        std::vector<WorksheetInput> in;
        std::vector<bool> highCm;
    };
    const CmCase cmCases[] = {
        {"two equal plates", {{"A", 1, 10, 1.2345, 450, 450, 123}, {"B", 2, 10, 1.2345, 450, 450, 123}},
         {true, true}},
        {"one plate", {{"A", 1, 10, 1.2345, 450, 450, 123}}, {true}},
        {"a cent below", {{"A", 1, 10, 1.0, 450, 450, 101}, {"B", 2, 10, 1.0, 450, 450, 100}}, {false, true}},
        {"none sold", {{"A", 1, 0, 1.2345, 450, 0, 0}, {"B", 2, 10, 1.2345, 450, 450, 123}}, {true, true}},
        {"none sold, thinner", {{"A", 1, 0, 1.30, 450, 0, 0}, {"B", 2, 10, 1.2345, 450, 450, 123}}, {false, true}},
    };
    for (const auto& c : cmCases) {
        Worksheet cw = menuWorksheet(c.in);
        ASSERT_EQ(cw.rows.size(), c.highCm.size()) << c.what;
        for (size_t i = 0; i < cw.rows.size(); ++i)
            EXPECT_EQ(cw.rows[i].highCm, c.highCm[i]) << c.what << " " << i;
    }

    // The same item twice counts as one item.
    Worksheet w = menuWorksheet({{"A", 1, 10, 1, 300, 300, 100},
                                 {"A", 1, 20, 1, 300, 600, 200},
                                 {"B", 2, 30, 2, 300, 900, 600}});
    ASSERT_EQ(w.rows.size(), 2u);
    EXPECT_EQ(w.rows[0].in.soldTenths, 30);
    EXPECT_TRUE(w.rows[0].highCm);
    EXPECT_FALSE(w.rows[1].highCm);
}
