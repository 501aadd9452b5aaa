// Costing one recipe of 30 lines in a catalogue of 100 000 ingredients,
// against reading those 30 ingredient records.
#include <benchmark/benchmark.h>

#include "console/platform/console.h"
#include "kitchen/costing.h"
#include "storage/randomio.h"
#include "support/kitchen.h"
#include "support/screen.h"

// Times costRecipe on one recipe against plain reads of the ingredient records it names. Both
// benchmarks load recipe 1 before the loop, so reading the recipe itself is not timed, while
// opening and closing the ingredient file is timed in the second. The argument of 30 is only a
// label for the costing, but sets the number of reads in the other.
static void BM_CostRecipe(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makeKitchen(100000, 1, 0);
    RecipeBytes rec{};
    loadRecord(screen.files, kRecipeFile, 1, rec.data(), kRecipeRecordLen);
    (void)state.range(0);
    for (auto _ : state) {
        CostingFiles costing(screen.files);
        benchmark::DoNotOptimize(costRecipe(rec.data(), costing).batch);
    }
}
BENCHMARK(BM_CostRecipe)->Arg(30);

static void BM_ReadRecipeIngredients(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makeKitchen(100000, 1, 0);
    Recipe rec;
    {
        RecipeBytes b{};
        loadRecord(screen.files, kRecipeFile, 1, b.data(), kRecipeRecordLen);
        rec = decodeRecord<Recipe>(b);
    }
    IngredBytes in{};
    // Used as the index limit into ingrNum, so the argument must not exceed the lines a recipe
    // holds.
    int lines = int(state.range(0));
    for (auto _ : state) {
        int h = openFile(screen.files, kIngredFile);
        for (int l = 0; l < lines; ++l)
            readWholeRecord(screen.files, h, in.data(), rec.ingrNum[size_t(l)], kIngredRecordLen);
        closeFile(screen.files, h);
        benchmark::DoNotOptimize(in);
    }
}
BENCHMARK(BM_ReadRecipeIngredients)->Arg(30);
