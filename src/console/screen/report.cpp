/*
 * Sends report text to a printer port, keeps count of lines and pages, and lets the user resume or
 * cancel when the printer stalls. Text gathers in run.pending and goes through sendBytes, which
 * calls resumeAfterNotReady whenever part of it was refused. The cancelled flag then turns later
 * sends into no-ops. A run goes from beginPrintRun through lines and page steps to endPrintRun.
 */
#include "console/screen/report.h"

#include <iterator>
#include <span>

#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/platform/printer.h"

namespace {

constexpr const char* kPrintingText = "Please wait while printing .....";
constexpr const char* kNotReadyText =
    "Printer not ready. Press any key to resume, or Esc to cancel.";
constexpr int kBoxRow = 11;
const MessageText kJobFailed{"The printer command reported an error.  The report may not have been printed.", 40};

void openBox(const PrintRun& run, MessageText text) {
    locate(run.con, kBoxRow, 1);
    messageBox(run.con, text, run.colors);
}
void closeBox(const PrintRun& run) {
    closeMessageBox(run.con);
}

// The printer stopped: asks to resume or cancel. Returns true to resume.
bool resumeAfterNotReady(PrintRun& run) {
    delayTicks(run.con, 18);
    // The progress box must close first: opening a second box over it would lose the screen rows
    // saved under the first.
    closeBox(run);
    chirp(run.con);
    openBox(run, kNotReadyText);
    // A key typed while the printer stalled answers the question.
    const KeyOrClick in = waitKeyOrClick(run.con, false);
    closeBox(run);
    if (in.code == kKeyEsc || in.code == kClickRight ||
        (in.code == kClickLeft && run.cancelButton.contains(in.row, in.col))) {
        dropMousePresses(run.con);
        // The question box is already closed here and no progress box follows, which is why
        // endPrintRun closes nothing after a cancel.
        run.cancelled = true;
        return false;
    }
    delayTicks(run.con, 18);
    openBox(run, kPrintingText);
    return true;
}

// Sends bytes whole, or until the user cancels.
void sendBytes(PrintRun& run, std::string_view bytes) {
    while (!run.cancelled && !bytes.empty()) {
        int result = 0;
        printText(run.printers, run.port, bytes, result);
        // -1 means everything was taken; otherwise result is the number of bytes accepted. If 20
        // of 50 go out, the remaining 30 are sent after a resume.
        if (result == -1) return;
        bytes.remove_prefix(size_t(result));
        if (!resumeAfterNotReady(run)) return;
    }
}

} // namespace

bool headingsOnAllPages(char setting) {
    return setting == 'A' || setting == 'a';
}

std::string pageFooterText(int page) {
    return std::string(36, ' ') + "Page " + " " + std::to_string(page);
}

bool beginPrintRun(PrintRun& run) {
    run.cancelled = false;
    openBox(run, kPrintingText);
    refreshScreen(run.con); // seen before the long work starts
    while (!printerReady(run.printers, run.port))
        if (!resumeAfterNotReady(run)) break;
    run.line = 1;
    run.page = 1;
    return run.cancelled;
}

namespace {

// Control bytes in a line's text go out as blanks.
void blankControls(char* from, char* to) {
    for (char* ch = from; ch != to; ++ch) *ch = uint8_t(*ch) < 32 ? ' ' : *ch; // stored always: the loop vectorises
}

} // namespace

void ReportText::endLine() {
    // Blanking starts at lineAt and comes before the ending is added, so neither this line's line
    // feed and carriage return nor those of earlier lines are wiped.
    blankControls(bytes.data() + lineAt, bytes.data() + bytes.size());
    bytes.append("\n\r");
    lineAt = bytes.size();
    ++lines;
}

bool sendReportText(PrintRun& run, std::string_view bytes, int lines) {
    if (run.cancelled) return true;
    sendBytes(run, bytes);
    run.line += lines;
    return run.cancelled;
}

namespace {

// Lines with their endings in one send.
template <class Lines> bool sendLines(PrintRun& run, const Lines& lines) {
    if (run.cancelled) return true;
    // pending is shared by the senders and overwritten on each call, so nothing in it outlasts the
    // next send.
    ReportText& t = run.pending;
    t.clear();
    for (std::string_view l : lines) {
        t.bytes.append(l);
        t.endLine();
    }
    return sendReportText(run, t);
}

// Blank lines, in one send.
void sendBlankLines(PrintRun& run, int count) {
    // A count of zero or less is normal: endReportPage computes one when the page is already
    // filled to its footer line.
    if (run.cancelled || count <= 0) return;
    ReportText& t = run.pending;
    t.clear();
    for (int i = 0; i < count; ++i) t.endLine();
    sendReportText(run, t);
}

} // namespace

bool sendReportLine(PrintRun& run, std::string_view text) {
    return sendLines(run, std::span(&text, 1));
}

bool sendReportLines(PrintRun& run, const std::vector<std::string>& lines) {
    return sendLines(run, lines);
}

bool sendOverprintLine(PrintRun& run, std::string_view text) {
    if (run.cancelled) return true;
    std::string& b = run.pending.bytes;
    b.assign(text);
    blankControls(b.data(), b.data() + b.size());
    b += '\r';
    sendBytes(run, b);
    return run.cancelled;
}

void printTopMargin(PrintRun& run) {
    sendBlankLines(run, run.topMargin);
}

void printColumnHeadings(PrintRun& run) {
    sendReportLines(run, run.columnHeadings);
}

bool pageFull(const PrintRun& run, int blockLines) {
    return run.bottomMargin + run.line + blockLines >= run.linesPerPage;
}

void pageCheck(PrintRun& run, int blockLines) {
    if (run.cancelled || !pageFull(run, blockLines)) return;
    endReportPage(run);
    printTopMargin(run);
    if (run.headingsOnAllPages) printColumnHeadings(run);
}

void endReportPage(PrintRun& run) {
    sendBlankLines(run, run.linesPerPage - 1 - run.line);
    sendBytes(run, pageFooterText(run.page) + "\r");
    sendBytes(run, "\f");
    run.line = 1;
    ++run.page;
}

void endSingleItemReport(PrintRun& run) {
    sendBytes(run, "\f");
}

void endPrintRun(PrintRun& run) {
    // What the port still holds must reach the printer before the box goes.
    while (!run.cancelled && !printerFlush(run.printers, run.port))
        if (!resumeAfterNotReady(run)) break;
    // The job is ended even after a cancel; only the closing of the box and the failure message
    // are skipped then.
    bool jobOk = printerEndJob(run.printers, run.port);
    if (run.cancelled) return;
    closeBox(run);
    if (!jobOk) {
        // The bytes were taken, but the command that took them failed.
        chirp(run.con);
        showWarning(run.con, kBoxRow, kJobFailed, 90, run.colors);
    }
}
