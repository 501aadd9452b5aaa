/*
 * Runs the price change section on a headless console with scripted keys and checks the screen,
 * the print data received and the bytes of SETUP.DAT. A section test writes its kitchen files and
 * any stored settings first, then queues its keys, and only then starts the run, which uses the
 * queue up. The result of the run tells whether the section ended or still waits for a key, and
 * that decides what can be checked afterwards. The first two tests call the text functions
 * directly, and one test comes in through the main menu instead.
 */
#include <gtest/gtest.h>

#include "menuitems/menuprice.h"
#include "reportfix.h"
#include "storage/settings.h"
#include "support/harness.h"
#include "support/printout.h"

namespace {

// Stored money counts ten-thousandths, so units(2000) is 20000000.
int64_t units(double v) { return currencyFromDouble(v); }

// Plates that are listed (price 4, both required prices 2) or not (price 2).
std::vector<MenuItem> platesListed(const std::vector<bool>& listed) {
    std::vector<MenuItem> items;
    // The number follows the list position, so {true, false, true} gives Plate 001 at 4.00, Plate
    // 002 at 2.00 and Plate 003 at 4.00. Plate 002 costs just what its required prices ask, a
    // difference of 0, and stays off the list.
    for (size_t i = 0; i < listed.size(); ++i)
        items.push_back(plate(int32_t(i + 1), numbered("Plate ", int(i + 1)), listed[i] ? 4.0 : 2.0));
    return items;
}

// True when the section has returned, false when the queued keys ran out while it still waits for
// one. A test of a waiting screen therefore expects false.
bool runSection(Headless& h, const std::vector<uint8_t>& entries) {
    resetMouse(h.con);
    return h.run([&] { runPriceChanges(entries, h.ctx(kReportColors)); });
}

} // namespace

// The dollar sign, leading blanks and the zero before the point are optional: " .01" gives 100
// ten-thousandths.
TEST(PriceChanges, CriteriaTexts) {
    EXPECT_EQ(criterionOfText("    $0.500"), 5000);
    EXPECT_EQ(criterionOfText(" .01"), 100);
}

TEST(PriceChanges, LinesKeepTheDollarColumn) {
    MenuItem m = plate(1, "Chili", 4, 50, 1, "SOUP");
    // Filled by hand with figures the item itself would not give: a cost of 2.00 at 50 % asks
    // 4.00, and with $1 of profit 3.00. Finding 4.8 and 4.1 in the lines shows that they print the
    // comparison and work nothing out again.
    PriceComparison c;
    c.price = 4;
    c.reqPercent = 4.8;
    c.reqDollars = 4.1;
    struct Case {
        bool percent, dollars;
        std::string screen, paper;
    };
    const std::string descr = "Chili                    ", dept = "SOUP    ";
    // Without the percent price its 11 columns and the gap on either side stay blank before the
    // dollar price: 1 + 11 + 1 = 13 on the screen, 2 + 11 + 2 = 15 on paper. Without the dollar
    // price the line simply ends early.
    const Case cases[] = {
        {true, true, descr + " " + dept + "  " + "     $4.00" + " " + "     $4.800" + " " + "     $4.100",
         "    " + descr + "  " + dept + " " + "     $4.00" + "  " + "     $4.800" + "  " + "     $4.100"},
        {true, false, descr + " " + dept + "  " + "     $4.00" + " " + "     $4.800",
         "    " + descr + "  " + dept + " " + "     $4.00" + "  " + "     $4.800"},
        {false, true, descr + " " + dept + "  " + "     $4.00" + std::string(13, ' ') + "     $4.100",
         "    " + descr + "  " + dept + " " + "     $4.00" + std::string(15, ' ') + "     $4.100"},
    };
    for (const auto& k : cases) {
        c.percent = k.percent;
        c.dollars = k.dollars;
        EXPECT_EQ(priceChangeScreenLine(m, c), k.screen);
        EXPECT_EQ(priceChangePrintLine(m, c), k.paper);
        if (k.dollars) {
            // The offset counts from 0: 25 + 1 + 8 + 2 + 10 + 1 + 11 + 1 = 59 on the screen. On
            // paper the lead of 4 and the wider gaps make it 65.
            EXPECT_EQ(priceChangeScreenLine(m, c).substr(59, 11), "     $4.100") << "window column 60";
            EXPECT_EQ(priceChangePrintLine(m, c).substr(65, 11), "     $4.100") << "paper column 66";
        }
    }
}

// F6: pages of 13 in the window of rows 9 to 21, a key between pages.
TEST(PriceChanges, DisplayPages) {
    std::vector<bool> fourteen(14, true), thirteenThenNone(13, true), none(3, false);
    thirteenThenNone.push_back(false);
    struct Case {
        const char* what;
        std::vector<bool> listed;
        int keys;                // pressed after F6 (Esc among them: it only turns the page)
        bool ended;              // the section has returned
        int firstShown, shown;   // plates on the page that waits, from row 9
        bool noRecords;
    };
    // A full page waits as soon as its 13th plate is shown, before it is known whether another
    // follows. With 14 listed, one key brings Plate 014 and a second ends the section; with 13
    // listed and one not, the first key brings an empty page that needs a key of its own.
    const Case cases[] = {
        {"first page", fourteen, 0, false, 1, 13, false},
        {"the 14th on a fresh page", fourteen, 1, false, 14, 1, false},
        {"done after the last page", fourteen, 2, true, 0, 0, false},
        {"an empty page when the last listed item closed a page", thirteenThenNone, 1, false, 0, 0, false},
        {"then done", thirteenThenNone, 2, true, 0, 0, false},
        {"nothing listed", none, 0, false, 0, 0, true},
        {"nothing listed, a key ends it", none, 1, true, 0, 0, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Headless h;
        auto items = platesListed(c.listed);
        writeKitchen(dir, items);
        h.hb.key(kKeyF6);
        // The keys alternate, 'x' first and Esc second, so a case with two keys turns the first
        // page with 'x' and leaves the second with Esc.
        for (int k = 0; k < c.keys; ++k) h.hb.key(k % 2 ? int(kKeyEsc) : int('x'));
        ASSERT_EQ(runSection(h, entriesOf(items)), c.ended) << c.what << "\n" << h.dump();
        if (c.ended) {
            EXPECT_EQ(h.text(7, 24, 35), std::string(35, ' ')) << c.what << ": the screen is given back";
            continue;
        }
        EXPECT_EQ(h.text(1, 29, 23), "Menu Item Price Changes") << c.what;
        EXPECT_EQ(h.text(4, 53, 22), "    $0.010      $0.010") << c.what << ": the criteria as the form shows them";
        for (int row = 9; row <= 21; ++row) {
            int n = row - 9;
            // Rows past the last plate must be blank: on the second page of fourteen, row 9 holds
            // Plate 014 and rows 10 to 21 may keep nothing of the page before.
            std::string want = n < c.shown ? numbered("Plate ", c.firstShown + n) : std::string(9, ' ');
            EXPECT_EQ(h.text(row, 5, 9), want) << c.what << " row " << row;
        }
        if (c.shown) {
            // The line starts in column 5 and the price 36 places on, in column 41. Its 10 columns
            // and two required prices of 11, with single gaps, make 34.
            EXPECT_EQ(h.text(9, 41, 34), "     $4.00      $2.000      $2.000") << c.what;
        }
        EXPECT_EQ(h.dump().find("No records meet the criteria.") != std::string::npos, c.noRecords) << c.what;
    }
}

// F10: 60 lines a page, margins 2 and 2 (what stored zeros mean here).
TEST(PriceChanges, Printout) {
    struct Case {
        const char* what;
        int listed, topMargin;
        std::vector<int> perPage;
        int16_t bottomMargin = 0, linesPerPage = 0; // as stored
    };
    // On a full page the top margin and the items add up to 49 lines: 2 + 47, or 1 + 48 with a
    // stored margin of 1. A full page is closed at once, which is why exactly 47 items still bring
    // a second page with headings alone.
    const Case cases[] = {
        {"47 items on page 1", 50, 0, {47, 3}},
        {"a page of headings only after a full page", 47, 0, {47, 0}},
        {"a stored top margin of 1", 48, 1, {48, 0}},
        {"nothing listed", 0, 0, {0}},
        {"settings no form accepts count as unset", 50, 100, {47, 3}, -3, 30000},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Headless h;
        std::vector<bool> listed(size_t(c.listed), true);
        // One plate that is not listed ends every file, so "nothing listed" still has an entry to
        // compare, and the page counts show that it takes up no line.
        listed.push_back(false);
        auto items = platesListed(listed);
        writeKitchen(dir, items);
        std::string setup(54, '\0');
        uint8_t* stored = reinterpret_cast<uint8_t*>(setup.data());
        // Top margin, bottom margin and lines per page are 16-bit numbers at 27, 29 and 31 of the
        // 54-byte record. The criteria stay 0 and so print as $0.010.
        putI16(stored + 27, int16_t(c.topMargin));
        putI16(stored + 29, c.bottomMargin);
        putI16(stored + 31, c.linesPerPage);
        dir.write("SETUP.DAT", setup);
        OnPort<> lpt(h.printers);
        // Printing leads back to the criteria form, so Esc is needed to end the section.
        h.hb.key(kKeyF10).key(kKeyEsc);
        ASSERT_TRUE(runSection(h, entriesOf(items))) << c.what << "\n" << h.dump();
        auto pages = printedPages(lpt->received);
        ASSERT_EQ(pages.size(), c.perPage.size()) << c.what;
        // The expected margin: a stored 0 or anything above 6 gives 2, so 100 counts as 2 while 1
        // is kept.
        const int top = c.topMargin == 0 || c.topMargin > 6 ? 2 : c.topMargin;
        const auto headings = priceChangeHeadings(h.con, "    $0.010", "    $0.010");
        // Runs on across pages: with 47 on the first, the second must begin with Plate 048, so a
        // plate lost or repeated at the break shows up.
        int plate = 1;
        for (size_t p = 0; p < pages.size(); ++p) {
            const auto& pg = pages[p];
            // Checked before indexing: the footer is at 58, and the lines between the last item
            // and it must be blank.
            ASSERT_EQ(pg.size(), 59u) << c.what << " page " << p + 1;
            size_t at = 0;
            for (int i = 0; i < top; ++i) EXPECT_EQ(pg[at++], "") << c.what;
            for (const auto& l : headings) EXPECT_EQ(pg[at++], l) << c.what << " page " << p + 1;
            for (int i = 0; i < c.perPage[p]; ++i, ++plate)
                EXPECT_EQ(pg[at++].substr(4, 9), numbered("Plate ", plate)) << c.what << " page " << p + 1;
            while (at < 58) EXPECT_EQ(pg[at++], "") << c.what << " page " << p + 1;
            EXPECT_EQ(pg[58], pageFooterText(int(p) + 1) + "<CR>") << c.what;
        }
        // The headings above came from the program's own function; this one is spelled out so that
        // a wrong text there is noticed too.
        EXPECT_EQ(pages[0][top + 2], "    Where change from current price is a minimum +/-     $0.010       $0.010");
        EXPECT_EQ(h.dump().find("No records") != std::string::npos, false) << "gone after its 54 ticks";
    }
}

TEST(PriceChanges, CriteriaKeptAtDisplayAndPrintNotAtEsc) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool written;
    };
    const Case cases[] = {
        {"Esc", {kKeyEsc}, false},
        {"F6", {kKeyF6, 'x'}, true},
        {"F10", {kKeyF10, kKeyEsc}, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Headless h;
        auto items = platesListed({true});
        writeKitchen(dir, items);
        OnPort<> lpt(h.printers);
        // The first criterion becomes 5000 at byte 36 and the second 70000 at byte 44.
        h.hb.type("0.5").key(kKeyTab).type("7");
        for (int k : c.keys) h.hb.key(k);
        ASSERT_TRUE(runSection(h, entriesOf(items))) << c.what << "\n" << h.dump();
        std::string setup = dir.read("SETUP.DAT");
        if (!c.written) {
            EXPECT_EQ(setup, "") << c.what << ": created empty, nothing written";
        } else {
        // Must stop the test on a short record, because the reads below reach up to byte 51.
        ASSERT_EQ(setup.size(), 54u) << c.what;
            EXPECT_EQ(getI64(reinterpret_cast<const uint8_t*>(setup.data()) + 36), 5000) << c.what;
        EXPECT_EQ(getI64(reinterpret_cast<const uint8_t*>(setup.data()) + 44), 70000) << c.what;
        }
    }
}

TEST(PriceChanges, StoredCriteriaFillTheForm) {
    TempDir dir;
    Headless h;
    auto items = platesListed({true});
    writeKitchen(dir, items);
    std::string setup(54, '\0');
    uint8_t* p = reinterpret_cast<uint8_t*>(setup.data());
    // Only the first criterion is set, 0.25 as 2500; the second stays 0 to show its default.
    putI64(p + 36, 2500);
    dir.write("SETUP.DAT", setup);
    // No key is queued, so the form is still up and can be read.
    ASSERT_FALSE(runSection(h, entriesOf(items)));
    EXPECT_EQ(h.text(7, 23, 35), "Price Change Display/Print Criteria");
    EXPECT_NE(h.text(13, 65, 10).find(".25"), std::string::npos) << h.dump();
    EXPECT_NE(h.text(15, 65, 10).find(".01"), std::string::npos) << "a stored 0 is 0.01";
}

TEST(PriceChanges, AFailedWriteOfTheCriteriaIsSaid) {
    TempDir dir;
    Headless h;
    auto items = platesListed({true});
    writeKitchen(dir, items);
    dir.write("SETUP.DAT", std::string(54, '\0'));
    OnPort<> lpt(h.printers);
    std::string seen;
    // Collects every screen presented, because the message need not be on the last one.
    h.hb.onPresent = [&](const Grid& g) {
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) seen += char(g.at(r, col).ch);
    };
    h.hb.type("0.5").key(kKeyF10).key(kKeyEsc);
    {
        // The limit falls inside the record of 54 bytes, so writing it whole must fail. The block
        // ends the limit before the file is read back.
        FileSizeLimit limit(40); // no file grows past 40 bytes
        ASSERT_TRUE(runSection(h, entriesOf(items)));
    }
    EXPECT_NE(seen.find("The price change criteria could not be saved:"), std::string::npos);
    EXPECT_EQ(dir.read("SETUP.DAT"), std::string(54, '\0')) << "the old record stays";
    EXPECT_NE(lpt->received.find("MENU ITEM PRICE CHANGES"), std::string::npos) << "printed all the same";
}

// From the main menu: F9 of the menu item listing, shown and printed.
TEST(PriceChanges, FromTheMenuItemListing) {
    TempDir dir;
    Headless h;
    auto items = platesListed({true, false, true});
    writeKitchen(dir, items);
    OnPort<> lpt(h.printers);
    std::string seen;
    h.hb.onPresent = [&](const Grid& g) {
        for (int col = 1; col <= 80; ++col) seen += char(g.at(9, col).ch);
    };
    // F10 comes before F6 because printing returns to the form, while the key after the display
    // leaves the section for the listing.
    h.hb.key(' ').type("3").key(kKeyF9).key(kKeyF10).key(kKeyF6).key('x');
    EXPECT_FALSE(h.runProgram()) << "back on the listing, waiting";
    EXPECT_EQ(h.text(1, 32, 17), "Menu Item Listing") << h.dump();
    EXPECT_NE(seen.find("Plate 001"), std::string::npos);
    auto lines = printedLines(lpt->received);
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[9].substr(4, 9), "Plate 001");
    EXPECT_EQ(lines[10].substr(4, 9), "Plate 003");
}

// A printer that stops after 20 bytes and is mended while the question
// waits: after resume the printout is whole, nothing twice.
TEST(PriceChanges, ResumedPrintoutIsWhole) {
    auto printout = [](bool jam) {
        TempDir dir;
        Headless h;
        auto items = platesListed({true, true});
        writeKitchen(dir, items);
        OnPort<JammingPrinter> lpt(h.printers);
        if (jam) lpt->failAfter = 20;
        h.hb.key(kKeyF10);
        // Answers the question about the printer. It is queued only for the jam, since without one
        // the form would receive it.
        if (jam) h.hb.key('x');
        h.hb.key(kKeyEsc);
        EXPECT_TRUE(runSection(h, entriesOf(items)));
        EXPECT_EQ(h.hb.chirps(), jam ? 1 : 0) << "the question came";
        return lpt->received;
    };
    std::string whole = printout(false);
    EXPECT_EQ(printout(true), whole);
    EXPECT_EQ(printedPages(whole).size(), 1u);
}

// A criterion beyond 1000 in a damaged SETUP.DAT is refused like a typed one.
TEST(PriceChanges, StoredCriterionOutOfRangeIsChecked) {
    TempDir dir;
    Headless h;
    auto items = platesListed({true});
    writeKitchen(dir, items);
    std::string setup(54, '\0');
    // 2000 is twice the limit, and F6 must leave the form up instead of showing a page.
    putI64(reinterpret_cast<uint8_t*>(setup.data()) + 36, units(2000));
    dir.write("SETUP.DAT", setup);
    OnPort<> lpt(h.printers);
    h.hb.key(kKeyF6);
    ASSERT_FALSE(runSection(h, entriesOf(items)));
    EXPECT_EQ(h.text(7, 23, 35), "Price Change Display/Print Criteria") << h.dump();
    EXPECT_EQ(dir.read("SETUP.DAT"), setup) << "nothing saved";
}
