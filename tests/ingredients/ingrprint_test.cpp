/*
 * Checks the ingredient report from the single block of lines up to the print screen. The lower
 * tests set up a PrintRun by hand, call printIngredients with a listing and a choice, and take
 * apart the bytes that the fake printer port received. The print screen tests drive the form with
 * scripted keys and look at the frames, the printed pages and SETUP.DAT. Line positions recur
 * throughout: without a top margin, page one has the date line, a blank line and four heading
 * lines, so its first block begins at index 6.
 */
#include <gtest/gtest.h>

#include <functional>

#include "storage/dates.h"
#include "storage/settings.h"
#include "fixtures.h"
#include "kitchen/costing.h"
#include "ingredients/ingrprint.h"
#include "listingfix.h"
#include "support/harness.h"
#include "support/printout.h"

namespace {

// The gap between the fields of a block's first line; the selection test also uses it to recognise
// such lines.
const std::string kBlank4 = "    ";

// The second note is left empty on purpose, so that a block with notes must close up the gap
// between the first and the third.
Ingredient tomatoes() {
    Ingredient a = sampleIngredient(1, "Tomatoes, diced", "Grocery", "Sysco");
    a.packUnit = "#10 can";
    a.packCnt = 6;
    a.usedBy = "cup";
    a.cntPerPk = 12;
    a.yield = 90;
    a.purcCost = 30;
    a.unitCost = ingredientUnitCost(a.purcCost, a.packCnt, a.cntPerPk, a.yield);
    a.costDate = 16863; // 03-02-2026
    a.note1 = "Drain before measuring.";
    a.note3 = "Keep cool.";
    return a;
}

// A kitchen of n ingredients in the current directory, and its listing.
IngredientListing kitchenOf(const TempDir& dir, std::vector<Ingredient> list) {
    // File and listing get the same order here. A test that needs them to differ writes INGRED.DAT
    // itself and builds the listing separately.
    dir.write("INGRED.DAT", ingredientFile(list));
    return listingOf(list);
}

// Margins and page length keep the defaults of PrintRun; a test that needs others sets them on the
// result before printing.
PrintRun runFor(Headless& h, char headings = 'A') {
    PrintRun run{h.con, h.printers};
    run.port = 1;
    run.headingsOnAllPages = headingsOnAllPages(headings);
    return run;
}

// The selection may have at most 33 characters, as the padding length would wrap below zero beyond
// that. The longest choice just fits: "Dept=" 5, department 8, " & " 3, "Vendor=" 7 and vendor 10
// make 33. The date is the day the headless console is expected to report.
std::string dateLine(const std::string& selection) {
    return "Report date 03-16-26     Ingredient(s): " + selection + std::string(33 - selection.size(), ' ');
}

} // namespace

// With notes the block has two lines of data, one line for each note that is filled in, and a
// closing blank line: 2 + 2 + 1 = 5 here. Without notes it has 3, the size the page break figures
// further down rely on.
TEST(IngredientReport, BlockLines) {
    auto b = ingredientBlock(tomatoes(), true);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0], "Tomatoes, diced          " + kBlank4 + "Sysco     " + kBlank4 + "Grocery " + kBlank4 + "03-02-26");
    EXPECT_EQ(b[1], "  $30.00   Case      #10 can        6.0   cup          12.0     90.0%    $0.4630");
    EXPECT_EQ(b[1].size(), 80u);
    EXPECT_EQ(b[2], std::string(9, ' ') + "Drain before measuring." + std::string(30, ' '));
    EXPECT_EQ(b[3], std::string(9, ' ') + "Keep cool." + std::string(43, ' '));
    EXPECT_EQ(b[4], "");
    EXPECT_EQ(ingredientBlock(tomatoes(), false).size(), 3u);
    Ingredient wide = tomatoes();
    wide.yield = 2345.6f;
    // The column keeps its six characters: 2345.6 loses its leading 23 and a percent sign takes
    // their place, so the columns to the right do not shift.
    EXPECT_EQ(ingredientBlock(wide, false)[1].substr(63, 6), "%45.6%") << "too wide for its picture";
}

TEST(IngredientReport, ChoicesFromTheHighlightedEntry) {
    Ingredient basil = sampleIngredient(1, "Basil", "Produce", "Miller");
    Ingredient shell = sampleIngredient(2, "Pizza shell", "Bakery", "Sysco");
    IngredientListing l = listingOf({shell, basil});
    // Positions count from 1, so 2 picks Basil, although it is the first record by number.
    auto c = ingredientReportChoices(l, 2);
    EXPECT_EQ(c[0], "Basil                    ");
    EXPECT_EQ(c[1], "Dept=Produce ");
    EXPECT_EQ(c[2], "Vendor=Miller    ");
    EXPECT_EQ(c[3], "Dept=Produce & Vendor=Miller    ");
    EXPECT_EQ(c[4], "All Ingredients");
    EXPECT_EQ(c[5], "All with $0 portion cost");
    struct Case {
        std::string text;
        int choice;
    };
    // Trailing spaces must not matter in either direction: the text may be padded further than the
    // choice, as with Basil, or be shorter than it, as with "Dept=Produce". A text that matches no
    // choice gives 0.
    const Case cases[] = {{"Basil" + std::string(28, ' '), 1},
                          {"Dept=Produce", 2},
                          {"Vendor=Miller" + std::string(20, ' '), 3},
                          {"Dept=Produce & Vendor=Miller", 4},
                          {"All Ingredients", 5},
                          {"All with $0 portion cost         ", 6},
                          {"Something else", 0}};
    for (const auto& k : cases) EXPECT_EQ(ingredientReportChoiceOf(k.text, c), k.choice) << k.text;
}

TEST(IngredientReport, SelectionsByDepartmentAndVendor) {
    TempDir dir;
    Headless h;
    auto mk = [](int n, const char* d, const char* dept, const char* vendor) { return sampleIngredient(n, d, dept, vendor); };
    // Basil, the highlighted entry, sets department Produce and vendor Miller. The others differ
    // in letter case, which is ignored, or in the name itself: Produce2 must not pass as Produce,
    // since the whole name is compared and not just its beginning.
    IngredientListing l = kitchenOf(dir, {mk(1, "Basil", "Produce", "Miller"), mk(2, "Leeks", "PRODUCE", "Sysco"),
                                          mk(3, "Chives", "Produce2", "miller"), mk(4, "Flour", "Bakery", "MILLER"),
                                          mk(5, "Mint", "produce", "Miller")});
    struct Case {
        int choice;
        std::vector<std::string> printed;
    };
    const Case cases[] = {{kReportOne, {"Basil"}},
                          {kReportDept, {"Basil", "Leeks", "Mint"}},
                          {kReportVendor, {"Basil", "Chives", "Flour", "Mint"}},
                          {kReportDeptVendor, {"Basil", "Mint"}},
                          {kReportAll, {"Basil", "Leeks", "Chives", "Flour", "Mint"}}};
    for (const auto& c : cases) {
        OnPort<> lpt(h.printers);
        PrintRun run = runFor(h);
        // Choices are numbered from 1 while the array of texts counts from 0, hence the minus one.
        printIngredients(h.files, run, l, 1, c.choice,
                         ingredientReportChoices(l, 1)[size_t(c.choice - 1)], false);
        std::vector<std::string> got;
        auto lines = printedLines(lpt->received);
        EXPECT_EQ(lines[0], dateLine(ingredientReportChoices(l, 1)[size_t(c.choice - 1)]));
        // A block's first line is 25 + 4 + 10 + 4 + 8 + 4 + 8 = 63 characters long, which sets it
        // apart from the 80 of the cost line and from blank filler.
        for (size_t i = 6; i < lines.size(); ++i) // after the page heading
            if (lines[i].size() == 63 && lines[i].substr(25, 4) == kBlank4) got.push_back(trimRight(lines[i].substr(0, 25)));
        EXPECT_EQ(got, c.printed) << c.choice;
        EXPECT_EQ(lpt->received.back(), '\f');
        bool footer = lpt->received.find("Page  1\r") != std::string::npos;
        EXPECT_EQ(footer, c.choice != kReportOne) << "one item: a form feed only";
    }
}

TEST(IngredientReport, ZeroCostChoice) {
    TempDir dir;
    Headless h;
    Ingredient a = sampleIngredient(1, "Basil");
    Ingredient b = sampleIngredient(2, "Water");
    // A pack count of 0 makes the unit cost a division by zero, which gives cost 0 and so brings
    // the record under the zero cost choice.
    b.packCnt = 0;
    b.unitCost = ingredientUnitCost(b.purcCost, b.packCnt, b.cntPerPk, b.yield);
    EXPECT_EQ(b.unitCost, 0) << "a failed division gives 0";
    IngredientListing without = kitchenOf(dir, {a});
    EXPECT_FALSE(anyZeroCostIngredient(h.ctx(), without));
    IngredientListing with = kitchenOf(dir, {a, b});
    EXPECT_TRUE(anyZeroCostIngredient(h.ctx(), with));
    OnPort<> lpt(h.printers);
    PrintRun run = runFor(h);
    printIngredients(h.files, run, with, 1, kReportZeroCost, "All with $0 portion cost", false);
    auto pages = printedPages(lpt->received);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][0], dateLine("All with $0 portion cost"));
    EXPECT_EQ(pages[0][6].substr(0, 5), "Water");
    // Water's block fills indexes 6 to 8, so a second item would begin at index 9.
    EXPECT_EQ(pages[0][9], "") << "nothing more listed";
}

TEST(IngredientReport, PageLayout) {
    struct Case {
        char headings;
        int top;
        std::vector<int> blocksPerPage;
    };
    // 60 lines, bottom margin 0, notes off, 20 ingredients of 3 lines.
    const Case cases[] = {{'A', 0, {17, 3}}, {'F', 0, {17, 3}}, {'a', 2, {16, 4}}};
    for (const auto& c : cases) {
        TempDir dir;
        Headless h;
        std::vector<Ingredient> list;
        for (int i = 1; i <= 20; ++i) list.push_back(sampleIngredient(i, numbered(i)));
        IngredientListing l = kitchenOf(dir, list);
        OnPort<> lpt(h.printers);
        PrintRun run = runFor(h, c.headings);
        run.topMargin = c.top;
        printIngredients(h.files, run, l, 1, kReportAll, "All Ingredients", false);
        auto pages = printedPages(lpt->received);
        ASSERT_EQ(pages.size(), c.blocksPerPage.size()) << c.headings;
        auto headings = ingredientColumnHeadings();
        // Runs on across the pages, so an item lost or printed twice at a page break shows up as a
        // wrong name.
        int item = 1;
        for (size_t p = 0; p < pages.size(); ++p) {
            const auto& pg = pages[p];
            ASSERT_EQ(pg.size(), 59u) << c.headings << " page " << p + 1 << " ends with the footer on line 59";
            size_t at = 0;
            for (int i = 0; i < c.top; ++i) EXPECT_EQ(pg[at++], "");
            if (p == 0) {
                EXPECT_EQ(pg[at++], dateLine("All Ingredients"));
                EXPECT_EQ(pg[at++], "");
            }
            // With F the headings appear on the first page only, so on page two the blocks start
            // right after the top margin.
            if (p == 0 || c.headings != 'F') {
                for (const auto& h : headings) EXPECT_EQ(pg[at++], h) << c.headings << " page " << p + 1;
            }
            for (int b = 0; b < c.blocksPerPage[p]; ++b, ++item) {
                EXPECT_EQ(pg[at].substr(0, 7), numbered(item)) << c.headings << " line " << at + 1;
                at += 3;
            }
            while (at < 58) EXPECT_EQ(pg[at++], "") << c.headings << " page " << p + 1 << " line " << at;
            EXPECT_EQ(pg[58], pageFooterText(int(p) + 1) + "<CR>");
        }
    }
}

TEST(IngredientReport, NotesEnlargeTheBlockInThePageCheck) {
    TempDir dir;
    Headless h;
    std::vector<Ingredient> list;
    for (int i = 1; i <= 12; ++i) {
        Ingredient in = sampleIngredient(i, numbered(i));
        // Two notes make each block 2 + 2 + 1 = 5 lines, so the page check has to use the real
        // size of the block rather than the usual 3.
        in.note1 = "First note";
        in.note2 = "Second note";
        list.push_back(in);
    }
    IngredientListing l = kitchenOf(dir, list);
    OnPort<> lpt(h.printers);
    PrintRun run = runFor(h);
    printIngredients(h.files, run, l, 1, kReportAll, "All Ingredients", true);
    auto pages = printedPages(lpt->received);
    // Blocks of 5 from line 7: the 11th would start on line 57 (57 + 5 >= 60).
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0][6 + 50], "") << "line 57 is filler";
    EXPECT_EQ(pages[0][6 + 45].substr(0, 7), numbered(10));
    // The second page has no date line, only the four heading lines, so its first block is at
    // index 4.
    EXPECT_EQ(pages[1][4].substr(0, 7), numbered(11));
}

// A catalogue large enough to be read and laid out by several threads, and
// in more than one stretch, prints exactly what a block-by-block run over
// the same listing prints: the same blocks in the listing's order, the
// same page breaks.
TEST(IngredientReport, LargeCatalogueMatchesBlockByBlock) {
    TempDir dir;
    Headless h;
    const std::vector<Ingredient> inFile = variedIngredients(70000, 7, [](Ingredient& in, uint32_t r) {
        const char* depts[] = {"Produce", "Dairy", "Bakery"};
        in.descr = "Item " + std::to_string(r % 100003);
        in.dept = depts[r % 3];
        in.purcCost = double(r % 99900) / 100;
        in.costDate = int16_t(16000 + r % 900);
        if (r % 5 == 0) in.note1 = "Note one";
        if (r % 7 == 0) in.note3 = "Note\fthree"; // a control byte in a damaged record
    });
    dir.write("INGRED.DAT", ingredientFile(inFile));
    // Listed in another order than the file's, with an entry whose record is missing.
    std::vector<Ingredient> listed = outOfFileOrder(inFile);
    Ingredient missing = sampleIngredient(99999, "Missing");
    // The report passes over an entry without a record and goes on, whereas the export fails on
    // one. The reference loop below therefore skips this number.
    listed.insert(listed.begin() + 12345, missing);
    IngredientListing l = listingOf(listed);

    struct Case {
        int choice;
        bool notes;
        char headings;
        int bottom;
    };
    // The two cases differ in every setting, so that notes, department filter, heading mode and
    // bottom margin are all exercised with two large runs.
    for (const Case c : {Case{kReportAll, true, 'A', 0}, Case{kReportDept, false, 'F', 3}}) {
        auto setUp = [&] {
            PrintRun run = runFor(h, c.headings);
            run.bottomMargin = c.bottom;
            return run;
        };
        const std::string selection = ingredientReportChoices(l, 1)[size_t(c.choice - 1)];
        std::string got;
        PrintRun run = setUp();
        {
            // The inner scope detaches this port before the reference run attaches its own; the
            // bytes are copied out first because they go with it.
            OnPort<> lpt(h.printers);
            printIngredients(h.files, run, l, 1, c.choice, selection, c.notes);
            got = lpt->received;
        }
        OnPort<> want(h.printers);
        PrintRun ref = setUp();
        // The reference run repeats the report's opening by hand. The order matters: the headings
        // must be set before they are printed, and the margin and date lines count towards the
        // position that pageCheck works from.
        ref.columnHeadings = ingredientColumnHeadings();
        printTopMargin(ref);
        sendReportLine(ref, "Report date " + todayShortDateText(h.con) +
                                "     Ingredient(s): " + padTo(selection, 33));
        sendReportLine(ref, "");
        printColumnHeadings(ref);
        for (const Ingredient& in : listed) {
            // Comparing the department exactly is enough here, as the varied records spell each of
            // the three names in one way only.
            if (in.ingrNum == missing.ingrNum || (c.choice == kReportDept && in.dept != listed[0].dept)) continue;
            const auto block = ingredientBlock(in, c.notes);
            // The check comes before the block is sent, with its full size, so that a block is not
            // split over two pages.
            pageCheck(ref, int(block.size()));
            sendReportLines(ref, block);
        }
        endReportPage(ref);
        // Guards against two empty or cut-off outputs passing as equal.
        ASSERT_GT(want->received.size(), 1000000u);
        EXPECT_TRUE(got == want->received) << c.choice;
        // On a mismatch this prints where the first page ends in each output, which the plain true
        // or false above does not tell.
        EXPECT_EQ(got.find('\f'), want->received.find('\f'));
        EXPECT_EQ(run.page, ref.page);
    }
}

TEST(IngredientReport, SettingsDefaultsAndSave) {
    TempDir dir;
    Headless h;
    h.settings = Settings{};
    PrintSettings p = loadPrintSettings(h.ctx(), ReportKind::Ingredient);
    const ReportLayout& s = p.layout;
    EXPECT_TRUE(fileExists(h.files, "SETUP.DAT")) << "created empty";
    EXPECT_EQ(dir.read("SETUP.DAT"), "");
    EXPECT_EQ(s.linesPerPage, 60);
    EXPECT_EQ(s.notes, 'Y');
    EXPECT_EQ(s.headings, 'A');
    EXPECT_EQ(p.port, 1);
    EXPECT_EQ(s.topMargin + s.bottomMargin, 0);

    // The settings share one 54-byte record with others. Numbers take two bytes, low byte first:
    // top margin at 2, bottom margin at 4, lines per page at 6 and port at 52, while notes and
    // headings are single characters at 8 and 9.
    std::string rec(54, '\0');
    rec[0] = 7; // the ingredient sort order stays
    rec[2] = 3;
    dir.write("SETUP.DAT", rec);
    EXPECT_EQ(loadPrintSettings(h.ctx(), ReportKind::Ingredient).layout.topMargin, 3);
    ASSERT_TRUE(savePrintSettings(h.ctx(), ReportKind::Ingredient, {{2, 1, 66, 'N', 'F', 'S'}, 3}));
    std::string want(54, '\0');
    // Saving must change only the report's own bytes, so the sort order at byte 0 has to survive.
    // The 'S' passed in the layout has no place in the expected record.
    want[0] = 7;
    want[2] = 2;
    want[4] = 1;
    want[6] = 66;
    want[8] = 'N';
    want[9] = 'F';
    want[52] = 3;
    EXPECT_EQ(dir.read("SETUP.DAT"), want);
    h.settings = Settings{};
}

// ---- The print screen ----------------------------------------------------------

namespace {

// A complete setting for one run of the print screen. The member order matters: lpt is attached to
// the printers of h, so h has to be built before it and destroyed after it. Keys, hooks and any
// SETUP.DAT must be in place before run is called; run gives true when the screen was left, not
// when the script ran out.
struct PrintScreen {
    TempDir dir;
    Headless h;
    OnPort<> lpt{h.printers};
    IngredientListing listing;
    explicit PrintScreen(std::vector<Ingredient> list) {
        h.settings = Settings{};
        resetMouse(h.con);
        listing = kitchenOf(dir, std::move(list));
    }
    ~PrintScreen() { h.settings = Settings{}; }
    bool run(int position = 1) {
        return h.run([&] { printIngredientReport(listing, position, h.ctx(colourScreenColors(7))); });
    }
};

// Basil at position 2 is the entry the tests highlight. Leeks shares its department in another
// letter case, Flour shares nothing with it, and no record has a zero cost.
std::vector<Ingredient> produceKitchen() {
    Ingredient b = sampleIngredient(2, "Basil", "Produce", "Miller");
    return {sampleIngredient(1, "Flour", "Bakery", "Sysco"), b, sampleIngredient(3, "Leeks", "produce", "Farm")};
}

} // namespace

TEST(IngredientPrintScreen, FormSettingsAndSeveralReportsInARow) {
    PrintScreen p(produceKitchen());
    // Tab moves to the top margin, 2 is typed there and a second Tab leaves the field. Each F10
    // then prints one report, with the form staying open in between, and Esc closes it.
    p.h.hb.key(kKeyTab).type("2").key(kKeyTab).key(kKeyF10).key(kKeyF10).key(kKeyEsc);
    // Written to the row where the form puts its title, so the text is covered during the run and
    // can only be back if the screen was restored.
    writeAt(p.h.con, "listing underneath", 5, 1, 0x1F);
    std::string form;
    p.h.hb.onPresent = [&](const Grid&) {
        if (form.empty() && p.h.rowText(5).find("Ingredient Printing") != std::string::npos) form = p.h.dump();
    };
    ASSERT_TRUE(p.run(2));
    EXPECT_NE(form.find("Basil"), std::string::npos);
    EXPECT_EQ(p.h.rowText(5).substr(0, 18), "listing underneath") << "screen restored";
    auto pages = printedPages(p.lpt->received);
    ASSERT_EQ(pages.size(), 2u) << "two single-item reports";
    for (const auto& pg : pages) {
        // Top margin 2, date line and blank 2, headings 4, block 3: a single-item report stops
        // there, without filler or footer.
        ASSERT_EQ(pg.size(), 2u + 2 + 4 + 3);
        EXPECT_EQ(pg[0], "");
        EXPECT_EQ(pg[2], dateLine("Basil"));
        EXPECT_EQ(pg[8].substr(0, 5), "Basil");
    }
    std::string setup = p.dir.read("SETUP.DAT");
    ASSERT_EQ(setup.size(), 54u);
    EXPECT_EQ(setup[2], 2);
    EXPECT_EQ(setup[6], 60);
    EXPECT_EQ(setup.substr(8, 2), "YA");
    EXPECT_EQ(setup[52], 1);
}

TEST(IngredientPrintScreen, ChoicesFromThePickList) {
    using Moves = std::function<void(HeadlessBackend&)>;
    auto downs = [](int n) { return [n](HeadlessBackend& hb) { for (int i = 0; i < n; ++i) hb.key(kKeyDown); }; };
    struct Case {
        Moves move; // in the open list
        std::string selection;
        std::vector<std::string> printed; // descriptions; empty: nothing printed
    };
    // The list opens on the first choice, so n steps down reach choice n + 1. One wheel notch goes
    // from 1 to 4, and Down makes it 5, all ingredients. Two notches would reach 7 but stop at 6;
    // one notch back gives 3, and Up gives 2, the department.
    const Case cases[] = {{downs(1), "Dept=Produce ", {"Basil", "Leeks"}},
                          {downs(2), "Vendor=Miller    ", {"Basil"}},
                          {downs(4), "All Ingredients", {"Flour", "Basil", "Leeks"}},
                          {downs(5), "All with $0 portion cost", {}},
                          // The wheel: three lines a notch, stopping at the end.
                          {[](HeadlessBackend& hb) { hb.wheel(14, 40, 1).key(kKeyDown); }, "All Ingredients",
                           {"Flour", "Basil", "Leeks"}},
                          {[](HeadlessBackend& hb) { hb.wheel(14, 40, 2).wheel(14, 40, -1).key(kKeyUp); },
                           "Dept=Produce ", {"Basil", "Leeks"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        PrintScreen p(produceKitchen());
        p.h.hb.key(kKeyEnter);
        c.move(p.h.hb);
        p.h.hb.key(kKeyEnter).key(kKeyF10).key(kKeyEsc);
        bool noZero = false;
        p.h.hb.onPresent = [&](const Grid&) { noZero |= p.h.rowText(12).find("No $0 cost items found.") != std::string::npos; };
        ASSERT_TRUE(p.run(2)) << c.selection;
        auto lines = printedLines(p.lpt->received);
        if (c.printed.empty()) {
            EXPECT_TRUE(noZero);
            EXPECT_EQ(p.lpt->received, "");
            continue;
        }
        ASSERT_GT(lines.size(), 6u) << c.selection;
        EXPECT_EQ(lines[0], dateLine(c.selection));
        std::vector<std::string> got;
        // Blocks are three lines long as no record has notes, and the first blank line in a
        // block's place is the page filler.
        for (size_t i = 6; i < lines.size(); i += 3) {
            if (lines[i].empty()) break;
            got.push_back(trimRight(lines[i].substr(0, 25)));
        }
        EXPECT_EQ(got, c.printed) << c.selection;
    }
}

TEST(IngredientPrintScreen, CancelAtTheReadinessTestGoesBackToTheForm) {
    PrintScreen p(produceKitchen());
    p.lpt->notReady = true;
    bool dialogue = false;
    p.h.hb.onPresent = [&](const Grid&) { dialogue |= p.h.rowText(12).find("Printer not ready.") != std::string::npos; };
    // The click chooses Cancel in the dialogue. The gap of 40 ticks, about 2.2 seconds, keeps Esc
    // apart from it, so that Esc is left for the form.
    p.h.hb.key(kKeyF10).click(21, 47).gapTicks(40).key(kKeyEsc);
    ASSERT_TRUE(p.run(1));
    EXPECT_TRUE(dialogue);
    EXPECT_EQ(p.lpt->received, "");
    // The job is closed once even though no byte was sent.
    EXPECT_EQ(p.lpt->endJobs, 1);
}

TEST(IngredientPrintScreen, DamagedSettingsAreCheckedBeforeF10Prints) {
    struct Case {
        const char* what;
        int at;        // byte offset of the 16-bit setting in SETUP.DAT
        int16_t value; // as a damaged file holds it
        const char* shown;
    };
    // The message names the value as the form shows it: 5000 appears as 50.
    const Case cases[] = {
        {"lines per page", 6, 5000, "50"},
        {"bottom margin", 4, 99, "99"},
    };
    for (const auto& c : cases) {
        PrintScreen p(produceKitchen());
        std::string setup(54, '\0');
        setup[6] = 60;
        setup[52] = 1;
        // Low byte first: 5000 is 0x1388, stored as 0x88 and then 0x13.
        setup[size_t(c.at)] = char(c.value & 0xFF);
        setup[size_t(c.at + 1)] = char(c.value >> 8);
        p.dir.write("SETUP.DAT", setup);
        std::string message;
        p.h.hb.onPresent = [&](const Grid&) {
            for (int r = 1; r <= 25 && message.empty(); ++r)
                if (p.h.rowText(r).find("Value out of range!") != std::string::npos) message = p.h.rowText(r);
        };
        // One Esc is for the message and one for the form; with a single one the script would run
        // out while the screen was still open.
        p.h.hb.key(kKeyF10).key(kKeyEsc).key(kKeyEsc);
        ASSERT_TRUE(p.run(2)) << c.what;
        EXPECT_NE(message.find(std::string("(") + c.shown + ")"), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(p.lpt->received, "") << c.what << ": nothing printed";
        EXPECT_EQ(p.dir.read("SETUP.DAT"), setup) << c.what << ": nothing written back";
    }
}
