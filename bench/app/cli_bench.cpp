// The menu export of the command line against costing the same items alone.
#include <benchmark/benchmark.h>

#include "app/clicmds.h"
#include "menuitems/menucost.h"
#include "storage/randomio.h"
#include "support/kitchen.h"

static void BM_ExportMenuCsv(benchmark::State& state) {
    BenchDir dir;
    makeKitchen(10000, 1000, int32_t(state.range(0)), 10, true);
    for (auto _ : state) {
        Output out;
        Problems p;
        exportMenuCsv(out, p, false);
        benchmark::DoNotOptimize(out.buf.data());
    }
}
BENCHMARK(BM_ExportMenuCsv)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_CostMenuItemsAlone(benchmark::State& state) {
    BenchDir dir;
    makeKitchen(10000, 1000, int32_t(state.range(0)), 10, true);
    for (auto _ : state) benchmark::DoNotOptimize(costWholeMenu());
}
BENCHMARK(BM_CostMenuItemsAlone)->Arg(10000)->Unit(benchmark::kMillisecond);
