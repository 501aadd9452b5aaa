// Building the recipe selection list of the menu item screen: every recipe
// of 30 lines costed from the ingredient file and sorted, against reading
// both files whole plus the same sort.
#include <benchmark/benchmark.h>

#include <vector>

#include "catalog/listing.h"
#include "catalog/sortorders.h"
#include "console/platform/console.h"
#include "menuitems/recipselect.h"
#include "recipes/reciplst.h"
#include "support/catalogbench.h"
#include "support/kitchen.h"
#include "support/screen.h"

static void BM_BuildRecipeSelection(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makeKitchen(10000, int32_t(state.range(0)), 0);
    for (auto _ : state) {
        Listing list;
        benchmark::DoNotOptimize(buildRecipeSelection(screen.ctx(), list));
    }
}
BENCHMARK(BM_BuildRecipeSelection)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_ReadRecipesAndIngredientsAndSort(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makeKitchen(10000, int32_t(state.range(0)), 0);
    std::vector<uint8_t> ingredients(size_t(fileSize(screen.files, kIngredFile)));
    auto readIngredients = [&] {
        int h = openFile(screen.files, kIngredFile);
        readRecord(screen.files, h, ingredients.data(), 1, int(ingredients.size()));
        closeFile(screen.files, h);
        benchmark::DoNotOptimize(ingredients.data());
    };
    timeReadWholeAndSort(state, kRecipeFile, kRecipeRecordLen, kField<&Recipe::recipNum>.at, 40, kRecipeSorts,
                         2, readIngredients);
}
BENCHMARK(BM_ReadRecipesAndIngredientsAndSort)->Arg(10000)->Unit(benchmark::kMillisecond);
