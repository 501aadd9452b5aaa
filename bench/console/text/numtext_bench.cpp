// Number pictures as a report makes them: the same mask over many values.
#include <benchmark/benchmark.h>

#include <vector>

#include "console/text/numtext.h"

namespace {

// Prices in cents; as doubles they are divided by 7 for many decimals.
std::vector<double> prices() {
    std::vector<double> v;
    uint32_t seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        v.push_back(double(seed % 99900) / 100);
    }
    return v;
}

template <bool Single> void pictures(benchmark::State& state, const char* mask) {
    const auto values = prices();
    const NumberPicture pic = NumberPicture(mask);
    char out[16];
    for (auto _ : state)
        for (double v : values) {
            benchmark::DoNotOptimize(Single ? pictureTo(out, float(v), pic) : pictureTo(out, v / 7, pic));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()));
}

} // namespace

static void BM_PictureOfDouble(benchmark::State& state) {
    pictures<false>(state, "$$###.####");
}
BENCHMARK(BM_PictureOfDouble);

static void BM_PictureOfSingle(benchmark::State& state) {
    pictures<true>(state, "####,.#");
}
BENCHMARK(BM_PictureOfSingle);
