// Opening a mix of 1 000 entries over menu items of 10 lines (half of them
// recipes): the editor loads it, costs every entry and draws it; against
// costing the same menu items alone.
#include <benchmark/benchmark.h>

#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "support/screen.h"
#include "kitchen/costing.h"
#include "menumix/menumix.h"
#include "kitchen/mixfile.h"
#include "storage/recreader.h"
#include "support/kitchen.h"

namespace {

constexpr int32_t kItems = 2000;

void makeMixKitchen(int entries) {
    BenchScreen screen;
    makeKitchen(5000, 200, kItems, 10, true); // ten lines, half of them recipes
    MixList mix;
    for (int i = 0; i < entries; ++i) {
        int32_t num = spread(uint32_t(i), kItems);
        mix.push_back({"Item " + std::to_string(num), float(i % 300), num});
    }
    saveMix(screen.files, mix, "BENCH.MMX");
}

void BM_OpenMix(benchmark::State& state) {
    BenchDir dir;
    makeMixKitchen(int(state.range(0)));
    BenchScreen screen;
    HeadlessBackend& hb = screen.hb;
    resetMouse(screen.con);
    const ScreenColors colors = colourScreenColors(7);
    for (auto _ : state) {
        hb.key(kKeyEsc);
        runMixEditor("BENCH.MMX", screen.ctx(colors));
    }
}

void BM_CostMixItems(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makeMixKitchen(int(state.range(0)));
    for (auto _ : state) {
        MixList mix = loadMix(screen.files, "BENCH.MMX");
        MenuReader items(screen.files);
        items.remember();
        CostingFiles costing(screen.files);
        costing.remember();
        double sum = 0;
        for (const MixEntry& e : mix) sum += costMenuItem(items.find(e.menuNum), costing).total;
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_OpenMix)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CostMixItems)->Arg(1000)->Unit(benchmark::kMillisecond);
