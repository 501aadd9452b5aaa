// The menu export of the command line against costing the same items alone.
#include <benchmark/benchmark.h>

#include <fcntl.h>

#include "app/clicmds.h"
#include "kitchen/costing.h"
#include "storage/randomio.h"
#include "support/kitchen.h"
#include "support/screen.h"

static void BM_ExportMenuCsv(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makeKitchen(10000, 1000, int32_t(state.range(0)), 10, true);
    // Written as the command writes standard output: in large pieces.
    const int sink = screen.fs.open("/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        Output out;
        out.fs = &screen.fs;
        out.fd = sink;
        Problems p;
        exportMenuCsv(screen.files, out, p, false);
        out.flush();
    }
    screen.fs.close(sink);
}
BENCHMARK(BM_ExportMenuCsv)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_CostMenuItemsAlone(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makeKitchen(10000, 1000, int32_t(state.range(0)), 10, true);
    for (auto _ : state) benchmark::DoNotOptimize(costWholeMenu(screen.files));
}
BENCHMARK(BM_CostMenuItemsAlone)->Arg(10000)->Unit(benchmark::kMillisecond);
