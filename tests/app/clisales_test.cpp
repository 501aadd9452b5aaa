// zarvo import sales, run as the built program on a small kitchen: what the
// mix file holds afterwards, what was printed, and what the mix editor then
// shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <tuple>

#include "clirun.h"
#include "menumix/mixfix.h"
#include "storage/fields.h"
#include "support/fsfaults.h"

using namespace clirun;

namespace {

// The literal is cut before the last "e" because a hex escape takes in every hex digit that
// follows: "\x82e" would be read as one number too large for a char.
const std::string kCreme = "Cr\x8A" "me br\x96l\x82" "e"; // code page 437

// A menu item's number is its place in this list, counted from 1, and the tests rely on it; new
// items belong at the end. The two Burgers make a description that fits two items, and the free
// slot a number that fits none. The last two figures are the price and the food cost of one plate.
const std::vector<KitchenItem> kMenu = {
    {"Chili", "Soups", 4.50, 1.234},     // 1
    {kCreme, "Dessert", 6.00, 1.10},     // 2
    {"Pie", "Dessert", 5.25, 0.875},     // 3
    {"Burger", "Grill", 12.95, 3.4567},  // 4
    {"Burger", "Kids", 8.00, 2.00},      // 5
    {"", "", 0, 0},                      // 6, a free slot
    {"Fish, fried", "Grill", 9.50, 2.75}, // 7
};

// Entries as the mix editor saves them: description, quantity in tenths,
// menu item number.
using Entries = std::vector<std::tuple<std::string, int64_t, int32_t>>;
// Quantities are given in whole tenths so that the expected value is exact until the last step: 45
// becomes 4.5 and then the nearest float. The bytes are compared with the file whole, so a
// quantity that is off by the smallest float step fails.
std::string mixOf(const Entries& entries) {
    MixList mix;
    for (const auto& [descr, tenths, num] : entries) mix.push_back({descr, float(double(tenths) / 10.0), num});
    return mixBytes(mix);
}

// The additions go to the end, so a test can give --mix a second time after the one set here; the
// usage tests count on the later name being looked at.
std::vector<std::string> salesArgs(std::vector<std::string> more) {
    std::vector<std::string> a{"import", "sales", "pos.csv", "--mix", "WEEK.MMX"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// The kitchen with last week's mix: Chili twice, Pie, and an entry whose
// record 7 has since been given to another item.
const Entries kLastWeek = {{"Chili", 100, 1}, {"Pie", 30, 3}, {"Chili", 40, 1}, {"Fish and chips", 70, 7}};
// The quantities are 10.0, 3.0, 4.0 and 7.0, in all 24.0, which the report's old total has to
// show. Entry 4 still says "Fish and chips" while menu item 7 is "Fish, fried".
void writeKitchenWithMix(const TempDir& dir) {
    writeKitchen(dir, kMenu);
    dir.write("WEEK.MMX", mixOf(kLastWeek));
}

// Splits at white space of any length, so the blanks that line up the columns of a screen row give
// no empty words. The empty braces are the iterator that marks the end of the stream.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    return std::vector<std::string>{std::istream_iterator<std::string>(in), {}};
}

// A figure as the screens show it, without its thousands separators.
std::string plain(std::string s) {
    // For example "1,250.5" becomes "1250.5", the form export mix writes.
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    return s;
}

// Cells of a report by row and column header.
struct CellWanted {
    size_t row;
    const char* column;
    const char* text;
};
// Row 0 is the header, so row 1 is the first entry and the totals come after the last.
void expectCells(const Table& t, std::initializer_list<CellWanted> wanted) {
    for (const auto& w : wanted)
        if (w.row < t.size()) {
            EXPECT_EQ(cell(t, w.row, w.column), w.text) << "row " << w.row << ", " << w.column;
        } else {
            // A missing row is a failure of its own and is never read; the remaining cells are
            // still checked.
            ADD_FAILURE() << "no row " << w.row;
        }
}

} // namespace

// The forms a till's file comes in, each making a new mix with these entries.
TEST(ImportSales, FileFormsAreRead) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> args;
        Entries want;
    };
    // Quantities are worked out in tenths: "1,250" is 1250 plates and so 12500, Pie's 1 and 3.5
    // make 4.5 and so 45. Chili's 0.25 and 0.2 add up to 0.45 and then round to 0.5; Pie's 0.04
    // rounds to 0, yet its entry is made. Where a row has both a number and a description the
    // number decides: "3,Chili,1" is a plate of Pie. A row without a number goes by its
    // description.
    const Case cases[] = {
        {"description and quantity", "description,quantity\nChili,10\n", {}, {{"Chili", 100, 1}}},
        {"by number", "number,quantity\n3,2\n", {}, {{"Pie", 20, 3}}},
        {"CRLF, BOM, semicolons, quoted text and number",
         "\xEF\xBB\xBF" "Description;Quantity\r\n\"Fish, fried\";\"12\"\r\n", {}, {{"Fish, fried", 120, 7}}},
        {"tabs and Windows-1252", "description\tquantity\nCr\xE8me br\xFBl\xE9" "e\t4\n", {}, {{kCreme, 40, 2}}},
        {"UTF-8, letter case", "description,quantity\nCR\xC3\xA8ME br\xC3\xBBl\xC3\xA9" "e,4\n", {}, {{kCreme, 40, 2}}},
        {"the till's own headers", "Item,Qty Sold,Net Sales\nPie,\"1,250\",\"6,562.50\"\n",
         {"--column", "description=Item", "--column=quantity=qty sold"}, {{"Pie", 12500, 3}}},
        {"case and blanks in text and headers", " DESCRIPTION , Quantity \n\"  CHILI \",3\n", {}, {{"Chili", 30, 1}}},
        {"rows of one item add up, in the order first named", "description,quantity\nPie,1\nChili,2\nPie,3.5\n", {},
         {{"Pie", 45, 3}, {"Chili", 20, 1}}},
        {"a refund takes plates back", "description,quantity\nChili,5\nChili,-2\n", {}, {{"Chili", 30, 1}}},
        {"rounded to tenths once added up", "description,quantity\nChili,0.25\nChili,0.2\nPie,0.04\n", {},
         {{"Chili", 5, 1}, {"Pie", 0, 3}}},
        {"the number before the description", "number,description,quantity\n3,Chili,1\n,Chili,2\n", {},
         {{"Pie", 10, 3}, {"Chili", 20, 1}}},
        {"the mix form's largest quantity", "description,quantity\nChili,\"9,999.9\"\n", {}, {{"Chili", 99999, 1}}},
        {"a quoted line end inside a field", "description,quantity,note\nChili,1,\"a\nb\"\nPie,2,x\n", {},
         {{"Chili", 10, 1}, {"Pie", 20, 3}}},
        {"nothing sold", "description,quantity\nChili,0\n", {}, {{"Chili", 0, 1}}},
        {"the name in another letter case, without .MMX", "description,quantity\nChili,1\n",
         {"--mix", "week"}, {{"Chili", 10, 1}}},
    };
    for (const auto& c : cases) {
        // Each case has its own directory, so no WEEK.MMX is there from the case before and the
        // run must say "created".
        TempDir dir;
        writeKitchen(dir, kMenu);
        dir.write("pos.csv", c.file);
        ProcessRun r = zarvo(salesArgs(c.args));
        ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err;
        // The whole file is compared, so the order of the entries and the spelling of the
        // descriptions count as well: "CHILI" in the sales file is still stored as "Chili".
        EXPECT_EQ(dir.read("WEEK.MMX"), mixOf(c.want)) << c.what;
        EXPECT_NE(r.out.find("WEEK.MMX created."), std::string::npos) << c.what << "\n" << r.out;
    }
}

// An existing mix keeps its entries and their order; what the file names
// is replaced or added to, new items come last, the rest stays.
TEST(ImportSales, UpdatesAnExistingMix) {
    // This text takes the place of an entry's description in the file when the description no
    // longer fits the item of that number and the sales file does not name the item. The quantity
    // is kept.
    const std::string kMarker = "****** CONFIRM THIS ITEM!";
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> args;
        Entries want;
        std::vector<std::string> changes; // the report's Change column, entry by entry
    };
    // Chili has two entries, 10.0 and 4.0. Selling 12 replaces the first and sets the second to 0,
    // so that the mix holds 12.0 of it and not 16.0. With --add the first becomes 10.0 + 12 = 22.0
    // and the second keeps its 4.0. In the last case the quantities sold equal those stored, so
    // the report says "same", even for entry 4, whose description is corrected. An empty change
    // marks an entry the sales file left alone.
    const Case cases[] = {
        {"replaced; a later entry of the same item holds 0", "number,description,quantity\n,chili,12\n4,,2\n", {},
         {{"Chili", 120, 1}, {"Pie", 30, 3}, {"Chili", 0, 1}, {kMarker, 70, 7}, {"Burger", 20, 4}},
         {"changed", "", "changed", "confirm", "added"}},
        {"added to the first entry", "number,description,quantity\n,chili,12\n4,,2\n", {"--add"},
         {{"Chili", 220, 1}, {"Pie", 30, 3}, {"Chili", 40, 1}, {kMarker, 70, 7}, {"Burger", 20, 4}},
         {"changed", "", "", "confirm", "added"}},
        {"an entry named takes its item's description", "number,quantity\n7,7\n3,3\n", {},
         {{"Chili", 100, 1}, {"Pie", 30, 3}, {"Chili", 40, 1}, {"Fish, fried", 70, 7}},
         {"", "same", "", "same"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeKitchenWithMix(dir);
        dir.write("pos.csv", c.file);
        std::vector<std::string> args = salesArgs(c.args);
        args.push_back("--csv");
        ProcessRun r = zarvo(args);
        ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err;
        EXPECT_EQ(dir.read("WEEK.MMX"), mixOf(c.want)) << c.what;
        Table t = parseCsv(r.out);
        // One row for the headers and one for the totals besides the entries. This has to hold
        // before the rows are read by index below.
        ASSERT_EQ(t.size(), c.want.size() + 2) << c.what << "\n" << r.out;
        for (size_t k = 0; k < c.changes.size(); ++k) {
            // Row 0 is the header, so the change of entry k, counted from 0, is in row k + 1.
            EXPECT_EQ(cell(t, k + 1, "Change"), c.changes[k]) << c.what << " entry " << k + 1;
            EXPECT_EQ(cell(t, k + 1, "Entry"), std::to_string(k + 1));
        }
    }
    // The report's quantities before and after.
    TempDir dir;
    // A new directory, since each case above has already rewritten its mix.
    writeKitchenWithMix(dir);
    dir.write("pos.csv", "number,quantity\n1,12\n4,2\n");
    // Row 3 is Chili's second entry, which drops from 4.0 to 0.0. The new Burger entry has an
    // empty old quantity, not 0.0. The report gives entry 4 the item's present name, although the
    // file holds the marker there. The totals agree by chance of the figures: 10 + 3 + 4 + 7 = 24
    // before and 12 + 3 + 0 + 7 + 2 = 24 after.
    expectCells(csvOf(salesArgs({"--csv"})), {{1, "Old quantity", "10.0"},
                                              {1, "New quantity", "12.0"},
                                              {3, "Old quantity", "4.0"},
                                              {3, "New quantity", "0.0"},
                                              {4, "Description", "Fish, fried"},
                                              {5, "Old quantity", ""},
                                              {5, "New quantity", "2.0"},
                                              {6, "Description", "Totals"},
                                              {6, "Old quantity", "24.0"},
                                              {6, "New quantity", "24.0"}});
}

// A stored quantity the mix cannot use: named, it takes the quantity sold;
// not named, it stays as it was, without figures, and is said.
TEST(ImportSales, EntriesWithoutAUsableQuantity) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    // Both quantities are outside what an entry may hold, 0 to 9999.9: one is too large, the other
    // below zero.
    const MixList start = {{"Chili", 12345.0f, 1}, {"Pie", -1.0f, 3}};
    dir.write("WEEK.MMX", mixBytes(start));
    dir.write("pos.csv", "number,quantity\n1,5\n");
    std::vector<std::string> args = salesArgs({"--csv"});
    ProcessRun r = zarvo(args);
    // The status is 1 although the import is carried out: the file is written, but one entry could
    // not be counted.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("WEEK.MMX: entry 2 holds no usable number in: quantity; left out of the totals"),
              std::string::npos)
        << r.err;
    // Pie's -1 goes back into the file as it was; the import neither repairs nor drops an entry it
    // was not given sales for.
    EXPECT_EQ(dir.read("WEEK.MMX"), mixBytes({{"Chili", 5.0f, 1}, {"Pie", -1.0f, 3}}));
    Table t = parseCsv(r.out);
    // The headers, the two entries and the totals.
    ASSERT_EQ(t.size(), 4u) << r.out;
    // Chili's old quantity is left empty because it was unusable. The totals count Chili alone: 5
    // x 4.50 = 22.50.
    expectCells(t, {{1, "Old quantity", ""},
                    {1, "Change", "changed"},
                    {2, "Change", "broken"},
                    {2, "Revenue", ""},
                    {3, "New quantity", "5.0"},
                    {3, "Revenue", "22.50"}});
}

// Every refusal names its rows and writes nothing.
TEST(ImportSales, RefusalsWriteNothing) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> args;
        std::vector<std::string> said;
        // Set for the sum that is too large only together with what the mix already holds.
        bool existingOnly = false; // a refusal only an existing mix gives
    };
    const Case cases[] = {
        {"no number", "description,quantity\nChili,abc\n", {}, {"pos.csv line 2: the quantity \"abc\" is no number"}},
        {"decimal comma", "description;quantity\nChili;3,5\n", {}, {"line 2: the quantity \"3,5\" is no number"}},
        {"no quantity", "description,quantity\nChili,\n", {}, {"line 2: no quantity"}},
        {"free slot", "number,quantity\n6,1\n", {}, {"line 2: there is no menu item number 6"}},
        {"number past the file", "number,quantity\n99,1\n", {}, {"line 2: there is no menu item number 99"}},
        {"number that is none", "number,quantity\nA1,1\n", {}, {"line 2: the menu item number \"A1\" is no number"}},
        {"unknown description", "description,quantity\nFountain soda,212\n", {},
         {"line 2: no menu item is \"Fountain soda\""}},
        {"ambiguous", "description,quantity\nburger,1\n", {},
         {"line 2: menu items 4 and 5 are all \"burger\"; give the number"}},
        {"neither number nor description", "number,description,quantity\n,,3\n", {},
         {"line 2: neither a menu item number nor a description"}},
        {"more than a mix entry holds in all", "description,quantity\nPie,5000\nChili,1\nPie,5000\n", {},
         {"line 2: menu item 3 \"Pie\" adds up to 10000.0 sold, more than the 9999.9 a mix entry holds"}},
        {"more once added to the mix", "description,quantity\nChili,9990\n", {"--add"},
         {"line 2: menu item 1 \"Chili\" would hold 10000.0 in WEEK.MMX (10.0 there and 9990.0 sold)"}, true},
        {"less than none in all", "description,quantity\nChili,2\nChili,-3\n", {},
         {"line 2: menu item 1 \"Chili\" adds up to -1.0 sold; a quantity is 0 or more"}},
        {"--skip-unknown still stops for a bad row", "description,quantity\nSoda,1\nChili,x\n", {"--skip-unknown"},
         {"line 2: skipped: no menu item is \"Soda\"", "line 3: the quantity \"x\" is no number"}},
        {"ambiguous with --skip-unknown", "description,quantity\nBurger,1\n", {"--skip-unknown"},
         {"line 2: menu items 4 and 5 are all"}},
        {"every faulty row listed", "number,quantity\n1,x\n3,1\n99,1\n", {},
         {"line 2: the quantity \"x\"", "line 4: there is no menu item number 99",
          "pos.csv: nothing imported; 2 rows need attention"}},
        {"empty file", "", {}, {"pos.csv: is empty"}},
        {"header only", "description,quantity\r\n", {}, {"holds a header and no rows"}},
        {"not text", std::string("PK\x03\x04\0\0\x01", 7), {}, {"it is not a CSV file"}},
        {"quotes that do not pair", "description,quantity\nChili,\"3\n", {}, {"the quotes on line 2 do not pair up"}},
        {"no quantity column", "description,sold\nChili,3\n", {},
         {"no column is headed \"quantity\" (name it with --column quantity=HEADER)"}},
        {"no number or description column", "item,quantity\nChili,3\n", {},
         {"no column is headed \"number\" or \"description\""}},
        {"overridden header missing", "description,quantity\nChili,3\n", {"--column", "quantity=Qty Sold"},
         {"no column is headed \"Qty Sold\""}},
        {"two quantity columns", "description,quantity,Quantity\nChili,3,4\n", {},
         {"two columns are headed \"quantity\""}},
    };
    // WEEK.MMX exists and must stay as it is; NEW.MMX does not and must not appear.
    for (const char* mix : {"WEEK.MMX", "NEW.MMX"}) {
        for (const auto& c : cases) {
            // NEW.MMX has no 10.0 to add to, so 9990 would fit there and the import would go
            // through.
            if (c.existingOnly && std::string(mix) != "WEEK.MMX") continue;
            TempDir dir;
            writeKitchenWithMix(dir);
            dir.write("pos.csv", c.file);
            // Built here and not by salesArgs, which always names WEEK.MMX.
            std::vector<std::string> args{"import", "sales", "pos.csv", "--mix", mix};
            args.insert(args.end(), c.args.begin(), c.args.end());
            expectNothingWritten(args, c.said, std::string(c.what) + " " + mix);
        }
    }
}

TEST(ImportSales, UsageErrors) {
    TempDir dir;
    writeKitchenWithMix(dir);
    dir.write("pos.csv", "description,quantity\nChili,1\n");
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    // The bad names come after the good --mix that salesArgs puts in, so they must be refused even
    // though a usable name was given before. Each option belongs to one kind of import: --date to
    // prices, --add and --mix to sales, and the field names of --column differ as well.
    const Case cases[] = {
        {{"import", "sales", "pos.csv"}, "import sales needs --mix NAME.MMX"},
        {{"import", "sales", "--mix", "WEEK.MMX"}, "import sales needs a sales file"},
        {salesArgs({"--mix", "MY MIX"}), "--mix MY MIX: no mix file can be called so"},
        {salesArgs({"--mix", "LUNCH.X"}), "--mix LUNCH.X: no mix file can be called so"},
        {salesArgs({"--mix", "../WEEK.MMX"}), "no mix file can be called so"},
        {salesArgs({"--mix", ""}), "no mix file can be called so"},
        {salesArgs({"--column", "price=Qty"}), "--column: import sales has no field called price"},
        {{"import", "prices", "pos.csv", "--column", "quantity=Qty"}, "import prices has no field called quantity"},
        {salesArgs({"--date", "2026-01-01"}), "--date is for prices"},
        {{"import", "prices", "pos.csv", "--add"}, "--add is for sales"},
        {{"import", "prices", "pos.csv", "--mix", "WEEK"}, "--mix is for sales"},
    };
    // Taken once for all the cases: whichever of them writes something, the comparison after the
    // loop shows it.
    auto before = filesOf(dir.path());
    for (const auto& c : cases) {
        ProcessRun r = zarvo(c.args);
        // A wrong command line ends with 2, unlike a sales file that is refused, which ends with
        // 1.
        EXPECT_EQ(r.status, 2) << c.err << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // Compared without withoutIdleLockFile, so a usage error may not add even an empty lock file.
    EXPECT_EQ(filesOf(dir.path()), before);
    ProcessRun help = zarvo({"import", "sales", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zarvo import sales FILE --mix NAME.MMX [--add]"), std::string::npos) << help.out;
}

// Unknown rows passed over with --skip-unknown; the rest goes in.
TEST(ImportSales, SkipUnknown) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    dir.write("pos.csv", "description,quantity\nFountain soda,212\nPie,3\n");
    ProcessRun r = zarvo(salesArgs({"--skip-unknown"}));
    EXPECT_EQ(r.status, 0) << r.err;
    // A skipped row is still named on standard error, with its line, though the run succeeds.
    EXPECT_NE(r.err.find("pos.csv line 2: skipped: no menu item is \"Fountain soda\""), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("WEEK.MMX"), mixOf({{"Pie", 30, 3}}));
    // The first figure counts the rows read, the skipped one included: 2 rows, of which 1 is Pie
    // and 1 is skipped.
    EXPECT_NE(r.out.find("2 rows for 1 menu item, 1 row skipped."), std::string::npos) << r.out;

    // Nothing left to import: no mix is made.
    dir.write("pos.csv", "description,quantity\nFountain soda,212\n");
    // The first import made this file, so it has to go before the test can tell that the second
    // makes none.
    std::remove("WEEK.MMX");
    r = zarvo(salesArgs({"--skip-unknown"}));
    // A file whose rows are all skipped is no failure, unlike a file with a header and no rows.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists("WEEK.MMX"));
    EXPECT_NE(r.out.find("Nothing to change."), std::string::npos) << r.out;
}

// The report's totals are the mix editor's, as export mix gives them;
// --dry-run shows the same and writes nothing; the same sales again change
// nothing.
TEST(ImportSales, ReportAndDryRun) {
    TempDir dir;
    writeKitchenWithMix(dir);
    dir.write("pos.csv", "number,quantity\n1,12\n4,2.5\n");
    auto before = filesOf(dir.path());
    // The dry run has to come before the real one, because the real one changes the old quantities
    // that both reports show.
    Table dry = csvOf(salesArgs({"--dry-run", "--csv"}));
    EXPECT_EQ(filesOf(dir.path()), before);
    ProcessRun text = zarvo(salesArgs({"--dry-run"}));
    EXPECT_EQ(text.status, 0);
    // Added is Burger. Changed are both Chili entries, 10.0 to 12.0 and 4.0 to 0.0. Pie and the
    // fish stay as they were.
    EXPECT_NE(text.out.find("WEEK.MMX: 1 entry added, 2 changed, 2 as they were.\nDry run: nothing was written."),
              std::string::npos)
        << text.out;
    Table done = csvOf(salesArgs({"--csv"}));
    // Whole tables are compared, so the dry run must foretell every cell of the real report, the
    // Change column included.
    EXPECT_EQ(dry, done);

    // Exported after the import, so these figures are worked out from the file just written and
    // not from the report.
    Table mix = csvOf({"export", "mix", "WEEK.MMX"});
    // With equal sizes the same index means the same entry in both tables, down to the totals in
    // the last row.
    ASSERT_EQ(mix.size(), done.size());
    for (size_t k = 1; k < mix.size(); ++k)
        for (const char* col : {"Description", "Price", "Revenue", "Unit food cost", "Food cost", "Gross profit"})
            EXPECT_EQ(cell(done, k, col), cell(mix, k, col)) << col << " row " << k;
    // Food costs are rounded entry by entry before they are added: 14.81 + 2.63 + 19.25 + 8.64 =
    // 45.33, where the unrounded costs would give 45.32. The gross profit is 168.63 - 45.33 =
    // 123.30, and 45.33 / 168.63 is 26.9 %.
    const size_t totals = mix.size() - 1;
    // The quantity has another header in each table, so the loop above cannot compare it.
    EXPECT_EQ(cell(done, totals, "New quantity"), cell(mix, totals, "Quantity"));
    // Burger: 2.5 x 12.95 = 32.375 -> 32.38, 2.5 x 3.4567 = 8.64175 -> 8.64. The totals:
    // 12 x 4.50 + 3 x 5.25 + 0 + 7 x 9.50 + 32.38; 12 x 1.234 + 3 x 0.875 + 0 + 7 x 2.75 + 8.64.
    expectCells(done, {{5, "Revenue", "32.38"},
                       {5, "Food cost", "8.64"},
                       {totals, "Revenue", "168.63"},
                       {totals, "Food cost", "45.33"},
                       {totals, "Gross profit", "123.30"},
                       {totals, "Food cost %", "26.9"}});

    // Without --add the quantities replace those stored, so a second import finds 12.0, 0.0 and
    // 2.5 already there. The totals are printed all the same.
    ProcessRun again = zarvo(salesArgs({}));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Nothing to change."), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("Revenue:             168.63\n"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("Food cost %:           26.9\n"), std::string::npos) << again.out;
}

// A write that fails keeps the mix as it was, or makes none.
TEST(ImportSales, FailedWritesKeepTheMix) {
    // The first name has a file to keep, the second has none and must get none.
    for (const char* mix : {"WEEK.MMX", "NEW.MMX"}) {
        TempDir dir;
        writeKitchenWithMix(dir);
        dir.write("pos.csv", "description,quantity\nChili,12\n");
        // A directory that takes no new file: the mix's replacement cannot be made.
        if (!setImmutable(".", true)) GTEST_SKIP() << "the file system keeps no immutable flag";
        // The checks in here do not end the test when they fail, so the flag set above is cleared
        // in either case.
        expectNothingWritten({"import", "sales", "pos.csv", "--mix", mix},
                             {std::string(mix) + " could not be written; nothing imported"}, mix);
        // Nothing can be added to or removed from an immutable directory, so the flag has to go
        // before the directory can be cleaned up.
        setImmutable(".", false);
    }
    // A disk that fills while the new file is written.
    TempDir dir;
    writeKitchenWithMix(dir);
    // Burger and the dessert of record 2 are new to the mix, so the file to be written has six
    // entries instead of four and is longer than the one it replaces.
    dir.write("pos.csv", "number,quantity\n1,12\n3,3\n4,1\n7,2\n2,1\n");
    // Set after the kitchen and the sales file are written, so that the limit meets the import and
    // not the preparations. It holds until the end of the test.
    FileSizeLimit limit(100);
    expectNothingWritten(salesArgs({}), {"WEEK.MMX could not be written"}, "a full disk");
}

// The mix editor opens an imported mix as if it had been typed: the items'
// own descriptions, and the figures export mix gives.
TEST(ImportSales, TheMixEditorShowsTheImportedMix) {
    TempDir dir;
    writeKitchen(dir, kMenu);
    // The quoted "Fish, fried" and "1,250.5" put a comma into a name and into a figure, while the
    // semicolon parts the fields.
    dir.write("pos.csv", "Item;Sold\nChili;10\n\"Fish, fried\";3\nPie;\"1,250.5\"\n");
    ProcessRun r = zarvo(salesArgs({"--column", "description=Item", "--column", "quantity=Sold"}));
    ASSERT_EQ(r.status, 0) << r.err;
    Table mix = csvOf({"export", "mix", "WEEK.MMX"});
    // Headers, three entries, totals. The fixed indexes below, 1 to 3 for the entries and 4 for
    // the totals, depend on this.
    ASSERT_EQ(mix.size(), 5u);

    Headless h;
    toMixFiles(h);
    // The key must be given before runProgram is called; the screen is read only after the run.
    // WEEK.MMX is the one mix in this kitchen, so Enter opens it.
    h.hb.key(kKeyEnter);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(1, 27, 23), "Current file = WEEK.MMX") << h.dump();
    // The entries stand on the screen rows 5 to 7, in the order of the export.
    for (size_t k = 1; k <= 3; ++k) {
        const std::string row = h.text(4 + int(k), 2, 77);
        // The description is cut off by its width of 25 before the rest is split into words, since
        // a name such as "Fish, fried" holds a blank itself.
        EXPECT_EQ(trimRight(row.substr(0, 25)), cell(mix, k, "Description")) << h.dump();
        const std::vector<std::string> shown = words(row.substr(25));
        // Must hold before the figures are taken by position; a figure run together with its
        // neighbour would shift all that follow.
        ASSERT_EQ(shown.size(), 6u) << row;
        // The screen shows Pie's quantity with a thousands separator, the export without, so the
        // separators are taken out before comparing.
        EXPECT_EQ(plain(shown[0]), cell(mix, k, "Quantity")) << row;
        EXPECT_EQ(plain(shown[1]), cell(mix, k, "Price")) << row;
        EXPECT_EQ(plain(shown[2]), cell(mix, k, "Revenue")) << row;
        EXPECT_EQ(plain(shown[4]), cell(mix, k, "Food cost")) << row;
        EXPECT_EQ(plain(shown[5]), cell(mix, k, "Gross profit")) << row;
    }
    // The totals have a row of their own on the screen, with revenue, food cost and gross profit
    // but no quantity.
    const std::vector<std::string> totals = words(h.text(22, 42, 37));
    ASSERT_EQ(totals.size(), 3u) << h.dump();
    EXPECT_EQ(plain(totals[0]), cell(mix, 4, "Revenue"));
    EXPECT_EQ(plain(totals[1]), cell(mix, 4, "Food cost"));
    EXPECT_EQ(plain(totals[2]), cell(mix, 4, "Gross profit"));
    // Ties the comparison to a known figure: the loop alone would also pass if the screen and the
    // export were wrong in the same way.
    EXPECT_EQ(cell(mix, 3, "Quantity"), "1250.5");
}
