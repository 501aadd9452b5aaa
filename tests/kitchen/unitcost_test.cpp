// The cost per usable unit is, bit for bit, what the ingredient form's own
// formula leaves in the record when its fields change: checked against the
// form's recalculation for chosen values and for many more of every kind a
// file can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "forms/formload.h"
#include "forms/qscalc.h"
#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "support/harness.h"

namespace {

struct Inputs {
    double cost;
    float pack, cnt, yield;
};

// What the form stores for these fields: the record recalculated from its
// purchase cost, as when the cursor leaves PURCCOST.
class FormUnitCost {
  public:
    FormUnitCost() { loadForm(formDefinitionText("ingredient"), table_, values_); }
    double operator()(const Inputs& c) {
        Ingredient in;
        in.purcCost = c.cost;
        in.packCnt = c.pack;
        in.cntPerPk = c.cnt;
        in.yield = c.yield;
        in.ingrNum = 1;
        const IngredBytes b = encodeRecord(in);
        values_.record().assign(reinterpret_cast<const char*>(b.data()), b.size());
        FormState state;
        h_.run([&] { recalculateDependents(h_.con, state, 10, values_, table_); });
        return stored<&Ingredient::unitCost>(reinterpret_cast<const uint8_t*>(values_.record().data()));
    }

  private:
    Headless h_;
    FieldTable table_;
    FieldValues values_;
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(UnitCost, WorkedExamples) {
    struct Case {
        double cost;
        float pack, cnt, yield, want;
    };
    const Case cases[] = {{30, 6, 12, 90, float(30.0 / 6 / 12 / 0.9)}, // a case of six #10 cans: 0.5556 a cup
                          {24, 4, 3, 100, 2.0f},                        // 100 % yield: the plain division
                          {10, 0, 3, 100, 0},                           // a zero divisor costs 0
                          {10, 1, 0, 100, 0},
                          {10, 1, 1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(float(ingredientUnitCost(c.cost, c.pack, c.cnt, c.yield)), c.want) << c.cost;
}

TEST(UnitCost, IsTheFormsToTheBit) {
    const float blank = blankSingle(), nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    const double dmax = std::numeric_limits<double>::max();
    const Inputs cases[] = {
        {30, 6, 12, 90},          {24, 4, 3, 100},         {999.9, 7, 3, 33.3f},      {0.01, 12.5f, 0.3f, 1},
        {17.96, 4, 16, 97.5f},    {10, blank, 3, 100},     {10, 1, blank, 100},       {10, 1, 1, blank},
        {10, 0, 3, 100},          {blankDouble(), 6, 12, 90}, {138.24, 36, 32, 100},  {0.07, 9999.99f, 9999.99f, 0.1f},
        {-30, 6, 12, 90},         {30, -6, 12, 90},        {30, 6, -12, -90},         {-0.0, 6, 12, 90},
        {30, -0.0f, 12, 90},      {30, 6, 12, -0.0f},      {std::nan(""), 6, 12, 90}, {30, nan, 12, 90},
        {30, 6, inf, 90},         {30, 6, 12, -inf},       {dmax, 1, 1, 100},         {dmax, 0.5f, 1, 100},
        {1e300, 1e-30f, 1e-30f, 1e-30f}, {1e-300, 1e30f, 1e30f, 1e30f}, {5e-324, 1, 1, 100},
        {1.5e16, 3, 7, 91},       {123456789.123, 1e-7f, 3e-8f, 0.001f},  {1, 1.401298e-45f, 1, 100},
        {1, 3.4028235e38f, 3.4028235e38f, 3.4028235e38f}, {0.1, 0.1f, 0.1f, 0.1f},
    };
    FormUnitCost form;
    for (const auto& c : cases) {
        const double want = form(c), got = ingredientUnitCost(c.cost, c.pack, c.cnt, c.yield);
        EXPECT_TRUE(sameBits(want, got)) << c.cost << " " << c.pack << " " << c.cnt << " " << c.yield << ": "
                                         << want << " vs " << got;
    }
}

// Many more values, of the sizes the forms take and of any size a damaged
// file may hold.
TEST(UnitCost, IsTheFormsToTheBitForManyValues) {
    std::mt19937_64 rng(20260316);
    auto any = [&](int lowExp, int highExp) {
        std::uniform_real_distribution<double> mant(1, 10);
        std::uniform_int_distribution<int> exp(lowExp, highExp);
        const double v = mant(rng) * std::pow(10.0, exp(rng));
        return rng() % 8 == 0 ? -v : v;
    };
    auto typed = [&](double most, int decimals) {
        std::uniform_real_distribution<double> d(0, most);
        return std::round(d(rng) * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    };
    FormUnitCost form;
    for (int i = 0; i < 3000; ++i) {
        Inputs c;
        if (i % 2 == 0) {
            c = {typed(999.9, 2), float(typed(9999.99, 2)), float(typed(9999.99, 2)), float(typed(100, 1))};
        } else {
            c = {any(-300, 300), float(any(-40, 38)), float(any(-40, 38)), float(any(-40, 38))};
        }
        const double want = form(c), got = ingredientUnitCost(c.cost, c.pack, c.cnt, c.yield);
        ASSERT_TRUE(sameBits(want, got)) << c.cost << " " << c.pack << " " << c.cnt << " " << c.yield << ": "
                                         << want << " vs " << got;
    }
}

// Many records at once, on all cores: each gets the cost its own fields
// give, the other bytes as they were.
TEST(UnitCost, ManyRecordsAtOnce) {
    std::vector<IngredBytes> recs;
    for (int i = 0; i < 2500; ++i) {
        Ingredient in;
        in.ingrNum = i + 1;
        in.purcCost = 0.25 * i;
        in.packCnt = float(1 + i % 7);
        in.cntPerPk = float(i % 5); // 0 now and then: no cost
        in.yield = float(50 + i % 51);
        in.unitCost = -1;
        recs.push_back(encodeRecord(in));
    }
    const std::vector<IngredBytes> before = recs;
    std::vector<uint8_t*> some;
    for (size_t i = 0; i < recs.size(); i += 1 + i % 2) some.push_back(recs[i].data());
    storeIngredientUnitCosts(some);
    size_t next = 0;
    for (size_t i = 0; i < recs.size(); ++i) {
        const bool set = next < some.size() && some[next] == recs[i].data();
        next += set;
        IngredBytes want = before[i];
        if (set) store<&Ingredient::unitCost>(want.data(), ingredientUnitCostOf(want.data()));
        ASSERT_EQ(recs[i], want) << i;
    }
    storeIngredientUnitCosts({});
}
