// What the fuzz targets share: a scratch directory each run works in, the
// input read as a stream of bytes, and a plausible kitchen (ingredients,
// recipes, menu items, a mix) patched by the input, so that most records
// stay believable and the damage lands deep in the program.
//
// A target includes this once and defines runInScratch; this gives it
// libFuzzer's entry points.
#pragma once
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "kitchen/mixfile.h"

namespace fuzzkit {

inline void writeFile(const char* name, const std::string& bytes) {
    if (FILE* f = std::fopen(name, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

inline std::string readFile(const char* name) {
    std::string s;
    if (FILE* f = std::fopen(name, "rb")) {
        char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// Empties the current directory (exports and temporary files too).
inline void clearDirectory() {
    DIR* d = opendir(".");
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    for (const auto& n : names) unlink(n.c_str());
}

// Where the runs work and where the fuzzer was started, fixed once by
// LLVMFuzzerInitialize and read by every run.
struct Places {
    std::string home, scratch;
};
inline Places& places() {
    static Places p;
    return p;
}

// For LLVMFuzzerInitialize: makes the scratch directory (memory-backed when
// there is one: every save is synced), removes it at exit, and sends
// findings where the fuzzer was started. extra: options added to the
// fuzzer's own unless given.
inline void prepareScratch(int* argc, char*** argv, const std::vector<std::string>& extra = {}) {
    Places& pl = places();
    char buf[4096];
    pl.home = getcwd(buf, sizeof buf) ? buf : "/tmp";
    pl.scratch = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    pl.scratch += "/zarvo-fuzz-XXXXXX";
    if (!mkdtemp(pl.scratch.data())) std::abort();
    std::atexit([] {
        if (chdir(places().scratch.c_str()) == 0) clearDirectory();
        if (chdir(places().home.c_str()) == 0) rmdir(places().scratch.c_str());
    });
    static std::vector<std::string> args(*argv, *argv + *argc);
    std::vector<std::string> wanted = extra;
    wanted.push_back("-artifact_prefix=" + pl.home + "/");
    for (const auto& w : wanted) {
        const std::string key = w.substr(0, w.find('=') + 1);
        bool given = false;
        for (const auto& a : args) given |= a.rfind(key, 0) == 0;
        if (!given) args.insert(args.begin() + 1, w);
    }
    static std::vector<char*> ptrs;
    for (auto& a : args) ptrs.push_back(a.data());
    ptrs.push_back(nullptr);
    *argc = int(args.size());
    *argv = ptrs.data();
}

// Each run in a clean scratch directory; back where the fuzzer started after.
struct InScratch {
    InScratch() {
        if (chdir(places().scratch.c_str()) != 0) std::abort();
        clearDirectory();
    }
    ~InScratch() {
        if (chdir(places().home.c_str()) != 0) std::abort();
    }
};

struct Input {
    const uint8_t* p;
    size_t n;
    size_t at = 0;
    int byte() { return at < n ? p[at++] : 0; }
    int u16() { return byte() | byte() << 8; }
    std::string take(size_t len) {
        len = std::min(len, n - at);
        std::string s(reinterpret_cast<const char*>(p + at), len);
        at += len;
        return s;
    }
};

template <class Bytes> void append(std::string& s, const Bytes& b) {
    s.append(reinterpret_cast<const char*>(b.data()), b.size());
}

// Believable records: each ingredient costed as its form would, recipes of
// three ingredient lines, menu items of an ingredient and a recipe line,
// a mix naming every menu item.
struct Kitchen {
    std::string ingred, recipes, menu, mix;
};

inline Kitchen plausibleKitchen(int ingredients, int recipes, int items) {
    Kitchen k;
    for (int i = 1; i <= ingredients; ++i) {
        Ingredient g;
        g.descr = "Item " + std::to_string(i);
        g.vendor = i % 3 ? "Sysco" : "Miller";
        g.dept = i % 2 ? "Produce" : "Grocery";
        g.purcUnit = "Case";
        g.packUnit = "pound";
        g.usedBy = "ounce";
        g.packCnt = 10;
        g.cntPerPk = 16;
        g.yield = 90;
        g.purcCost = 20 + i;
        g.costDate = int16_t(15000 + i);
        g.note1 = i % 4 ? "" : "A note";
        g.ingrNum = i;
        g.unitCost = ingredientUnitCost(g.purcCost, g.packCnt, g.cntPerPk, g.yield);
        append(k.ingred, encodeRecord(g));
    }
    for (int i = 1; i <= recipes; ++i) {
        Recipe r;
        r.descrip = "Recipe " + std::to_string(i);
        r.dept = "Sauces";
        r.recipNum = i;
        r.qty = 10;
        r.yield = 95;
        for (int j = 0; j < 3; ++j) {
            r.ingrNum[size_t(j)] = 1 + (i + j) % std::max(ingredients, 1);
            r.ingrQty[size_t(j)] = 1.5f;
        }
        append(k.recipes, encodeRecord(r));
    }
    for (int i = 1; i <= items; ++i) {
        MenuItem m;
        m.descrip = "Plate " + std::to_string(i);
        m.dept = "Entree";
        m.menuNum = i;
        m.currPrc = 12.5;
        m.lineSrc[0] = kLineIngredient;
        m.lineNum[0] = 1 + i % std::max(ingredients, 1);
        m.lineQty[0] = 2;
        if (recipes > 0) {
            m.lineSrc[1] = kLineRecipe;
            m.lineNum[1] = 1 + i % recipes;
            m.lineQty[1] = 1;
        }
        append(k.menu, encodeRecord(m));
        uint8_t e[kMixRecordLen];
        encodeRecordInto(MixEntry{m.descrip, float(i * 3) + 0.5f, i}, e);
        k.mix.append(reinterpret_cast<const char*>(e), kMixRecordLen);
    }
    return k;
}

// The rest of the input as (position, byte) triples written over the files
// laid end to end.
inline void patch(Input& in, std::vector<std::string*> files) {
    size_t total = 0;
    for (const std::string* f : files) total += f->size();
    while (in.at + 3 <= in.n && total > 0) {
        size_t pos = size_t(in.u16() | (in.byte() & 1) << 16) % total;
        uint8_t v = uint8_t(in.byte());
        for (std::string* f : files) {
            if (pos < f->size()) {
                (*f)[pos] = char(v);
                break;
            }
            pos -= f->size();
        }
    }
}

} // namespace fuzzkit

// One run, in a clean scratch directory.
int runInScratch(fuzzkit::Input& in);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzkit::prepareScratch(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::InScratch here;
    fuzzkit::Input in{data, size};
    return runInScratch(in);
}
