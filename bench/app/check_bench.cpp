// zarvo check on a kitchen of 1 000 000 ingredients, 20 000 recipes and
// 20 000 menu items, all sound, against reading the same files once: the
// check should stay within four times the reading.
#include <benchmark/benchmark.h>

#include "ingredients/ingrcost.h"
#include "menumix/kitchencheck.h"
#include "storage/randomio.h"
#include "support/kitchen.h"
#include "support/screen.h"

namespace {

constexpr int32_t kIngredients = 1000000, kRecipes = 20000, kItems = 20000;

// The kitchen with every ingredient's cost per usable unit the one its
// fields give, as the form stores it.
void makeSoundKitchen() {
    makeKitchen(kIngredients, kRecipes, kItems);
    std::vector<IngredBytes> in;
    in.reserve(kIngredients);
    for (int32_t i = 1; i <= kIngredients; ++i) {
        Ingredient g;
        g.descr = "Ingredient " + std::to_string(i);
        g.vendor = "Sysco";
        g.purcUnit = "Case";
        g.packCnt = 6;
        g.usedBy = "ounce";
        g.cntPerPk = 12;
        g.yield = 90;
        g.purcCost = 10 + i % 500;
        g.costDate = 16000;
        g.ingrNum = i;
        g.unitCost = ingredientUnitCost(g.purcCost, g.packCnt, g.cntPerPk, g.yield);
        in.push_back(encodeIngredient(g));
    }
    writeAll(kIngredFile, in);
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
        int64_t sum = 0;
        auto add = [&](int32_t, const uint8_t* rec) { sum += rec[0]; };
        scanRecords(screen.files, kIngredFile, kIngredRecordLen, add);
        scanRecords(screen.files, kRecipeFile, kRecipeRecordLen, add);
        scanRecords(screen.files, kMenuFile, kMenuRecordLen, add);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadCheckedKitchenOnce)->Unit(benchmark::kMillisecond);
