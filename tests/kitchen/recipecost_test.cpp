// Recipe costing against the ingredient file as it is.
#include <gtest/gtest.h>

#include <cmath>

#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "storage/randomio.h"
#include "support/costfiles.h"

namespace {

// NaN in a list of unit costs asks costedIngredientFile for a free slot at that position, so the
// ingredients after it keep their numbers.
const double kFree = NAN;

// The expected figures are singles and are compared exactly, because the order of rounding is part
// of what is tested. A broken line is counted in both lines and broken.
struct CostCase {
    const char* what;
    std::vector<double> unitCosts; // INGRED.DAT
    RecipeShape recipe;
    float batch, netQty, netUnitCost;
    int lines, broken;
};

TEST(RecipeCosting, Table) {
    Disk disk;
    const float b28 = float(double(2.5f) + 3.0 * 0.10); // 2 x 1.25 + 3 x 0.10 summed as a single
    // A recipe is given as its own number, gross quantity, yield % and pairs of ingredient number
    // and quantity. Net quantity is 10 x 95 / 100 = 9.5, and the net unit cost is 2.80 / (10 x 95)
    // x 100 = 0.2947, or 0 when quantity or yield is 0. A broken line adds nothing to the batch,
    // but the lines after it are still costed. Ingredient number 0 is no line at all: the gap row
    // counts 2 lines and ignores the quantity 7.
    const CostCase cases[] = {
        {"no lines", {1.25}, {1, 10, 95, {}}, 0, 9.5f, 0, 0, 0},
        {"two lines",
         {1.25, 0.10},
         {1, 10, 95, {{1, 2}, {2, 3}}},
         b28,
         9.5f,
         float(double(b28) / 950.0 * 100.0),
         2,
         0},
        {"gross quantity 0", {1.25, 0.10}, {1, 0, 95, {{1, 2}, {2, 3}}}, b28, 0, 0, 2, 0},
        {"yield 0", {1.25, 0.10}, {1, 10, 0, {{1, 2}, {2, 3}}}, b28, 0, 0, 2, 0},
        {"ingredient beyond the file",
         {1.25},
         {1, 10, 100, {{1, 2}, {9, 3}}},
         2.5f,
         10,
         0.25f,
         2,
         1},
        {"free ingredient slot",
         {1.25, kFree},
         {1, 10, 100, {{2, 3}, {1, 2}}},
         2.5f,
         10,
         0.25f,
         2,
         1},
        {"negative ingredient number",
         {1.25},
         {1, 10, 100, {{-4, 3}, {1, 2}}},
         2.5f,
         10,
         0.25f,
         2,
         1},
        {"blank unit cost",
         {blankDouble(), 1.25},
         {1, 10, 100, {{1, 3}, {2, 2}}},
         2.5f,
         10,
         0.25f,
         2,
         1},
        {"blank quantity",
         {1.25},
         {1, 10, 100, {{1, blankSingle()}, {1, 2}}},
         2.5f,
         10,
         0.25f,
         2,
         1},
        {"gap between lines",
         {1.25, 0.10},
         {1, 4, 50, {{1, 2}, {0, 7}, {2, 3}}},
         b28,
         2,
         float(double(b28) / 200.0 * 100.0),
         2,
         0},
        // 2^24 + 1 + 1 rounds back to 2^24 after each line; summed in double it would be 2^24 + 2.
        {"rounded after each line",
         {16777216.0, 1.0},
         {1, 1, 100, {{1, 1}, {2, 1}, {2, 1}}},
         16777216.0f,
         1,
         16777216.0f,
         3,
         0},
        {"no ingredient file", {}, {1, 10, 100, {{1, 2}}}, 0, 10, 0, 1, 1},
    };
    for (const auto& c : cases) {
        // Each case gets its own directory, so an ingredient file from an earlier row cannot turn
        // up in the row that needs none.
        TempDir dir;
        if (!c.unitCosts.empty()) dir.write(kIngredFile, costedIngredientFile(c.unitCosts));
        CostingFiles ingredients(disk.files);
        RecipeCost r = costRecipe(makeRecipe(c.recipe), ingredients);
        EXPECT_EQ(r.batch, c.batch) << c.what;
        EXPECT_EQ(r.netQty, c.netQty) << c.what;
        EXPECT_EQ(r.netUnitCost, c.netUnitCost) << c.what;
        EXPECT_EQ(r.lines, c.lines) << c.what;
        EXPECT_EQ(r.broken, c.broken) << c.what;
        // Costing only reads: when the case wrote no ingredient file, costRecipe must not have
        // created one by opening it.
        EXPECT_FALSE(fileExists(disk.files, kIngredFile) && c.unitCosts.empty()) << c.what;
    }
}

// The batch is 2 x 1.25 + 3 x 0.10 = 2.80, and 2.80 / 950 x 100 = 0.2947 is the cost of one usable
// unit.
TEST(RecipeCosting, WorkedExample) {
    Disk disk;
    TempDir dir;
    dir.write(kIngredFile, costedIngredientFile({1.25, 0.10}));
    CostingFiles ingredients(disk.files);
    RecipeCost r = costRecipe(makeRecipe({1, 10, 95, {{1, 2}, {2, 3}}}), ingredients);
    EXPECT_NEAR(r.batch, 2.80, 1e-6);
    EXPECT_EQ(r.netQty, 9.5f);
    EXPECT_NEAR(r.netUnitCost, 0.2947, 1e-4);
    // A line shows its own cost in double, not cut to a single.
    EXPECT_EQ(r.line[1].cost, double(3.0f) * 0.10);
    EXPECT_EQ(r.line[1].unitCost, 0.10);
    // The recipe names two ingredients, so the third line slot is empty and must not be taken for
    // a line, broken or otherwise.
    EXPECT_FALSE(r.line[2].present());
}

// The three kinds of fault are told apart: a slot that is free, a record whose unit cost is blank,
// and a number past the end of the file (4 of 3).
TEST(RecipeCosting, BrokenLinesSayWhy) {
    Disk disk;
    TempDir dir;
    dir.write(kIngredFile, costedIngredientFile({kFree, blankDouble(), 2.0}));
    CostingFiles ingredients(disk.files);
    RecipeCost r =
        costRecipe(makeRecipe({1, 1, 100, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}}), ingredients);
    EXPECT_EQ(r.line[0].fault, RecordFault::FreeSlot);
    EXPECT_EQ(r.line[1].fault, RecordFault::Damaged);
    EXPECT_EQ(r.line[2].fault, RecordFault::None);
    EXPECT_EQ(r.line[3].fault, RecordFault::OutOfRange);
    // A broken line shows a cost of 0, so only ingredient 3 reaches the batch: 1 x 2.0 = 2.0.
    EXPECT_EQ(r.line[0].cost, 0);
    EXPECT_TRUE(r.line[3].broken());
    EXPECT_FALSE(r.line[2].broken());
    EXPECT_EQ(r.batch, 2.0f);
}

// The recipe holds no costs of its own. When ingredient 1 goes from 1.25 to 2.00, the same record
// costs 2 x 2.00 + 3 x 0.10 = 4.30 in place of 2.80. The inner block ends the first CostingFiles
// before the file is replaced.
TEST(RecipeCosting, FollowsTheIngredientFile) {
    Disk disk;
    TempDir dir;
    dir.write(kIngredFile, costedIngredientFile({1.25, 0.10}));
    Recipe rec = makeRecipe({1, 10, 100, {{1, 2}, {2, 3}}});
    {
        CostingFiles ingredients(disk.files);
        EXPECT_NEAR(costRecipe(rec, ingredients).batch, 2.8, 1e-6);
    }
    dir.write(kIngredFile, costedIngredientFile({2.00, 0.10}));
    CostingFiles ingredients(disk.files);
    EXPECT_NEAR(costRecipe(rec, ingredients).batch, 4.3, 1e-6);
}

// CostingFiles can find the ingredient file by name, use a handle the caller has already opened,
// or remember what it read. The three ways must give the same batch, here 2.50 + 0.30 + 3.00 =
// 5.80, with the line on free ingredient 3 broken each time.
TEST(RecipeCosting, OnAnOpenFileAndRemembered) {
    Disk disk;
    TempDir dir;
    dir.write(kIngredFile, costedIngredientFile({1.25, 0.10, kFree, 3.0}));
    Recipe rec = makeRecipe({1, 10, 95, {{1, 2}, {2, 3}, {3, 1}, {4, 1}}});
    CostingFiles byName(disk.files);
    RecipeCost want = costRecipe(rec, byName);
    int h = openFile(disk.files, kIngredFile);
    ASSERT_GE(h, 0);
    {
        CostingFiles open(disk.files, h);
        RecipeCost got = costRecipe(rec, open);
        EXPECT_EQ(got.batch, want.batch);
        EXPECT_EQ(got.broken, 1);
    }
    uint8_t b[kIngredRecordLen];
    // The handle belongs to the caller: the end of the CostingFiles above must leave it open, and
    // the caller closes it.
    EXPECT_EQ(readRecord(disk.files, h, b, 1, kIngredRecordLen), kIngredRecordLen); // still open
    closeFile(disk.files, h);
    CostingFiles kept(disk.files);
    kept.remember();
    // The repeats after the first can be served from memory, and the broken line must stay broken
    // there too.
    for (int i = 0; i < 3; ++i) {
        RecipeCost got = costRecipe(rec, kept);
        EXPECT_EQ(got.batch, want.batch);
        EXPECT_EQ(got.broken, 1);
    }
}

TEST(RecipeCosting, DerivedFigures) {
    struct Case {
        float batch, qty, yield, net, unit;
    };
    // Doubling both batch and quantity leaves the unit cost alone: 5.60 / 1900 and 2.80 / 950 are
    // the same. A blank, NaN or out-of-range input gives 0 for both figures, never a NaN or an
    // infinity that would spread.
    const Case cases[] = {
        {2.8f, 10, 95, 9.5f, float(double(2.8f) / 950 * 100)},
        {2.8f, 0, 95, 0, 0},
        {2.8f, 10, 0, 0, 0},
        {0, 10, 95, 9.5f, 0},
        {5.6f, 20, 95, 19, float(double(5.6f) / 1900 * 100)},
        {2.8f, blankSingle(), 95, 0, 0},
        {2.8f, 10, NAN, 0, 0},
        {2.8f, 1e30f, 95, 0, 0},     // beyond the form
        {2.8f, 1e-30f, 1e-30f, 0, 0}, // too small a batch for a cost per unit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recipeNetQty(c.qty, c.yield), c.net) << c.qty << " " << c.yield;
        EXPECT_EQ(recipeNetUnitCost(c.batch, c.qty, c.yield), c.unit) << c.qty << " " << c.yield;
    }
    // A single cannot hold 2^24 + 1, so the sum falls back to 2^24 and the added 1.0 is lost.
    EXPECT_EQ(addToBatch(16777216.0f, 1.0), 16777216.0f);
    EXPECT_EQ(addToBatch(1.0f, 0.1), float(1.1));
}

// A new record goes into the first slot whose own number is 0, or one past the last record when
// none is free. Reading checks the number against the whole records in the file and then that the
// slot is in use.
TEST(RecipeFile, NewSlotAndReading) {
    Disk disk;
    struct Case {
        const char* what;
        std::vector<int32_t> slots; // own numbers, 0 free; empty: no file
        int32_t slot;
    };
    const Case cases[] = {
        {"no file", {}, 1},
        {"only recipe deleted", {0}, 1},
        {"second of three deleted", {1, 0, 3}, 2},
        {"all in use", {1, 2, 3}, 4},
        {"first free counts", {1, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::vector<RecipeShape> recipeRows;
        for (int32_t n : c.slots) recipeRows.push_back({n, 1, 100, {}});
        if (!c.slots.empty()) dir.write(kRecipeFile, recipeFile(recipeRows));
        EXPECT_EQ(newRecordSlot<Recipe>(disk.files), c.slot) << c.what;
        EXPECT_TRUE(fileExists(disk.files, kRecipeFile)) << c.what;
        // Looking for a slot creates a missing file but adds no record: the size stays slots x
        // record length, which is 0 for a file just created.
        EXPECT_EQ(fileSize(disk.files, kRecipeFile), int32_t(c.slots.size()) * kRecipeRecordLen) << c.what;
    }

    TempDir dir;
    // Record 1 is in use, record 2 is free, and the four bytes after them make no whole record, so
    // number 3 is out of range.
    dir.write(kRecipeFile, recipeFile({{1, 10, 95, {{1, 2}}}, {0, 0, 0, {}}}) + "tail");
    RecipeBytes b{};
    // A marker in the buffer shows that a refused read leaves the caller's bytes untouched.
    b[0] = 'x';
    const std::pair<int32_t, RecordFault> reads[] = {
        {0, RecordFault::OutOfRange},
        {-1, RecordFault::OutOfRange},
        {2, RecordFault::FreeSlot},
        {3, RecordFault::OutOfRange},
        {2147483647, RecordFault::OutOfRange},
    };
    for (const auto& [num, fault] : reads) {
        EXPECT_EQ(readRecordInUse<Recipe>(disk.files, num, b), fault) << num;
        EXPECT_EQ(b[0], 'x') << num;
    }
    EXPECT_EQ(readRecordInUse<Recipe>(disk.files, 1, b), RecordFault::None);
    EXPECT_EQ(decodeRecord<Recipe>(b).recipNum, 1);
    EXPECT_EQ(decodeRecord<Recipe>(b).ingrNum[0], 1);
}

} // namespace
