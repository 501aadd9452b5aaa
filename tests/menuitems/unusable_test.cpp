// A menu item whose price, desired gross profit $ or desired gross profit %
// is no usable number (not a number, infinite, beyond what the form lets
// one enter): the item screen, the reports and the price changes show that
// figure as "*BROKEN*" in its own column, leave what is worked out from it
// blank, and keep every other figure where it always is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "storage/dates.h"
#include "menuitems/menuprice.h"
#include "menuitems/menuprint.h"
#include "reportfix.h"
#include "support/harness.h"
#include "storage/bytes.h"
#include "support/printout.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const std::string kMark = "*BROKEN*";

std::string blanks(size_t n) { return std::string(n, ' '); }

// Chili: two units at $1.00 (T = 2.00), priced 4.50, wanting 60 % and $2.50.
struct Stored {
    double price = 4.5, dollars = 2.5;
    float percent = 60;
};

MenuItem chili(const Stored& s) {
    MenuItem m = plate(1, "Chili", s.price, s.percent, s.dollars, "SOUP");
    m.priceDate = 16000;
    return m;
}

// What each figure shows; the defaults are those of the usable Chili.
struct Shown {
    std::string price = "     $4.50", dollars = "     $2.5000", percent = " 60.0";
    std::string costPct = "   44.4", profit = "     $2.5000", profitPct = "   55.6";
    std::string reqDollars = "     $4.500", reqPercent = "     $5.000";
};

struct Case {
    const char* what;
    Stored stored;
    Shown shown;
};

// The price's own column shows the mark and its three figures are blank;
// the same for each desired gross profit and its required price.
Shown priceBroken() {
    Shown s;
    s.price = "  " + kMark;
    s.costPct = s.profitPct = blanks(7);
    s.profit = blanks(12);
    return s;
}
Shown dollarsBroken() {
    Shown s;
    s.dollars = "    " + kMark;
    s.reqDollars = blanks(11);
    return s;
}
Shown percentBroken() {
    Shown s;
    s.percent = kMark; // wider than its picture: it takes the blanks before it
    s.reqPercent = blanks(11);
    return s;
}

std::vector<Case> cases() {
    Shown allBroken = priceBroken();
    allBroken.dollars = dollarsBroken().dollars;
    allBroken.reqDollars = blanks(11);
    allBroken.percent = kMark;
    allBroken.reqPercent = blanks(11);
    Shown atTheirLimits;
    atTheirLimits.price = " $9,999.99";
    atTheirLimits.costPct = "    0.0";
    atTheirLimits.profit = " $9,997.9900";
    atTheirLimits.profitPct = "  100.0";
    atTheirLimits.percent = "100.0";
    atTheirLimits.reqPercent = "     $0.000";
    return {
        {"usable", {}, {}},
        {"usable at the form's limits", {9999.99, 2.5, 100}, atTheirLimits},
        {"a price that is no number", {kNaN, 2.5, 60}, priceBroken()},
        {"an infinite price", {kInf, 2.5, 60}, priceBroken()},
        {"a price of 1e300", {1e300, 2.5, 60}, priceBroken()},
        {"a price beyond the form", {10000, 2.5, 60}, priceBroken()},
        {"a negative price", {-0.01, 2.5, 60}, priceBroken()},
        {"a desired gross profit $ that is no number", {4.5, kNaN, 60}, dollarsBroken()},
        {"a desired gross profit $ of 1e300", {4.5, 1e300, 60}, dollarsBroken()},
        {"a desired gross profit % that is no number", {4.5, 2.5, float(kNaN)}, percentBroken()},
        {"a desired gross profit % of 150", {4.5, 2.5, 150}, percentBroken()},
        {"all three", {kNaN, -1, 3e38f}, allBroken},
    };
}

// A row of the stored screen from column 3 with texts put in at columns.
std::string screenRow(std::string art, const std::vector<std::pair<int, std::string>>& at) {
    for (const auto& [col, text] : at) art.replace(size_t(col - 3), text.size(), text);
    return art;
}

// A figure with its "%", or blanks across both when it is blank.
std::string withPercent(const std::string& figure) {
    return figure.find_first_not_of(' ') == std::string::npos ? figure + " " : figure + "%";
}

} // namespace

TEST(UnusableMenuFigures, TheItemScreenMarksThemInTheirColumns) {
    for (const Case& c : cases()) {
        TempDir dir;
        writeKitchen(dir, {chili(c.stored)});
        const std::string before = dir.read("MENU.DAT");
        Headless h;
        h.hb.key(' ').type("3").key(kKeyEnter);
        EXPECT_FALSE(h.runProgram()) << c.what;
        const Shown& s = c.shown;
        // The desired % ends where its "%" would; a wider mark starts earlier.
        const std::string percent = s.percent == kMark ? kMark : blanks(2) + s.percent + "%";
        const std::vector<std::string> rows = {
            screenRow(" Description:" + blanks(63), {{17, padTo("Chili", 25)}}),
            screenRow("   Menu dept:          Price date:            Total food cost:" + blanks(14),
                      {{17, "SOUP    "}, {38, dayToDate(16000)}, {66, "     $2.0000"}}),
            screenRow(blanks(50) + "Food cost %:" + blanks(14), {{68, withPercent(s.costPct)}}),
            screenRow(blanks(48) + "Selling price:" + blanks(14), {{66, s.price}}),
            screenRow("  DesGP$:              Req price:              Gross profit $:" + blanks(14),
                      {{13, s.dollars}, {36, s.reqDollars}, {66, s.profit}}),
            screenRow("  DesGP%:              Req price:              Gross profit %:" + blanks(14),
                      {{15, percent}, {36, s.reqPercent}, {68, withPercent(s.profitPct)}}),
        };
        for (int r = 13; r <= 18; ++r)
            EXPECT_EQ(h.text(r, 3, 76), rows[size_t(r - 13)]) << c.what << ", row " << r << "\n" << h.dump();
        EXPECT_EQ(h.text(4, 3, 14), "I  Ingredient ") << c.what;
        EXPECT_EQ(dir.read("MENU.DAT"), before) << c.what;
    }
}

TEST(UnusableMenuFigures, TheReportsMarkThemInTheirColumns) {
    const std::string bar(40, ' ');
    for (const Case& c : cases()) {
        TempDir dir;
        const MenuItem m = chili(c.stored);
        writeKitchen(dir, {m});
        const auto entries = entriesOf({m});
        const Shown& s = c.shown;
        // Line ends that are only blanks are left off, as for a broken mix line.
        auto trimmed = [](std::string line) { return line.erase(line.find_last_not_of(' ') + 1); };
        for (bool detail : {false, true}) {
            Headless h;
            OnPort<> lpt(h.printers);
            PrintRun run{h.con, h.printers};
            run.linesPerPage = 60;
            int position = 1;
            printMenuItems(h.files, run, entries, position, kMenuReportOne, padTo("Chili", 25), detail, false);
            const auto lines = printedLines(lpt->received);
            const std::string percent = s.percent == kMark ? kMark : blanks(2) + s.percent + "%";
            if (!detail) {
                const size_t at = size_t(std::find(lines.begin(), lines.end(), menuSummaryColumnHeadings().back()) -
                                         lines.begin()) + 1;
                ASSERT_LT(at + 1, lines.size()) << c.what;
                EXPECT_EQ(lines[at], "  " + padTo("Chili", 25) + " SOUP        " + shortDateText(16000) + blanks(8) + percent + " " +
                                        s.dollars)
                    << c.what;
                EXPECT_EQ(lines[at + 1], trimmed("  " + s.price + " " + "     $2.0000" + "  " + withPercent(s.costPct.substr(2)) +
                                            s.profit + "  " + withPercent(s.profitPct.substr(2)) + " " + s.reqPercent +
                                            s.reqDollars))
                    << c.what;
                continue;
            }
            const size_t at = size_t(std::find(lines.begin(), lines.end(), std::string(80, '-')) - lines.begin()) + 3; // past the line and the rule under it
            ASSERT_LT(at + 8, lines.size()) << c.what;
            const std::vector<std::string> totals = {
                bar + "| Total menu item food cost:" + "     $2.0000",
                trimmed(bar + "|               Food cost %:  " + withPercent(s.costPct)),
                bar + "|",
                " DESIRED GROSS PROFIT    REQUIRED PRICE |     Current selling price:" + s.price,
                " --------------------    -------------- |                Price date:    " + shortDateText(16000),
                " Gross $:" + s.dollars + "  =  " + s.reqDollars + "   |",
                trimmed(" Gross %:  " + percent + "    =  " + s.reqPercent + "   |" + "              Gross profit:" +
                        s.profit),
                trimmed(bar + "|            Gross profit %:  " + withPercent(s.profitPct)),
            };
            for (size_t i = 0; i < totals.size(); ++i) EXPECT_EQ(lines[at + i], totals[i]) << c.what << " " << i;
        }
    }
}

// A price that is no usable number is a price to change whatever the
// minimums: the item is listed with both required prices. A desired gross
// profit that is none lists the item with the mark in the column of the
// price it asks for; the other column follows the minimum as ever.
TEST(UnusableMenuFigures, ThePriceChangesListAndMarkThem) {
    struct Compared {
        const char* what;
        Stored stored;
        std::string price, percent, dollars; // the columns shown; "" not shown
    };
    const std::string price = "     $4.50", broken = "   " + kMark;
    // At 55.5556 % and $2.50 both required prices are Chili's price.
    const Compared cases[] = {
        {"usable, no change", {4.5, 2.5, 55.5556f}, "", "", ""},
        {"a price that is no number", {kNaN, 2.5, 55.5556f}, "  " + kMark, "     $4.500", "     $4.500"},
        {"a price of 1e300", {1e300, 2.5, 55.5556f}, "  " + kMark, "     $4.500", "     $4.500"},
        {"a desired % that is no number", {4.5, 2.5, float(kNaN)}, price, broken, ""},
        {"a desired % of 150", {4.5, 2.5, 150}, price, broken, ""},
        {"a desired $ of 1e300", {4.5, 1e300, 55.5556f}, price, "", broken},
        {"a desired % of 150 beside a desired $ far off", {4.5, 9.0, 150}, price, broken, "    $11.000"},
        {"everything", {kInf, kNaN, float(kNaN)}, "  " + kMark, broken, broken},
    };
    for (const Compared& c : cases) {
        TempDir dir;
        // Pie's prices are its price: never listed.
        writeKitchen(dir, {chili(c.stored), plate(2, "Pie", 2.0)});
        std::string setup(54, '\0');
        putI64(reinterpret_cast<uint8_t*>(setup.data()) + 36, 1000); // $0.10
        putI64(reinterpret_cast<uint8_t*>(setup.data()) + 44, 1000);
        dir.write("SETUP.DAT", setup);
        const std::string before = dir.read("MENU.DAT");
        Headless h;
        OnPort<> lpt(h.printers);
        h.hb.key(' ').type("3").key(kKeyF9).key(kKeyF10).key(kKeyF6);
        EXPECT_FALSE(h.runProgram()) << c.what;
        // The columns with the screen's gaps or the paper's.
        auto line = [&](const std::string& lead, const std::string& gap) {
            if (c.price.empty()) return std::string();
            std::string l = lead + c.price;
            if (!c.percent.empty()) l += gap + c.percent;
            else if (!c.dollars.empty()) l += blanks(gap.size() + 11);
            if (!c.dollars.empty()) l += gap + c.dollars;
            return l;
        };
        const std::string screen = line(padTo("Chili", 25) + " SOUP    " + "  ", " ");
        EXPECT_EQ(h.text(9, 5, 71), padTo(screen, 71)) << c.what << "\n" << h.dump();
        const auto lines = printedLines(lpt->received);
        ASSERT_GE(lines.size(), 10u) << c.what;
        EXPECT_EQ(lines[9], line("    " + padTo("Chili", 25) + "  SOUP    " + " ", "  ")) << c.what;
        EXPECT_EQ(dir.read("MENU.DAT"), before) << c.what;
    }
}
