// The reports, the mix editor and the commands at a million ingredients
// (bench/support/million.h). Each printed report is timed against its
// yardstick, reading the files it needs once and writing its bytes
// (x_yardstick: how many times that it takes); a mix quantity change and the
// editor's insert list are timed in the editor as a user drives it; every
// command runs as its own process, whose peak memory the system reports.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalogue.h"
#include "catalog/listing.h"
#include "catalog/printscreen.h"
#include "console/platform/keys.h"
#include "console/platform/printer.h"
#include "console/screen/report.h"
#include "kitchen/costtables.h"
#include "kitchen/mixcost.h"
#include "kitchen/mixfile.h"
#include "menuitems/menulst.h"
#include "menuitems/menuprice.h"
#include "menuitems/menuprint.h"
#include "menuitems/menurepcommon.h"
#include "menumix/menumix.h"
#include "menumix/mixprint.h"
#include "recipes/reciplst.h"
#include "recipes/recipreport.h"
#include "storage/randomio.h"
#include "support/million.h"
#include "support/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

int recordLengthOf(std::string_view name) {
    if (name == kIngredFile) return kIngredRecordLen;
    if (name == kRecipeFile) return kRecipeRecordLen;
    if (name == kMenuFile) return kMenuRecordLen;
    return kMixRecordLen;
}

// The files read once each from start to end, then bytes written a block at
// a time, as a report reaches its port: the best of three.
double yardstick(Files& files, std::initializer_list<const char*> names, size_t bytes) {
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        const auto t = Clock::now();
        int64_t sum = 0;
        for (const char* n : names)
            scanRecords(files, n, recordLengthOf(n), [&](int32_t, const uint8_t* rec) {
                sum += rec[0];
                return true;
            });
        std::string sink;
        const std::string block(4096, 'x');
        while (sink.size() < bytes) sink.append(block, 0, std::min(block.size(), bytes - sink.size()));
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(sink.data());
        best = std::min(best, secondsSince(t));
    }
    return best;
}

// Runs report(screen, run) each iteration on a memory printer on port 1.
template <class Report>
void timeReport(benchmark::State& state, std::initializer_list<const char*> needs, Report&& report) {
    InMillionKitchen in;
    BenchScreen screen;
    auto p = std::make_unique<MemoryPrinter>();
    MemoryPrinter* printer = p.get();
    setPrinterPort(screen.printers, 1, std::move(p));
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        printer->received.clear();
        PrintRun run{screen.con, screen.printers};
        run.linesPerPage = 60;
        const auto t = Clock::now();
        report(screen, run);
        total += secondsSince(t);
        ++runs;
    }
    const size_t bytes = printer->received.size();
    const double y = yardstick(screen.files, needs, bytes);
    state.counters["MB_printed"] = double(bytes) / 1e6;
    state.counters["yardstick_ms"] = y * 1000;
    state.counters["x_yardstick"] = total / runs / y;
    setPrinterPort(screen.printers, 1, nullptr);
}

Listing listingOf(BenchScreen& screen, const Catalogue& cat) {
    Listing l;
    buildListing(screen.files, l, cat.file, cat.fill, *cat.sorts, 3);
    return l;
}

} // namespace

// The menu item reports over every item: with kept, from the tables the
// program that holds the kitchen keeps; else made for the report.
template <class Print> void menuItemReport(benchmark::State& state, bool kept, Print&& print) {
    InMillionKitchen in;
    BenchScreen screen;
    const Listing list = listingOf(screen, menuItemCatalogue());
    const CostTables tables = kept ? costTablesOf(screen.files) : CostTables{};
    timeReport(state, {kIngredFile, kRecipeFile, kMenuFile},
               [&](BenchScreen& s, PrintRun& run) { print(s, run, list, kept ? &tables : nullptr); });
}

static void BM_Million_MenuItemSummary(benchmark::State& state, bool kept) {
    menuItemReport(state, kept, [](BenchScreen& s, PrintRun& run, const Listing& list, const CostTables* t) {
        printMenuItems(s.files, run, list.bytes, 1, kMenuReportAll, "All Menu Items", false, false, t);
    });
}
BENCHMARK_CAPTURE(BM_Million_MenuItemSummary, made, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Million_MenuItemSummary, kept, true)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_Million_RecipeSummary(benchmark::State& state) {
    InMillionKitchen in;
    BenchScreen screen;
    const Listing list = listingOf(screen, recipeCatalogue());
    PrintChoice choice;
    choice.choice = kRecipeReportAll;
    choice.selection = "All Recipes";
    choice.settings.layout = {0, 0, 60, 'N', 'A', 'S'};
    timeReport(state, {kIngredFile, kRecipeFile}, [&](BenchScreen& s, PrintRun& run) {
        printRecipes(s.files, run, list.bytes, 1, choice);
    });
}
BENCHMARK(BM_Million_RecipeSummary)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_Million_PriceChanges(benchmark::State& state, bool kept) {
    menuItemReport(state, kept, [](BenchScreen& s, PrintRun& run, const Listing& list, const CostTables* t) {
        printPriceChanges(s.files, run, list.bytes, "0.010", "0.010", t);
    });
}
BENCHMARK_CAPTURE(BM_Million_PriceChanges, made, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Million_PriceChanges, kept, true)->Unit(benchmark::kMillisecond)->Iterations(2);

// The mix report as the editor's F10 prints it, from the cost tables the
// open editor holds (kept); and with its costs made for the report alone.
static void BM_Million_MixReport(benchmark::State& state, bool kept) {
    InMillionKitchen in;
    BenchScreen screen;
    const MixList mix = loadMix(screen.files, kMillionMix);
    const CostTables tables = kept ? costTablesOf(screen.files) : CostTables{};
    timeReport(state, {kIngredFile, kRecipeFile, kMenuFile, kMillionMix}, [&](BenchScreen& s, PrintRun& run) {
        printMixReport(s.files, run, mix, kMillionMix, MixTotals{}, kept ? &tables : nullptr);
    });
}
BENCHMARK_CAPTURE(BM_Million_MixReport, made, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Million_MixReport, kept, true)->Unit(benchmark::kMillisecond)->Iterations(2);

namespace {

// One visit of the mix editor on EDIT.MMX driven by keys, in seconds.
double editorVisit(BenchScreen& screen, const std::vector<int>& keys) {
    for (int k : keys) screen.hb.key(k);
    screen.hb.key(kKeyEsc);
    const auto t = Clock::now();
    runMixEditor("EDIT.MMX", screen.ctx());
    return secondsSince(t);
}

} // namespace

// Open and leave; open, change a quantity 20 times, leave; open, F3 (the
// insert list built and shown), leave it, leave. The program that holds the
// kitchen keeps its cost tables between visits, as the held program does.
static void BM_Million_MixEditor(benchmark::State& state) {
    InMillionKitchen in;
    std::filesystem::copy_file(kMillionMix, "EDIT.MMX", std::filesystem::copy_options::overwrite_existing);
    BenchScreen screen;
    screen.kept.keepCosts = true;
    resetMouse(screen.con);
    constexpr int kChanges = 20;
    std::vector<int> changes;
    for (int i = 0; i < kChanges; ++i) changes.insert(changes.end(), {kKeyEnter, '7', kKeyF6});
    const double first = editorVisit(screen, {});
    double open = 0, changed = 0, picked = 0, listing = 0;
    int runs = 0;
    for (auto _ : state) {
        open += editorVisit(screen, {});
        changed += editorVisit(screen, changes);
        picked += editorVisit(screen, {kKeyF3, kKeyEsc});
        screen.hb.key(kKeyEsc);
        const auto t = Clock::now();
        runMenuItemCatalogue(screen.ctx());
        listing += secondsSince(t);
        ++runs;
    }
    state.counters["first_open_ms"] = first * 1000;
    state.counters["open_ms"] = open / runs * 1000;
    state.counters["change_ms"] = (changed - open) / runs / kChanges * 1000;
    state.counters["F3_list_ms"] = (picked - open) / runs * 1000;
    state.counters["menu_listing_ms"] = listing / runs * 1000;
    state.counters["F3_x_listing"] = (picked - open) / listing;
}
BENCHMARK(BM_Million_MixEditor)->Unit(benchmark::kMillisecond)->Iterations(2);

namespace {

// A command's own peak memory: a process made by fork() starts with ours
// counted as its peak, so the command is started by a launcher - this
// program again, exec'd fresh and small, which stops here before main -
// that reports its child's peak (kB) and exit status on the descriptor
// ZARVO_BENCH_MEASURE names.
int launchMeasured() {
    const char* fd = std::getenv("ZARVO_BENCH_MEASURE");
    if (!fd) return 0;
    std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
    std::string line;
    for (int c; f && (c = std::fgetc(f)) != EOF;) line.push_back(char(c));
    if (f) std::fclose(f);
    std::vector<std::string> args;
    for (size_t at = 0; at < line.size();) {
        const size_t end = line.find('\0', at);
        args.push_back(line.substr(at, end - at));
        at = end == std::string::npos ? line.size() : end + 1;
    }
    std::vector<char*> argv;
    for (size_t i = 1; i < args.size(); ++i) argv.push_back(args[i].data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage use{};
    wait4(pid, &status, 0, &use);
    dprintf(std::atoi(fd), "%ld %d\n", long(use.ru_maxrss), WIFEXITED(status) ? WEXITSTATUS(status) : 255);
    _exit(0);
}
[[maybe_unused]] const int kLaunched = launchMeasured();

// Runs the built program on the kitchen in dir; its peak memory and time.
void runCommandIn(benchmark::State& state, const std::string& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"launcher", ZARVO_BENCH_PROGRAM, "-C", dir};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    double peak = 0, seconds = 0;
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) std::abort();
        const auto t = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            setenv("ZARVO_BENCH_MEASURE", std::to_string(pipeFds[1]).c_str(), 1);
            execv("/proc/self/exe", argv.data());
            _exit(127);
        }
        close(pipeFds[1]);
        char said[64] = {};
        const ssize_t got = read(pipeFds[0], said, sizeof said - 1);
        close(pipeFds[0]);
        waitpid(pid, nullptr, 0);
        seconds += secondsSince(t);
        long kb = 0;
        int rc = 255;
        if (got <= 0 || std::sscanf(said, "%ld %d", &kb, &rc) != 2 || rc > 1)
            state.SkipWithError("the command failed");
        peak = std::max(peak, double(kb) / 1024);
    }
    state.counters["peak_MB"] = peak;
    state.counters["seconds"] = seconds / double(state.iterations());
}

void runCommand(benchmark::State& state, const std::vector<std::string>& args) {
    runCommandIn(state, millionKitchen().path, args);
}

} // namespace

#define MILLION_COMMAND(name, ...)                                                                      \
    static void BM_Million_##name(benchmark::State& state) { runCommand(state, {__VA_ARGS__}); }       \
    BENCHMARK(BM_Million_##name)->Unit(benchmark::kMillisecond)->Iterations(1)

MILLION_COMMAND(ExportIngredients, "export", "ingredients");
MILLION_COMMAND(ExportRecipes, "export", "recipes");
MILLION_COMMAND(ExportRecipeLines, "export", "recipes", "--lines");
MILLION_COMMAND(ExportMenu, "export", "menu");
MILLION_COMMAND(ExportMenuLines, "export", "menu", "--lines");
MILLION_COMMAND(ExportMix, "export", "mix", kMillionMix);
MILLION_COMMAND(AnalyseMix, "analyse", kMillionMix);
MILLION_COMMAND(Stale, "stale");
MILLION_COMMAND(ReportMenu, "report", "menu");
MILLION_COMMAND(ReportMix, "report", "mix", kMillionMix);
MILLION_COMMAND(Check, "check");
MILLION_COMMAND(ImportPricesDryRun, "import", "prices", "prices.csv", "--dry-run");

// The import that writes: the kitchen's data files and the price list
// linked into a directory of their own, so that the new INGRED.DAT, renamed
// over its link, and the new PRICELOG.CSV leave the shared kitchen as it was.
static void BM_Million_ImportPrices(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path from = millionKitchen().path, to = from.string() + "-import";
    fs::remove_all(to);
    fs::create_directory(to);
    for (const auto& e : fs::directory_iterator(from)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with(".DAT") || name.ends_with(".MMX") || name == "prices.csv")
            fs::create_hard_link(e.path(), to / name);
    }
    runCommandIn(state, to.string(), {"import", "prices", "prices.csv"});
    fs::remove_all(to);
}
BENCHMARK(BM_Million_ImportPrices)->Unit(benchmark::kMillisecond)->Iterations(1);

// The cost tables alone: one pass over INGRED.DAT, one over RECIPE.DAT.
static void BM_Million_CostTables(benchmark::State& state) {
    InMillionKitchen in;
    BenchScreen screen;
    double ingredients = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(costTablesOf(screen.files).recipeCount());
        state.PauseTiming();
        const auto t = Clock::now();
        benchmark::DoNotOptimize(costTablesOf(screen.files, false).ingredientCount());
        ingredients += secondsSince(t);
        state.ResumeTiming();
    }
    state.counters["ingredients_ms"] = ingredients / double(state.iterations()) * 1000;
    state.counters["yardstick_ms"] = yardstick(screen.files, {kIngredFile, kRecipeFile}, 0) * 1000;
}
BENCHMARK(BM_Million_CostTables)->Unit(benchmark::kMillisecond)->Iterations(10);

