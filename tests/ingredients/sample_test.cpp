/*
 * Reads the sample ingredient list and holds each record to the unit cost formula, then feeds the
 * same reader faulty lines and checks that the error names the line and the field.
 */
#include <gtest/gtest.h>

#include <string>

#include "ingredients/sample.h"
#include "storage/fields.h"
#include "ingredients/ingrcost.h"

TEST(SampleKitchen, EveryIngredientFollowsTheUnitCostFormula) {
    std::string here = __FILE__;
    // The data directory is found from the path of this source file, which therefore has to
    // contain /tests/ when it is compiled.
    std::string path = here.substr(0, here.rfind("/tests/")) + "/data/sample/ingredients.txt";
    std::vector<IngredBytes> records;
    std::string error;
    ASSERT_TRUE(readSampleIngredients(path, records, error)) << error;
    EXPECT_GE(records.size(), 40u);
    for (size_t i = 0; i < records.size(); ++i) {
        Ingredient in = decodeRecord<Ingredient>(records[i]);
        // Numbers run from 1 in file order, without gaps.
        EXPECT_EQ(in.ingrNum, int32_t(i + 1));
        EXPECT_FALSE(trimRight(in.descr).empty());
        EXPECT_GT(in.unitCost, 0) << in.descr;
        EXPECT_EQ(in.unitCost, ingredientUnitCost(in.purcCost, in.packCnt, in.cntPerPk, in.yield))
            << in.descr;
        // The form reads singles by their shortest text (3.6, not 3.5999999).
        EXPECT_NEAR(in.unitCost, in.purcCost / in.packCnt / in.cntPerPk / (in.yield / 100.0), 1e-6)
            << in.descr;
        // Day 2923 is 01-01-88, the earliest cost date accepted here.
        EXPECT_GE(in.costDate, 2923);
    }
}

TEST(SampleKitchen, BadLinesNameTheirLine) {
    std::string path = std::string(::testing::TempDir()) + "/bad-ingredients.txt";
    struct Case {
        const char* line;
        const char* says;
    };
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
