// The menu export of the command line against costing the same items alone.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/clicmds.h"
#include "menuitems/menucost.h"
#include "storage/randomio.h"
#include "support/kitchen.h"

static void BM_ExportMenuCsv(benchmark::State& state) {
    BenchDir dir;
    makeKitchen(10000, 1000, int32_t(state.range(0)), 10, true);
    // Written as the command writes standard output: in large pieces.
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        Output out;
        out.file = sink;
        Problems p;
        exportMenuCsv(out, p, false);
        out.flush();
    }
    std::fclose(sink);
}
BENCHMARK(BM_ExportMenuCsv)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_CostMenuItemsAlone(benchmark::State& state) {
    BenchDir dir;
    makeKitchen(10000, 1000, int32_t(state.range(0)), 10, true);
    for (auto _ : state) benchmark::DoNotOptimize(costWholeMenu());
}
BENCHMARK(BM_CostMenuItemsAlone)->Arg(10000)->Unit(benchmark::kMillisecond);
