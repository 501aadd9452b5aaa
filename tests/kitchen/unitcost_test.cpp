// The cost per usable unit: the ingredient form's formula, to the bit.
#include <gtest/gtest.h>

#include <cstring>

#include "forms/formload.h"
#include "forms/qscalc.h"
#include "ingredients/ingrcost.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "support/harness.h"

TEST(IngredientRecord, UnitCost) {
    struct Case {
        double cost;
        float pack, cnt, yield, want;
    };
    const Case cases[] = {{30, 6, 12, 90, float(30.0 / 6 / 12 / 0.9)},
                          {24, 4, 3, 100, 2.0f},
                          {10, 0, 3, 100, 0},
                          {10, 1, 0, 100, 0},
                          {10, 1, 1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(float(ingredientUnitCost(c.cost, c.pack, c.cnt, c.yield)), c.want)
            << c.cost;
}

// The unit cost an import stores is, bit for bit, what the ingredient form's
// own formula leaves in the record when the purchase cost changes.
TEST(IngredientRecord, UnitCostIsTheFormsToTheBit) {
    struct Case {
        double cost;
        float pack, cnt, yield;
    };
    const float blank = blankSingle();
    const Case cases[] = {{30, 6, 12, 90},         {24, 4, 3, 100},       {999.9, 7, 3, 33.3f},
                          {0.01, 12.5f, 0.3f, 1},   {17.96, 4, 16, 97.5f}, {10, blank, 3, 100},
                          {10, 1, blank, 100},      {10, 1, 1, blank},     {10, 0, 3, 100},
                          {blankDouble(), 6, 12, 90}, {138.24, 36, 32, 100}, {0.07, 9999.99f, 9999.99f, 0.1f}};
    Headless h;
    FieldTable table;
    FieldValues values;
    loadForm(formDefinitionText("ingredient"), table, values);
    for (const auto& c : cases) {
        Ingredient in;
        in.purcCost = c.cost;
        in.packCnt = c.pack;
        in.cntPerPk = c.cnt;
        in.yield = c.yield;
        in.ingrNum = 1;
        IngredBytes b = encodeRecord(in);
        values.record().assign(reinterpret_cast<const char*>(b.data()), b.size());
        FormState state;
        h.run([&] { recalculateDependents(h.con, state, 10, values, table); });
        double form = getF64(reinterpret_cast<const uint8_t*>(values.record().data()) + kField<&Ingredient::unitCost>.at);
        double ours = ingredientUnitCost(c.cost, c.pack, c.cnt, c.yield);
        EXPECT_EQ(std::memcmp(&form, &ours, sizeof form), 0) << c.cost << " " << c.pack << " " << c.cnt << " " << c.yield
                                                             << ": " << form << " vs " << ours;
    }
}
