/*
 * Checks that the demo kitchen's text files turn into valid records and that malformed text is
 * refused with a message saying where. Ingredients are read first, then recipes, then the menu,
 * because later files refer to earlier records by name. The records are then written out as data
 * files and costed by the same routines as real ones, so the sample has to be consistent as well
 * as readable. The failing cases write a small text file, read it back and look for the expected
 * words in the error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kitchen/sample.h"
#include "storage/fields.h"
#include "kitchen/costing.h"
#include "support/costfiles.h"

TEST(SampleKitchen, EveryIngredientFollowsTheUnitCostFormula) {
    std::string here = __FILE__;
    // The sample data is found from the path of this source file, so the tests do not depend on
    // the directory they are started from.
    std::string path = here.substr(0, here.rfind("/tests/")) + "/data/sample/ingredients.txt";
    std::vector<IngredBytes> records;
    std::string error;
    ASSERT_TRUE(readSampleIngredients(path, records, error)) << error;
    EXPECT_GE(records.size(), 40u);
    for (size_t i = 0; i < records.size(); ++i) {
        Ingredient in = decodeRecord<Ingredient>(records[i]);
        // Own numbers follow the order of the text file, starting at 1, as a record's number is
        // also its position in the data file.
        EXPECT_EQ(in.ingrNum, int32_t(i + 1));
        EXPECT_FALSE(trimRight(in.descr).empty());
        EXPECT_GT(in.unitCost, 0) << in.descr;
        // Exact equality: the reader must use the same function and the same inputs as this check.
        // The tolerance in the next one is for yields and counts held as singles. By that formula
        // a 30.00 case of 6 packs with 12 units each at 90 % yield costs 30 / 6 / 12 / 0.9 = 0.463
        // a unit.
        EXPECT_EQ(in.unitCost, ingredientUnitCost(in.purcCost, in.packCnt, in.cntPerPk, in.yield))
            << in.descr;
        // The form reads singles by their shortest text (3.6, not 3.5999999).
        EXPECT_NEAR(in.unitCost, in.purcCost / in.packCnt / in.cntPerPk / (in.yield / 100.0), 1e-6)
            << in.descr;
        EXPECT_GE(in.costDate, 2923);
    }
}

TEST(SampleKitchen, BadLinesNameTheirLine) {
    std::string path = std::string(::testing::TempDir()) + "/bad-ingredients.txt";
    struct Case {
        const char* line;
        const char* says;
    };
    // Each line has one thing wrong: a purchase cost of 1000.00, a 30th of February, and a
    // description wider than its 25 characters.
    const Case cases[] = {
        {"A|B|C|D|E|1|cup|1|100|1000.00|01-01-2026|", "purchase cost"},
        {"A|B|C|D|E|1|cup|1|100|1.00|02-30-2026|", "cost date"},
        {"A description that is too long|B|C|D|E|1|cup|1|100|1|01-01-2026|", "wider"}};
    for (const auto& c : cases) {
        FILE* f = std::fopen(path.c_str(), "w");
        std::fprintf(f, "# header\n%s\n", c.line);
        std::fclose(f);
        std::vector<IngredBytes> records;
        std::string error;
        EXPECT_FALSE(readSampleIngredients(path, records, error));
        EXPECT_NE(error.find(":2: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// The demo kitchen's recipes and menu read from their texts and cost cleanly.
namespace {

std::string sampleDir() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/data/sample";
}

// Records follow each other with no header or separator, so the result is a complete data file.
template <class Bytes> std::string bytesOf(const std::vector<Bytes>& recs) {
    std::string s;
    for (const auto& r : recs) s.append(reinterpret_cast<const char*>(r.data()), r.size());
    return s;
}

TEST(SampleKitchen, RecipesAndMenuCostFromTheSampleIngredients) {
    Disk disk;
    std::vector<IngredBytes> ingredients;
    std::vector<RecipeBytes> recipes;
    std::vector<MenuBytes> items;
    std::string error;
    ASSERT_TRUE(readSampleIngredients(sampleDir() + "/ingredients.txt", ingredients, error))
        << error;
    // Recipe lines name their ingredients, so the reader needs the ingredient records to turn
    // names into numbers; the menu reader needs the recipes as well.
    ASSERT_TRUE(readSampleRecipes(sampleDir() + "/recipes.txt", ingredients, recipes, error))
        << error;
    ASSERT_TRUE(readSampleMenu(sampleDir() + "/menu.txt", ingredients, recipes, items, error))
        << error;
    EXPECT_GE(recipes.size(), 12u);
    EXPECT_GE(items.size(), 15u);
    TempDir dir;
    // Costing looks up ingredients and recipes in the files, so both are written first. The menu
    // items are costed straight from memory and need no file.
    dir.write(kIngredFile, bytesOf(ingredients));
    dir.write(kRecipeFile, bytesOf(recipes));
    CostingFiles costing(disk.files);
    for (size_t i = 0; i < recipes.size(); ++i) {
        Recipe r = decodeRecord<Recipe>(recipes[i]);
        EXPECT_EQ(r.recipNum, int32_t(i + 1));
        RecipeCost c = costRecipe(recipes[i].data(), costing);
        EXPECT_GT(c.lines, 1) << r.descrip;
        EXPECT_EQ(c.broken, 0) << r.descrip;
        EXPECT_GT(c.netUnitCost, 0) << r.descrip;
        EXPECT_FALSE(trimRight(r.note1).empty()) << r.descrip;
    }
    int withRecipes = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        MenuItem m = decodeRecord<MenuItem>(items[i]);
        EXPECT_EQ(m.menuNum, int32_t(i + 1));
        MenuCost c = costMenuItem(items[i].data(), costing);
        EXPECT_EQ(c.broken, 0) << m.descrip;
        MenuFigures f = menuFigures(c.total, items[i].data());
        // A real kitchen's plates: food cost between 5 and 45 % of the price.
        EXPECT_GT(f.foodCostPct, 5) << m.descrip;
        EXPECT_LT(f.foodCostPct, 45) << m.descrip;
        EXPECT_GT(m.priceDate, 2923) << m.descrip;
        // Counts the menu lines that go through a recipe, over all items, so that the sample is
        // known to exercise recipe costs inside menu costs and not just plain ingredients.
        for (int l = 0; l < kMenuLines; ++l) withRecipes += m.lineSrc[size_t(l)] == kLineRecipe;
    }
    EXPECT_GT(withRecipes, 10);
}

TEST(SampleKitchen, BadRecipeAndMenuLinesNameTheirLine) {
    std::string path = std::string(::testing::TempDir()) + "/bad-sample.txt";
    // Salt is the only ingredient known to the readers, so Pepper in the cases below is an unknown
    // name while the lines with Salt fail for another reason.
    std::vector<IngredBytes> ingredients = {encodeRecord([] {
        Ingredient in;
        in.descr = "Salt";
        in.ingrNum = 1;
        return in;
    }())};
    std::vector<RecipeBytes> recipes = {encodeRecord(makeRecipe({1, 1, 100, {{1, 1}}}))};
    struct Case {
        bool menu;
        const char* text;
        const char* says;
    };
    // The cases cover order (a line before its recipe), names that do not exist, and limits: a
    // yield of 101 % is refused, and so is a desired gross profit of 100 %, for which no price
    // would be high enough. A fourth note is one more than the record has room for.
    const Case cases[] = {
        {false, "line|Salt|1", "\"recipe\" line expected"},
        {false, "recipe|Brine|Sauces|cup|10|95\nline|Pepper|1", "no ingredient named Pepper"},
        {false, "recipe|Brine|Sauces|cup|10|101", "yield"},
        {false, "recipe|Brine|Sauces|cup|10|95\nnote|a\nnote|b\nnote|c\nnote|d", "three notes"},
        {false, "recipe|Brine|Sauces|cup|10|95\nstep|boil", "expected"},
        {true, "item|Soup|Soups|5|13-01-2026|1|50", "price date"},
        {true, "item|Soup|Soups|5|01-01-2026|1|100", "desired gross profit %"},
        {true, "item|Soup|Soups|5|01-01-2026|1|50\nrecipe|Stock|1", "no recipe named Stock"},
        {true, "item|Soup|Soups|5|01-01-2026|1|50\ningredient|Salt|x", "quantity"},
    };
    for (const auto& c : cases) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fprintf(f, "# header\n%s\n", c.text);
        std::fclose(f);
        std::string error;
        std::vector<RecipeBytes> rs;
        std::vector<MenuBytes> ms;
        bool ok = c.menu ? readSampleMenu(path, ingredients, recipes, ms, error)
                         : readSampleRecipes(path, ingredients, rs, error);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // rfind with position 0 can match only at the start, so this asks that the message begin
        // with the file's path and a colon.
        EXPECT_EQ(error.rfind(path + ":", 0), 0u) << error;
    }
}

} // namespace
