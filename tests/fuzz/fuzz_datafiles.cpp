// The whole program, headless, over arbitrary data files: the input becomes
// INGRED.DAT, RECIPE.DAT, MENU.DAT and SETUP.DAT in a scratch directory and
// a fixed script walks the ingredient catalogue through the listing, the
// editor, where-used, sorting, printing and the export, then quits.
//
// Input, first byte a flag set:
//   bit 0 clear: "patched" — bytes 1..5 give how many valid ingredient,
//     recipe and menu item records to make, the SETUP.DAT length and how
//     much to cut off the end of INGRED.DAT; the rest are (position, byte)
//     triples written over the four files laid end to end. This keeps most
//     records plausible, so the damage lands deep in the program.
//   bit 0 set: "raw" — three 16-bit lengths, then the files' bytes as given.
//   bit 1: also delete the highlighted ingredient (F4, Y).
//   bit 2: also define a new ingredient and save it (F3 ... F6).
//   bit 3: also click about with the mouse.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "storage/settings.h"
#include "app/zarvo.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/keys.h"
#include "console/printer.h"
#include "ingredients/ingrrec.h"
#include "ingredients/ingrcost.h"
#include "menuitems/menurec.h"
#include "recipes/reciprec.h"

namespace {

const char* const kFiles[4] = {"INGRED.DAT", "RECIPE.DAT", "MENU.DAT", "SETUP.DAT"};

void writeFile(const char* name, const std::string& bytes) {
    if (FILE* f = std::fopen(name, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Empties the scratch directory between runs (the export and temporary files too).
void clearDirectory() {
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

void patchedFiles(Input& in, std::string files[4]) {
    int ingredients = 1 + in.byte() % 40, recipes = in.byte() % 8, items = in.byte() % 8;
    int setupLen = in.byte() % 64, cut = in.byte() % 300;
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
        append(files[0], encodeIngredient(g));
    }
    for (int i = 1; i <= recipes; ++i) {
        Recipe r;
        r.descrip = "Recipe " + std::to_string(i);
        r.dept = "Sauces";
        r.recipNum = i;
        r.qty = 10;
        r.yield = 95;
        for (int k = 0; k < 3; ++k) {
            r.ingrNum[size_t(k)] = 1 + (i + k) % ingredients;
            r.ingrQty[size_t(k)] = 1.5f;
        }
        append(files[1], encodeRecipe(r));
    }
    for (int i = 1; i <= items; ++i) {
        MenuItem m;
        m.descrip = "Plate " + std::to_string(i);
        m.dept = "Entree";
        m.menuNum = i;
        m.currPrc = 12.5;
        m.lineSrc[0] = kLineIngredient;
        m.lineNum[0] = 1 + i % ingredients;
        m.lineQty[0] = 2;
        if (recipes > 0) {
            m.lineSrc[1] = kLineRecipe;
            m.lineNum[1] = 1 + i % recipes;
            m.lineQty[1] = 1;
        }
        append(files[2], encodeMenuItem(m));
    }
    files[3] = std::string(size_t(setupLen), '\0');
    size_t total = 0;
    for (int f = 0; f < 4; ++f) total += files[f].size();
    while (in.at + 3 <= in.n && total > 0) {
        size_t pos = size_t(in.u16() | (in.byte() & 1) << 16) % total;
        uint8_t v = uint8_t(in.byte());
        for (int f = 0; f < 4; ++f) {
            if (pos < files[f].size()) {
                files[f][pos] = char(v);
                break;
            }
            pos -= files[f].size();
        }
    }
    files[0].resize(files[0].size() - std::min(files[0].size(), size_t(cut)));
}

void rawFiles(Input& in, std::string files[4]) {
    size_t len[3];
    for (size_t& l : len) l = size_t(in.u16());
    for (int f = 0; f < 3; ++f) files[f] = in.take(len[f]);
    files[3] = in.take(in.n);
}

void script(HeadlessBackend& hb, int flags) {
    hb.key(' ').type("1");
    hb.type("n"); // the empty-file question, when it comes, is refused
    hb.key(kKeyDown).key(kKeyDown).key(kKeyEnter).key(kKeyEsc);
    hb.key(kKeyF5);
    for (int i = 0; i < 6; ++i) hb.key(' ');
    hb.key(kKeyF2).key(kKeyDown).key(kKeyDown).key(kKeyEnter);
    hb.key(kKeyEnd).key(kKeyF10).key(kKeyF10).key(kKeyEsc);
    hb.key(kKeyF8).type("Y");
    if (flags & 2) hb.key(kKeyF4).type("Y").key(' ');
    if (flags & 4) hb.key(kKeyF3).key(kKeyCtrlHome).type("Dill").key(kKeyF6).key(kKeyEsc);
    if (flags & 8) {
        // The mouse: a double click edits, then the key bar, the scroll bar
        // and clicks outside everything.
        hb.click(6, 20).gapMs(100).click(6, 20).key(kKeyEsc);
        hb.click(25, 45);
        for (int i = 0; i < 4; ++i) hb.click(12, 40);
        hb.click(22, 79).click(5, 79).click(14, 79).click(1, 1).click(25, 80, 2);
    }
    hb.key(kKeyHome).key(kKeyEnter).key(kKeyPgDn).type("1").key(kKeyF6).key(kKeyEsc);
    // Whatever screen is still open, these lead back out and quit.
    for (int i = 0; i < 4; ++i) hb.key(kKeyEsc).type("Y");
}

MemoryPrinter* gPrinter = nullptr;
size_t printedBytes() { return gPrinter ? gPrinter->received.size() : 0; }

} // namespace

namespace {
std::string gHome, gScratch;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    char buf[4096];
    gHome = getcwd(buf, sizeof buf) ? buf : "/tmp";
    // Memory-backed when there is one: every save is synced to the disk.
    gScratch = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    gScratch += "/zarvo-fuzz-XXXXXX";
    if (!mkdtemp(gScratch.data())) std::abort();
    std::atexit([] {
        if (chdir(gScratch.c_str()) == 0) clearDirectory();
        if (chdir(gHome.c_str()) == 0) rmdir(gScratch.c_str());
    });
    // Each run works in the scratch directory; findings still go where the
    // fuzzer was started.
    static std::vector<std::string> args(*argv, *argv + *argc);
    bool prefixed = false;
    for (const auto& a : args) prefixed |= a.rfind("-artifact_prefix=", 0) == 0;
    if (!prefixed) args.insert(args.begin() + 1, "-artifact_prefix=" + gHome + "/");
    static std::vector<char*> ptrs;
    for (auto& a : args) ptrs.push_back(a.data());
    ptrs.push_back(nullptr);
    *argc = int(args.size());
    *argv = ptrs.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (chdir(gScratch.c_str()) != 0) std::abort();
    Input in{data, size};
    int flags = in.byte();
    std::string files[4];
    if (flags & 1)
        rawFiles(in, files);
    else
        patchedFiles(in, files);
    clearDirectory();
    for (int f = 0; f < 4; ++f)
        if (!files[f].empty() || f == 3) writeFile(kFiles[f], files[f]);

    HeadlessBackend hb;
    hb.idleLimitMs = 200;
    script(hb, flags);
    Console con(hb);
    PosixFileSystem fs;
    Files kitchen(fs);
    PrinterPorts printers(con, fs);
    auto printer = std::make_unique<MemoryPrinter>();
    gPrinter = printer.get();
    setPrinterPort(printers, 1, std::move(printer));
    setPrinterPort(printers, 2, std::make_unique<MemoryPrinter>());
    setPrinterPort(printers, 3, std::make_unique<MemoryPrinter>());
    Platform p{con, printers, kitchen, [] { return int64_t(20000 + 64 * 2000); }, {}};
    char name[] = "zarvo";
    char* argv[] = {name, nullptr};
    bool finished = true;
    try {
        runFullScreen(p, 1, argv);
    } catch (const ScriptExhausted&) {
        finished = false;
    }
    if (std::getenv("ZARVO_FUZZ_TRACE"))
        std::fprintf(stderr, "finished %d presents %d left %zu export %d printed %zu\n", finished,
                     hb.presents, hb.scriptLeft(), access("INGRED.TXT", F_OK) == 0, printedBytes());
    gPrinter = nullptr;
    if (chdir(gHome.c_str()) != 0) std::abort();
    return 0;
}
