#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "menumix/mixfigures.h"
#include "storage/fields.h"

namespace {

// The blank-separated words of a row, thousands separators dropped.
std::vector<std::string> words(const std::string& row) {
    std::vector<std::string> out;
    std::string w;
    for (char c : row + " ") {
        if (c == ' ') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else if (c != ',') {
            w += c;
        }
    }
    return out;
}

int64_t cents(const std::string& figure) { return std::llround(std::stod(figure) * 100); }

} // namespace

// A year of a busy kitchen: every total shown is the sum of its column as
// shown, to the cent, on screen and on paper.
TEST(MixFigures, TotalsAreTheSumsOfTheColumnsShown) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> qty(0, 99999), price(50, 6000), unit(1, 250000);
    MixTotals t;
    int64_t sum[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        MixLine l = mixLineOf(float(qty(rng)) / 10.0f, price(rng) / 100.0, float(unit(rng)) / 10000.0f);
        t.add(l);
        for (const std::string& row : {mixTableLine({"Item", 0, 1}, l), mixReportLine({"Item", 0, 1}, l)}) {
            auto w = words(row);
            ASSERT_EQ(w.size(), 7u) << "[" << row << "]";
            EXPECT_EQ(cents(w[3]) - cents(w[5]), cents(w[6])) << row;
        }
        auto w = words(mixTableLine({"Item", 0, 1}, l));
        sum[0] += cents(w[3]);
        sum[1] += cents(w[5]);
        sum[2] += cents(w[6]);
    }
    EXPECT_GT(t.revenueCents, 100000000); // over a million dollars
    for (const std::string& row : {mixTableTotals(t), mixReportTotals(t)}) {
        auto w = words(row);
        ASSERT_EQ(w.size(), 5u) << row;
        EXPECT_EQ(cents(w[2]), sum[0]) << row;
        EXPECT_EQ(cents(w[3]), sum[1]) << row;
        EXPECT_EQ(cents(w[4]), sum[2]) << row;
    }
    EXPECT_EQ(mixTableTotals(t).size(), 77u);
    EXPECT_EQ(mixReportTotals(t).size(), 79u);
}

TEST(MixFigures, WideFiguresPushLeftAndKeepEveryDigit) {
    MixTotals t{123456789, 2345678}; // 1,234,567.89 and 23,456.78
    // The profit is too wide for its column: the food cost moves left of it.
    EXPECT_EQ(mixTableTotals(t), " $ TOTALS:" + std::string(27, ' ') + "1,234,567.89" + std::string(6, ' ') +
                                     "23,456.78 1,211,111.11");
    MixTotals small{4500, 1234};
    EXPECT_EQ(mixTableTotals(small).substr(40), "    45.00" + std::string(9, ' ') + "    12.34     32.66");
}
