// Opening the ingredient catalogue on a large file, and the usage check.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "ingredients/ingrcat.h"
#include "ingredients/ingrcost.h"
#include "ingredients/ingrlist.h"
#include "ingredients/ingrrec.h"
#include "ingredients/ingruse.h"
#include "menuitems/menurec.h"
#include "recipes/reciprec.h"
#include "storage/randomio.h"
#include "support/benchdir.h"

namespace {

void makeIngredients(int n) {
    static const char* depts[] = {"Produce", "Dairy",  "Meat",    "Grocery",
                                  "Frozen",  "Bakery", "Seafood", "Spices"};
    static const char* vendors[] = {"Sysco",    "US Foods", "Baldor",
                                    "Hillside", "Dairylea", "Hearth"};
    std::vector<IngredBytes> recs;
    recs.reserve(size_t(n));
    uint32_t seed = 12345;
    for (int i = 1; i <= n; ++i) {
        seed = seed * 1103515245u + 12345u;
        Ingredient in;
        in.descr = "Item " + std::to_string(seed % 1000003);
        in.vendor = vendors[(seed >> 8) % 6];
        in.dept = depts[(seed >> 12) % 8];
        in.purcUnit = "Case";
        in.packUnit = "pound";
        in.packCnt = 10;
        in.usedBy = "ounce";
        in.cntPerPk = 16;
        in.yield = 90;
        in.purcCost = double(seed % 99900) / 100;
        in.costDate = int16_t(16000 + seed % 800);
        in.ingrNum = i;
        in.unitCost = ingredientUnitCost(in.purcCost, in.packCnt, in.cntPerPk, in.yield);
        recs.push_back(encodeIngredient(in));
    }
    writeAll(kIngredFile, recs);
}

} // namespace

static void BM_OpenIngredientCatalogue(benchmark::State& state) {
    BenchDir dir;
    makeIngredients(int(state.range(0)));
    HeadlessBackend hb;
    setBackend(&hb);
    resetMouse();
    for (auto _ : state) {
        // The catalogue opens, draws its listing and is left with Esc.
        hb.key(kKeyEsc);
        try {
            runIngredientCatalogue(colourScreenColors(7), 0);
        } catch (const ScriptExhausted&) {
            state.SkipWithError("catalogue did not leave");
            break;
        }
    }
    setBackend(nullptr);
}
BENCHMARK(BM_OpenIngredientCatalogue)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same file read record by record, for comparison.
static void BM_IngredientFileRead(benchmark::State& state) {
    BenchDir dir;
    makeIngredients(int(state.range(0)));
    HeadlessBackend hb;
    setBackend(&hb);
    IngredBytes rec{};
    for (auto _ : state) {
        int h = openFile(kIngredFile);
        int32_t n = fileSize(kIngredFile) / kIngredRecordLen;
        int64_t sum = 0;
        for (int32_t i = 1; i <= n; ++i) {
            readRecord(h, rec.data(), i, kIngredRecordLen);
            sum += ingredientNumber(rec.data());
        }
        closeFile(h);
        benchmark::DoNotOptimize(sum);
    }
    setBackend(nullptr);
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
        recipes.push_back(encodeRecipe(r));
        MenuItem m;
        m.descrip = "Item " + std::to_string(i);
        m.menuNum = i;
        for (int l = 0; l < 30; ++l) {
            m.lineSrc[size_t(l)] = int16_t(1 + l % 2);
            m.lineNum[size_t(l)] = 1 + (i * 7 + l) % 500;
        }
        items.push_back(encodeMenuItem(m));
    }
    writeAll(kRecipeFile, recipes);
    writeAll(kMenuFile, items);
}
} // namespace

static void BM_IngredientWhereUsed(benchmark::State& state) {
    BenchDir dir;
    makeUses(int(state.range(0)));
    HeadlessBackend hb;
    setBackend(&hb);
    IngredientListing listing;
    listing.bytes.assign(64, ' ');
    int32_t unused = 9999;
    std::memcpy(listing.bytes.data() + 60, &unused, 4);
    for (auto _ : state) benchmark::DoNotOptimize(ingredientInUse(listing, 1));
    setBackend(nullptr);
}
BENCHMARK(BM_IngredientWhereUsed)->Arg(10000)->Unit(benchmark::kMillisecond);

// Both files read record by record, for comparison.
static void BM_RecipeAndMenuFileRead(benchmark::State& state) {
    BenchDir dir;
    makeUses(int(state.range(0)));
    HeadlessBackend hb;
    setBackend(&hb);
    std::vector<uint8_t> buf(600);
    for (auto _ : state) {
        int64_t sum = 0;
        for (auto [name, len] :
             {std::pair{kRecipeFile, kRecipeRecordLen}, std::pair{kMenuFile, kMenuRecordLen}}) {
            int h = openFile(name);
            int32_t n = fileSize(name) / len;
            for (int32_t i = 1; i <= n; ++i) sum += readRecord(h, buf.data(), i, len);
            closeFile(h);
        }
        benchmark::DoNotOptimize(sum);
    }
    setBackend(nullptr);
}
BENCHMARK(BM_RecipeAndMenuFileRead)->Arg(10000)->Unit(benchmark::kMillisecond);

// The listing alone: read and sort by the default order, nothing drawn.
static void BM_BuildIngredientListing(benchmark::State& state) {
    BenchDir dir;
    makeIngredients(int(state.range(0)));
    HeadlessBackend hb;
    setBackend(&hb);
    IngredientListing listing;
    for (auto _ : state) benchmark::DoNotOptimize(loadIngredientListing(listing));
    setBackend(nullptr);
}
BENCHMARK(BM_BuildIngredientListing)->Arg(100000)->Unit(benchmark::kMillisecond);

// Both files read the way the record scans read them, nothing compared.
static void BM_RecipeAndMenuFileScan(benchmark::State& state) {
    BenchDir dir;
    makeUses(int(state.range(0)));
    HeadlessBackend hb;
    setBackend(&hb);
    for (auto _ : state) {
        int64_t sum = 0;
        scanRecords(kRecipeFile, kRecipeRecordLen, [&](int32_t n, const uint8_t*) { sum += n; });
        scanRecords(kMenuFile, kMenuRecordLen, [&](int32_t n, const uint8_t*) { sum += n; });
        benchmark::DoNotOptimize(sum);
    }
    setBackend(nullptr);
}
BENCHMARK(BM_RecipeAndMenuFileScan)->Arg(10000)->Unit(benchmark::kMillisecond);
