/*
 * Checks the printed menu mix report by the bytes that reach a printer port and by the screens
 * around the printing. The first two tests call printMixReport themselves, between beginPrintRun
 * and endPrintRun; the others queue keys and run the whole program, where Enter opens the mix, one
 * F10 the print window and a second F10 starts the printing. Either way the kitchen file is
 * written to the temporary directory first. printedPages cuts the received bytes into pages and
 * lines, which are compared with the texts below.
 */
#include <gtest/gtest.h>

#include "menumix/mixprint.h"
#include "mixfix.h"
#include "storage/fields.h"
#include "support/frames.h"
#include "support/printout.h"

namespace {

// With a quantity of 10 this item gives the entry line below: 10 x 4.50 = 45.00 revenue, 10 x
// 1.234 = 12.34 food cost, and 45.00 - 12.34 = 32.66 gross profit.
const std::vector<KitchenItem> kMenu = {{"Chili", "Soups", 4.50, 1.234}};

// Seven lines, so the first entry of a page stands at index 7.
const std::vector<std::string> kHeader = {
    "",
    "",
    "  Report date: 03-16-26        File name: WEEK.MMX",
    "",
    "                                    UNIT     TOTAL   UNIT FD   TOTAL    TOTAL   ",
    "    MENU ITEM DESCRIPTION    QTY   REVENUE  REVENUE   COST    FD COST GROSS PRFT",
    " ------------------------- ------- ------- -------- -------- -------- ----------",
};
const std::string kEntry = " Chili                        10.0    4.50    45.00    1.234    12.34     32.66";
const std::string kFooter1 = std::string(36, ' ') + "Page  1<CR>";

// The mix's pages as printed with P lines per page.
std::vector<std::vector<std::string>> printed(int entries, int perPage) {
    // The mix entries carry no price, so the caller must have written the kitchen file before.
    Headless h;
    MixList mix(size_t(entries), MixEntry{"Chili", 10, 1});
    MixTotals totals;
    // The report is handed its totals ready made, so they are summed here, once for each entry.
    for (int i = 0; i < entries; ++i) totals.add(mixLineOf(10, 4.50, 1.234f));
    OnPort<> port(h.printers, 1);
    PrintRun run{h.con, h.printers};
    run.port = 1;
    run.linesPerPage = perPage;
    run.colors = kMixColors;
    EXPECT_FALSE(beginPrintRun(run));
    printMixReport(h.files, run, mix, "WEEK.MMX", totals);
    endPrintRun(run);
    EXPECT_EQ(port->received.back(), '\f');
    return printedPages(port->received);
}

} // namespace

TEST(MixReport, PageRules) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    Headless h;
    struct Case {
        int entries;
        std::vector<int> perPage; // entries on each page
        int totalsPage, totalsLine;
    };
    const Case cases[] = {
        {60, {45, 15}, 2, 23},
        {43, {43}, 1, 51},
        {44, {44, 0}, 2, 8},
        {45, {45, 0}, 2, 8},
        {0, {0}, 1, 8},
    };
    for (const Case& c : cases) {
        auto pages = printed(c.entries, 55);
        // A wrong page count has to end the test here, since the loop indexes pages by the
        // expected count.
        ASSERT_EQ(pages.size(), c.perPage.size()) << c.entries;
        for (size_t p = 0; p < c.perPage.size(); ++p) {
            const auto& lines = pages[p];
            ASSERT_EQ(lines.size(), 54u) << c.entries << " page " << p + 1;
            for (size_t i = 0; i < kHeader.size(); ++i) EXPECT_EQ(lines[i], kHeader[i]) << c.entries;
            for (int i = 0; i < c.perPage[p]; ++i) EXPECT_EQ(lines[size_t(7 + i)], kEntry) << c.entries;
            EXPECT_EQ(lines[53], std::string(36, ' ') + "Page  " + std::to_string(p + 1) + "<CR>");
        }
        const auto& tp = pages[size_t(c.totalsPage - 1)];
        EXPECT_EQ(tp[size_t(c.totalsLine - 1)], " " + std::string(79, '-')) << c.entries;
        // 33 blanks and the nine characters of the label make 42; the sums behind them are checked
        // after the loop.
        EXPECT_EQ(tp[size_t(c.totalsLine)].substr(0, 42), std::string(33, ' ') + "$ Totals:") << c.entries;
        EXPECT_EQ(tp[size_t(c.totalsLine + 1)], "") << c.entries;
    }
    // The totals stand under their columns.
    auto one = printed(60, 55);
    EXPECT_EQ(one[1][23], std::string(33, ' ') + "$ Totals: 2,700.00" + std::string(9, ' ') + "   740.40  1,959.60");
    auto none = printed(0, 55);
    EXPECT_EQ(none[0][8], std::string(33, ' ') + "$ Totals:     0.00" + std::string(9, ' ') + "     0.00      0.00");
}

TEST(MixReport, LinesEndWithLineFeedThenCarriageReturn) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    Headless h;
    OnPort<> port(h.printers, 1);
    PrintRun run{h.con, h.printers};
    run.linesPerPage = 55;
    run.colors = kMixColors;
    ASSERT_FALSE(beginPrintRun(run));
    printMixReport(h.files, run, {{"Chili", 10, 1}}, "WEEK.MMX", {4500, 1234});
    endPrintRun(run);
    const std::string& b = port->received;
    // Two empty heading lines, then the two blanks that begin the third. The footer differs from
    // other lines: a bare carriage return, then the form feed.
    EXPECT_EQ(b.substr(0, 6), "\n\r\n\r  ");
    EXPECT_NE(b.find(kEntry + "\n\r"), std::string::npos);
    EXPECT_NE(b.find(std::string(36, ' ') + "Page  1\r\f"), std::string::npos);
}

TEST(MixPrintWindow, OffersTheSettingsAndNeverWritesThemBack) {
    struct Case {
        int16_t linesPerPage, port;
        const char* shownLines;
        const char* shownPort;
        int printedOn;
    };
    // Zeros in the file are offered as 66 lines and port 1, while 58 and 2 are offered as stored;
    // -1 stands for no SETUP.DAT at all.
    const Case cases[] = {{0, 0, "66", "1", 1}, {58, 2, "58", "2", 2}, {-1, 0, "", "", 0}};
    for (const Case& c : cases) {
        TempDir dir;
        writeKitchen(dir, kMenu);
        dir.write("WEEK.MMX", mixBytes({{"Chili", 10, 1}}));
        std::string setup;
        if (c.linesPerPage >= 0) {
            setup.assign(54, '\0');
            setup[31] = char(c.linesPerPage);
            setup[52] = char(c.port);
            dir.write("SETUP.DAT", setup);
        }
        Headless h;
        OnPort<> lpt1(h.printers, 1), lpt2(h.printers, 2);
        toMixFiles(h);
        // These keys end in the open print window. The case without a file queues no more, so its
        // fields can be read from the last screen.
        h.hb.key(kKeyEnter).key(kKeyF10);
        if (c.printedOn == 0) {
            // No SETUP.DAT: it is created empty and the defaults are offered.
            EXPECT_FALSE(h.runProgram());
            EXPECT_EQ(h.text(11, 51, 2), "66") << h.dump();
            EXPECT_EQ(h.text(13, 51, 1), "1");
            EXPECT_TRUE(fileExists(h.files, "SETUP.DAT"));
            EXPECT_EQ(dir.read("SETUP.DAT"), "");
            continue;
        }
        h.hb.key(kKeyF10);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(dir.read("SETUP.DAT"), setup);
        const std::string& got = (c.printedOn == 1 ? lpt1 : lpt2)->received;
        auto pages = printedPages(got);
        ASSERT_EQ(pages.size(), 1u) << c.printedOn;
        // One line less than the page length: 65 for 66, 57 for 58.
        EXPECT_EQ(pages[0].size(), size_t(std::stoi(c.shownLines) - 1));
        EXPECT_EQ(pages[0][7], kEntry);
        EXPECT_EQ(h.text(5, 2, 5), "Chili") << "back in the editor\n" << h.dump();
    }
}

// The blank key answers the dialogue after the jam. A line lost or printed twice on resuming would
// shift the entry away from index 7.
TEST(MixPrintWindow, PrinterNotReadyResumesTheLine) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    dir.write("WEEK.MMX", mixBytes({{"Chili", 10, 1}}));
    Headless h;
    OnPort<JammingPrinter> lpt1(h.printers, 1);
    lpt1->failAfter = 300; // in the middle of the heading lines
    toMixFiles(h);
    h.hb.key(kKeyEnter).key(kKeyF10).key(kKeyF10).key(' ');
    EXPECT_FALSE(h.runProgram());
    auto pages = printedPages(lpt1->received);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][4], kHeader[4]);
    EXPECT_EQ(pages[0][5], kHeader[5]);
    EXPECT_EQ(pages[0][7], kEntry);
}

TEST(MixPrintWindow, DamagedSettingsAreCheckedBeforePrinting) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    dir.write("WEEK.MMX", mixBytes({{"Chili", 10, 1}}));
    std::string setup(54, '\0');
    setup[31] = 3; // three lines a page: outside 55 to 100
    dir.write("SETUP.DAT", setup);
    Headless h;
    OnPort<> lpt1(h.printers, 1);
    // Keeps the screens shown on the way, since the message may be gone when the program ends.
    Frames f(h);
    toMixFiles(h);
    h.hb.key(kKeyEnter).key(kKeyF10).key(kKeyF10);
    EXPECT_FALSE(h.runProgram());
    EXPECT_TRUE(f.has("Value out of range!"));
    EXPECT_EQ(lpt1->received, "");
}

// A report cut short by the file-size limit is a printer that stopped:
// the dialogue, not the end of the program.
TEST(MixReport, PastTheFileSizeLimitThePrinterIsNotReady) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    dir.write("WEEK.MMX", mixBytes({{"Chili", 10, 1}}));
    const std::string report = dir.path() + "/REPORT.PRN";
    // The size limit and the environment variable belong to the whole process, so they are set in
    // a child, whose exit status brings back the result. Passing the limit raises a signal that by
    // default ends the process, and that would not give status 0.
    int status = runInChild([&] {
        limitFileSizeAsAShellWould(0);
        setenv("ZARVO_LPT1", report.c_str(), 1);
        Headless h;
        toMixFiles(h);
        h.hb.key(kKeyEnter).key(kKeyF10).key(kKeyF10);
        h.runProgram();
        return h.dump().find("Printer not ready") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("REPORT.PRN"), "");
}
