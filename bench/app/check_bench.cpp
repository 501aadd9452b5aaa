// zarvo check on a kitchen of 1 000 000 ingredients, 20 000 recipes and
// 20 000 menu items, all sound, against reading the same files once: the
// check should stay within four times the reading.
#include <benchmark/benchmark.h>

#include "kitchen/check.h"
#include "storage/randomio.h"
#include "support/kitchen.h"
#include "support/screen.h"

namespace {

constexpr int32_t kIngredients = 1000000, kRecipes = 20000, kItems = 20000;

// The kitchen with every ingredient's cost per usable unit the one its
// fields give, as the form stores it.
void makeSoundKitchen() {
    makeKitchen(kIngredients, kRecipes, kItems);
    writeCostedIngredients(kIngredients);
}

} // namespace

static void BM_CheckKitchen(benchmark::State& state) {
    BenchDir dir;
    makeSoundKitchen();
    BenchScreen screen;
    for (auto _ : state) {
        KitchenCheck k = checkKitchen(screen.files);
        if (!k.faults.empty()) state.SkipWithError(k.faults[0].what.c_str());
        benchmark::DoNotOptimize(k.records);
    }
}
BENCHMARK(BM_CheckKitchen)->Unit(benchmark::kMillisecond);

// Every record of INGRED.DAT, RECIPE.DAT and MENU.DAT of that kitchen, read once.
static void BM_ReadCheckedKitchenOnce(benchmark::State& state) {
    BenchDir dir;
    makeSoundKitchen();
    BenchScreen screen;
    for (auto _ : state) {
        benchmark::DoNotOptimize(readEveryRecordOnce(screen.files));
    }
}
BENCHMARK(BM_ReadCheckedKitchenOnce)->Unit(benchmark::kMillisecond);
