// The commands over damaged kitchens: a plausible INGRED.DAT, RECIPE.DAT,
// MENU.DAT and WEEK.MMX, randomly patched, then every command that reads
// them, in the process, each writing its output with -o. Whatever the
// damage: the exit status is 0 or 1, 1 exactly when something was named on
// standard error, and no message carries a control byte to the terminal.
//
// Input: bytes 0..3 the counts of ingredients, recipes, menu items and mix
// entries to cut off; byte 4 which commands run (one bit each, none: all);
// the rest (position, byte) triples written over the four files.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzzkit.h"
#include "support/caughtrun.h"

namespace {

using namespace fuzzkit;

const std::vector<std::vector<std::string>> kRuns = {
    {"export", "ingredients"},          {"export", "recipes"},
    {"export", "recipes", "--lines"},   {"export", "menu"},
    {"export", "menu", "--lines"},      {"export", "mix", "WEEK.MMX"},
    {"analyse", "WEEK"},                {"analyse", "WEEK", "--csv"},
    {"stale", "--days", "3"},           {"report", "mix", "WEEK.MMX"},
    {"report", "menu"},
};

// One command, its output written with -o.
CaughtRun run(std::vector<std::string> args) {
    args.push_back("-o");
    args.push_back("out.txt");
    PosixFileSystem fs;
    Files files(fs);
    return runCommandCaught(files, args);
}

} // namespace

int runInScratch(Input& in) {
    int ingredients = 1 + in.byte() % 24, recipes = in.byte() % 6, items = 1 + in.byte() % 6;
    int cutMix = in.byte() % 40, which = in.byte();
    Kitchen k = plausibleKitchen(ingredients, recipes, items);
    patch(in, {&k.ingred, &k.recipes, &k.menu, &k.mix});
    k.mix.resize(k.mix.size() - std::min(k.mix.size(), size_t(cutMix)));
    writeFile("INGRED.DAT", k.ingred);
    writeFile("RECIPE.DAT", k.recipes);
    writeFile("MENU.DAT", k.menu);
    writeFile("WEEK.MMX", k.mix);
    for (size_t i = 0; i < kRuns.size(); ++i) {
        if (which != 0 && !(which >> (i % 8) & 1)) continue;
        CaughtRun r = run(kRuns[i]);
        if (r.status != 0 && r.status != 1) __builtin_trap();
        // Exit 1 tells that something was named; every fault is named.
        if ((r.status == 1) != !r.err.empty()) __builtin_trap();
        for (char c : r.err)
            if (uint8_t(c) < 32 && c != '\n') __builtin_trap();
        unlink("out.txt");
    }
    return 0;
}
