/*
 * Asks for the lines per page and the port in a form window, then prints the menu mix as a paged
 * report. printMix fills the form's texts from the settings and, on F10 with valid fields, turns
 * them into a PrintRun for printMixReport. That function costs the entries one at a time from the
 * record files, while the totals line is made from figures the caller hands in. Each block passes
 * through makeRoom before it is sent, so page breaks and headers fall between blocks.
 */
#include "menumix/mixprint.h"

#include <cmath>
#include <string>
#include <vector>

#include "catalog/formscreen.h"
#include "catalog/printscreen.h"
#include "console/platform/console.h"
#include "console/screen/scrndisp.h"
#include "forms/conversions.h"
#include "storage/dates.h"
#include "forms/formedit.h"
#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "storage/recreader.h"
#include "storage/settings.h"

namespace {

enum : int { kMPL = 1, kLPTPORT = 2 };
const ButtonSpan kEscButton{15, 45, 49};

// Takes seven lines of the page, blank ones included. They go out through sendReportLine like the
// entries do.
void printHeader(PrintRun& run, std::string_view fileName) {
    sendReportLine(run, "");
    sendReportLine(run, "");
    sendReportLine(run, "  Report date: " + todayShortDateText(run.con) +
                            "        File name: " + std::string(fileName));
    sendReportLine(run, "");
    sendReportLine(run, "                                    UNIT     TOTAL   UNIT FD   TOTAL    TOTAL   ");
    sendReportLine(run, "    MENU ITEM DESCRIPTION    QTY   REVENUE  REVENUE   COST    FD COST GROSS PRFT");
    sendReportLine(run, " ------------------------- ------- ------- -------- -------- -------- ----------");
}

// Ends the page when a block of that many lines would reach line P - 1.
void makeRoom(PrintRun& run, int lines, std::string_view fileName) {
    if (!pageFull(run, lines)) return;
    endReportPage(run);
    printHeader(run, fileName);
}

// Text that is no number or not a finite one gives 0. The finite test has to come before lround,
// whose result for NaN or infinity is unspecified. Halves round away from zero, so 54.5 becomes
// 55.
int fieldInt(const std::string& text) {
    bool error = false;
    double v = parseNumber(text, error);
    return error || !std::isfinite(v) ? 0 : int(std::lround(v));
}

} // namespace

void printMixReport(Files& files, PrintRun& run, const MixList& mix, std::string_view fileName,
                    const MixTotals& totals) {
    MenuReader items(files);
    items.remember();
    CostingFiles costing(files);
    costing.remember();
    printHeader(run, fileName);
    for (const MixEntry& e : mix) {
        // A cancel leaves without the totals and without ending the page; printMix still calls
        // endPrintRun afterwards.
        if (run.cancelled) return;
        makeRoom(run, 2, fileName); // an entry goes on line n while n + 2 < P
        sendReportLine(run, mixReportLine(e, mixLine(e, items, costing)));
    }
    makeRoom(run, 3, fileName); // the totals need n + 4 <= P
    sendReportLine(run, " " + std::string(79, '-'));
    sendReportLine(run, mixReportTotals(totals));
    endReportPage(run);
}

void printMix(const MixList& mix, std::string_view fileName, const MixTotals& totals, const CatalogContext& ctx) {
    // The page length of the menu item reports (66 when not set) and the shared port.
    const int port = loadPrintSettings(ctx, ReportKind::MenuItem).port;
    const int linesPerPage = menuMixLinesPerPage(ctx.settings);

    ScreenForm form("mixprint");
    form.values.text[kMPL] = std::to_string(linesPerPage);
    form.values.text[kLPTPORT] = std::to_string(port);
    form.state.current = kMPL;
    runScreenForm(
        form, "menu-mix-print",
        [&](ScreenForm& f) {
            // Esc is tested before the fields are, so a bad value cannot keep the user in the
            // window.
            if (f.state.key == kKeyEsc) return FormNext::Done;
            // Values from a damaged SETUP.DAT are checked like typed ones first.
            if (f.state.key != kKeyF10 || !f.fieldsValid(ctx)) return FormNext::Go;
            resetFormEditor(ctx.con, f.state);
            PrintRun run{ctx.con, ctx.printers};
            run.port = fieldInt(f.values.text[kLPTPORT]);
            run.cancelButton = kEscButton;
            run.linesPerPage = fieldInt(f.values.text[kMPL]);
            run.colors = ctx.colors;
            // A true result from beginPrintRun skips the report, but endPrintRun is called either
            // way. The run's port, page length and colours must be set before this line.
            if (!beginPrintRun(run)) printMixReport(ctx.files, run, mix, fileName, totals);
            endPrintRun(run);
            return FormNext::Done;
        },
        ctx);
}
