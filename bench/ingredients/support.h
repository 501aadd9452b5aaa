// Shared by the ingredient benchmarks: a scratch directory and a made-up
// catalogue of n ingredients.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ingredients/ingrcost.h"
#include "ingredients/ingrrec.h"

namespace {

struct BenchDir {
    std::string path, old;
    BenchDir() {
        char buf[4096];
        old = getcwd(buf, sizeof buf) ? buf : "/";
        std::string t = (std::filesystem::temp_directory_path() / "zarvo-bench-XXXXXX").string();
        std::vector<char> v(t.begin(), t.end());
        v.push_back('\0');
        path = mkdtemp(v.data());
        if (chdir(path.c_str()) != 0) std::abort();
    }
    ~BenchDir() {
        if (chdir(old.c_str()) != 0) {
        }
        std::filesystem::remove_all(path);
    }
};

template <class Bytes> void writeAll(const char* name, const std::vector<Bytes>& recs) {
    std::FILE* f = std::fopen(name, "wb");
    for (const auto& r : recs) std::fwrite(r.data(), 1, r.size(), f);
    std::fclose(f);
}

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
