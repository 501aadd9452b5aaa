// Costing one menu item of 30 recipe lines, each recipe of 30 ingredient
// lines, against reading those 30 recipes and 900 ingredient records; and a
// remembered pass over a large menu.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "menuitems/menucost.h"
#include "storage/randomio.h"
#include "support/kitchen.h"

// Compares costing menu items with merely reading the records that the costing needs. Both 30x30
// cases load the same menu item once, outside the loop; one passes it to the costing, the other
// follows its line numbers to 30 recipes and their 900 ingredients without any arithmetic. The
// whole-menu case costs a generated menu of many items.
static void costMenuItem30x30(benchmark::State& state) {
    BenchDir dir;
    makeKitchen(100000, 1000, 1);
    MenuBytes item{};
    loadRecord(kMenuFile, 1, item.data(), kMenuRecordLen);
    for (auto _ : state) {
        // Created anew on each pass, so that nothing held by this object carries over to the next
        // one.
        CostingFiles files;
        benchmark::DoNotOptimize(costMenuItem(item.data(), files).total);
    }
}

static void readMenuComponents30x30(benchmark::State& state) {
    BenchDir dir;
    makeKitchen(100000, 1000, 1);
    MenuBytes item{};
    loadRecord(kMenuFile, 1, item.data(), kMenuRecordLen);
    RecipeBytes rec{};
    IngredBytes in{};
    for (auto _ : state) {
        int rh = openFile(kRecipeFile), ih = openFile(kIngredFile);
        for (int l = 1; l <= kMenuLines; ++l) {
            readWholeRecord(rh, rec.data(), menuLineNumber(item.data(), l), kRecipeRecordLen);
            for (int k = 1; k <= kRecipeLines; ++k)
                readWholeRecord(ih, in.data(), recipeLineIngredient(rec.data(), k),
                                kIngredRecordLen);
        }
        closeFile(rh);
        closeFile(ih);
        benchmark::DoNotOptimize(in);
    }
}

static void BM_CostWholeMenu(benchmark::State& state) {
    BenchDir dir;
    makeKitchen(100000, 1000, int32_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(costWholeMenu());
}
BENCHMARK(BM_CostWholeMenu)->Arg(10000)->Unit(benchmark::kMillisecond);

// Registered by hand because these names contain a slash, which the macro could not take from a
// function name. The initializer runs before main.
static const bool registered = [] {
    benchmark::RegisterBenchmark("BM_CostMenuItem/30x30", costMenuItem30x30);
    benchmark::RegisterBenchmark("BM_ReadMenuComponents/30x30", readMenuComponents30x30);
    return true;
}();
