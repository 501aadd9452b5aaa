// The commands over damaged kitchens: a plausible INGRED.DAT, RECIPE.DAT,
// MENU.DAT and WEEK.MMX, randomly patched, then every command that reads
// them, in the process, each writing its output with -o. Whatever the
// damage: the exit status is 0 or 1, 1 exactly when something was named on
// standard error, and no message carries a control byte to the terminal.
//
// Input: bytes 0..3 the counts of ingredients, recipes, menu items and mix
// entries to cut off; byte 4 which commands run (one bit each, none: all);
// the rest (position, byte) triples written over the four files.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli.h"
#include "fuzzkit.h"
#include "console/platform/files.h"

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

// One command with its standard error caught in a file.
struct Ran {
    int status = -1;
    std::string err;
};

Ran run(std::vector<std::string> args) {
    args.insert(args.begin(), "zarvo");
    args.push_back("-o");
    args.push_back("out.txt");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stderr);
    const int saved = dup(2);
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    close(err);
    int argc = int(args.size());
    PosixFileSystem fs;
    Files files(fs);
    std::optional<int> rc = runCommandLine(files, argc, argv.data());
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    Ran r;
    r.status = rc ? *rc : -1;
    r.err = readFile("err.txt");
    unlink("err.txt");
    return r;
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
        Ran r = run(kRuns[i]);
        if (r.status != 0 && r.status != 1) __builtin_trap();
        // Exit 1 tells that something was named; every fault is named.
        if ((r.status == 1) != !r.err.empty()) __builtin_trap();
        for (char c : r.err)
            if (uint8_t(c) < 32 && c != '\n') __builtin_trap();
        unlink("out.txt");
    }
    return 0;
}
