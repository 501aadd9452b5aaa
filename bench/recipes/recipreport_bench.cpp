// The summary of every recipe printed to a memory printer, against costing
// the same recipes alone; the menu item use check, against reading MENU.DAT.
#include <benchmark/benchmark.h>

#include <memory>

#include "catalog/listing.h"
#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "support/screen.h"
#include "console/platform/printer.h"
#include "kitchen/costing.h"
#include "recipes/recipreport.h"
#include "kitchen/whereused.h"
#include "storage/bytes.h"
#include "storage/randomio.h"
#include "support/kitchen.h"

namespace {

// Times printing and costing a list of recipes, and checking whether a menu item uses a given
// recipe against a bare scan of the menu file. makeRecipes writes the ingredient and recipe files
// and returns the listing entries, which both recipe benchmarks work from. The other two let
// makeKitchen write everything, since they need menu items as well. Files are written before the
// loops, so making them is not timed.
constexpr int32_t kIngredients = 2000;

// n recipes of 10 lines each over the ingredients, and the listing's
// entries in record order.
std::vector<uint8_t> makeRecipes(int32_t n) {
    // Asks for no recipes, as the recipe file is written from rs at the end.
    makeKitchen(kIngredients, 0, 0);
    std::vector<RecipeBytes> rs;
    std::vector<uint8_t> entries(size_t(n) * kListingEntryLen);
    for (int32_t r = 1; r <= n; ++r) {
        Recipe rec;
        rec.descrip = "Recipe " + std::to_string(r);
        rec.dept = r % 2 ? "Sauces" : "Soup";
        rec.usedBy = "ounce";
        rec.qty = 40;
        rec.yield = 90;
        rec.recipNum = r;
        for (int l = 0; l < 10; ++l) {
            // The first argument moves by 31 per recipe and a recipe has 10 lines, so no two lines
            // share a value: recipe 1 uses 31 to 40, recipe 2 uses 62 to 71.
            rec.ingrNum[size_t(l)] = spread(uint32_t(r * 31 + l), kIngredients);
            rec.ingrQty[size_t(l)] = 1.5f + float(l);
        }
        rs.push_back(encodeRecord(rec));
        uint8_t* e = entries.data() + size_t(r - 1) * kListingEntryLen;
        putText(e, 25, rec.descrip);
        putText(e + 25, 8, rec.dept);
        putI32(e + kListingNumAt, r);
    }
    writeAll(kRecipeFile, rs);
    return entries;
}

} // namespace

static void BM_PrintAllRecipes(benchmark::State& state) {
    BenchDir dir;
    auto entries = makeRecipes(int32_t(state.range(0)));
    BenchScreen screen;
    auto printer = std::make_unique<MemoryPrinter>();
    MemoryPrinter* lpt = printer.get();
    setPrinterPort(screen.printers, 1, std::move(printer));
    PrintChoice choice;
    choice.choice = kRecipeReportAll;
    choice.selection = "All Recipes";
    choice.settings.layout = {0, 0, 60, 'N', 'A', 'S'};
    for (auto _ : state) {
        // One printer serves all passes, so it is emptied first; otherwise the text would pile up
        // from pass to pass.
        lpt->received.clear();
        PrintRun run = printRunFor(choice, {}, screen.ctx(ScreenColors{}));
        printRecipes(screen.files, run, entries, 1, choice);
        benchmark::DoNotOptimize(lpt->received.size());
    }
    setPrinterPort(screen.printers, 1, nullptr);
}
BENCHMARK(BM_PrintAllRecipes)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same recipes costed in listing order, nothing printed.
static void BM_CostAllRecipes(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    auto entries = makeRecipes(int32_t(state.range(0)));
    for (auto _ : state) {
        CostingFiles costing(screen.files);
        // Only the ingredient reader is told to remember; each recipe is looked up once per pass,
        // as the entries hold no number twice.
        costing.ingredients.remember();
        RecipeReader recipes(screen.files);
        float sum = 0;
        // i is a byte offset that moves one entry at a time. A recipe for which find gives null is
        // left out of the sum.
        for (size_t i = 0; i < entries.size(); i += kListingEntryLen)
            if (const uint8_t* r = recipes.find(getI32(entries.data() + i + kListingNumAt)))
                sum += costRecipe(r, costing).batch;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CostAllRecipes)->Arg(10000)->Unit(benchmark::kMillisecond);

// A recipe no menu item uses: the whole of MENU.DAT is looked at.
static void BM_RecipeUsedBy(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    int32_t items = int32_t(state.range(0));
    makeKitchen(10, 100, items);
    // makeKitchen was asked for 100 recipes, so number 101 lies just past the last of them.
    for (auto _ : state) benchmark::DoNotOptimize(recipeInUse(screen.files, 101));
}
BENCHMARK(BM_RecipeUsedBy)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_ReadMenuFile(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    int32_t items = int32_t(state.range(0));
    makeKitchen(10, 100, items);
    for (auto _ : state) {
        int32_t n = 0;
        scanRecords(screen.files, kMenuFile, kMenuRecordLen, [&](int32_t, const uint8_t*) { ++n; });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadMenuFile)->Arg(10000)->Unit(benchmark::kMillisecond);
