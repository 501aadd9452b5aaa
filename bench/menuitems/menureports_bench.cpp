// The price-change comparison and the summary of all menu items over a menu
// of items of 10 lines (ingredients and recipes), against costing the same
// items alone.
#include <benchmark/benchmark.h>

#include "catalog/listing.h"
#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "support/screen.h"
#include "console/platform/printer.h"
#include "kitchen/costing.h"
#include "menuitems/menuprice.h"
#include "menuitems/menuprint.h"
#include "menuitems/menurepcommon.h"
#include "storage/bytes.h"
#include "support/kitchen.h"

namespace {

// Times three jobs over the same generated menu: costing each item, comparing prices and printing
// all items. makeMenu writes the ingredient, recipe and menu files and returns listing entries in
// memory; the costing and comparing loops take each menu number from its entry at kListingNumAt
// and look the item up by it. Readers, comparers and print runs are built inside the timed loop,
// so nothing they hold themselves is carried from one iteration to the next.
constexpr int kLines = 10;

// Items of 10 lines, every other one a recipe; their listing entries.
std::vector<uint8_t> makeMenu(int32_t items) {
    makeKitchen(20000, 1000, 0);
    std::vector<MenuBytes> ms;
    std::vector<uint8_t> entries(size_t(items) * kListingEntryLen, 0);
    for (int32_t m = 1; m <= items; ++m) {
        MenuItem it;
        it.descrip = "Item " + std::to_string(m);
        it.dept = m % 2 ? "MAIN" : "BAR";
        // Prices run from 4 to 13.75 in steps of 0.25 and repeat every 40 items: item 7 gets 5.75,
        // and so does item 47.
        it.currPrc = 4 + 0.25 * (m % 40);
        it.dgpPrcnt = 65;
        it.dgpDllar = 3;
        it.menuNum = m;
        for (int l = 0; l < kLines; ++l) {
            it.lineSrc[size_t(l)] = l % 2 ? kLineRecipe : kLineIngredient;
            // The limit has to match the counts given to makeKitchen above, 1000 recipes and 20000
            // ingredients, so that the lines name records that exist.
            it.lineNum[size_t(l)] = spread(uint32_t(m * 29 + l), l % 2 ? 1000 : 20000);
            it.lineQty[size_t(l)] = 0.5f + float(l) / 4;
        }
        ms.push_back(encodeRecord(it));
        // Entry m starts at (m - 1) entry lengths, as menu numbers count from 1. Bytes not set
        // here stay 0 from the vector's construction.
        uint8_t* e = entries.data() + size_t(m - 1) * kListingEntryLen;
        putText(e, 25, it.descrip);
        putText(e + 25, 8, it.dept);
        putI32(e + kListingNumAt, m);
    }
    writeAll(kMenuFile, ms);
    return entries;
}

} // namespace

static void BM_CostMenuItems10Lines(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    auto entries = makeMenu(int32_t(state.range(0)));
    for (auto _ : state) {
        // Read as the reports read them: one pass, blocks kept.
        MenuReader menu(screen.files);
        menu.remember();
        CostingFiles costing(screen.files);
        costing.remember();
        double sum = 0;
        for (int32_t m = 1; m <= int32_t(state.range(0)); ++m)
            if (const uint8_t* rec = menu.find(getI32(entries.data() + size_t(m - 1) * kListingEntryLen + kListingNumAt)))
                sum += costMenuItem(rec, costing).total;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CostMenuItems10Lines)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_PriceChangeScan(benchmark::State& state) {
    BenchScreen screen;
    BenchDir dir;
    auto entries = makeMenu(int32_t(state.range(0)));
    for (auto _ : state) {
        PriceComparer cmp(screen.files, 100, 100);
        int listed = 0;
        for (int i = 1; i <= int(state.range(0)); ++i) {
            // c is asked whether it is listed only once compare has succeeded, since && stops at
            // the first false. The total then adds up line lengths, not items.
            PriceComparison c;
            if (cmp.compare(getI32(entries.data() + size_t(i - 1) * kListingEntryLen + kListingNumAt), c) &&
                c.listed())
                listed += int(priceChangeScreenLine(cmp.item(), c).size());
        }
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(BM_PriceChangeScan)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_PrintAllMenuItems(benchmark::State& state) {
    BenchDir dir;
    auto entries = makeMenu(int32_t(state.range(0)));
    BenchScreen screen;
    for (auto _ : state) {
        auto p = std::make_unique<MemoryPrinter>();
        // Ownership moves to the port on the next line; the pointer is kept to read the size,
        // which must happen before the port is cleared.
        MemoryPrinter* printer = p.get();
        setPrinterPort(screen.printers, 1, std::move(p));
        PrintRun run{screen.con, screen.printers};
        int position = 1;
        printMenuItems(screen.files, run, entries, position, kMenuReportAll, "All Menu Items", false, true);
        benchmark::DoNotOptimize(printer->received.size());
        setPrinterPort(screen.printers, 1, nullptr);
    }
}
BENCHMARK(BM_PrintAllMenuItems)->Arg(10000)->Unit(benchmark::kMillisecond);
