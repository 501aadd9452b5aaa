#include "menuitems/menuprice.h"

#include <atomic>
#include <cmath>

#include "catalog/formscreen.h"
#include "storage/settings.h"
#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "console/screen/scrndisp.h"
#include "forms/conversions.h"
#include "storage/dates.h"
#include "forms/formedit.h"
#include "catalog/costs.h"
#include "catalog/recordtexts.h"
#include "kitchen/costing.h"
#include "kitchen/costtables.h"
#include "storage/recgather.h"
#include "menuitems/menurepcommon.h"
#include "storage/bytes.h"
#include "catalog/unwritable.h"

// ---- The comparison --------------------------------------------------------

int64_t criterionOfText(std::string_view text) {
    bool error = false;
    double v = parseNumber(text, error);
    // "0.25" gives 2500. A text that is no number gives 0, a minimum that any difference meets.
    return error ? 0 : currencyFromDouble(v);
}

namespace {

// The item's columns with the gaps of the screen or the paper; a required
// price whose desired gross profit is no usable number is marked in its
// column.
std::string priceChangeLine(const MenuItem& m, const PriceComparison& c, std::string_view lead,
                            std::string_view afterDescr, std::string_view afterDept, std::string_view gap) {
    std::string line = std::string(lead) + padTo(m.descrip, 25) + std::string(afterDescr) + padTo(m.dept, 8) +
                       std::string(afterDept);
    appendFigure(line, c.price, "$$####,.##", storedFigure(c.priceBroken));
    if (c.percent) appendFigure(line.append(gap), c.reqPercent, "$$####,.###", storedFigure(c.percentBroken));
    else if (c.dollars) line += std::string(gap.size() + 11, ' ');
    if (c.dollars) appendFigure(line.append(gap), c.reqDollars, "$$####,.###", storedFigure(c.dollarsBroken));
    return line;
}

} // namespace

std::string priceChangeScreenLine(const MenuItem& m, const PriceComparison& c) {
    return priceChangeLine(m, c, "", " ", "  ", " ");
}

std::string priceChangePrintLine(const MenuItem& m, const PriceComparison& c) {
    return priceChangeLine(m, c, "    ", "  ", " ", "  ");
}

std::vector<std::string> priceChangeHeadings(Console& con, std::string_view compare1,
                                             std::string_view compare2) {
    return {"    " + todayShortDateText(con) + "                 MENU ITEM PRICE CHANGES                  ",
            "",
            "    Where change from current price is a minimum +/- " + std::string(compare1) + "   " +
                std::string(compare2),
            "",
            "                                            Current    Price at     Price at  ",
            "            Description          Dept        Price    Desired GP%  Desired GP$",
            "    " + std::string(74, '-')};
}

bool printPriceChanges(Files& files, PrintRun& run, std::span<const uint8_t> entries,
                       std::string_view compare1, std::string_view compare2, const CostTables* tables) {
    run.columnHeadings = priceChangeHeadings(run.con, compare1, compare2);
    run.headingsOnAllPages = true;
    printTopMargin(run);
    printColumnHeadings(run);
    CostTables own;
    if (!tables) {
        buildCostTables(files, own);
        tables = &own;
    }
    CostingFiles costing(files, *tables);
    const int64_t minPercent = criterionOfText(compare1), minDollars = criterionOfText(compare2);
    std::atomic<bool> listed{false};
    // The lines made on all cores from the records and the tables, sent in
    // the listing's order, each with the page check before it.
    const int h = fileExists(files, kMenuFile) ? openFile(files, kMenuFile) : -1;
    printRecordBlocks(
        files, run, h, kMenuRecordLen, entryCount(entries), [&](int i) { return entryNumber(entries, i); },
        [&](const uint8_t* rec, ReportText& t) {
            MenuItem item;
            PriceComparison c;
            if (!compareMenuItem(rec, costing, minPercent, minDollars, item, c) || !c.listed()) return;
            t.bytes += priceChangePrintLine(item, c);
            t.endLine();
            // Written once: a store by every line would pass the flag's cache
            // line from core to core.
            if (!listed.load(std::memory_order_relaxed)) listed.store(true, std::memory_order_relaxed);
        },
        [&](const uint8_t* rec) { fetchMenuItemCosts(*tables, rec); });
    if (h >= 0) closeFile(files, h);
    // The check after the last line: a page it filled is followed by one
    // holding only the headings.
    if (listed) pageCheck(run, 1);
    endReportPage(run);
    return listed;
}

// ---- The criteria form, the display and the printout -------------------------

namespace {

enum : int { kCompare1 = 1, kCompare2 };
const ButtonSpan kEscapeButton{18, 55, 64};
constexpr int kPageItems = 13;
constexpr const char* kNoRecords = "No records meet the criteria.";

void noRecordsBox(const CatalogContext& ctx) {
    locate(ctx.con, 11, 1);
    messageBox(ctx.con, kNoRecords, ctx.colors);
}

// Waits between pages: any key or click goes on, Esc as well.
void pagePause(bool nothingListed, const CatalogContext& ctx) {
    if (nothingListed) noRecordsBox(ctx);
    waitKeyOrClick(ctx.con);
    if (nothingListed) closeMessageBox(ctx.con);
    clearWindow(ctx.con, ctx.colors.screenAttr);
    windowLocate(ctx.con, 1, 1);
    discardMousePresses(ctx.con);
}

// F6: the listed items in pages of 13.
void displayPriceChanges(std::span<const uint8_t> entries, const FieldValues& values,
                         const CatalogContext& ctx) {
    const std::string& c1 = values.text[kCompare1];
    const std::string& c2 = values.text[kCompare2];
    showNamedScreen(ctx.con, "price-changes", ctx.displayMode);
    writeAt(ctx.con, c1 + "  " + c2, 4, 53, 255);
    defineWindow(ctx.con, 9, 5, 21, 75);
    // Nothing stands in the window while the first items are costed.
    refreshScreen(ctx.con);
    CostTables visit;
    PriceComparer cmp(ctx.files, criterionOfText(c1), criterionOfText(c2), passCostTables(ctx, visit, true));
    int n = shownEntryCount(entries);
    int onPage = 0;
    bool any = false;
    for (int i = 1; i <= n; ++i) {
        PriceComparison c;
        if (cmp.compare(entryNumber(entries, i), c) && c.listed()) {
            ++onPage;
            any = true;
            windowLocate(ctx.con, onPage, 1);
            windowWrite(ctx.con, priceChangeScreenLine(cmp.item(), c), ctx.colors.screenAttr);
        }
        if (onPage == kPageItems || i == n) {
            pagePause(!any, ctx);
            onPage = 0;
        }
    }
    if (n == 0) pagePause(true, ctx);
}

// A stored page setting, or its default when it is 0 or one the printing
// form would refuse (only a damaged SETUP.DAT holds such a value, and a
// margin of thousands of lines would run out reams of blank paper).
int pageSetting(int stored, int lowest, int highest, int fallback) {
    // With limits 55 to 100 and default 60, a stored 50 becomes 60 and a stored 66 is kept. A
    // stored 0 takes the default even where the lowest allowed value is 0, so a margin stored as 0
    // prints as 2.
    return stored == 0 || stored < lowest || stored > highest ? fallback : stored;
}

// The page settings of the menu item reports; here stored zeros give
// margins of 2.
PrintRun priceChangeRun(const CatalogContext& ctx) {
    loadSettings(ctx.files, ctx.settings);
    const Settings& s = ctx.settings;
    PrintRun run{ctx.con, ctx.printers};
    run.topMargin = pageSetting(s.menuItemTopMargin, 0, 6, 2);
    run.bottomMargin = pageSetting(s.menuItemBottomMargin, 0, 6, 2);
    run.linesPerPage = pageSetting(s.menuItemLinesPerPage, 55, 100, 60);
    run.port = printerPort(s);
    run.cancelButton = kEscapeButton;
    run.colors = ctx.colors;
    return run;
}

// F10.
void printFromCriteria(std::span<const uint8_t> entries, const FieldValues& values,
                       const CatalogContext& ctx) {
    PrintRun run = priceChangeRun(ctx);
    bool listed = false;
    if (!beginPrintRun(run)) {
        CostTables visit;
        listed = printPriceChanges(ctx.files, run, entries, values.text[kCompare1], values.text[kCompare2],
                                   passCostTables(ctx, visit, true));
    }
    bool cancelled = run.cancelled;
    endPrintRun(run);
    if (!listed && !cancelled) {
        delayTicks(ctx.con, 18);
        showNotice(ctx.con, 11, kNoRecords, 54, ctx.colors);
    }
}

// F6 and F10 keep the criteria; a write that fails is said, and the
// comparison still runs with the criteria on the screen.
void saveCriteria(const FieldValues& values, const CatalogContext& ctx) {
    if (!fileExists(ctx.files, kSettingsFile)) createFile(ctx.files, kSettingsFile);
    loadSettings(ctx.files, ctx.settings);
    Settings& s = ctx.settings;
    s.percentPriceMinimum = criterionOfText(values.text[kCompare1]);
    s.dollarPriceMinimum = criterionOfText(values.text[kCompare2]);
    if (!saveSettings(ctx.files, ctx.settings)) {
        chirp(ctx.con);
        showNotice(ctx.con, 11,
                   notWrittenText(ctx, {"The price change criteria could not be saved: SETUP.DAT could not be written.", 45}),
                   90, ctx.colors);
    }
}

} // namespace

void runPriceChanges(std::span<const uint8_t> entries, const CatalogContext& ctx) {
    ScreenForm form("pricechg");
    Settings& s = ctx.settings;
    if (fileExists(ctx.files, kSettingsFile)) {
        loadSettings(ctx.files, ctx.settings);
    } else {
        createFile(ctx.files, kSettingsFile);
        s.percentPriceMinimum = s.dollarPriceMinimum = 0;
    }
    s.percentPriceMinimum = percentPriceMinimum(s); // 0 is 0.01
    s.dollarPriceMinimum = dollarPriceMinimum(s);
    form.values.text[kCompare1] = doubleText(currencyToDouble(s.percentPriceMinimum), true);
    form.values.text[kCompare2] = doubleText(currencyToDouble(s.dollarPriceMinimum), true);
    form.state.current = kCompare1;

    runScreenForm(
        form, "price-change-criteria",
        [&](ScreenForm& f) {
            const int key = f.state.key;
            if (key == kKeyEsc) return FormNext::Done;
            // Criteria from a damaged SETUP.DAT are checked like typed ones first.
            if ((key != kKeyF6 && key != kKeyF10) || !f.fieldsValid(ctx)) return FormNext::Go;
            saveCriteria(f.values, ctx);
            if (key == kKeyF10) {
                printFromCriteria(entries, f.values, ctx);
                return FormNext::Go;
            }
            resetFormEditor(ctx.con, f.state);
            displayPriceChanges(entries, f.values, ctx);
            return FormNext::Done;
        },
        ctx);
}
