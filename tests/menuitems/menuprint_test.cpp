/*
 * Prints menu item reports to a test printer port and compares what the port received with lines
 * put together from their columns. Items are written to the data files and also turned into
 * listing entries, which set the order of printing. Most tests then call the printing code
 * directly with a page layout, while the later ones go through the printing screen or the whole
 * program. The port has to be in place before printing starts, and its text is then compared raw
 * or split into lines or pages.
 */
#include <gtest/gtest.h>

#include "storage/dates.h"
#include "kitchen/costing.h"
#include "menuitems/menuprint.h"
#include "reportfix.h"
#include "storage/fields.h"
#include "storage/settings.h"
#include "support/harness.h"
#include "support/printout.h"

namespace {

// The blank left half of those detail page lines that have text only to the right of the bar.
const std::string kBar(40, ' ');

// Its one line costs 2.00, two ounces at 1.00. The figures expected of it below are a profit of
// 2.50 on a price of 4.50, and required prices of 2.00 / 0.4 = 5.00 and 2.00 + 2.50 = 4.50.
MenuItem chili() {
    MenuItem m = plate(1, "Chili", 4.5, 60, 2.5, "SOUP");
    m.priceDate = int16_t(dayNumber(2026, 3, 2));
    return m;
}

// 'A' puts the headings on all pages and 'F' on the first only. Margins keep their defaults unless
// the test sets them.
PrintRun runOf(Headless& h, int linesPerPage, char headings = 'A') {
    PrintRun run{h.con, h.printers};
    run.linesPerPage = linesPerPage;
    run.headingsOnAllPages = headingsOnAllPages(headings);
    return run;
}

// Printed lines of a whole run, each with the ending it was sent with.
std::string printed(const std::vector<std::string>& lines) {
    std::string s;
    // "<FF>" stands for a form feed with no line ending, and a trailing "<CR>", cut off as four
    // characters, for a carriage return alone. Other lines end in line feed and then carriage
    // return, in that order.
    for (const auto& l : lines) s += l == "<FF>" ? "\f" : l.ends_with("<CR>") ? l.substr(0, l.size() - 4) + "\r" : l + "\n\r";
    return s;
}

// The screen runs here without the program around it, so the mouse is reset first. The result is
// true when the screen was left by its own keys, which is why the scripts end with Esc.
bool runScreen(Headless& h, const std::vector<uint8_t>& entries, int& position) {
    resetMouse(h.con);
    return h.run([&] { printMenuItemReport(entries, position, h.ctx(kReportColors)); });
}

} // namespace

// Three items on pages of 12 lines: the page check, the footer, the
// headings again on page 2.
TEST(MenuItemReport, SummaryByteForByte) {
    TempDir dir;
    Headless h;
    MenuItem pie = plate(2, "Pie", 0, 0, 0, "DESSERT");
    // This date prints as a row of percent signs, the sign of an item whose price was never set.
    pie.priceDate = kUnreadableDate;
    MenuItem salad = plate(3, "Salad", 3, 50, 1, "");
    salad.priceDate = chili().priceDate;
    salad.note1 = "Not printed: notes are off";
    std::vector<MenuItem> items = {chili(), pie, salad};
    writeKitchen(dir, items);
    auto entries = entriesOf(items);
    OnPort<> lpt(h.printers);
    PrintRun run = runOf(h, 12);
    int position = 2;
    // Starts on entry 2 although all three are printed. Printing moves through the entries, and
    // the highlight must be where it was afterwards.
    printMenuItems(h.files, run, entries, position, kMenuReportAll, "All Menu Items", false, false);
    EXPECT_EQ(position, 2) << "put back";

    const std::vector<std::string> headings = {
        "  |------Description------| |-Dept-| |-Price date-|   |-Des GP%-| |-Des GP$-|",
        "    CURRENT                 FOOD     GROSS     GROSS                         ",
        "     PRICE    FOOD COST $  COST %   PROFIT $   PRFT %  REQ PRICE   REQ PRICE ",
        "  ---------- ------------  ------ -----------  ------ ----------- -----------"};
    std::vector<std::string> want = {"  Report date " + todayShortDateText(h.con) +
                                         "     Menu Item(s): " + "All Menu Items" +
                                         std::string(19, ' '),
                                     ""};
    want.insert(want.end(), headings.begin(), headings.end());
    // Chili: T 2.00, price 4.50, 60% and $2.50 wanted.
    want.push_back("  Chili                     SOUP        03-02-26" + std::string(10, ' ') + " 60.0% " + "     $2.5000");
    // 2.00 / 4.50 = 44.4 % food cost and 2.50 / 4.50 = 55.6 % profit. The required price for 60 %
    // comes before the one for $2.50.
    want.push_back(std::string("  ") + "     $4.50" + " " + "     $2.0000" + "  " + " 44.4" + "%" + "     $2.5000" + "  " +
                   " 55.6" + "%" + " " + "     $5.000" + "     $4.500");
    want.push_back("");
    // Pie does not fit (0 + 10 + 3 >= 12): line 10 blank, the footer on 11.
    want.push_back("");
    want.push_back(pageFooterText(1) + "<CR>");
    want.push_back("<FF>");
    want.insert(want.end(), headings.begin(), headings.end());
    // Pie: no price, never priced; gross profit below 0.
    want.push_back("  Pie                       DESSERT     %%%%%%%%" + std::string(10, ' ') + "  0.0% " + "     $0.0000");
    // With a price of 0 both percentages print as 0.0 instead of dividing by it. No profit is
    // wanted, so both required prices equal the cost of 2.00.
    want.push_back(std::string("  ") + "     $0.00" + " " + "     $2.0000" + "  " + "  0.0" + "%" + "    -$2.0000" + "  " +
                   "  0.0" + "%" + " " + "     $2.000" + "     $2.000");
    want.push_back("");
    // An empty department still takes its 8 columns, so the date stays in line.
    want.push_back("  " + padTo("Salad", 25) + " " + padTo("", 8) + "    " + "03-02-26" + std::string(10, ' ') + " 50.0% " +
                   "     $1.0000");
    want.push_back(std::string("  ") + "     $3.00" + " " + "     $2.0000" + "  " + " 66.7" + "%" + "     $1.0000" + "  " +
                   " 33.3" + "%" + " " + "     $4.000" + "     $3.000");
    want.push_back("");
    want.push_back(pageFooterText(2) + "<CR>");
    want.push_back("<FF>");
    EXPECT_EQ(lpt->received, printed(want));
}

TEST(MenuItemReport, SummaryOfOneItemEndsWithAFormFeedOnly) {
    TempDir dir;
    Headless h;
    MenuItem m = chili();
    m.note2 = "Spicy";
    writeKitchen(dir, {m});
    auto entries = entriesOf({m});
    OnPort<> lpt(h.printers);
    PrintRun run = runOf(h, 60);
    run.topMargin = 1;
    int position = 1;
    printMenuItems(h.files, run, entries, position, kMenuReportOne, padTo("Chili", 25), false, true);
    auto lines = printedLines(lpt->received);
    // One margin line, six lines of title and headings, four for the item (two of figures, the
    // note and a blank) and the form feed. The empty first note takes no line.
    ASSERT_EQ(lines.size(), 1u + 6 + 4 + 1);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[9], "   " + padTo("Spicy", 74)) << "a note that is not blank";
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], "<FF>");
}

// Page 1 of 60 lines with margins 2 and 2 holds 16 items; then the margin
// and the column headings only.
TEST(MenuItemReport, SummaryPages) {
    TempDir dir;
    Headless h;
    std::vector<MenuItem> items;
    for (int i = 1; i <= 20; ++i) items.push_back(plate(i, numbered("Plate ", i), 4));
    writeKitchen(dir, items);
    auto entries = entriesOf(items);
    struct Case {
        char headings;
        std::vector<size_t> firstItemLine; // index of the first item on each page
    };
    // Page 1 starts its items after 2 margin lines and 6 of title and headings, at index 8. Page 2
    // has no title, so they start at 2 + 4 = 6 with headings and at 2 without.
    const Case cases[] = {{'A', {8, 6}}, {'F', {8, 2}}};
    for (const auto& c : cases) {
        // A new port for each case, so that its text holds one run only.
        OnPort<> lpt(h.printers);
        PrintRun run = runOf(h, 60, c.headings);
        run.topMargin = run.bottomMargin = 2;
        int position = 1;
        printMenuItems(h.files, run, entries, position, kMenuReportAll, "All Menu Items", false, false);
        auto pages = printedPages(lpt->received);
        ASSERT_EQ(pages.size(), 2u) << c.headings;
        EXPECT_EQ(pages[0][c.firstItemLine[0]].substr(2, 9), "Plate 001");
        EXPECT_EQ(pages[0][c.firstItemLine[0] + 45].substr(2, 9), "Plate 016") << "16 items on page 1";
        EXPECT_EQ(pages[0][57], "");
        EXPECT_EQ(pages[0][58], pageFooterText(1) + "<CR>");
        EXPECT_EQ(pages[1][c.firstItemLine[1]].substr(2, 9), "Plate 017") << c.headings;
        EXPECT_EQ(pages[1][0], "");
        EXPECT_EQ(pages[1][2] == menuSummaryColumnHeadings()[0], c.headings == 'A');
    }
}

// An ingredient line and a recipe line whose recipe has a yield of 0.
TEST(MenuItemReport, DetailPage) {
    TempDir dir;
    Headless h;
    MenuItem m = chili();
    m.lineSrc[1] = kLineRecipe;
    m.lineNum[1] = 1;
    m.lineQty[1] = 1;
    m.note1 = "Serve hot";
    writeKitchen(dir, {m});
    // Recipe 1 makes 4 portions from 3 of ingredient 1, but its yield of 0 leaves nothing to
    // divide by, and its cost per portion counts as 0.
    dir.write("RECIPE.DAT", recipeFile({{1, 4, 0, {{1, 3}}}}));
    auto entries = entriesOf({m});
    OnPort<> lpt(h.printers);
    PrintRun run = runOf(h, 60);
    run.topMargin = 1;
    int position = 1;
    printMenuItems(h.files, run, entries, position, kMenuReportOne, padTo("Chili", 25), true, true);
    // The recipe line adds nothing, so the lower half shows the same figures as for the ingredient
    // alone: 2.00, 44.4 % and 55.6 %. Comparing the whole list also fixes the blank lines and the
    // form feed.
    std::vector<std::string> want = {
        "",
        "     Report date: " + todayShortDateText(h.con),
        "",
        "",
        "     Description: Chili                    ",
        "     Department : SOUP    ",
        "",
        "SRC       DESCRIPTION           DEPT       QTY     UNIT   @ UNIT COST =   TOTAL ",
        std::string(80, '-'),
        "I Ingredient 1" + std::string(13, ' ') + std::string(12, ' ') + "    2.00" + "  " + "ounce  " + "  " +
            "   $1.0000" + "     $2.0000",
        "R Recipe 1" + std::string(17, ' ') + std::string(12, ' ') + "    1.00" + "  " + "portion" + "  " +
            "   $0.0000" + "     $0.0000",
        std::string(80, '-'),
        kBar + "| Total menu item food cost:" + "     $2.0000",
        kBar + "|               Food cost %:  " + "   44.4" + "%",
        kBar + "|",
        " DESIRED GROSS PROFIT    REQUIRED PRICE |     Current selling price:" + std::string("     $4.50"),
        " --------------------    -------------- |                Price date:    " + std::string("03-02-26"),
        " Gross $:" + std::string("     $2.5000") + "  =  " + "     $4.500" + "   |",
        " Gross %:    " + std::string(" 60.0") + "%    =  " + "     $5.000" + "   |" + "              Gross profit:" +
            "     $2.5000",
        kBar + "|            Gross profit %:  " + "   55.6" + "%",
        "",
        "",
        "   " + padTo("Serve hot", 74),
        "",
        "<FF>"};
    EXPECT_EQ(printedLines(lpt->received), want);
}

// Lines whose component is missing print as the menu item screen shows them.
TEST(MenuItemReport, DetailLinesOfMissingComponents) {
    TempDir dir;
    Headless h;
    MenuItem m = chili();
    m.lineSrc[1] = kLineIngredient;
    m.lineNum[1] = 9;
    m.lineQty[1] = 1;
    m.lineSrc[2] = kLineRecipe;
    m.lineNum[2] = 4;
    m.lineQty[2] = 1;
    writeKitchen(dir, {m});
    auto entries = entriesOf({m});
    OnPort<> lpt(h.printers);
    PrintRun run = runOf(h, 60);
    int position = 1;
    printMenuItems(h.files, run, entries, position, kMenuReportOne, padTo("Chili", 25), true, false);
    auto lines = printedLines(lpt->received);
    // ASSERT and not EXPECT, since the two lines read below must exist.
    ASSERT_GT(lines.size(), 10u);
    // A missing component has no unit, so seven blanks keep the columns in place. With no top
    // margin the item's own line is at index 8, and the two broken ones follow it.
    const std::string rest = "  *BROKEN*  " + std::string("    1.00") + "  " + std::string(7, ' ') + "  " +
                             "   $0.0000" + "     $0.0000";
    EXPECT_EQ(lines[9], "I " + padTo("Missing ingredient #9", 25) + rest);
    EXPECT_EQ(lines[10], "R " + padTo("Missing recipe #4", 25) + rest);
}

TEST(MenuItemReport, DepartmentMatchesInAnyCaseOverEightCharacters) {
    TempDir dir;
    Headless h;
    // "BARS" shares its first three letters with the department sought and must stay out, while
    // "bar" and "Bar" belong to it.
    std::vector<MenuItem> items = {plate(1, "Beer", 3, 0, 0, "BAR"), plate(2, "Wine", 5, 0, 0, "bar"),
                                   plate(3, "Nuts", 2, 0, 0, "BARS"), plate(4, "Soda", 1, 0, 0, "Bar"),
                                   plate(5, "Soup", 4, 0, 0, "KITCHEN")};
    writeKitchen(dir, items);
    auto entries = entriesOf(items);
    auto choices = menuReportChoices(entries, 1);
    EXPECT_EQ(choices[1], "Dept=BAR     ");
    struct Case {
        int choice;
        std::vector<std::string> printed;
    };
    const Case cases[] = {{kMenuReportOne, {"Beer"}},
                          {kMenuReportDept, {"Beer", "Wine", "Soda"}},
                          {kMenuReportAll, {"Beer", "Wine", "Nuts", "Soda", "Soup"}}};
    for (const auto& c : cases) {
        OnPort<> lpt(h.printers);
        PrintRun run = runOf(h, 60);
        int position = 1;
        // Choices count from 1 and the texts from 0, hence the subtraction.
        printMenuItems(h.files, run, entries, position, c.choice, choices[size_t(c.choice - 1)],
                       false, false);
        std::vector<std::string> got;
        auto lines = printedLines(lpt->received);
        // Skips the six lines of title and headings, then keeps an item's first line, which has
        // its description from column 2 and a blank at 27. The second line has blanks at column 2,
        // because its price is set to the right.
        for (size_t i = 6; i < lines.size(); ++i)
            if (lines[i].size() > 30 && lines[i].substr(27, 1) == " " && lines[i][2] != ' ')
                got.push_back(trimRight(lines[i].substr(2, 25)));
        EXPECT_EQ(got, c.printed) << c.choice;
    }
    // The first and third texts differ only in padding, so an item that is itself called "All Menu
    // Items" matches both, and the earlier choice wins.
    EXPECT_EQ(menuReportChoiceOf("All Menu Items", {padTo("All Menu Items", 25), "Dept=BAR     ", "All Menu Items"}),
              kMenuReportOne)
        << "the item's own description is tested first";
}

// The screen: settings with their defaults, saved on F10 and on Esc, the
// highlight put back, a cancel on the form's own Esc button.
TEST(MenuItemReport, PrintingScreen) {
    std::vector<MenuItem> items = {chili(), plate(2, "Pie", 3, 0, 0, "DESSERT")};
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> keys;
        std::string settings; // bytes 27..35 expected
        bool printed;
    };
    // The length of 9 is needed because a plain literal would end at its first zero byte. The
    // bytes are three two-byte numbers, low byte first, for top margin, bottom margin and lines
    // per page (0x3c is 60, 0x42 is 66), then a letter each for summary or detail, notes, and
    // headings.
    const Case cases[] = {
        {"Esc saves the defaults", [](HeadlessBackend& hb) { hb.key(kKeyEsc); },
         std::string("\0\0\0\0\x3c\0SYA", 9), false},
        {"F10 prints the highlighted item", [](HeadlessBackend& hb) { hb.key(kKeyF10).key(kKeyEsc); },
         std::string("\0\0\0\0\x3c\0SYA", 9), true},
        {"all items, detail, notes off, first page only, margins 1 and 2",
         [](HeadlessBackend& hb) {
             // Picking a choice moves on to the top margin.
             hb.key(kKeyEnter).key(kKeyDown).key(kKeyDown).key(kKeyEnter);
             hb.type("1").key(kKeyTab).type("2").key(kKeyTab).type("66"); // a full field moves on
             // A space switches each of the three letter settings to its other value: S to D, Y to
             // N, A to F.
             hb.type(" ").key(kKeyTab).type(" ").key(kKeyTab).type(" ").key(kKeyF10).key(kKeyEsc);
         },
         std::string("\1\0\2\0\x42\0DNF", 9), true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Headless h;
        writeKitchen(dir, items);
        OnPort<> lpt(h.printers);
        c.keys(h.hb);
        int position = 2;
        ASSERT_TRUE(runScreen(h, entriesOf(items), position)) << c.what << "\n" << h.dump();
        EXPECT_EQ(position, 2) << c.what;
        std::string setup = dir.read("SETUP.DAT");
        ASSERT_EQ(setup.size(), 54u) << c.what;
        EXPECT_EQ(setup.substr(27, 9), c.settings) << c.what;
        EXPECT_EQ(setup[52], 1) << c.what;
        // Esc alone saves the settings but must send nothing to the printer.
        EXPECT_EQ(!lpt->received.empty(), c.printed) << c.what;
        if (c.printed) {
            EXPECT_EQ(lpt->received.back(), '\f') << c.what;
        }
    }
}

TEST(MenuItemReport, CancelledOnTheFormsEscButton) {
    TempDir dir;
    Headless h;
    writeKitchen(dir, {chili()});
    OnPort<> lpt(h.printers);
    lpt->notReady = true;
    // With the printer not ready, F10 leaves a form waiting. The click hits its Esc button, and
    // the last Esc leaves the printing screen itself.
    h.hb.key(kKeyF10).click(21, 47).key(kKeyEsc);
    int position = 1;
    ASSERT_TRUE(runScreen(h, entriesOf({chili()}), position)) << h.dump();
    EXPECT_EQ(lpt->received, "") << "nothing sent";
    EXPECT_EQ(h.hb.chirps(), 1);
}

// From the main menu: F10 of the menu item listing on its second entry.
TEST(MenuItemReport, FromTheMenuItemListing) {
    TempDir dir;
    Headless h;
    std::vector<MenuItem> items = {chili(), plate(2, "Pie", 3, 0, 0, "DESSERT")};
    writeKitchen(dir, items);
    OnPort<> lpt(h.printers);
    // Sorted by department: DESSERT first, then SOUP.
    h.hb.key(' ').type("3").key(kKeyDown).key(kKeyF10).key(kKeyF10).key(kKeyEsc);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(1, 32, 17), "Menu Item Listing") << h.dump();
    auto lines = printedLines(lpt->received);
    // Six lines of title and headings, three for the item and the form feed. Notes are on by
    // default, but Chili has none to print.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].substr(0, 46),
              "  Report date " + todayShortDateText(h.con) + "     Menu Item(s): Chili");
    EXPECT_EQ(lines[6].substr(2, 5), "Chili");
    EXPECT_EQ(lines[9], "<FF>");
    EXPECT_EQ(dir.read("SETUP.DAT").size(), 54u);
}
