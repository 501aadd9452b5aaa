// Printing and exporting the whole catalogue, each against writing the
// same bytes with one write per block.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "console/platform/printer.h"
#include "console/screen/report.h"
#include "ingredients/ingrexport.h"
#include "ingredients/ingrlist.h"
#include "ingredients/ingrprint.h"
#include "storage/recgather.h"
#include "support.h"
#include "support/screen.h"

namespace {

// Times the printing and exporting of a made-up ingredient catalogue, and parts of that work
// alone: building the export lines, reading the records singly or gathered, and writing finished
// bytes. Each benchmark first builds a Catalogue, which writes the ingredient file and loads the
// listing, and then works through that listing. Printing goes through printAll to port 1, which
// leads to a file while ZARVO_LPT1 is set, or to a MemoryPrinter put on the port. The write
// benchmarks make their bytes once, read them back with fileBytes and time only writeInBlocks.
void printAll(BenchScreen& screen, const IngredientListing& listing) {
    PrintRun run{screen.con, screen.printers};
    run.port = 1;
    run.linesPerPage = 60;
    // A true result from beginPrintRun skips the printing, while endPrintRun is called either way.
    if (!beginPrintRun(run))
        printIngredients(screen.files, run, listing, 1, kReportAll, "All Ingredients", true);
    endPrintRun(run);
}

std::string fileBytes(const char* name) {
    // Binary mode keeps line ends as they are, so the string's size is the file's size. A file
    // that cannot be opened gives an empty string.
    std::ifstream f(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The same bytes as the report, written in blocks of 64 KiB.
void writeInBlocks(const char* name, const std::string& bytes, bool append) {
    int fd = open(name, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0666);
    // The last block is cut to what is left: 150000 bytes go out as 65536, 65536 and 18928. A
    // failed open leaves fd at -1, so the first write fails and ends the loop.
    for (size_t at = 0; at < bytes.size(); at += 65536)
        if (write(fd, bytes.data() + at, std::min<size_t>(65536, bytes.size() - at)) < 0) break;
    close(fd);
}

struct Catalogue {
    BenchDir dir;
    BenchScreen screen;
    IngredientListing listing;
    // The file has to be written before the listing is loaded from it. Members are built in the
    // order declared, so the scratch directory is there before either step, and it is destroyed
    // last.
    explicit Catalogue(int n) {
        makeIngredients(n);
        loadIngredientListing(screen.ctx(), listing);
    }
};

} // namespace

static void BM_PrintAllIngredients(benchmark::State& state) {
    Catalogue cat(int(state.range(0)));
    setenv("ZARVO_LPT1", "report.prn", 1);
    for (auto _ : state) {
        state.PauseTiming();
        // The old output goes while the clock is stopped, so each pass begins without a file and
        // the size read after the loop is that of one run.
        std::filesystem::remove("report.prn");
        state.ResumeTiming();
        printAll(cat.screen, cat.listing);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size("report.prn")));
    unsetenv("ZARVO_LPT1");
    setPrinterPort(cat.screen.printers, 1, nullptr);
}
BENCHMARK(BM_PrintAllIngredients)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_PrintAllIngredientsToMemory(benchmark::State& state) {
    Catalogue cat(int(state.range(0)));
    auto owned = std::make_unique<MemoryPrinter>();
    // The port takes over the printer on the next line, so this plain pointer is the way to its
    // bytes; use it only until the port is given nullptr at the end.
    MemoryPrinter* m = owned.get();
    setPrinterPort(cat.screen.printers, 1, std::move(owned));
    for (auto _ : state) {
        m->received.clear();
        printAll(cat.screen, cat.listing);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(m->received.size()));
    setPrinterPort(cat.screen.printers, 1, nullptr);
}
BENCHMARK(BM_PrintAllIngredientsToMemory)->Arg(100000)->Unit(benchmark::kMillisecond);

// The report's bytes written in blocks: the yardstick for both.
static void BM_WriteReportBytes(benchmark::State& state) {
    Catalogue cat(int(state.range(0)));
    setenv("ZARVO_LPT1", "once.prn", 1);
    printAll(cat.screen, cat.listing);
    unsetenv("ZARVO_LPT1");
    setPrinterPort(cat.screen.printers, 1, nullptr);
    const std::string bytes = fileBytes("once.prn");
    for (auto _ : state) writeInBlocks("report.prn", bytes, false);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_WriteReportBytes)->Arg(100000)->Unit(benchmark::kMillisecond);

// The process's high-water mark of resident memory, in MB.
double peakMB() {
    std::ifstream in("/proc/self/status");
    // The line holds a number in kB after its six-character label; stod skips the blanks and stops
    // at the unit, so 204800 kB gives 200. Without such a line the result is 0.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

static void BM_ExportIngredients(benchmark::State& state) {
    Catalogue cat(int(state.range(0)));
    // The mark is lowered to what is in use now, so that only the export
    // itself can raise it.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = peakMB();
    for (auto _ : state) benchmark::DoNotOptimize(writeIngredientExport(cat.screen.ctx(), cat.listing));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(kExportFile)));
    state.counters["export_file_MB"] = double(std::filesystem::file_size(kExportFile)) / (1 << 20);
    state.counters["peak_growth_MB"] = peakMB() - before;
}
BENCHMARK(BM_ExportIngredients)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

// The export's lines made and dropped: what the export costs before any write.
static void BM_ExportLinesOnly(benchmark::State& state) {
    Catalogue cat(int(state.range(0)));
    IngredBytes rec{};
    for (auto _ : state) {
        int h = openFile(cat.screen.files, kIngredFile);
        size_t bytes = 0;
        for (int i = 1; i <= cat.listing.shownCount(); ++i) {
            readRecord(cat.screen.files, h, rec.data(), cat.listing.recordNo(i), kIngredRecordLen);
            bytes += ingredientExportLine(decodeRecord<Ingredient>(rec)).size() + 2;
        }
        closeFile(cat.screen.files, h);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ExportLinesOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

// Only the records read, in the listing's order (by description) and in
// file order: the floor under printing and exporting.
static void BM_ReadListedIngredients(benchmark::State& state) {
    Catalogue cat(int(state.range(0)));
    // In file order the position itself serves as the record number, which works because
    // makeIngredients numbers its records 1 to n without gaps.
    const bool fileOrder = state.range(1) != 0;
    IngredBytes rec{};
    for (auto _ : state) {
        int h = openFile(cat.screen.files, kIngredFile);
        for (int i = 1; i <= cat.listing.shownCount(); ++i)
            readRecord(cat.screen.files, h, rec.data(), fileOrder ? i : cat.listing.recordNo(i),
                       kIngredRecordLen);
        closeFile(cat.screen.files, h);
        benchmark::DoNotOptimize(rec);
    }
}
BENCHMARK(BM_ReadListedIngredients)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

static void BM_WriteExportBytes(benchmark::State& state) {
    Catalogue cat(int(state.range(0)));
    writeIngredientExport(cat.screen.ctx(), cat.listing);
    const std::string bytes = fileBytes(kExportFile);
    for (auto _ : state) writeInBlocks("copy.txt", bytes, false);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_WriteExportBytes)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same records through the batched gather the reports use.
static void BM_GatherListedIngredients(benchmark::State& state) {
    Catalogue cat(int(state.range(0)));
    for (auto _ : state) {
        int h = openFile(cat.screen.files, kIngredFile);
        size_t seen = 0;
        // The first callback turns a listing position into a record number; the second counts the
        // records that are not null and, through the comma, returns true for each one.
        gatherRecords(
            cat.screen.files, h, kIngredRecordLen, cat.listing.shownCount(),
            [&](int i) { return cat.listing.recordNo(i); },
            [&](int, const uint8_t* rec) { return seen += rec != nullptr, true; });
        closeFile(cat.screen.files, h);
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_GatherListedIngredients)->Arg(100000)->Unit(benchmark::kMillisecond);
