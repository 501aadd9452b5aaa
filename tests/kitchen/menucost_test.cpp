// Menu item costing against the ingredient and recipe files as they are.
#include <gtest/gtest.h>

#include <cmath>

#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "storage/fields.h"
#include "storage/randomio.h"
#include "support/costfiles.h"

namespace {

// Marks a free slot in the price lists; NaN can't be mistaken for a price, as 0 could.
const double kFree = NAN;

// Ingredients 1.25, 0.10, a free slot, 2.00. Recipes: 1 is 2 x #1 + 3 x #2
// for 10 portions at 95 %, 2 has quantity 0, 3 is free, 4 has yield 0, 5 uses
// a missing ingredient beside #4, 6 is too small a batch to cost, 7 has a
// quantity no form allows.
void writeKitchen(const TempDir& dir) {
    dir.write(kIngredFile, costedIngredientFile({1.25, 0.10, kFree, 2.00}));
    // Recipe 6 divides its batch of 2.50 by 1e-30 x 1e-30, giving a portion cost far beyond a
    // single. Recipe 7's quantity fits a single and must be refused for its size alone.
    dir.write(kRecipeFile, recipeFile({{1, 10, 95, {{1, 2}, {2, 3}}},
                                       {2, 0, 95, {{1, 2}}},
                                       {0, 0, 0, {}},
                                       {4, 10, 0, {{1, 2}}},
                                       {5, 4, 100, {{4, 1}, {9, 1}}},
                                       {6, 1e-30f, 1e-30f, {{1, 2}}},
                                       {7, 1e30f, 95, {{1, 2}}}}));
}

// 2 x 1.25 + 3 x 0.10 = 2.80, summed in double and then rounded to a single.
const float kBatch1 = float(double(2.5f) + 3.0 * 0.10);

// The 100 undoes the yield's percent: one portion of recipe 1 is 1 / (10 x 95) x 2.80 x 100, about
// 0.295. Keep the order of operations, since costs are compared exactly and another order can
// differ in the last bit.
float recipeLine(float qty, float rq, float ry, float batch) {
    return float(double(qty) / (double(rq) * double(ry)) * double(batch) * 100.0);
}

// A fault is the line's own and leaves it without a cost; brokenInside counts the ingredients that
// failed within a recipe that could still be costed.
struct LineCase {
    const char* what;
    MenuLineShape line;
    double cost, unitCost;
    RecordFault fault;
    int brokenInside;
};

TEST(MenuCosting, Lines) {
    Disk disk;
    // A line is source, number and quantity; source 1 is an ingredient. Ingredient costs stay in
    // double, recipe costs are rounded to single. In recipe 5 the missing ingredient 9 adds
    // nothing: the batch is 2.00, a portion 2.00 / (4 x 100) x 100 = 0.50, and two cost 1.00.
    const LineCase cases[] = {
        {"ingredient", {1, 1, 2}, 2.5, 1.25, RecordFault::None, 0},
        {"ingredient in double", {1, 2, 3}, double(3.0f) * 0.10, 0.10, RecordFault::None, 0},
        {"recipe",
         {2, 1, 1},
         recipeLine(1, 10, 95, kBatch1),
         float(double(kBatch1) / 950 * 100),
         RecordFault::None,
         0},
        {"recipe of quantity 0", {2, 2, 5}, 0, 0, RecordFault::None, 0},
        {"recipe of yield 0", {2, 4, 5}, 0, 0, RecordFault::None, 0},
        {"free recipe slot", {2, 3, 1}, 0, 0, RecordFault::FreeSlot, 0},
        {"recipe beyond the file", {2, 9, 1}, 0, 0, RecordFault::OutOfRange, 0},
        {"recipe with a missing ingredient",
         {2, 5, 2},
         recipeLine(2, 4, 100, 2.0f),
         0.5,
         RecordFault::None,
         1},
        {"free ingredient slot", {1, 3, 1}, 0, 0, RecordFault::FreeSlot, 0},
        {"ingredient beyond the file", {1, 5, 1}, 0, 0, RecordFault::OutOfRange, 0},
        {"source 0 costs as a recipe",
         {0, 1, 1},
         recipeLine(1, 10, 95, kBatch1),
         float(double(kBatch1) / 950 * 100),
         RecordFault::None,
         0},
        {"source 7 costs as a recipe",
         {7, 1, 2},
         recipeLine(2, 10, 95, kBatch1),
         float(double(kBatch1) / 950 * 100),
         RecordFault::None,
         0},
        {"blank quantity", {1, 1, blankSingle()}, 0, 0, RecordFault::Damaged, 0},
        {"quantity beyond the form", {1, 1, 3e38f}, 0, 0, RecordFault::Damaged, 0},
        {"recipe too small a batch to cost", {2, 6, 1}, 0, 0, RecordFault::Damaged, 0},
        {"recipe quantity beyond the form", {2, 7, 1}, 0, 0, RecordFault::Damaged, 0},
    };
    TempDir dir;
    writeKitchen(dir);
    for (const auto& c : cases) {
        CostingFiles costing(disk.files);
        MenuCost m = costMenuItem(makeMenuItem(1, {c.line}), costing);
        const MenuLineCost& l = m.line[0];
        EXPECT_EQ(l.cost, c.cost) << c.what;
        EXPECT_EQ(l.unitCost, c.unitCost) << c.what;
        EXPECT_EQ(l.fault, c.fault) << c.what;
        EXPECT_EQ(l.brokenInside, c.brokenInside) << c.what;
        EXPECT_EQ(m.lines, 1) << c.what;
        // Only the line's own fault counts here: the recipe with a missing ingredient still gives
        // 0.
        EXPECT_EQ(m.broken, c.fault == RecordFault::None ? 0 : 1) << c.what;
        EXPECT_EQ(m.total, float(c.cost)) << c.what;
    }
}

// The item keeps two sums: total is rounded to a single after each line, totalDouble is not.
TEST(MenuCosting, TotalHeldAsSingle) {
    Disk disk;
    TempDir dir;
    dir.write(kIngredFile, costedIngredientFile({16777216.0, 1.0, 0.10}));
    dir.write(kRecipeFile, recipeFile({{1, 10, 95, {{1, 2}}}}));
    struct Case {
        std::vector<MenuLineShape> lines;
        float total;
        double totalDouble;
        int count;
    };
    // From 16777216, or 2^24, singles are 2 apart: adding 1 is a tie that rounds back, twice,
    // while the double sum reaches 16777218. The two lines of 0.30 show the first being rounded
    // before the second is added. An empty slot doesn't end the item, so the line after it still
    // counts.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{{1, 1, 1}, {1, 2, 1}, {1, 2, 1}}, 16777216.0f, 16777218.0, 3},
        {{{1, 3, 3}, {1, 3, 3}},
         float(double(float(double(3.0f) * 0.1)) + double(3.0f) * 0.1),
         2 * (double(3.0f) * 0.1),
         2},
        {{{1, 2, 1}, {0, 0, 5}, {1, 2, 1}}, 2, 2, 2}, // a slot with number 0 is no line
    };
    for (const auto& c : cases) {
        CostingFiles costing(disk.files);
        MenuCost m = costMenuItem(makeMenuItem(1, c.lines), costing);
        EXPECT_EQ(m.total, c.total) << c.count;
        EXPECT_EQ(m.totalDouble, c.totalDouble) << c.count;
        EXPECT_EQ(m.lines, c.count);
    }
}

TEST(MenuCosting, Figures) {
    struct Case {
        float total;
        double price, dgpDollars;
        float dgpPercent;
        MenuFigures want;
    };
    // For a cost of 3 and a price of 10: food cost 3 / 10 = 30 %, gross profit 10 - 3 = 7, or 70
    // %, and required prices 3 + 5 = 8 by the desired dollars and 3 / (1 - 0.70) = 10 by the
    // desired percent. A desired 100 % would divide by zero, hence its 0.
    const Case cases[] = {
        {3, 10, 5, 70, {30, 7, 70, 8, 10}},
        {3, 0, 5, 70, {0, -3, 0, 8, 10}},   // no price: percents 0
        {3, 10, 5, 100, {30, 7, 70, 8, 0}}, // desired 100 %: no required price
        {0, 0, 0, 0, {0, 0, 0, 0, 0}},      // an item with no lines
        {0, 12.5, 0, 0, {0, 12.5, 100, 0, 0}},
        {4, 5, 0, 50, {80, 1, 20, 4, 8}},
        {6, 5, 1, 0, {120, -1, -20, 7, 6}}, // sold below cost
        // Damaged or blank stored values count as 0, as they are shown.
        {3, NAN, 5, 70, {0, -3, 0, 8, 10}},
        {3, blankDouble(), 5, 70, {0, -3, 0, 8, 10}},
        {3, 10, INFINITY, NAN, {30, 7, 70, 3, 3}},
    };
    for (const auto& c : cases) {
        MenuFigures f = menuFigures(c.total, c.price, c.dgpDollars, c.dgpPercent);
        EXPECT_DOUBLE_EQ(f.foodCostPct, c.want.foodCostPct) << c.total << " " << c.price;
        EXPECT_DOUBLE_EQ(f.grossProfit, c.want.grossProfit) << c.total << " " << c.price;
        EXPECT_DOUBLE_EQ(f.grossProfitPct, c.want.grossProfitPct) << c.total << " " << c.price;
        EXPECT_DOUBLE_EQ(f.reqPriceDollars, c.want.reqPriceDollars) << c.total << " " << c.price;
        EXPECT_DOUBLE_EQ(f.reqPricePercent, c.want.reqPricePercent) << c.total << " " << c.price;
    }
    // The overload taking a stored record must find the desired 5 dollars and 70 % in its bytes,
    // giving the first case's required prices.
    MenuItem m = makeMenuItem(1, {}, 10);
    m.dgpDllar = 5;
    m.dgpPrcnt = 70;
    MenuFigures f = menuFigures(3, encodeRecord(m).data());
    EXPECT_DOUBLE_EQ(f.reqPricePercent, 10);
    EXPECT_DOUBLE_EQ(f.reqPriceDollars, 8);
}

TEST(MenuCosting, FollowsIngredientsDirectlyAndThroughRecipes) {
    Disk disk;
    TempDir dir;
    writeKitchen(dir);
    MenuItem item = makeMenuItem(1, {{1, 1, 2}, {2, 1, 1}});
    float before, after;
    {
        CostingFiles costing(disk.files);
        before = costMenuItem(item, costing).total;
    }
    dir.write(kIngredFile, costedIngredientFile({2.50, 0.10, kFree, 2.00}));
    {
        // A new CostingFiles after the rewrite, so that the old price can't come from anything
        // read before it.
        CostingFiles costing(disk.files);
        after = costMenuItem(item, costing).total;
    }
    // Only ingredient 1 has changed: 2 x 2.50 + 3 x 0.10 = 5.30.
    float batch = float(double(5.0f) + 3.0 * 0.10);
    EXPECT_EQ(before, float(2.5 + recipeLine(1, 10, 95, kBatch1)));
    EXPECT_EQ(after, float(5.0 + recipeLine(1, 10, 95, batch)));
}

TEST(MenuCosting, RememberedPassGivesTheSameCosts) {
    Disk disk;
    TempDir dir;
    writeKitchen(dir);
    std::vector<MenuItem> items = {
        makeMenuItem(1, {{1, 1, 2}, {2, 1, 1}, {2, 5, 2}}),
        makeMenuItem(2, {{2, 1, 3}, {2, 3, 1}, {1, 4, 1}}),
        makeMenuItem(3, {{2, 1, 1}, {2, 1, 1}, {2, 9, 1}}),
    };
    CostingFiles plain(disk.files), kept(disk.files);
    kept.remember();
    // The second pass repeats items that kept has already costed. Recipe 1 comes up in all three
    // items, and the free and out-of-range recipes check that faults come back as faults too.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& it : items) {
            MenuCost a = costMenuItem(it, plain), b = costMenuItem(it, kept);
            EXPECT_EQ(a.total, b.total);
            EXPECT_EQ(a.broken, b.broken);
            for (int i = 0; i < kMenuLines; ++i) {
                EXPECT_EQ(a.line[size_t(i)].cost, b.line[size_t(i)].cost);
                EXPECT_EQ(a.line[size_t(i)].brokenInside, b.line[size_t(i)].brokenInside);
            }
        }
}

TEST(MenuFile, NewSlotAndReading) {
    Disk disk;
    struct Case {
        const char* what;
        std::vector<int32_t> slots;
        int32_t slot;
    };
    // A slot of 0 is a free record. The first free one is reused, as 2 in {1, 0, 3}; with none
    // free the new slot is one past the end, 3 after {1, 2}.
    const Case cases[] = {
        {"no file", {}, 1},
        {"only item deleted", {0}, 1},
        {"second of three deleted", {1, 0, 3}, 2},
        {"all in use", {1, 2}, 3},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::vector<MenuItem> items;
        for (int32_t n : c.slots) items.push_back(n ? makeMenuItem(n, {}) : MenuItem{});
        if (!c.slots.empty()) dir.write(kMenuFile, menuFile(items));
        EXPECT_EQ(newRecordSlot<MenuItem>(disk.files), c.slot) << c.what;
        // Asking for a slot must not create or lengthen the file.
        EXPECT_EQ(fileSize(disk.files, kMenuFile), int32_t(c.slots.size()) * kMenuRecordLen) << c.what;
    }
    TempDir dir;
    dir.write(kMenuFile, menuFile({makeMenuItem(1, {{1, 4, 2}}), MenuItem{}}));
    MenuBytes b{};
    // Record 1 has to be read last: these reads share one buffer, which is decoded after the loop.
    const std::pair<int32_t, RecordFault> reads[] = {{0, RecordFault::OutOfRange},
                                                     {2, RecordFault::FreeSlot},
                                                     {3, RecordFault::OutOfRange},
                                                     {1, RecordFault::None}};
    for (const auto& [num, fault] : reads) EXPECT_EQ(readRecordInUse<MenuItem>(disk.files, num, b), fault) << num;
    EXPECT_EQ(decodeRecord<MenuItem>(b).lineNum[0], 4);
}

} // namespace
