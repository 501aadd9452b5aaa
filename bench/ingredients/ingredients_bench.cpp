// Opening the ingredient catalogue on a large file, and the usage check.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "support/screen.h"
#include "ingredients/ingrcat.h"
#include "ingredients/ingrlist.h"
#include "ingredients/ingrselect.h"
#include "catalog/sortorders.h"
#include "kitchen/records.h"
#include "kitchen/costing.h"
#include "kitchen/whereused.h"
#include "storage/randomio.h"
#include "support.h"
#include "support/catalogbench.h"

static void BM_OpenIngredientCatalogue(benchmark::State& state) {
    BenchDir dir;
    makeIngredients(int(state.range(0)));
    // The catalogue opens, draws its listing and is left with Esc.
    timeCatalogueOpen(state, [](const CatalogContext& ctx) { runIngredientCatalogue(ctx); });
}
BENCHMARK(BM_OpenIngredientCatalogue)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same file read record by record, for comparison.
static void BM_IngredientFileRead(benchmark::State& state) {
    BenchDir dir;
    makeIngredients(int(state.range(0)));
    BenchScreen screen;
    IngredBytes rec{};
    for (auto _ : state) {
        int h = openFile(screen.files, kIngredFile);
        int32_t n = fileSize(screen.files, kIngredFile) / kIngredRecordLen;
        int64_t sum = 0;
        for (int32_t i = 1; i <= n; ++i) {
            readRecord(screen.files, h, rec.data(), i, kIngredRecordLen);
            sum += ownNumberOf<Ingredient>(rec.data());
        }
        closeFile(screen.files, h);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_IngredientFileRead)->Arg(100000)->Unit(benchmark::kMillisecond);

namespace {
void makeUses(int n) {
    std::vector<RecipeBytes> recipes;
    std::vector<MenuBytes> items;
    for (int i = 1; i <= n; ++i) {
        Recipe r;
        r.descrip = "Recipe " + std::to_string(i);
        r.recipNum = i;
        for (int l = 0; l < 30; ++l) r.ingrNum[size_t(l)] = 1 + (i + l) % 500;
        recipes.push_back(encodeRecord(r));
        MenuItem m;
        m.descrip = "Item " + std::to_string(i);
        m.menuNum = i;
        for (int l = 0; l < 30; ++l) {
            m.lineSrc[size_t(l)] = int16_t(1 + l % 2);
            m.lineNum[size_t(l)] = 1 + (i * 7 + l) % 500;
        }
        items.push_back(encodeRecord(m));
    }
    writeAll(kRecipeFile, recipes);
    writeAll(kMenuFile, items);
}
} // namespace

static void BM_IngredientWhereUsed(benchmark::State& state) {
    BenchDir dir;
    makeUses(int(state.range(0)));
    BenchScreen screen;
    const int32_t unused = 9999;
    for (auto _ : state) benchmark::DoNotOptimize(ingredientInUse(screen.files, unused));
}
BENCHMARK(BM_IngredientWhereUsed)->Arg(10000)->Unit(benchmark::kMillisecond);

// Both files read record by record, for comparison.
static void BM_RecipeAndMenuFileRead(benchmark::State& state) {
    BenchDir dir;
    makeUses(int(state.range(0)));
    BenchScreen screen;
    std::vector<uint8_t> buf(600);
    for (auto _ : state) {
        int64_t sum = 0;
        for (auto [name, len] :
             {std::pair{kRecipeFile, kRecipeRecordLen}, std::pair{kMenuFile, kMenuRecordLen}}) {
            int h = openFile(screen.files, name);
            int32_t n = fileSize(screen.files, name) / len;
            for (int32_t i = 1; i <= n; ++i) sum += readRecord(screen.files, h, buf.data(), i, len);
            closeFile(screen.files, h);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RecipeAndMenuFileRead)->Arg(10000)->Unit(benchmark::kMillisecond);

// The listing alone: read and sort by the default order, nothing drawn.
static void BM_BuildIngredientListing(benchmark::State& state) {
    BenchDir dir;
    makeIngredients(int(state.range(0)));
    BenchScreen screen;
    IngredientListing listing;
    for (auto _ : state) benchmark::DoNotOptimize(loadIngredientListing(screen.ctx(), listing));
}
BENCHMARK(BM_BuildIngredientListing)->Arg(100000)->Unit(benchmark::kMillisecond);

// Both files read the way the record scans read them, nothing compared.
static void BM_RecipeAndMenuFileScan(benchmark::State& state) {
    BenchDir dir;
    makeUses(int(state.range(0)));
    BenchScreen screen;
    for (auto _ : state) {
        int64_t sum = 0;
        scanRecords(screen.files, kRecipeFile, kRecipeRecordLen,
                    [&](int32_t n, const uint8_t*) { sum += n; });
        scanRecords(screen.files, kMenuFile, kMenuRecordLen, [&](int32_t n, const uint8_t*) { sum += n; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RecipeAndMenuFileScan)->Arg(10000)->Unit(benchmark::kMillisecond);

// The selection list offered when a line is inserted into a recipe or menu
// item: read and sorted by the default ingredient order.
static void BM_BuildIngredientSelection(benchmark::State& state) {
    BenchDir dir;
    makeIngredients(int(state.range(0)));
    BenchScreen screen;
    IngredientSelection sel;
    for (auto _ : state) {
        buildIngredientSelection(screen.ctx(), sel);
        benchmark::DoNotOptimize(sel.list.bytes.data());
    }
}
BENCHMARK(BM_BuildIngredientSelection)->Arg(100000)->Unit(benchmark::kMillisecond);

// Its floor: the file read in one piece and its entries sorted the same way.
static void BM_IngredientFileReadAndSort(benchmark::State& state) {
    BenchDir dir;
    makeIngredients(int(state.range(0)));
    timeReadWholeAndSort(state, kIngredFile, kIngredRecordLen, kField<&Ingredient::ingrNum>.at, 60, kIngredientSorts, 2);
}
BENCHMARK(BM_IngredientFileReadAndSort)->Arg(100000)->Unit(benchmark::kMillisecond);
