#include <gtest/gtest.h>

#include "menumix/mixprint.h"
#include "mixfix.h"
#include "storage/fields.h"
#include "support/printout.h"

namespace {

const std::vector<KitchenItem> kMenu = {{"Chili", "Soups", 4.50, 1.234}};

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
    MixList mix(size_t(entries), MixEntry{"Chili", 10, 1});
    MixTotals totals;
    for (int i = 0; i < entries; ++i) totals.add(mixLineOf(10, 4.50, 1.234f));
    OnPort<> port(1);
    PrintRun run;
    run.port = 1;
    run.linesPerPage = perPage;
    run.colors = kMixColors;
    EXPECT_FALSE(beginPrintRun(run));
    printMixReport(run, mix, "WEEK.MMX", totals);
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
    OnPort<> port(1);
    PrintRun run;
    run.linesPerPage = 55;
    run.colors = kMixColors;
    ASSERT_FALSE(beginPrintRun(run));
    printMixReport(run, {{"Chili", 10, 1}}, "WEEK.MMX", {4500, 1234});
    endPrintRun(run);
    const std::string& b = port->received;
    EXPECT_EQ(b.substr(0, 6), "\n\r\n\r  ");
    EXPECT_NE(b.find(kEntry + "\n\r"), std::string::npos);
    EXPECT_NE(b.find(std::string(36, ' ') + "Page  1\r\f"), std::string::npos);
}
