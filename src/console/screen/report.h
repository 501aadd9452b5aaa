// Print runs: the machinery every printed report uses.
//
// A report fills a PrintRun, begins the run, sends its lines and page steps
// through the functions below and always ends with endPrintRun:
//
//     PrintRun run{con, printers};
//     run.port = 1;                          // LPT1..LPT3
//     run.cancelButton = {21, 45, 49};       // the calling screen's "Esc"
//     run.topMargin = 0; run.bottomMargin = 0; run.linesPerPage = 60;
//     run.headingsOnAllPages = headingsOnAllPages(settingChar);
//     run.columnHeadings = {...};            // repeated by pageCheck
//     run.colors = colors;
//     if (!beginPrintRun(run)) {             // false: not cancelled
//         printTopMargin(run);
//         sendReportLine(run, "Report date ...");   // page-1 lines
//         sendReportLine(run, "");
//         printColumnHeadings(run);
//         for (each item) {
//             pageCheck(run, blockLines);
//             for (each line of the block) sendReportLine(run, line);
//             if (run.cancelled) break;
//         }
//         endReportPage(run);                // or endSingleItemReport(run)
//     }
//     endPrintRun(run);
//
// Every sending function does nothing once the run is cancelled, so a
// report may simply carry on to endPrintRun and nothing more reaches the
// printer; checking run.cancelled inside long loops only saves work.
//
// Lines end with a line feed then a carriage return; the page footer
// ("Page n" after 36 blanks) and overprinted lines (sendOverprintLine) with
// a carriage return alone; a page ends with
// a form feed sent by itself. While printing, "Please wait while printing
// ....." stands in a message box at row 11. When the printer refuses a
// line, the user is asked to resume (the unsent rest of the line is sent,
// nothing twice) or cancel (Esc, right button, or a click on the cancel
// button); after a cancel nothing more is sent and no message follows.
//
// Reports with their own page rules can build on the pieces: pageFull
// tests for room, endReportPage fills and closes a page, printTopMargin and
// printColumnHeadings start the next one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/screencolors.h"

struct Console;
struct PrinterPorts;

// A button of the calling screen: its row and its first and last column.
struct ButtonSpan {
    int row = 0, firstCol = 0, lastCol = 0;
    bool contains(int r, int c) const { return r == row && c >= firstCol && c <= lastCol; }
};

// Report lines made ready to send: each line's text then its ending, a
// line feed and a carriage return. Only the endings and the page steps
// steer the printer: endLine blanks any control byte in the line's text
// (from a damaged record), so it can neither eject a page nor upset the
// line count.
struct ReportText {
    std::string bytes;
    size_t lineAt = 0; // where the unfinished line starts
    int lines = 0;     // lines ended so far

    void clear() {
        bytes.clear();
        lineAt = 0;
        lines = 0;
    }
    // Ends the line appended to bytes since the last one ended.
    void endLine();
};

struct PrintRun {
    PrintRun(Console& c, PrinterPorts& p) : con(c), printers(p) {}

    // Set by the report before beginPrintRun: where the run shows its
    // messages and waits, the ports it sends to, and how.
    Console& con;
    PrinterPorts& printers;
    int port = 1;
    ButtonSpan cancelButton;
    int topMargin = 0, bottomMargin = 0;
    int linesPerPage = 60;
    bool headingsOnAllPages = true;
    std::vector<std::string> columnHeadings; // repeated after a page break when on all pages
    ScreenColors colors;

    // Kept by the functions below.
    int line = 1; // the line about to be printed on this page
    int page = 1;
    bool cancelled = false;
    ReportText pending; // the lines being sent
};

// The headings setting: "A" (either case) puts them on all pages.
bool headingsOnAllPages(char setting);

// Shows the progress message and waits for the printer (with the retry
// dialogue). Starts at line 1 of page 1. Returns true when cancelled.
bool beginPrintRun(PrintRun& run);

// One line with its ending; counts it. Returns true when cancelled.
bool sendReportLine(PrintRun& run, std::string_view text);
// Several lines, each with its ending, in one send; counts them.
bool sendReportLines(PrintRun& run, const std::vector<std::string>& lines);
// Lines made ahead (whole blocks, perhaps several) in one send; counts
// them. Returns true when cancelled.
bool sendReportText(PrintRun& run, std::string_view bytes, int lines);
inline bool sendReportText(PrintRun& run, const ReportText& text) {
    return sendReportText(run, text.bytes, text.lines);
}
// A line ended by a carriage return alone, so that the next line is printed
// over it; the paper does not move, so it does not count.
bool sendOverprintLine(PrintRun& run, std::string_view text);

// As many blank lines as the top margin.
void printTopMargin(PrintRun& run);
// The column heading lines of the run.
void printColumnHeadings(PrintRun& run);

// No room for a block of that many lines on this page.
bool pageFull(const PrintRun& run, int blockLines);
// Before a block in a report of several items: when the page is full, end
// it, print the top margin and, with headings on all pages, the column
// headings.
void pageCheck(PrintRun& run, int blockLines);

// Blank lines up to the footer line, the footer, a form feed; next page.
void endReportPage(PrintRun& run);
// The end of a report of one item: a form feed only.
void endSingleItemReport(PrintRun& run);

// Closes the progress message (unless cancelled) and ends the printer job.
// Call it after every beginPrintRun, cancelled or not.
void endPrintRun(PrintRun& run);

// The footer text of a page, without its carriage return.
std::string pageFooterText(int page);
