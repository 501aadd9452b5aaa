// Costing one menu item of 30 recipe lines, each recipe of 30 ingredient
// lines, against reading those 30 recipes and 900 ingredient records; and a
// remembered pass over a large menu.
#include <benchmark/benchmark.h>

#include "console/platform/console.h"
#include "kitchen/costing.h"
#include "storage/randomio.h"
#include "support/kitchen.h"
#include "support/screen.h"

// Times the costing of one menu item, the bare reading of the records behind it, and the costing
// of a whole menu. Each benchmark has makeKitchen write the files once, outside the timed loop.
// The single-item pair loads menu item 1 once and then works from its bytes: one hands them to
// costMenuItem, the other follows the stored recipe and ingredient numbers itself.
static void costMenuItem30x30(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makeKitchen(100000, 1000, 1);
    MenuBytes item{};
    loadRecord(screen.files, kMenuFile, 1, item.data(), kMenuRecordLen);
    for (auto _ : state) {
        CostingFiles costing(screen.files);
        benchmark::DoNotOptimize(costMenuItem(item.data(), costing).total);
    }
}

static void readMenuComponents30x30(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makeKitchen(100000, 1000, 1);
    MenuBytes item{};
    loadRecord(screen.files, kMenuFile, 1, item.data(), kMenuRecordLen);
    RecipeBytes rec{};
    IngredBytes in{};
    for (auto _ : state) {
        int rh = openFile(screen.files, kRecipeFile), ih = openFile(screen.files, kIngredFile);
        for (int l = 1; l <= kMenuLines; ++l) {
            // rec is overwritten for each menu line, so the ingredient reads below must finish
            // before the next recipe is loaded. stored takes the line index from 0, hence l - 1.
            readWholeRecord(screen.files, rh, rec.data(), stored<&MenuItem::lineNum>(item.data(), l - 1), kRecipeRecordLen);
            for (int k = 1; k <= kRecipeLines; ++k)
                readWholeRecord(screen.files, ih, in.data(), stored<&Recipe::ingrNum>(rec.data(), k - 1),
                                kIngredRecordLen);
        }
        closeFile(screen.files, rh);
        closeFile(screen.files, ih);
        benchmark::DoNotOptimize(in);
    }
}

static void BM_CostWholeMenu(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makeKitchen(100000, 1000, int32_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(costWholeMenu(screen.files));
}
BENCHMARK(BM_CostWholeMenu)->Arg(10000)->Unit(benchmark::kMillisecond);

// Runs before main, while statics are initialised. RegisterBenchmark is given the names as text,
// so they can hold a slash.
static const bool registered = [] {
    benchmark::RegisterBenchmark("BM_CostMenuItem/30x30", costMenuItem30x30);
    benchmark::RegisterBenchmark("BM_ReadMenuComponents/30x30", readMenuComponents30x30);
    return true;
}();
