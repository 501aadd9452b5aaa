/*
 * Checks the byte layout of an ingredient record and the unit cost formula that fills its last
 * field. A record is encoded and read back at fixed offsets, then decoded and encoded again, so
 * both directions have to agree on one layout. The free slot and the blank numbers are checked by
 * their bytes. The last test loads the ingredient form and has it recalculate a record, so that
 * its result can be compared with ingredientUnitCost.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ingredients/ingrrec.h"
#include "ingredients/ingrcost.h"
#include "forms/formload.h"
#include "forms/qscalc.h"
#include "storage/bytes.h"
#include "support/harness.h"

TEST(IngredientRecord, FieldsLandAtTheirOffsets) {
    Ingredient in;
    in.descr = "Tomatoes, diced";
    in.vendor = "Sysco";
    in.dept = "Grocery";
    in.purcUnit = "Case";
    in.packUnit = "#10 can";
    in.packCnt = 6;
    in.usedBy = "cup";
    in.cntPerPk = 12;
    in.yield = 90;
    in.purcCost = 30.0;
    in.costDate = 5000;
    in.note1 = "n1";
    in.note3 = "n3";
    in.ingrNum = 7;
    in.unitCost = 0.5556;
    IngredBytes b = encodeIngredient(in);
    const uint8_t* p = b.data();
    struct Text {
        int at, len;
        const char* s;
    };
    // Start and width of each text field. Together with the numbers read below they fill the
    // record without a gap: the pack unit ends at 50 + 7 = 57, where the four-byte pack count
    // starts. The second note is left unset, so 53 spaces are expected at 139.
    const Text texts[] = {{0, 25, "Tomatoes, diced"},
                          {25, 10, "Sysco"},
                          {35, 8, "Grocery"},
                          {43, 7, "Case"},
                          {50, 7, "#10 can"},
                          {61, 7, "cup"},
                          {86, 53, "n1"},
                          {139, 53, ""},
                          {192, 53, "n3"}};
    for (const auto& t : texts) {
        std::string want(t.s);
        want.resize(size_t(t.len), ' ');
        EXPECT_EQ(getText(p + t.at, t.len), want) << t.at;
    }
    EXPECT_EQ(getF32(p + 57), 6.0f);
    EXPECT_EQ(getF32(p + 68), 12.0f);
    EXPECT_EQ(getF32(p + 72), 90.0f);
    EXPECT_EQ(getF64(p + 76), 30.0);
    EXPECT_EQ(getI16(p + 84), 5000);
    EXPECT_EQ(getI32(p + 245), 7);
    EXPECT_EQ(getF64(p + 249), 0.5556);
    EXPECT_EQ(p[84], 0x88); // little-endian 5000 = 0x1388
    EXPECT_EQ(p[85], 0x13);

    Ingredient back = decodeIngredient(b);
    // Decoding keeps the padding, so the 15 characters come back as 25.
    EXPECT_EQ(back.descr, padTo("Tomatoes, diced", 25));
    EXPECT_EQ(encodeIngredient(back), b);
    EXPECT_EQ(ingredientNumber(p), 7);
}

TEST(IngredientRecord, FreeSlotAndBlankValues) {
    IngredBytes f = freeIngredientRecord();
    // Looks at the first byte of each text field only; the loop after it covers the record number
    // and the unit cost, bytes 245 to 256, which are zero in a free slot.
    for (int i : {0, 25, 35, 43, 50, 61, 86, 139, 192}) EXPECT_EQ(f[size_t(i)], ' ') << i;
    for (int i = 245; i < 257; ++i) EXPECT_EQ(f[size_t(i)], 0) << i;
    EXPECT_EQ(getF64(f.data() + 76), 0.0);
    uint8_t s[4], d[8];
    putF32(s, blankSingle());
    putF64(d, blankDouble());
    // Blanks are compared as bit patterns because they lie next to the lowest finite value:
    // -FLT_MAX is 0xFF7FFFFF, and the blank single is two steps above it.
    EXPECT_EQ(getU32(s), 0xFF7FFFFDu);
    EXPECT_EQ(getU32(d + 4), 0xFFEFFFFFu);
    EXPECT_EQ(getU32(d), 0xFFFFFFE2u);
    EXPECT_TRUE(isBlankSingle(blankSingle()));
    EXPECT_TRUE(isBlankDouble(blankDouble()));
    EXPECT_FALSE(isBlankDouble(-1e300));
}

TEST(IngredientRecord, UnitCost) {
    struct Case {
        double cost;
        float pack, cnt, yield, want;
    };
    // Cost is divided by pack, count and yield percent: 24 / 4 / 3 / 1.00 = 2. A zero in any of
    // the three divisors gives 0, not infinity.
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
        IngredBytes b = encodeIngredient(in);
        values.record().assign(reinterpret_cast<const char*>(b.data()), b.size());
        FormState state;
        h.run([&] { recalculateDependents(h.con, state, 10, values, table); });
        double form = getF64(reinterpret_cast<const uint8_t*>(values.record().data()) + ingr::kUnitCostAt);
        double ours = ingredientUnitCost(c.cost, c.pack, c.cnt, c.yield);
        // Compares bytes instead of values, so 0.0 and -0.0 count as different and a NaN would
        // equal itself.
        EXPECT_EQ(std::memcmp(&form, &ours, sizeof form), 0) << c.cost << " " << c.pack << " " << c.cnt << " " << c.yield
                                                             << ": " << form << " vs " << ours;
    }
}
