// The texts kept for component lines against the records they came from:
// every record found with its trimmed texts, free slots and numbers beyond
// the file found as nothing, on generated files of many shapes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/text/trim.h"
#include "kitchen/linetexts.h"
#include "kitchen/records.h"

namespace {

struct TextShape {
    const char* what;
    int records;
    unsigned seed;
    int freeEvery;  // every n-th record a free slot (0: none)
    int departments; // distinct departments and usage units drawn from (0: each its own)
    bool recipes;    // RECIPE.DAT's records, else INGRED.DAT's
};

const TextShape kShapes[] = {
    {"none", 0, 1, 0, 3, false},
    {"one", 1, 2, 0, 3, false},
    {"a block and one", 17, 3, 0, 3, false},
    {"free slots", 200, 4, 3, 5, false},
    {"nearly all free", 300, 5, 1, 5, false},
    {"every text its own", 9000, 6, 7, 0, false},
    {"recipes", 500, 7, 4, 6, true},
};

// A description as kitchens write them: some start alike, some fill the
// field, some are empty, some hold quotes, blanks, characters 0 or bytes
// above 127.
std::string description(std::mt19937& rng, int i) {
    switch (rng() % 7) {
    case 0:
        return "Tomato " + std::to_string(i);
    case 1:
        return "Tomato paste, diced and ca"; // wider than the field: cut
    case 2:
        return "";
    case 3:
        return "Jalape\xA4o \"hot\"  ";
    case 4:
        return std::string("Oil\0olive", 9);
    case 5:
        return "Tomato";
    default:
        return "Item " + std::to_string(rng() % 100);
    }
}

std::string word(std::mt19937& rng, int distinct, int i) {
    if (distinct == 0) return "D" + std::to_string(i);
    const int k = int(rng() % unsigned(distinct));
    return k == 0 ? "" : "w" + std::to_string(k) + (k % 2 ? " " : "");
}

TEST(LineTexts, EveryRecordAsItsFileHoldsIt) {
    for (const TextShape& s : kShapes) {
        std::mt19937 rng(s.seed);
        const int len = s.recipes ? kRecipeRecordLen : kIngredRecordLen;
        std::vector<std::vector<uint8_t>> file;
        for (int i = 1; i <= s.records; ++i) {
            const bool free = s.freeEvery > 0 && rng() % unsigned(s.freeEvery) == 0;
            std::vector<uint8_t> rec(size_t(len), 0);
            auto make = [&](auto r, auto num, auto descr, auto dept, auto usedBy) {
                if (!free) {
                    r.*num = i;
                    r.*descr = description(rng, i);
                    r.*dept = word(rng, s.departments, i);
                    r.*usedBy = word(rng, s.departments, i + 1);
                }
                encodeRecordInto(r, rec.data());
            };
            if (s.recipes) make(Recipe{}, &Recipe::recipNum, &Recipe::descrip, &Recipe::dept, &Recipe::usedBy);
            else make(Ingredient{}, &Ingredient::ingrNum, &Ingredient::descr, &Ingredient::dept, &Ingredient::usedBy);
            file.push_back(rec);
        }
        LineTextPool pool;
        for (size_t k = 0; k < file.size(); ++k)
            (s.recipes ? addRecipeTexts : addIngredientTexts)(pool, int32_t(k + 1), file[k].data());
        ASSERT_EQ(pool.count(), s.records) << s.what;
        for (int32_t num = -2; num <= s.records + 3; ++num) {
            const LineText t = pool.find(num);
            const bool inFile = num >= 1 && num <= s.records;
            const uint8_t* rec = inFile ? file[size_t(num - 1)].data() : nullptr;
            const bool inUse = rec && (s.recipes ? ownNumberOf<Recipe>(rec) : ownNumberOf<Ingredient>(rec)) != 0;
            ASSERT_EQ(t.found, inUse) << s.what << " " << num;
            if (!inUse) continue;
            const std::string_view descr = s.recipes ? stored<&Recipe::descrip>(rec) : stored<&Ingredient::descr>(rec);
            const std::string_view dept = s.recipes ? stored<&Recipe::dept>(rec) : stored<&Ingredient::dept>(rec);
            const std::string_view usedBy = s.recipes ? stored<&Recipe::usedBy>(rec) : stored<&Ingredient::usedBy>(rec);
            EXPECT_EQ(t.descr(), trimmedRight(descr)) << s.what << " " << num;
            EXPECT_EQ(t.dept, trimmedRight(dept)) << s.what << " " << num;
            EXPECT_EQ(t.usedBy, trimmedRight(usedBy)) << s.what << " " << num;
        }
    }
}

TEST(LineTexts, NumbersSkippedAreFreeSlots) {
    LineTextPool pool;
    pool.add(1, true, "Salt", "Grocery", "pinch");
    pool.add(40, true, "Sugar   ", "Grocery ", "cup");
    pool.add(39, true, "Too late", "", ""); // before the last: not taken
    ASSERT_EQ(pool.count(), 40);
    for (int32_t num = 2; num < 40; ++num) EXPECT_FALSE(pool.find(num).found) << num;
    EXPECT_EQ(pool.find(1).descr(), "Salt");
    const LineText sugar = pool.find(40);
    ASSERT_TRUE(sugar.found);
    EXPECT_EQ(sugar.descr(), "Sugar");
    EXPECT_EQ(sugar.dept, "Grocery");
    EXPECT_EQ(sugar.usedBy, "cup");
}

// A kitchen's names numbered in file order, a few departments: a few bytes
// a record, not the forty its texts take in the file.
TEST(LineTexts, NamesInFileOrderTakeAFewBytesEach) {
    LineTextPool pool;
    const char* depts[] = {"Produce", "Grocery", "Dairy", "Meat", "Frozen", "Bakery"};
    constexpr int32_t kRecords = 100000;
    for (int32_t i = 1; i <= kRecords; ++i)
        pool.add(i, true, "Ingredient " + std::to_string(i), depts[i % 6], "ounce");
    EXPECT_LT(pool.bytes(), size_t(kRecords) * 10);
    EXPECT_EQ(pool.find(77777).descr(), "Ingredient 77777");
    EXPECT_EQ(pool.find(77777).dept, "Bakery");
}

} // namespace
