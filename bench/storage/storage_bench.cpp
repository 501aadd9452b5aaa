// Listing sort against std::sort, and a listing load against a bare read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "storage/randomio.h"

namespace {

// Times a keyed sort of 64-byte listing entries against std::sort, and the building of such
// entries from an ingredient file against one read of the whole file. listingEntries makes the
// sort input in memory, and both sorts order it by the same three keys in kKeys. IngredientFile
// writes a real file into its own scratch directory, moves the process there and cleans up when
// the benchmark ends. Entry and record offsets are written out as numbers, so a change to either
// layout has to be made in each place that uses it.
constexpr int kEntry = 64;
// Dept/Vendor/Description, the deepest grouping the ingredient listing has.
constexpr SortKey kKeys[] = {{35, 8}, {25, 10}, {0, 25}};

const char* const kDepts[] = {"PRODUCE", "Produce", "MEAT",     "DAIRY",  "GROCERY", "FROZEN",
                              "BAKERY",  "SEAFOOD", "BEVERAGE", "SPICES", "PAPER",   "DELI"};
// The random picks use % 32 here and % 12 for kDepts, so the tables must not get shorter than
// that.
const char* const kWords[] = {
    "Tomato",  "roma",     "Onion",  "yellow",     "Chicken", "breast", "Beef",   "ground",
    "Flour",   "all purp", "Cheese", "cheddar",    "Milk",    "whole",  "Butter", "salted",
    "Lettuce", "romaine",  "Rice",   "long grain", "Oil",     "olive",  "Salt",   "kosher",
    "Pepper",  "black",    "Cream",  "heavy",      "Egg",     "large",  "Shrimp", "16/20"};

void putField(uint8_t* p, int width, const std::string& s) {
    putText(p, width, s);
}

// Realistic listing entries: a dozen departments, each with its vendors and
// many descriptions sharing their first words.
std::vector<uint8_t> listingEntries(int n) {
    std::mt19937 rng(42);
    std::vector<uint8_t> v(size_t(n) * kEntry);
    for (int i = 0; i < n; ++i) {
        uint8_t* e = v.data() + size_t(i) * kEntry;
        std::string desc = std::string(kWords[rng() % 32]) + " " + kWords[rng() % 32] + " " +
                           std::to_string(rng() % 1000);
        putField(e, 25, desc);
        putField(e + 25, 10, "VENDOR" + std::to_string(rng() % 30));
        putField(e + 35, 8, kDepts[rng() % 12]);
        putField(e + 43, 7, "Case");
        putF64(e + 50, double(rng() % 10000) / 100.0);
        putI16(e + 58, int16_t(rng() % 5000));
        // The fields fill the entry exactly: 25 + 10 + 8 + 7 + 8 + 2 + 4 = 64.
        putI32(e + 60, i + 1);
    }
    return v;
}

// Wraps the bytes of one entry in a type that can be assigned, which std::sort needs in order to
// move whole entries; a bare array cannot be assigned.
struct Entry {
    uint8_t b[kEntry];
};

void BM_SortKeyed(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::vector<uint8_t> source = listingEntries(n);
    std::vector<uint8_t> v;
    for (auto _ : state) {
        state.PauseTiming();
        // sortKeyed works in place, so each pass needs a fresh unsorted copy, made while the clock
        // is stopped.
        v = source;
        state.ResumeTiming();
        sortKeyed(v.data(), kEntry, n, kKeys, 3);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_SortKeyed)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StdSortSameKeys(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::vector<uint8_t> bytes = listingEntries(n);
    std::vector<Entry> source(static_cast<size_t>(n)), v;
    for (int i = 0; i < n; ++i)
        std::copy_n(bytes.data() + size_t(i) * kEntry, kEntry, source[size_t(i)].b);
    for (auto _ : state) {
        state.PauseTiming();
        v = source;
        state.ResumeTiming();
        // Entries equal in all three keys count as equivalent, and std::sort promises no order
        // among them.
        std::sort(v.begin(), v.end(), [](const Entry& a, const Entry& b) {
            return compareKeyed(a.b, b.b, kKeys, 3) < 0;
        });
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_StdSortSameKeys)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr int kIngredLen = 257;
constexpr int kIngredNum = 245;

// A scratch directory holding an ingredient file of n records, every
// twentieth slot free.
struct IngredientFile {
    PosixFileSystem fs;
    // Built from fs, so fs must stay declared before it.
    Files files{fs};
    std::filesystem::path dir, old;
    explicit IngredientFile(int n) {
        old = std::filesystem::current_path();
        std::string t = (std::filesystem::temp_directory_path() / "zarvo-bench-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        dir = t;
        std::filesystem::current_path(dir);
        std::mt19937 rng(1);
        std::vector<uint8_t> data(static_cast<size_t>(n) * kIngredLen);
        for (int i = 0; i < n; ++i) {
            uint8_t* r = data.data() + size_t(i) * kIngredLen;
            // With i = 19 the slot is number 20 and free; its numeric fields are 0, the record
            // number at 245 among them. Of 100000 slots, 5000 are free.
            bool free = (i + 1) % 20 == 0;
            putText(r, 25, free ? "" : std::string(kWords[rng() % 32]) + " " + std::to_string(i));
            putText(r + 25, 10, free ? "" : "VENDOR" + std::to_string(rng() % 30));
            putText(r + 35, 8, free ? "" : kDepts[rng() % 12]);
            putText(r + 43, 7, free ? "" : "Case");
            putText(r + 50, 7, free ? "" : "#10 can");
            putF32(r + 57, free ? 0 : 6);
            putText(r + 61, 7, free ? "" : "cup");
            putF32(r + 68, free ? 0 : 12);
            putF32(r + 72, free ? 0 : 95);
            putF64(r + 76, free ? 0 : 24.5);
            putI16(r + 84, int16_t(free ? 0 : 5000));
            putText(r + 86, 159, "");
            putI32(r + 245, free ? 0 : i + 1);
            putF64(r + 249, free ? 0 : 0.36);
        }
        int h = openFile(files, "INGRED.DAT");
        // Written as record 1 with the length of the whole file, so one call stores all the slots.
        if (h < 0 || !writeRecord(files, h, data.data(), 1, int(data.size()))) std::abort();
        closeFile(files, h);
    }
    ~IngredientFile() {
        // The process leaves the directory before it is deleted, and the error_code form keeps a
        // failed delete from throwing out of the destructor.
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_LoadIngredientFile(benchmark::State& state) {
    IngredientFile file(int(state.range(0)));
    for (auto _ : state) {
        std::vector<uint8_t> listing;
        listing.reserve(size_t(recordCount(file.files, "INGRED.DAT", kIngredLen)) * kEntry);
        scanActiveRecords(file.files, "INGRED.DAT", kIngredLen, kIngredNum, [&](int32_t, const uint8_t* r) {
            size_t at = listing.size();
            listing.resize(at + kEntry);
            uint8_t* e = listing.data() + at;
            // The first four fields sit at the same offsets in record and entry, so one copy of 50
            // bytes takes them all.
            std::copy_n(r, 50, e);           // description, vendor, department, unit
            std::copy_n(r + 76, 8, e + 50);  // purchase cost
            std::copy_n(r + 84, 2, e + 58);  // cost date
            std::copy_n(r + 245, 4, e + 60); // number
        });
        benchmark::DoNotOptimize(listing.data());
    }
}
BENCHMARK(BM_LoadIngredientFile)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadFileOnly(benchmark::State& state) {
    IngredientFile file(int(state.range(0)));
    for (auto _ : state) {
        int32_t size = fileSize(file.files, "INGRED.DAT");
        // The buffer is allocated inside the loop, so its cost counts here as it does for the
        // listing above.
        std::vector<uint8_t> data(static_cast<size_t>(size));
        int h = openFile(file.files, "INGRED.DAT");
        readRecord(file.files, h, data.data(), 1, size);
        closeFile(file.files, h);
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_ReadFileOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
