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
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/zarvo.h"
#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "console/platform/keys.h"
#include "console/platform/printer.h"
#include "fuzzkit.h"
#include "storage/settings.h"

namespace {

using namespace fuzzkit;

const char* const kFiles[4] = {"INGRED.DAT", "RECIPE.DAT", "MENU.DAT", "SETUP.DAT"};

void patchedFiles(Input& in, std::string files[4]) {
    int ingredients = 1 + in.byte() % 40, recipes = in.byte() % 8, items = in.byte() % 8;
    int setupLen = in.byte() % 64, cut = in.byte() % 300;
    Kitchen k = plausibleKitchen(ingredients, recipes, items);
    files[0] = k.ingred;
    files[1] = k.recipes;
    files[2] = k.menu;
    files[3] = std::string(size_t(setupLen), '\0');
    patch(in, {&files[0], &files[1], &files[2], &files[3]});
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

int runInScratch(Input& in) {
    int flags = in.byte();
    std::string files[4];
    if (flags & 1)
        rawFiles(in, files);
    else
        patchedFiles(in, files);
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
    return 0;
}
