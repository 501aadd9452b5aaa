// A kitchen at the size a large group runs: 1 000 000 ingredients, 500 000
// recipes of 5 to 30 lines, 500 000 menu items of 3 to 10 components (about
// a third of them recipes) and a mix of 10 000 entries, BIG.MMX. Made once
// per benchmark run in a scratch directory (some 800 MB), written a block at
// a time so that the benchmark itself stays small.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "support/kitchen.h"

// Builds a whole data directory from record numbers alone, with no random source, so every run
// measures the same records. The MillionKitchen constructor writes the files one after another
// through write(), which hands each record number to a lambda that fills in that record.
// millionKitchen() owns the single instance, and InMillionKitchen makes its directory the current
// one for a scope, so code that opens data files by bare name finds these. The first such scope
// also pays for the building, so start any clock after it.
constexpr int32_t kMillionIngredients = 1000000, kMillionRecipes = 500000, kMillionItems = 500000;
constexpr int kMillionMixEntries = 10000;
constexpr const char* kMillionMix = "BIG.MMX";

struct MillionKitchen {
    std::string path;

    MillionKitchen() {
        std::string t = (std::filesystem::temp_directory_path() / "zarvo-million-XXXXXX").string();
        std::vector<char> v(t.begin(), t.end());
        v.push_back('\0');
        // mkdtemp overwrites the X's in place, so it gets a writable, null-terminated copy of the
        // template.
        path = mkdtemp(v.data());
        const std::string dir = path + "/";
        const char* depts[] = {"Produce", "Grocery", "Dairy", "Meat", "Frozen", "Bakery"};
        write(dir + kIngredFile, kMillionIngredients, [&](int32_t i, uint8_t* out) {
            Ingredient g = costedIngredient(i);
            g.dept = depts[i % 6];
            g.costDate = int16_t(12000 + i % 4000);
            encodeRecordInto(g, out);
        });
        write(dir + kRecipeFile, kMillionRecipes, [&](int32_t r, uint8_t* out) {
            Recipe rec;
            rec.descrip = "Recipe " + std::to_string(r);
            rec.dept = depts[r % 6];
            rec.usedBy = "portion";
            rec.qty = 40;
            rec.yield = 90;
            rec.recipNum = r;
            // 5 to 30 lines: recipe 1 has 5 + 7 = 12, recipe 4 has 5 + 28 % 26 = 7. The top must
            // stay within the record's line arrays.
            const int lines = 5 + int(uint32_t(r) * 7u % 26u);
            for (int l = 0; l < lines; ++l) {
                // The step of 31 exceeds the longest recipe, so no two recipe lines share a seed,
                // though different seeds may still give the same ingredient.
                rec.ingrNum[size_t(l)] = spread(uint32_t(r) * 31u + uint32_t(l), kMillionIngredients);
                rec.ingrQty[size_t(l)] = 0.5f + float(l);
            }
            encodeRecordInto(rec, out);
        });
        write(dir + kMenuFile, kMillionItems, [&](int32_t m, uint8_t* out) {
            MenuItem it;
            it.descrip = "Item " + std::to_string(m);
            it.dept = depts[m % 6];
            it.currPrc = 8 + 0.25 * (m % 60);
            it.dgpPrcnt = 65;
            it.dgpDllar = 5;
            it.priceDate = 16000;
            it.menuNum = m;
            const int lines = 3 + m % 8;
            for (int l = 0; l < lines; ++l) {
                const bool recipe = l % 3 == 0;
                it.lineSrc[size_t(l)] = recipe ? kLineRecipe : kLineIngredient;
                it.lineNum[size_t(l)] = spread(uint32_t(m) * 29u + uint32_t(l), recipe ? kMillionRecipes : kMillionIngredients);
                it.lineQty[size_t(l)] = 0.25f + float(l) / 2;
            }
            encodeRecordInto(it, out);
        });
        write(dir + kMillionMix, kMillionMixEntries, [&](int32_t e, uint8_t* out) {
            const int32_t num = spread(uint32_t(e) * 7u, kMillionItems);
            // The text matches the description the menu file holds for the same number.
            encodeRecordInto(MixEntry{"Item " + std::to_string(num), float(e % 300), num}, out);
        });
        // A vendor's list naming every hundredth ingredient by number.
        std::FILE* prices = std::fopen((dir + "prices.csv").c_str(), "wb");
        std::fputs("number,price\n", prices);
        // Numbers run 7, 107, ... 999907, all within the ingredient file; r = 481 gives
        // "48107,12.81".
        for (int32_t r = 0; r < 10000; ++r) std::fprintf(prices, "%d,%d.%02d\n", r * 100 + 7, 11 + r % 480, r % 100);
        std::fclose(prices);
    }
    ~MillionKitchen() { std::filesystem::remove_all(path); }
    // A copy's destructor would remove the directory while the other object still uses it.
    MillionKitchen(const MillionKitchen&) = delete;
    MillionKitchen& operator=(const MillionKitchen&) = delete;

  private:
    // Calls make(number, out) for numbers 1 to count, so record n is the nth in the file.
    template <class Make> static void write(const std::string& name, int32_t count, Make&& make) {
        constexpr int32_t kBlock = 4096;
        std::FILE* f = std::fopen(name.c_str(), "wb");
        std::vector<uint8_t> block;
        int len = 0;
        for (int32_t first = 1; first <= count; first += kBlock) {
            // The last block is short: 1000000 records make 244 full blocks and one of 576.
            const int32_t n = std::min(kBlock, count - first + 1);
            for (int32_t k = 0; k < n; ++k) {
                // Zeroed afresh, so bytes make() leaves alone are zero, not the previous record's.
                // It must hold the longest record, as len bytes are copied from it.
                uint8_t rec[1024] = {};
                make(first + k, rec);
                // Settled once, from the file name; a name matching none of these gets the menu
                // record's length, so a new kind of file needs its own branch.
                if (len == 0) len = name.ends_with(".MMX") ? kMixRecordLen
                                    : name.ends_with(kIngredFile) ? kIngredRecordLen
                                    : name.ends_with(kRecipeFile) ? kRecipeRecordLen
                                                                  : kMenuRecordLen;
                block.insert(block.end(), rec, rec + len);
            }
            std::fwrite(block.data(), 1, block.size(), f);
            block.clear();
        }
        std::fclose(f);
    }
};

// The kitchen for the whole run: made on first use (the benchmarks that do
// not ask for it never pay for it) and removed at exit.
inline const MillionKitchen& millionKitchen() {
    static const MillionKitchen kitchen;
    return kitchen;
}

// In the kitchen's directory while it lives.
struct InMillionKitchen {
    std::string old;
    InMillionKitchen() {
        char buf[4096];
        old = getcwd(buf, sizeof buf) ? buf : "/";
        // Stops the run rather than let a benchmark work on whatever directory it was started in.
        // The current directory belongs to the whole process, so other threads move too.
        if (chdir(millionKitchen().path.c_str()) != 0) std::abort();
    }
    ~InMillionKitchen() {
        if (chdir(old.c_str()) != 0) {
        }
    }
};

// t must come from steady_clock, which clock adjustments don't move.
inline double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
