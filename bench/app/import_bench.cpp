// A vendor's list of 10 000 prices into a kitchen of 100 000 ingredients,
// 20 000 recipes and 20 000 menu items, report included; against reading
// every data file once, and against bench/app/import_prices.py doing the
// same match and rewrite.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/clicmds.h"
#include "kitchen/costing.h"
#include "storage/bytes.h"
#include "storage/randomio.h"
#include "support/kitchen.h"
#include "support/screen.h"

namespace {

constexpr int32_t kIngredients = 100000, kRecipes = 20000, kItems = 20000, kRows = 10000;

// The kitchen with ingredients bought as cases, and a price list naming
// every tenth ingredient by description.
void makePricedKitchen() {
    makeKitchen(kIngredients, kRecipes, kItems);
    writeCostedIngredients(kIngredients);
    std::ofstream f("prices.csv", std::ios::binary);
    f << "description,price\n";
    for (int32_t r = 0; r < kRows; ++r)
        f << "Ingredient " << (r * 10 + 7) << ",$" << (11 + r % 480) << "." << (r % 100 < 10 ? "0" : "")
          << r % 100 << "\n";
}

std::string slurp(const char* name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The kitchen as it was, on the disk: a file still being written back when
// the import syncs its own would be timed with it.
void restore(const std::string& ingredients) {
    std::FILE* f = std::fopen(kIngredFile, "wb");
    std::fwrite(ingredients.data(), 1, ingredients.size(), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    std::remove("PRICELOG.CSV");
}

} // namespace

static void BM_ImportPrices(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makePricedKitchen();
    const std::string original = slurp(kIngredFile);
    const int sink = screen.fs.open("/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        state.PauseTiming();
        restore(original);
        state.ResumeTiming();
        PriceImportRequest r;
        r.file = "prices.csv";
        r.today = 16900;
        Output out;
        out.fs = &screen.fs;
        out.fd = sink;
        std::vector<std::string> said;
        if (importPrices(screen.files, r, out, said) != 0) state.SkipWithError("the import was refused");
        out.flush();
    }
    screen.fs.close(sink);
}
BENCHMARK(BM_ImportPrices)->Unit(benchmark::kMillisecond);

// Every record of INGRED.DAT, RECIPE.DAT and MENU.DAT, read once.
static void BM_ReadEveryDataFileOnce(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makePricedKitchen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readEveryRecordOnce(screen.files));
    }
}
BENCHMARK(BM_ReadEveryDataFileOnce)->Unit(benchmark::kMillisecond);

// The same match and rewrite in Python (no report), timed as a process.
static void BM_ImportPricesPython(benchmark::State& state) {
    BenchDir dir;
    makePricedKitchen();
    const std::string original = slurp(kIngredFile);
    const std::string cmd = std::string("python3 ") + ZARVO_BENCH_SOURCE "/app/import_prices.py";
    if (std::system("python3 -c '' 2>/dev/null") != 0) {
        state.SkipWithError("python3 is not installed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        restore(original);
        state.ResumeTiming();
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("the script failed");
    }
}
BENCHMARK(BM_ImportPricesPython)->Unit(benchmark::kMillisecond);

// The import's floor: INGRED.DAT replaced whole and synced, as the import
// writes it, with nothing else done.
static void BM_ReplaceIngredientFile(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    makePricedKitchen();
    const std::string original = slurp(kIngredFile);
    for (auto _ : state) {
        FileReplacement file;
        if (!beginReplace(screen.files, file, kIngredFile) || !appendReplace(screen.files, file, original) ||
            !commitReplace(screen.files, file))
            state.SkipWithError("the file could not be replaced");
    }
}
BENCHMARK(BM_ReplaceIngredientFile)->Unit(benchmark::kMillisecond);
