// Opening the recipe catalogue on a large file, against reading that file
// whole and sorting its entries.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalog/listing.h"
#include "catalog/sortorders.h"
#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "recipes/reciplst.h"
#include "kitchen/records.h"
#include "support/benchdir.h"
#include "support/catalogbench.h"

namespace {

void makeRecipes(int n) {
    static const char* depts[] = {"Sauces", "Soups", "Dough", "Dressing", "Entrees", "Sides", "Garnish"};
    static const char* words[] = {"Tomato", "Basil", "Garlic", "Cream", "Chicken", "Beef", "Lemon", "Pepper"};
    std::vector<RecipeBytes> recs;
    recs.reserve(size_t(n));
    uint32_t seed = 777;
    for (int i = 1; i <= n; ++i) {
        seed = seed * 1103515245u + 12345u;
        Recipe r;
        r.descrip = std::string(words[seed % 8]) + " " + words[(seed >> 4) % 8] + " " +
                    std::to_string(seed % 100003);
        r.dept = depts[(seed >> 9) % 7];
        r.usedBy = "ounce";
        r.qty = 32;
        r.yield = 95;
        r.recipNum = i;
        for (int l = 0; l < 12; ++l) {
            r.ingrNum[size_t(l)] = 1 + int32_t((seed >> l) % 500);
            r.ingrQty[size_t(l)] = 1;
        }
        recs.push_back(encodeRecord(r));
    }
    writeAll(kRecipeFile, recs);
}

} // namespace

// From main-menu choice 2 to the first drawn listing (then Esc).
static void BM_OpenRecipeCatalogue(benchmark::State& state) {
    BenchDir dir;
    makeRecipes(int(state.range(0)));
    timeCatalogueOpen(state, [](const CatalogContext& ctx) { runRecipeCatalogue(ctx); });
}
BENCHMARK(BM_OpenRecipeCatalogue)->Arg(100000)->Unit(benchmark::kMillisecond);

// Its floor: RECIPE.DAT read in one piece, its entries sorted by department
// and description.
static void BM_RecipeFileReadAndSort(benchmark::State& state) {
    BenchDir dir;
    makeRecipes(int(state.range(0)));
    timeReadWholeAndSort(state, kRecipeFile, kRecipeRecordLen, kField<&Recipe::recipNum>.at, 33, kRecipeSorts, 2);
}
BENCHMARK(BM_RecipeFileReadAndSort)->Arg(100000)->Unit(benchmark::kMillisecond);
