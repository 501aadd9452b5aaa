// The command line, run as the built program on fixture kitchens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <csignal>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/cli.h"
#include "app/clifiles.h"
#include "app/csv.h"
#include "kitchen/menueng.h"
#include "console/text/html.h"
#include "storage/dates.h"
#include "kitchen/costing.h"
#include "kitchen/mixfile.h"
#include "storage/randomio.h"
#include "support/costfiles.h"
#include "support/csvtable.h"
#include "support/process.h"
#include "clirun.h"

namespace {

using namespace clirun;

// Ingredients 1.25 ("Jalapeño" in code page 437, with a quote) and 0.10; a
// recipe of 2 x #1 and 3 x #2 for 10 portions at 95 %; two menu items.
void writeKitchen(const TempDir& dir) {
    // Read once, so that all dates are offsets from the same day. With the default limit of 90
    // days, ingredient 1 at 100 days is stale and ingredient 2 at 10 days is not; ingredient 3 has
    // a value that is shown as no date.
    int t = today();
    dir.write(kIngredFile, ingredientRecord(1, "Jalape\xA4o \"hot\"", 1.25, t - 100) +
                               ingredientRecord(2, "Salt", 0.10, t - 10) +
                               ingredientRecord(3, "Cumin", 2.0, -32767));
    // The batch costs 2 x 1.25 + 3 x 0.10 = 2.80. At 95 % the 10 portions leave 9.5, so a net unit
    // costs 2.80 / 9.5 = 0.2947. Several tests below expect these figures.
    dir.write(kRecipeFile, recipeFile({{1, 10, 95, {{1, 2}, {2, 3}}}}));
    // A line gives its source (1 an ingredient, 2 a recipe), the number there and the quantity.
    // This item takes 2 of ingredient 1 and 1 of recipe 1: 2.50 + 0.2947 = 2.7947.
    MenuItem a = makeMenuItem(1, {{1, 1, 2}, {2, 1, 1}}, 12.0);
    a.descrip = "Chili bowl";
    a.dgpDllar = 8;
    a.dgpPrcnt = 70;
    a.priceDate = int16_t(dayNumber(2026, 3, 1));
    MenuItem b = makeMenuItem(2, {{1, 2, 4}}, 0);
    b.descrip = "Salt shot";
    // Another stored value that stands for no date; the menu export leaves its cell empty.
    b.priceDate = -32768;
    dir.write(kMenuFile, menuFile({a, b}));
}

// Calls isCommandLine directly, without starting the program. The /B switch and a directory
// option, alone or together, keep the full screen; a further word or option makes it a command
// line, even a misspelt one, so that a typing error gets a message instead of a screen.
TEST(CommandLine, ArgumentsThatKeepTheFullScreenProgram) {
    struct Case {
        std::vector<const char*> args;
        bool command;
    };
    const Case cases[] = {{{}, false},
                          {{"/B"}, false},
                          {{"/b"}, false},
                          {{"/B", "/b"}, false},
                          {{"export"}, true},
                          {{"--help"}, true},
                          {{"/B", "stale"}, true},
                          {{"analyse"}, true},
                          {{"-o"}, true},
                          {{"one", "two/B"}, true},
                          {{"menu"}, true},
                          {{"exprot"}, true},
                          {{"-C", "/srv/Bistro"}, false},
                          {{"/B", "--directory=kitchen"}, false},
                          {{"-C", "kitchen", "--csv"}, true}};
    for (const auto& c : cases) {
        // The first entry is the program's own name, as main would receive it, so an empty case
        // still passes an argument count of 1.
        std::vector<char*> argv{const_cast<char*>("zarvo")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(isCommandLine(int(argv.size()), argv.data()), c.command) << c.args.size();
    }
}

// Runs the program once per row, all in one kitchen. The rows fix the exit statuses: 0 for success
// and help, 1 when a named file is not there, 2 for a command line that cannot be understood. Only
// fragments of the messages are compared, so wording around them may change.
TEST(CommandLine, UsageAndExitStatuses) {
    TempDir dir;
    writeKitchen(dir);
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out; // found in standard output
        const char* err; // found in standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "analyse FILE.MMX [--csv]", ""},
        {{"help", "stale"}, 0, "zarvo stale [--days N]", ""},
        {{"export", "--help"}, 0, "zarvo export mix FILE.MMX", ""},
        {{"analyse", "--help"}, 0, "Plowhorse", ""},
        {{"--version"}, 0, "ZARVO II", ""},
        {{"--output", "x.csv", "cook"}, 2, "", "unknown command 'cook'\nTry 'zarvo --help'."},
        {{"export"}, 2, "", "export needs ingredients, recipes, menu or mix"},
        {{"export", "wine"}, 2, "", "nothing to export called wine"},
        {{"export", "mix"}, 2, "", "export mix needs a mix file"},
        {{"export", "menu", "--frobnicate"}, 2, "", "unknown option --frobnicate"},
        {{"export", "ingredients", "--lines"}, 2, "", "--lines is for recipes and menu"},
        {{"export", "menu", "extra"}, 2, "", "unexpected extra"},
        {{"stale", "--days", "soon"}, 2, "", "--days needs a whole number"},
        {{"stale", "--days"}, 2, "", "--days needs a whole number"},
        {{"export", "menu", "--days", "3"}, 2, "", "--days is for stale"},
        {{"export", "menu", "-o"}, 2, "", "-o needs a file name"},
        {{"export", "menu", "-o", "menu.dat"}, 2, "", "never writes over a data file"},
        {{"export", "menu", "-o", "sub/WEEK.mmx"}, 2, "", "never writes over a data file"},
        {{"analyse", "NOPE.MMX"}, 1, "", "NOPE.MMX: no such mix file"},
        {{"analyse"}, 2, "", "analyse needs a mix file"},
        {{"stale", "--days=0"}, 0, "older than 0 days", ""},
        {{"/B", "stale"}, 0, "older than 90 days", ""},
        // Words that are no command never start the full-screen program.
        {{"exprot"}, 2, "", "zarvo: unknown command 'exprot' (did you mean 'export'?)\n"},
        {{"one", "two/B"}, 2, "", "unknown command 'one'\n"},
        {{"B/"}, 2, "", "unknown command 'B/'\n"},
        {{"stael", "--csv"}, 2, "", "unknown command 'stael' (did you mean 'stale'?)"},
        {{"analyze", "--help"}, 0, "zarvo analyse FILE.MMX [--csv] [-o FILE]", ""},
        {{"export", "recipies"}, 2, "", "nothing to export called recipies (did you mean 'recipes'?)"},
        {{"export", "mix", "A.MMX", "B.MMX"}, 2, "", "unexpected B.MMX\nTry 'zarvo export --help'."},
        // An option or command that takes no more words.
        {{"--version", "extra"}, 2, "", "unexpected extra"},
        {{"--version", "--csv"}, 2, "", "--version goes alone"},
        {{"stale", "now"}, 2, "", "unexpected now\nTry 'zarvo stale --help'."},
        {{"--csv"}, 2, "", "a command is needed"},
        {{"analyse", "WEEK", "--lines"}, 2, "", "--lines is for export recipes and export menu"},
        {{"export", "menu", "--csv"}, 2, "", "--csv is for analyse, stale, import prices, import sales, history and check"},
        {{"help", "-o", "x"}, 2, "", "-o is for export ingredients"},
        {{"stale", "-x"}, 2, "", "unknown option -x"},
        {{"stale", "--d", "3"}, 2, "", "--d is short for more than one option: --directory or --days"},
        {{"stale", "--day", "3"}, 0, "older than 3 days", ""},
        {{"stale", "--csv=yes"}, 2, "", "--csv takes no value"},
        {{"stale", "--days=-1"}, 2, "", "--days needs a whole number"},
        {{"stale", "-o", "a", "-o", "b"}, 2, "", "-o given twice"},
        // -o - is standard output.
        {{"stale", "--csv", "-o", "-"}, 0, "\"Number\",\"Description\"", ""},
        {{"export", "menu", "--help"}, 0, "Usage: zarvo export menu [--lines] [-o FILE]\n", ""},
        {{"help", "export", "mix"}, 0, "Usage: zarvo export mix FILE.MMX [-o FILE]\n", ""},
        {{"help"}, 0, "  -C, --directory DIR", ""},
        {{"report", "--help"}, 0, "Usage: zarvo report mix FILE.MMX [-o FILE]\n", ""},
        {{"report", "menu", "--help"}, 0, "Usage: zarvo report menu [-o FILE]\n", ""},
        {{"report"}, 2, "", "report needs mix, prices or menu"},
        {{"report", "wine"}, 2, "", "nothing to report called wine"},
        {{"report", "mix"}, 2, "", "report mix needs a mix file"},
        {{"report", "menu", "--csv"}, 2, "", "--csv is for analyse, stale"},
        {{"report", "menu", "extra"}, 2, "", "unexpected extra"},
        {{"report", "mix", "NOPE"}, 1, "", "NOPE: no such mix file"},
    };
    // Taken before the first run and compared after the last, so a row that wrote, replaced or
    // left behind a file fails the test. This covers the rows with -o too, since those are refused
    // or write to standard output.
    auto before = filesOf(dir.path());
    for (const auto& c : cases) {
        ProcessRun r = zarvo(c.args);
        std::string what =
            c.args.empty() ? "" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << what << "\n" << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << what << "\n" << r.err;
        // Bad usage must print nothing on standard output, where a script reading the result could
        // take the message for data.
        if (c.status == 2) {
            EXPECT_TRUE(r.out.empty()) << what;
        }
    }
    EXPECT_EQ(filesOf(dir.path()), before);
}

// -C DIR runs in DIR, each one relative to the one before; -o then names a
// file there. A directory with none of the files a command reads is said to
// be no kitchen.
TEST(CommandLine, RunsInTheDirectoryGiven) {
    TempDir dir;
    writeKitchen(dir);
    namespace fs = std::filesystem;
    // With the data files moved one level down, the top directory is no kitchen. The runs that
    // succeed need the directory option for that reason, and the failing cases below depend on the
    // same move.
    fs::create_directory(dir.path() + "/kitchen");
    for (const char* f : {kIngredFile, kRecipeFile, kMenuFile})
        fs::rename(dir.path() + "/" + f, dir.path() + "/kitchen/" + f);
    ProcessRun there = zarvo({"-C", "kitchen", "export", "ingredients"});
    EXPECT_EQ(there.status, 0) << there.err;
    EXPECT_NE(there.out.find("Cumin"), std::string::npos);
    // The long form works after the command words too, and -o is resolved after the change of
    // directory: the file appears inside kitchen and holds the same text as standard output did.
    EXPECT_EQ(zarvo({"export", "ingredients", "--directory=kitchen", "-o", "i.csv"}).status, 0);
    EXPECT_EQ(dir.read("kitchen/i.csv"), there.out);
    // The second directory is taken from the first: ../kitchen seen from kitchen is kitchen again.
    // Taken from the starting directory it would point beside the temporary one, and the run would
    // fail.
    EXPECT_EQ(zarvo({"-C", "kitchen", "-C", "../kitchen", "stale", "--csv"}).status, 0);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // The message lists the files the command reads: ingredients for an ingredient export or
    // stale, all three for the menu. An unknown command is reported with status 2 before the
    // directory is tried, although that directory is missing as well.
    const Case cases[] = {
        {{"export", "ingredients"}, 1, "zarvo: none of INGRED.DAT is in " + dir.path() + ";"},
        {{"export", "menu"}, 1, "none of MENU.DAT, RECIPE.DAT and INGRED.DAT is in"},
        {{"stale"}, 1, "none of INGRED.DAT is in"},
        {{"-C", "nowhere", "stale"}, 1, "zarvo: nowhere: cannot change to this directory"},
        {{"-C", "nowhere", "stael"}, 2, "unknown command 'stael'"}, // bad usage first
        {{"-C"}, 2, "-C needs a directory"},
    };
    for (const auto& c : cases) {
        ProcessRun r = zarvo(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_TRUE(r.out.empty()) << c.args.back();
        expectSaid(r, c.err);
    }
}

// Messages name stored texts in the locale's character set: UTF-8 under a
// UTF-8 locale, a plain look-alike under one without the character.
TEST(CommandLine, MessagesInTheLocaleCharacterSet) {
    TempDir dir;
    writeKitchen(dir);
    // The line names ingredient 9 of a file with three, which forces a message quoting the item's
    // description. Byte A4 is the accented letter in code page 437.
    MenuItem a = makeMenuItem(1, {{1, 9, 1}}, 5);
    a.descrip = "Jalape\xA4o bowl";
    dir.write(kMenuFile, menuFile({a}));
    struct Case {
        const char* locale;
        const char* said;
    };
    const Case cases[] = {{"C.UTF-8", "\"Jalape\xC3\xB1o bowl\""}, {"C", "\"Jalapeno bowl\""}};
    for (const auto& c : cases) {
        // The lambda runs in the child process before the program starts, so the locale of the
        // test process is left alone.
        ProcessRun r = zarvo({"export", "menu"}, "", [&] { setenv("LC_ALL", c.locale, 1); });
        EXPECT_EQ(r.status, 1) << c.locale;
        expectSaid(r, std::string("menu item 1 ") + c.said + ", line 1: ingredient 9");
        // The stored byte must never come through raw. It cannot be part of the right answer
        // either: the letter is C3 B1 in UTF-8 and a plain n in the C locale.
        EXPECT_EQ(r.err.find('\xA4'), std::string::npos) << c.locale;
        // The CSV itself is always UTF-8.
        EXPECT_NE(r.out.find("Jalape\xC3\xB1o bowl"), std::string::npos) << c.locale;
    }
}

// Checks each export against figures worked out by hand and, for the menu, against the costing
// functions called in this process on the same files. It then checks that -o gives the same text
// as standard output and that failed output leaves nothing behind.
TEST(CommandLine, ExportsMatchTheCosting) {
    Disk disk;
    TempDir dir;
    writeKitchen(dir);
    auto before = filesOf(dir.path());

    Table ti = csvOf({"export", "ingredients"});
    // The heading row and three ingredients. Row 0 is the heading, so row numbers in the checks
    // below equal record numbers.
    ASSERT_EQ(ti.size(), 4u);
    EXPECT_EQ(cell(ti, 1, "Description"), "Jalape\xC3\xB1o \"hot\"");
    EXPECT_EQ(cell(ti, 1, "Cost per usable unit"), "1.2500");
    EXPECT_EQ(cell(ti, 1, "Cost date"), isoDate(today() - 100));
    // Ingredient 3 has no date, which must come out as an empty cell and not as some day in the
    // distant past.
    EXPECT_EQ(cell(ti, 3, "Cost date"), "");
    EXPECT_EQ(cell(ti, 2, "Yield %"), "100.0");

    Table tr = csvOf({"export", "recipes"});
    ASSERT_EQ(tr.size(), 2u);
    EXPECT_EQ(cell(tr, 1, "Batch cost"), "2.8000");
    EXPECT_EQ(cell(tr, 1, "Net quantity"), "9.5");
    // 2.80 / 9.5 = 0.29474, shown to four places. Dividing by the gross quantity of 10 would give
    // 0.2800 instead.
    EXPECT_EQ(cell(tr, 1, "Cost per net usable unit"), "0.2947");
    EXPECT_EQ(cell(tr, 1, "Gross quantity"), "10.0");

    ProcessRun recl = zarvo({"export", "recipes", "--lines"});
    Table trl = parseCsv(recl.out);
    // One row for each of the recipe's two lines. Row 2 is the salt: 3 x 0.10 = 0.30.
    ASSERT_EQ(trl.size(), 3u);
    EXPECT_EQ(cell(trl, 2, "Line cost"), "0.3000");
    EXPECT_EQ(cell(trl, 2, "Ingredient description"), "Salt");

    // The menu's figures are those of the costing the screens use.
    CostingFiles costing(disk.files);
    // The record is read back from disk and costed here, so the expected values come from the same
    // bytes the program reads. Formatting uses the number of places each column has: 4 for costs,
    // 1 for percentages, 3 for required prices.
    MenuBytes item{};
    ASSERT_TRUE(loadRecord(disk.files, kMenuFile, 1, item.data(), kMenuRecordLen));
    MenuCost cost = costMenuItem(item.data(), costing);
    MenuFigures f = menuFigures(cost.total, item.data());
    ProcessRun menu = zarvo({"export", "menu"});
    ASSERT_EQ(menu.status, 0) << menu.err;
    Table tm = parseCsv(menu.out);
    ASSERT_EQ(tm.size(), 3u);
    struct Col {
        const char* name;
        std::string want;
    };
    const Col cols[] = {
        {"Description", "Chili bowl"},
        {"Price", "12.00"},
        {"Price date", "2026-03-01"},
        {"Total food cost", fixedSingleText(cost.total, 4)},
        {"Food cost %", fixedText(f.foodCostPct, 1)},
        {"Gross profit $", fixedText(f.grossProfit, 4)},
        {"Gross profit %", fixedText(f.grossProfitPct, 1)},
        {"Required price for gross profit $", fixedText(f.reqPriceDollars, 3)},
        {"Required price for gross profit %", fixedText(f.reqPricePercent, 3)},
        {"Desired gross profit %", "70.0"},
        {"Lines", "2"},
    };
    for (const auto& c : cols) EXPECT_EQ(cell(tm, 1, c.name), c.want) << c.name;
    // A fixed figure next to the computed ones: if the costing itself went wrong, both sides of
    // the comparison above would change together and still agree.
    EXPECT_EQ(cell(tm, 1, "Total food cost"), "2.7947"); // 2 x 1.25 + 1 x 0.2947
    EXPECT_EQ(cell(tm, 2, "Price date"), "");
    EXPECT_EQ(cell(tm, 2, "Food cost %"), "0.0"); // no price

    ProcessRun menul = zarvo({"export", "menu", "--lines"});
    Table tml = parseCsv(menul.out);
    // The heading, two lines of item 1 and one of item 2. Row 2 is item 1's second line, the
    // recipe, whose unit cost is the recipe's cost per net unit.
    ASSERT_EQ(tml.size(), 4u);
    EXPECT_EQ(cell(tml, 2, "Source"), "Recipe");
    EXPECT_EQ(cell(tml, 2, "Unit cost"), "0.2947");

    // -o: the same text in the file, nothing else left behind.
    ProcessRun to = zarvo({"export", "menu", "-o", "menu.csv"});
    EXPECT_EQ(to.status, 0) << to.err;
    EXPECT_TRUE(to.out.empty());
    EXPECT_EQ(dir.read("menu.csv"), menu.out);
    // The output file is taken out of the listing before comparing, so a leftover temporary file
    // or a changed data file would still show.
    auto after = filesOf(dir.path());
    after.erase("menu.csv");
    EXPECT_EQ(after, before);

    // Output that cannot be written is a failure, and -o leaves no trace.
    ProcessRun full = zarvo({"export", "menu"}, "/dev/full");
    // On Linux /dev/full can be opened but every write to it fails for lack of space, so the error
    // shows up only when the output is written or flushed. The program must notice it and not
    // report success.
    EXPECT_EQ(full.status, 1);
    expectSaid(full, "standard output cannot be written");
    ProcessRun nowhere = zarvo({"export", "menu", "-o", "no/such/dir/menu.csv"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("no/such/dir/menu.csv: cannot be written"), std::string::npos);
    // The menu.csv of the earlier successful run is still there, so it is left out again; the two
    // failed runs must have added nothing.
    after = filesOf(dir.path());
    after.erase("menu.csv");
    EXPECT_EQ(after, before);
}

// Damage in one record must not stop an export. Each fault is named on standard error with its
// file, record and line, the run ends with status 1, and whatever can be costed still appears in
// the output.
TEST(CommandLine, DamagedFilesAreNamedAndTheRestIsUsed) {
    TempDir dir;
    writeKitchen(dir);
    // Item 2 names ingredient 9 and a deleted recipe; MENU.DAT has a torn tail.
    MenuItem b = makeMenuItem(2, {{1, 9, 1}, {2, 2, 1}, {1, 2, 4}}, 5);
    MenuItem a = makeMenuItem(1, {{1, 1, 2}}, 12);
    // The second recipe record has the number 0, which makes it a free slot: within the file, but
    // not in use. Ingredient 9 is the other kind of fault, a number past the end.
    dir.write(kRecipeFile, recipeFile({{1, 10, 95, {{1, 2}, {2, 3}}}, {0, 0, 0, {}}}));
    // Four bytes after the second whole record, as a write cut short would leave them.
    dir.write(kMenuFile, menuFile({a, b}) + "torn");
    auto before = filesOf(dir.path());
    ProcessRun r = zarvo({"export", "menu"});
    EXPECT_EQ(r.status, 1);
    expectSaid(r, "MENU.DAT: 4 bytes after record 2 are not a whole record");
    expectSaid(r,
               "menu item 2 \"Item 2\", line 1: ingredient 9 lies beyond the end of INGRED.DAT");
    expectSaid(r, "line 2: recipe 2 is a free (deleted) record of RECIPE.DAT");
    Table t = parseCsv(r.out);
    ASSERT_EQ(t.size(), 3u);
    // Only the third line counts: 4 x 0.10 = 0.40. The other two cost nothing and are counted as
    // broken lines.
    EXPECT_EQ(cell(t, 2, "Total food cost"), "0.4000");
    EXPECT_EQ(cell(t, 2, "Broken lines"), "2");

    // The stale list reads the recipes and the menu to count uses, so it reports their damage
    // through its status and still prints the ingredients.
    ProcessRun s = zarvo({"stale"});
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.out.find("Cumin"), std::string::npos);
    dir.write(kIngredFile + std::string(".bak"), "");
    // The ingredient export succeeds while the menu is still damaged, because a command answers
    // only for the files it reads. The empty .bak file beside the data file makes no difference.
    EXPECT_EQ(zarvo({"export", "ingredients"}).status, 0);
    auto after = filesOf(dir.path());
    after.erase(kIngredFile + std::string(".bak"));
    EXPECT_EQ(after, before);
}

// A field never filled in is an empty cell; a stored number that is no
// number is an empty cell too, and is named.
TEST(CommandLine, BlankAndDamagedNumbersAreEmptyCells) {
    TempDir dir;
    writeKitchen(dir);
    MenuItem a = makeMenuItem(1, {{1, 1, 2}}, 0);
    // The price of 0 given above is replaced by the blank pattern, which means a field never
    // filled in. Item 2 has a NaN instead; the test depends on the program telling the two apart.
    a.currPrc = blankDouble();
    a.dgpDllar = blankDouble();
    a.dgpPrcnt = blankSingle();
    MenuItem b = makeMenuItem(2, {{1, 2, 4}}, std::nan(""));
    dir.write(kMenuFile, menuFile({a, b}));
    std::string ingr = ingredientRecord(1, "Salt", 0.10, today()) + ingredientRecord(2, "Pepper", 0.5, today());
    const double nan = std::nan("");
    // Written straight into the encoded bytes at the yield's offset in record 1. The four bytes
    // are a little-endian float, lowest byte first.
    std::memcpy(&ingr[kField<&Ingredient::yield>.at], "\x00\x00\xC0\x7F", 4); // a float NaN
    // Adding one record length moves the same kind of patch to the second record. This field is a
    // double, hence eight bytes.
    std::memcpy(&ingr[kIngredRecordLen + kField<&Ingredient::purcCost>.at], &nan, 8);
    dir.write(kIngredFile, ingr);

    ProcessRun m = zarvo({"export", "menu"});
    // Item 2 alone causes the failing status. Item 1 must not be named at all, or every
    // half-filled record would count as damage.
    EXPECT_EQ(m.status, 1);
    expectSaid(m, "MENU.DAT: menu item 2 \"Item 2\" holds no usable number in: price");
    EXPECT_EQ(m.err.find("menu item 1"), std::string::npos) << m.err; // blank is no damage
    Table t = parseCsv(m.out);
    ASSERT_EQ(t.size(), 3u);
    for (const char* col : {"Price", "Desired gross profit $", "Desired gross profit %"})
        EXPECT_EQ(cell(t, 1, col), "") << col;
    EXPECT_EQ(cell(t, 2, "Price"), "");

    ProcessRun i = zarvo({"export", "ingredients"});
    EXPECT_EQ(i.status, 1);
    expectSaid(i, "INGRED.DAT: ingredient 1 \"Salt\" holds no usable number in: yield %");
    expectSaid(i, "ingredient 2 \"Pepper\" holds no usable number in: purchase cost");
    Table ti = parseCsv(i.out);
    ASSERT_EQ(ti.size(), 3u);
    EXPECT_EQ(cell(ti, 1, "Yield %"), "");
    EXPECT_EQ(cell(ti, 2, "Purchase cost"), "");
    // Only the unusable field is emptied. The cost per usable unit is a field of its own and is
    // still exported as stored.
    EXPECT_EQ(cell(ti, 2, "Cost per usable unit"), "0.5000");
}

// Past 4 GiB the torn tail is still counted right (a sparse file: no disk used).
TEST(CommandLine, TornTailOfAHugeFile) {
    Disk disk;
    TempDir dir;
    const int64_t size = int64_t(1) << 32 | 104; // 16 711 935 records and 105 bytes
    int fd = open((dir.path() + "/" + kIngredFile).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Extending with ftruncate leaves a hole, so the file has its full length without its blocks
    // being written.
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
    Problems p;
    // A torn tail is a note and not a failure, so the check still returns true. 16711935 x 257 is
    // 4294967295, which leaves 105 of the 4294967400 bytes; a size cut to 32 bits would be 104,
    // less than one record.
    EXPECT_TRUE(checkDataFile(disk.files, kIngredFile, kIngredRecordLen, p));
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_EQ(p.notes[0], "INGRED.DAT: 105 bytes after record 16711935 are not a whole record of "
                          "257 bytes; ignored");
}

// Two kinds of trouble with opposite results. A data file that cannot be read ends the run before
// any output file appears, while a record whose own number disagrees with its place is reported
// and still exported.
TEST(CommandLine, UnreadableFilesWriteNothing) {
    TempDir dir;
    writeKitchen(dir);
    std::filesystem::remove(dir.path() + "/" + kMenuFile);
    // A directory under the data file's name exists but cannot be read as a file, and this holds
    // for root as well, which removed read permission would not.
    std::filesystem::create_directory(dir.path() + "/" + kMenuFile);
    ProcessRun r = zarvo({"export", "menu", "-o", "menu.csv"});
    EXPECT_EQ(r.status, 1);
    expectSaid(r, "MENU.DAT: cannot be read");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/menu.csv"));
    EXPECT_EQ(filesOf(dir.path()).size(), 3u); // the two files and the directory, nothing new

    // A record holding another number is named and still used.
    TempDir other;
    other.write(kIngredFile,
                ingredientRecord(7, "Salt", 0.10, today()) + ingredientRecord(2, "Pepper", 0.5, today()));
    ProcessRun ing = zarvo({"export", "ingredients"});
    EXPECT_EQ(ing.status, 1);
    EXPECT_NE(ing.err.find("INGRED.DAT: record 1 holds the number 7; read as record 1"),
              std::string::npos)
        << ing.err;
    Table t = parseCsv(ing.out);
    ASSERT_EQ(t.size(), 3u);
    // The position in the file decides, not the number stored in the record: the first record is
    // exported as 1 although it holds 7. Lines that refer to ingredient 1 find it by position too.
    EXPECT_EQ(cell(t, 1, "Number"), "1");
}

// Output past the file-size limit is output that cannot be written: said,
// exit 1, and nothing left behind.
TEST(CommandLine, OutputPastTheFileSizeLimit) {
    TempDir dir;
    writeKitchen(dir);
    auto before = filesOf(dir.path());
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"export", "menu", "--lines", "-o", "lim.csv"}, "lim.csv: cannot be written"},
        {{"export", "menu", "--lines"}, "standard output cannot be written"},
    };
    for (const auto& c : cases) {
        // The limit is set in the child, so the fixtures and the test process are not bound by it.
        // The first case also checks that the partly written file is removed, the second that
        // standard output is checked in the same way.
        ProcessRun r = zarvo(c.args, "", [] { limitFileSizeAsAShellWould(200); });
        EXPECT_EQ(r.status, 1) << c.said;
        expectSaid(r, c.said);
        EXPECT_EQ(filesOf(dir.path()), before) << c.said;
    }
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // The order in which a directory is listed is unspecified; sorting lets two listings be
    // compared as a whole. Names are enough here, as the test checks the one file whose content
    // matters by itself.
    std::sort(names.begin(), names.end());
    return names;
}

// An export stopped by a signal leaves no partial file behind, keeps the
// file it would have replaced, and ends by that signal.
TEST(CommandLine, InterruptedOutputLeavesNothingBehind) {
    TempDir dir;
    // Enough lines that the export is still running when the signal comes.
    std::vector<MenuLineShape> lines(30, MenuLineShape{1, 1, 2});
    std::vector<MenuItem> items;
    // 3000 items of 30 lines make 90000 rows, so the export has plenty left to do when the signal
    // arrives.
    for (int i = 1; i <= 3000; ++i) items.push_back(makeMenuItem(i, lines, 9.5));
    dir.write(kIngredFile, ingredientRecord(1, "Salt", 0.10, today()));
    dir.write(kMenuFile, menuFile(items));
    // An earlier output that must survive every round: the new text may take its name only once it
    // is complete.
    dir.write("menu.csv", "old");
    const auto before = namesIn(dir.path());
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        // A fresh watch for each signal, set before the program starts. Set afterwards, it could
        // miss the creation of the temporary file, and the loop below would wait until its
        // timeout.
        int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
        Started run = startZarvo({"export", "menu", "--lines", "-o", "menu.csv"});
        // The moment the temporary file is made, the signal goes.
        bool made = false;
        alignas(inotify_event) char buf[4096];
        // Ends once the file is seen or when 20 seconds pass without an event. A timeout leaves
        // made false, which the check after the loop reports.
        for (pollfd p{watch, POLLIN, 0}; !made && poll(&p, 1, 20000) > 0;) {
            ssize_t n = read(watch, buf, sizeof buf);
            // One read may return several events of different lengths: each is a fixed header
            // followed by a name of len bytes, so the step is the sum of both. The max turns a
            // failed read of -1 into an empty range.
            for (char* e = buf; e < buf + std::max<ssize_t>(n, 0);) {
                auto* ev = reinterpret_cast<inotify_event*>(e);
                // The temporary file's name is the output's name with a dot and more after it. The
                // existing menu.csv does not match, as it lacks the second dot.
                made = made || (ev->len && std::string(ev->name).rfind("menu.csv.", 0) == 0);
                e += sizeof(inotify_event) + ev->len;
            }
        }
        close(watch);
        EXPECT_TRUE(made) << sig;
        kill(run.pid, sig);
        ProcessRun r = finish(run);
        // 128 plus the signal number stands for a process ended by that signal. A program that
        // caught the signal and then exited normally would give another status.
        EXPECT_EQ(r.status, 128 + sig) << r.err;
        // Checked in every round, which also gives the next signal the same starting state.
        EXPECT_EQ(namesIn(dir.path()), before) << sig;
        EXPECT_EQ(dir.read("menu.csv"), "old") << sig;
    }
}

// The new file keeps the permission bits of the one it replaces; a file the
// user may not write is refused, though the directory would let it be
// renamed over.
TEST(CommandLine, OutputKeepsModesAndRespectsPermissions) {
    TempDir dir;
    writeKitchen(dir);
    dir.write("mine.csv", "old");
    // A mode unlikely to come from default permissions, so finding it again on the new file shows
    // that it was copied from the old one.
    ASSERT_EQ(chmod("mine.csv", 0640), 0);
    EXPECT_EQ(zarvo({"export", "menu", "-o", "mine.csv"}).status, 0);
    struct stat st {};
    ASSERT_EQ(stat("mine.csv", &st), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(slurp(dir.path() + "/mine.csv").rfind("\"Number\",", 0), 0u);

    dir.write("theirs.csv", "old");
    // Everyone may create and rename in the directory, so only the file's own permissions stand in
    // the way. A program that just renamed its temporary file over the old one would succeed here,
    // and the test would catch it.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const bool root = getuid() == 0;
    if (!root) {
        // An ordinary user owns the file, so taking away its write bit is enough. Root is not held
        // back by permission bits, so in that case the child gives up root instead.
        ASSERT_EQ(chmod("theirs.csv", 0444), 0);
    }
    ProcessRun r = zarvo({"export", "menu", "-o", "theirs.csv"}, "", [root] {
        // The group goes first: once the user is no longer root, changing the group would be
        // refused. On failure the child leaves with _exit, which skips the exit handlers it shares
        // with the test process; 99 tells the parent to skip.
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    });
    if (r.status == 99) GTEST_SKIP() << "cannot run as another user";
    EXPECT_EQ(r.status, 1);
    expectSaid(r, "theirs.csv: cannot be written (Permission denied)");
    EXPECT_EQ(dir.read("theirs.csv"), "old");
    EXPECT_EQ(namesIn(dir.path()).size(), 5u) << "nothing new"; // 3 data files, 2 outputs
}

// -o follows a link to the file it names, writes a pipe or device straight
// (renaming over it would leave a plain file there) and refuses a link to a
// data file.
TEST(CommandLine, OutputThroughLinksAndPipes) {
    TempDir dir;
    writeKitchen(dir);
    namespace fs = std::filesystem;
    const std::string d = dir.path() + "/";
    dir.write("real.csv", "old");
    fs::create_symlink("real.csv", d + "link.csv");
    EXPECT_EQ(zarvo({"stale", "--csv", "-o", "link.csv"}).status, 0);
    // Renaming the new file onto the link's own name would have replaced the link by a plain file.
    // The link must stay, and the new text must be in the file it points to.
    EXPECT_TRUE(fs::is_symlink(d + "link.csv"));
    EXPECT_EQ(slurp(d + "real.csv").rfind("\"Number\",", 0), 0u);

    ASSERT_EQ(mkfifo((d + "pipe").c_str(), 0644), 0);
    // Opened before the program runs. A non-blocking open for reading succeeds without a writer,
    // and with a reader present the program's open for writing does not wait.
    int reader = open((d + "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(zarvo({"stale", "--csv", "-o", "pipe"}).status, 0);
    char buf[4096];
    // The program has ended by now. Its short output fitted in the pipe's buffer and stays
    // readable because this end was open all along.
    ssize_t n = read(reader, buf, sizeof buf);
    close(reader);
    EXPECT_TRUE(fs::is_fifo(d + "pipe"));
    EXPECT_GT(n, 0);
    EXPECT_EQ(std::string(buf, size_t(std::max<ssize_t>(n, 0))).rfind("\"Number\",", 0), 0u);

    auto before = slurp(d + kIngredFile);
    // The name looks harmless, but it leads to INGRED.DAT. The refusal must therefore depend on
    // the file the link ends at, not on the name given, and it counts as bad usage with status 2.
    fs::create_symlink(kIngredFile, d + "ingredients.csv");
    ProcessRun r = zarvo({"stale", "-o", "ingredients.csv"});
    EXPECT_EQ(r.status, 2);
    expectSaid(r, "never writes over a data file");
    EXPECT_TRUE(fs::is_symlink(d + "ingredients.csv"));
    EXPECT_EQ(slurp(d + kIngredFile), before);
}

// The list holds ingredients whose cost is older than the limit, those without a date first and
// then by age. For each it counts the recipes and menu items that use it, directly or through a
// recipe.
TEST(CommandLine, StaleCostsOldestFirstWithTheirUses) {
    TempDir dir;
    writeKitchen(dir);
    Table t = csvOf({"stale", "--csv"});
    ASSERT_EQ(t.size(), 3u); // Cumin (no date), then the 100-day-old one; Salt is recent
    EXPECT_EQ(cell(t, 1, "Description"), "Cumin");
    EXPECT_EQ(cell(t, 1, "Days old"), "");
    EXPECT_EQ(cell(t, 2, "Number"), "1");
    EXPECT_EQ(cell(t, 2, "Days old"), "100");
    EXPECT_EQ(cell(t, 2, "Recipes"), "1");
    EXPECT_EQ(cell(t, 2, "Menu items"), "1"); // item 1 directly and through the recipe: once
    ProcessRun all = zarvo({"stale", "--days", "5", "--csv"});
    Table ta = parseCsv(all.out);
    // With a limit of 5 days the salt, 10 days old, joins the other two and comes last as the
    // youngest.
    ASSERT_EQ(ta.size(), 4u);
    EXPECT_EQ(cell(ta, 3, "Description"), "Salt");
    EXPECT_EQ(cell(ta, 3, "Menu items"), "2"); // item 1 through the recipe, item 2 directly
    ProcessRun text = zarvo({"stale"});
    EXPECT_NE(text.out.find("older than 90 days"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("no date"), std::string::npos) << text.out;
}

// Five plates: a Star, a Plowhorse, a Puzzle, a Dog, and one exactly at 70 %
// of an equal share (14 of 100 plates), which counts as popular.
const std::vector<Plate> kWeekPlates = {{"Burger", 3, 10, 40},
                                        {"Soup", 4, 8, 32},
                                        {"Lobster", 5, 20, 6},
                                        {"Salad", 4, 6, 8},
                                        {"Pasta", 3, 9, 14}};

void writeWorksheetKitchen(const TempDir& dir, const std::vector<Plate>& plates = kWeekPlates) {
    // A plate is its name, food cost, price and number sold. Burger, for instance, costs 3, sells
    // at 10 and sold 40.
    writePlatesKitchen(dir, plates, today());
}

// Byte comparisons cannot tell a file opened for writing and left alone:
// the kernel says so when such a file is closed.
TEST(CommandLine, NoDataFileIsOpenedForWriting) {
    TempDir dir;
    writeWorksheetKitchen(dir);
    dir.write(kRecipeFile, recipeFile({{1, 10, 95, {{1, 2}}}}));
    // The watch starts after the fixtures are written, so their own writes are not recorded.
    // Non-blocking mode lets the read loop below end when no events are left.
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_GE(inotify_add_watch(fd, dir.path().c_str(),
                                IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_TO),
              0);
    const std::vector<std::string> runs[] = {
        {"export", "ingredients"}, {"export", "recipes", "--lines"}, {"export", "menu"},
        {"export", "mix", "WEEK"}, {"analyse", "WEEK", "-o", "week.txt"}, {"stale"},
        {"report", "mix", "WEEK", "-o", "week.html"}, {"report", "menu"}};
    // The events wait in the kernel's queue during the runs and are read afterwards in one go.
    for (const auto& args : runs) EXPECT_EQ(zarvo(args).status, 0) << args[0];
    std::string named;
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            std::string name = e->len ? e->name : "";
            // Names beginning with the lower-case week. belong to the two -o outputs and their
            // temporary files. The comparison respects case, so an event on WEEK.MMX itself would
            // still be recorded.
            if (name.rfind("week.", 0) != 0) named += name + " ";
            p += sizeof(inotify_event) + e->len;
        }
    close(fd);
    // The names are collected instead of counted, so a failure shows which file was touched.
    EXPECT_EQ(named, "");
}

// Checks the classification by hand-worked figures. A plate is high in margin when its
// contribution margin (price less food cost) reaches the mix's average, and high in popularity
// when its share reaches 70 % of an equal share. The four combinations give the four classes.
TEST(CommandLine, MenuEngineeringWorksheet) {
    TempDir dir;
    writeWorksheetKitchen(dir);
    auto before = filesOf(dir.path());
    Table t = csvOf({"analyse", "WEEK", "--csv"});
    ASSERT_EQ(t.size(), 7u);
    struct Want {
        const char *name, *mm, *cm, *cmCat, *mmCat, *cls;
    };
    // 100 plates are sold, so each quantity is also its percentage. The average margin is 598 /
    // 100 = 5.98 and the popularity limit 70 % of 100 / 5, that is 14.0. Pasta, with 6.00 and
    // 14.0, lies just above the one and exactly on the other, so it is a Star.
    const Want want[] = {{"Burger", "40.0", "7.00", "High", "High", "Star"},
                         {"Soup", "32.0", "4.00", "Low", "High", "Plowhorse"},
                         {"Lobster", "6.0", "15.00", "High", "Low", "Puzzle"},
                         {"Salad", "8.0", "2.00", "Low", "Low", "Dog"},
                         {"Pasta", "14.0", "6.00", "High", "High", "Star"}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(cell(t, i + 1, "Description"), want[i].name);
        EXPECT_EQ(cell(t, i + 1, "Menu mix %"), want[i].mm) << want[i].name;
        EXPECT_EQ(cell(t, i + 1, "Item CM"), want[i].cm) << want[i].name;
        EXPECT_EQ(cell(t, i + 1, "CM category"), want[i].cmCat) << want[i].name;
        EXPECT_EQ(cell(t, i + 1, "MM category"), want[i].mmCat) << want[i].name;
        EXPECT_EQ(cell(t, i + 1, "Classification"), want[i].cls) << want[i].name;
    }
    EXPECT_EQ(cell(t, 1, "Total revenue"), "400.00");
    EXPECT_EQ(cell(t, 6, "Description"), "Totals");
    EXPECT_EQ(cell(t, 6, "Sold"), "100.0");
    // 400 + 256 + 120 + 48 + 126 = 950. The costs add up to 120 + 128 + 30 + 32 + 42 = 352, which
    // leaves 598 and a food cost of 352 / 950 = 37.1 %.
    EXPECT_EQ(cell(t, 6, "Total revenue"), "950.00");
    EXPECT_EQ(cell(t, 6, "Total cost"), "352.00");
    EXPECT_EQ(cell(t, 6, "Total CM"), "598.00");
    EXPECT_EQ(cell(t, 6, "Item CM"), "5.98"); // the average
    EXPECT_EQ(cell(t, 6, "Food cost %"), "37.1");

    ProcessRun text = zarvo({"analyse", "WEEK.MMX"});
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* s : {"Lobster", "Puzzle", "Plowhorse", "Average CM:                 5.98",
                          "Total revenue:              950.00", "High MM % from:             14.0"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s << "\n" << text.out;

    Table tm = csvOf({"export", "mix", "WEEK.MMX"});
    ASSERT_EQ(tm.size(), 7u);
    // Lobster sold 6 at 20.00 with a food cost of 5.00 each: 120 less 30 is 90.
    EXPECT_EQ(cell(tm, 3, "Revenue"), "120.00");
    EXPECT_EQ(cell(tm, 3, "Food cost"), "30.00");
    EXPECT_EQ(cell(tm, 3, "Gross profit"), "90.00");
    EXPECT_EQ(cell(tm, 6, "Revenue"), "950.00");
    EXPECT_EQ(cell(tm, 6, "Gross profit"), "598.00");
    EXPECT_EQ(filesOf(dir.path()), before);
}

// One entry names an item the menu does not have, another has an unusable quantity. Both commands
// must name the two faults in the same words and go on with the remaining entries.
TEST(CommandLine, MixEntriesThatNameNoItemAreNamed) {
    TempDir dir;
    writeWorksheetKitchen(dir);
    std::string mix = slurp(dir.path() + "/WEEK.MMX");
    uint8_t e[kMixRecordLen];
    encodeRecordInto(MixEntry{"Ghost", 5, 99}, e);
    // Appended after the five plates, so the message must call it entry 6. Item 99 is far past the
    // end of the menu.
    mix.append(reinterpret_cast<const char*>(e), kMixRecordLen);
    std::memcpy(&mix[25], "\x00\x00\xC0\x7F", 4); // entry 1's quantity: a float NaN
    dir.write("WEEK.MMX", mix);
    for (const char* command : {"analyse", "export"}) {
        std::vector<std::string> args{command, "WEEK"};
        // The export takes the kind of data before the file name, analyse takes the file name
        // alone.
        if (args[0] == "export") args.insert(args.begin() + 1, "mix");
        ProcessRun r = zarvo(args);
        EXPECT_EQ(r.status, 1) << command;
        expectSaid(r, "WEEK.MMX: entry 6 names menu item 99, which is not in MENU.DAT");
        expectSaid(r, "WEEK.MMX: entry 1 holds no usable number in: quantity");
        EXPECT_NE(r.out.find("Lobster"), std::string::npos) << r.out;
        // An entry whose item is unknown is left out of the output altogether, its description
        // included.
        EXPECT_EQ(r.out.find("Ghost"), std::string::npos) << r.out;
    }
}

// The page's worksheet row of a plate: its cells as analyse gives them.
std::string worksheetRowHtml(const Table& t, size_t row) {
    // Only the description is stored text, so it alone needs escaping; the other cells are figures
    // and fixed words. The cells are joined in the page's column order, so a column moved on the
    // page must be moved here too.
    std::string h = "<th scope=\"row\">" + htmlEscape(cell(t, row, "Description")) + "</th>\n";
    for (const char* col : {"Sold", "Menu mix %", "Selling price", "Item food cost", "Item CM",
                            "Total CM", "Food cost %"})
        h += "<td class=\"num\">" + cell(t, row, col) + "</td>\n";
    for (const char* col : {"MM category", "CM category", "Classification"})
        h += "<td>" + cell(t, row, col) + "</td>\n";
    return h;
}

// Compares the HTML report with the output of analyse cell by cell, so the two cannot drift apart.
// The extra plates bring in what a page could get wrong: markup in a name, characters that need
// escaping, a negative margin and a plate never sold.
TEST(CommandLine, MixReportHasTheWorksheetsFigures) {
    TempDir dir;
    std::vector<Plate> plates = kWeekPlates;
    plates.push_back({"<script>alert(1)</script>", 2, 7, 12});
    plates.push_back({"A & B \"x\"", 6, 5, 3});  // a margin below zero
    plates.push_back({"Jalape\xA4o soup", 1, 6, 0}); // none sold
    writeWorksheetKitchen(dir, plates);
    auto before = filesOf(dir.path());
    ProcessRun r = zarvo({"report", "mix", "WEEK"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& page = r.out;
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">", 0),
              0u);
    EXPECT_NE(page.find("<title>Menu engineering: WEEK.MMX</title>"), std::string::npos);
    // Self-contained: nothing runs, nothing is fetched.
    for (const char* never : {"<script", "src=", "href=", "url(", "@import", "<link"})
        EXPECT_EQ(page.find(never), std::string::npos) << never;
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("A &amp; B &quot;x&quot;"), std::string::npos);
    EXPECT_NE(page.find("Jalape\xC3\xB1o soup"), std::string::npos);

    Table t = csvOf({"analyse", "WEEK", "--csv"});
    // One heading row, the eight plates and one row of totals, which is the last.
    ASSERT_EQ(t.size(), plates.size() + 2);
    for (size_t i = 1; i <= plates.size(); ++i)
        EXPECT_NE(page.find(worksheetRowHtml(t, i)), std::string::npos)
            << worksheetRowHtml(t, i) << "\n" << page;
    const size_t tot = t.size() - 1;
    std::string totals = "<tr class=\"totals\">\n";
    for (const char* col : {"Sold", "Total revenue", "Total cost", "Food cost %", "Total CM", "Item CM"})
        totals += "<td class=\"num\">" + cell(t, tot, col) + "</td>\n";
    // The popularity limit is taken from the text form of the worksheet: the characters between
    // its label and the next space. The label includes its padding, so a change of that layout
    // needs the same change here.
    ProcessRun text = zarvo({"analyse", "WEEK"});
    const std::string from = "High MM % from:             ";
    const size_t at = text.out.find(from);
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.out.find(' ', at + from.size());
    totals += "<td class=\"num\">" + text.out.substr(at + from.size(), end - at - from.size()) +
              "</td>\n</tr>";
    EXPECT_NE(page.find(totals), std::string::npos) << totals;

    // One dot per plate, the unsold one too; every plate in the bars.
    EXPECT_EQ(occurrences(page, "<g class=\"point "), plates.size());
    for (size_t i = 1; i <= plates.size(); ++i) {
        const std::string key = "data-key=\"" + std::to_string(i) + "\"";
        // Each plate's key appears twice, once on its dot and once on its bar.
        EXPECT_EQ(occurrences(page, key), 2u) << key;
    }
    for (const char* cls : {"Star", "Plowhorse", "Puzzle", "Dog"}) {
        size_t n = 0;
        for (size_t i = 1; i <= plates.size(); ++i) n += cell(t, i, "Classification") == cls;
        std::string lower = cls;
        // The worksheet writes the class with a capital and the page's class attribute is in lower
        // case: Star becomes star.
        lower[0] = char(lower[0] - 'A' + 'a');
        EXPECT_EQ(occurrences(page, "<g class=\"point " + lower + "\""), n) << cls;
        // Guards the fixture: if no plate fell into a class, the comparison above would pass with
        // 0 on both sides and prove nothing.
        EXPECT_GT(n, 0u) << cls;
    }
    EXPECT_NE(page.find(">not sold</text>"), std::string::npos);
    for (const char* q : {">Star<", ">Plowhorse<", ">Puzzle<", ">Dog<"})
        EXPECT_NE(page.find(q), std::string::npos) << q;

    EXPECT_EQ(zarvo({"report", "mix", "WEEK.MMX", "-o", "week.html"}).status, 0);
    EXPECT_EQ(dir.read("week.html"), page);
    auto after = filesOf(dir.path());
    after.erase("week.html");
    EXPECT_EQ(after, before);

    // An empty mix says so.
    dir.write("NONE.MMX", "");
    ProcessRun none = zarvo({"report", "mix", "NONE"});
    // A mix without entries is a valid file, so the report succeeds, with a sentence in place of
    // the charts.
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("This mix has no menu items"), std::string::npos);
    EXPECT_EQ(none.out.find("<svg"), std::string::npos);
}

TEST(CommandLine, MenuReportAgainstTheDesired) {
    TempDir dir;
    writeKitchen(dir);
    // Item 1 costs 2.7947 of 12.00, 23.3 %; desired 70 % gross profit, so
    // 30 % food cost: under. Item 3 the same at 8.00: 34.9 %, over.
    MenuItem a = makeMenuItem(1, {{1, 1, 2}, {2, 1, 1}}, 12.0);
    a.descrip = "Chili bowl";
    a.dgpDllar = 8;
    a.dgpPrcnt = 70;
    MenuItem b = makeMenuItem(2, {{1, 2, 4}}, 0);
    b.descrip = "Salt shot";
    // A copy of item 1 with the same cost and the same desired figures. Only the price differs, so
    // 2.7947 / 8.00 = 34.9 % passes the desired 30 % that item 1 stays under.
    MenuItem c = a;
    c.menuNum = 3;
    c.descrip = "Chili <cup>";
    c.currPrc = 8.0;
    dir.write(kMenuFile, menuFile({a, b, c}));
    ProcessRun r = zarvo({"report", "menu"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& page = r.out;
    Table m = csvOf({"export", "menu"});
    ASSERT_EQ(m.size(), 4u);
    // Highest food cost % first: 3, 1, then 2 (no price, 0.0).
    const size_t first = page.find("Chili &lt;cup&gt;"), second = page.find("Chili bowl"),
                 third = page.find("Salt shot");
    // A text not found gives npos, the largest value. The two comparisons together with the check
    // on the third therefore also prove that all three names are on the page.
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(third, std::string::npos);
    // Builds the expected row from the CSV cells of the same item. An empty desired value also
    // blanks the required price for it, and dollars switches the two cells about the gross profit
    // in dollars.
    auto row = [&](size_t i, const char* cls, const std::string& desired, const std::string& by,
                   bool dollars) {
        std::string h = std::string("<tr") + cls + ">\n<th scope=\"row\">" +
                        htmlEscape(cell(m, i, "Description")) + "</th>\n<td>" +
                        cell(m, i, "Department") + "</td>\n";
        for (const std::string& v :
             {cell(m, i, "Price"), cell(m, i, "Total food cost"), cell(m, i, "Food cost %"), desired,
              by, cell(m, i, "Gross profit $"),
              desired.empty() ? std::string() : cell(m, i, "Required price for gross profit %"),
              dollars ? cell(m, i, "Desired gross profit $") : std::string(),
              dollars ? cell(m, i, "Required price for gross profit $") : std::string()})
            h += "<td class=\"num\">" + v + "</td>\n";
        return h + "</tr>";
    };
    EXPECT_EQ(cell(m, 3, "Food cost %"), "34.9");
    // 34.9 less 30.0 gives the 4.9 by which item 3 is over. Item 1 is under, so its row has no
    // class and an empty difference; item 2 has nothing desired to compare with.
    EXPECT_NE(page.find(row(3, " class=\"over\"", "30.0", "4.9", true)), std::string::npos)
        << row(3, " class=\"over\"", "30.0", "4.9", true) << "\n" << page;
    EXPECT_NE(page.find(row(1, "", "30.0", "", true)), std::string::npos) << row(1, "", "30.0", "", true);
    EXPECT_NE(page.find(row(2, "", "", "", false)), std::string::npos) << row(2, "", "", "", false);
    EXPECT_EQ(occurrences(page, "<g class=\"bar over\""), 1u);
    EXPECT_EQ(occurrences(page, "<g class=\"bar\""), 2u);
    EXPECT_EQ(occurrences(page, "<line class=\"mark\""), 3u); // items 1 and 3, and the key
    EXPECT_NE(page.find("3 menu items; 1 is above its desired food cost %."), std::string::npos);
}

// Stored text quoted on standard error shows its control bytes as the
// screens do: a description holding terminal commands changes nothing.
TEST(CommandLine, StoredTextReachesTheTerminalAsGlyphs) {
    // An escape sequence that sets a terminal's title, ended by the bell byte, and one that clears
    // the screen. Printed raw, they would act on the terminal of whoever ran the command.
    const std::string evil = "\x1b]0;PWNED\x07\x1b[2J";
    const std::string shown = "\u2190]0;PWNED\u2022\u2190[2J"; // the screens' glyphs, in UTF-8
    TempDir dir;
    writeKitchen(dir);
    std::string ingr = ingredientRecord(1, evil, 1.25, today());
    // The damaged yield is there to provoke a message: a sound ingredient would export silently
    // and its description would not reach standard error. The missing ingredient 9 does the same
    // for the recipe and the menu item.
    std::memcpy(&ingr[kField<&Ingredient::yield>.at], "\x00\x00\xC0\x7F", 4); // a float NaN
    dir.write(kIngredFile, ingr);
    Recipe r = makeRecipe({1, 10, 95, {{9, 1}}}); // ingredient 9 is not there
    r.descrip = evil;
    RecipeBytes rb = encodeRecord(r);
    dir.write(kRecipeFile, std::string(reinterpret_cast<const char*>(rb.data()), rb.size()));
    MenuItem m = makeMenuItem(1, {{1, 9, 1}}, 5);
    m.descrip = evil;
    dir.write(kMenuFile, menuFile({m}));
    for (const char* what : {"ingredients", "recipes", "menu"}) {
        ProcessRun run = zarvo({"export", what});
        EXPECT_EQ(run.status, 1) << what;
        expectSaid(run, "\"" + shown + "\"");
        // The cast makes the bytes of UTF-8 characters count as 128 and above; as plain char they
        // could be negative and fail. The newline is the only control byte allowed.
        for (char c : run.err) EXPECT_TRUE(uint8_t(c) >= 32 || c == '\n') << what << ": " << int(c);
    }
}

// A named pipe in place of a data file or a mix is no file to read: it is
// refused at once instead of waiting for a writer that never comes.
TEST(CommandLine, NamedPipesAreRefused) {
    struct Case {
        const char* pipe;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {kRecipeFile, {"export", "recipes"}}, {kRecipeFile, {"export", "menu", "--lines"}},
        {kRecipeFile, {"stale"}},             {kMenuFile, {"export", "menu"}},
        {kMenuFile, {"analyse", "WEEK"}},     {"WEEK.MMX", {"export", "mix", "WEEK.MMX"}},
        {"WEEK.MMX", {"analyse", "WEEK"}},
    };
    for (const auto& c : cases) {
        // A new directory for each case, because the pipe takes the place of one of its files.
        TempDir dir;
        writeWorksheetKitchen(dir);
        std::filesystem::remove(dir.path() + "/" + c.pipe);
        ASSERT_EQ(mkfifo(c.pipe, 0644), 0);
        // A run that waits on the pipe is ended by the alarm, and fails.
        ProcessRun r = zarvo(c.args, "", [] { alarm(10); });
        // A run ended by the alarm would show 128 plus the signal's number, so status 1 means that
        // the program itself refused the pipe.
        EXPECT_EQ(r.status, 1) << c.pipe << " " << c.args[0];
        expectSaid(r, std::string(c.pipe) + ": cannot be read");
    }
}

// Plates priced 4.50 whose food cost is 1.2345: every margin equals the
// mix's average, and a margin at the average is high.
TEST(CommandLine, MarginsAtTheAverageAreHigh) {
    TempDir dir;
    // Each margin is 4.50 - 1.2345 = 3.2655, which has no exact binary form. An average reached
    // through totals may differ from it in the last bits, and a bare comparison could then call an
    // average plate low.
    dir.write(kIngredFile, ingredientRecord(1, "Beef", 1.2345, today()));
    std::vector<MenuItem> items;
    for (int i = 1; i <= 2; ++i) items.push_back(makeMenuItem(i, {{1, 1, 1}}, 4.50));
    dir.write(kMenuFile, menuFile(items));
    struct Case {
        const char* file;
        MixList mix;
    };
    // Two equal entries, one alone, and two of 0.3, a quantity that is itself inexact in binary
    // and so adds rounding of its own to the totals.
    const Case cases[] = {{"TWO.MMX", {{"Item 1", 1, 1}, {"Item 2", 1, 2}}},
                          {"ONE.MMX", {{"Item 1", 1, 1}}},
                          {"TENTHS.MMX", {{"Item 1", 0.3f, 1}, {"Item 2", 0.3f, 2}}}};
    for (const Case& c : cases) {
        std::string bytes(c.mix.size() * kMixRecordLen, '\0');
        for (size_t i = 0; i < c.mix.size(); ++i)
            encodeRecordInto(c.mix[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * kMixRecordLen);
        dir.write(c.file, bytes);
        Table t = csvOf({"analyse", c.file, "--csv"});
        ASSERT_EQ(t.size(), c.mix.size() + 2) << c.file;
        for (size_t r = 1; r <= c.mix.size(); ++r) {
            // The last row's item margin is the average, so each plate must show the very same
            // text.
            EXPECT_EQ(cell(t, r, "Item CM"), cell(t, t.size() - 1, "Item CM")) << c.file;
            EXPECT_EQ(cell(t, r, "CM category"), "High") << c.file << " " << r;
            // Popularity is high too: a single plate has 100 % against a limit of 70, and two
            // equal plates have 50 % each against 35.
            EXPECT_EQ(cell(t, r, "Classification"), "Star") << c.file << " " << r;
        }
    }
}

// A stored number that is no usable number - no number at all, or beyond
// what its form allows - is treated alike by every command: named with its
// file, record and field on standard error, exit 1, never costed as 0 in
// silence.
TEST(CommandLine, UnusableNumbersAreNamedByEveryCommand) {
    const double nan = std::nan("");
    // The defaults are all usable numbers and each case replaces one of them, so a message can
    // come only from that number. The rows fill the fields in order, which is why they spell out
    // the defaults before the runs.
    struct Case {
        const char* what;
        double price = 4.50;
        float mixQty = 10, recipeQty = 10, recipeLineQty = 2;
        std::vector<std::vector<std::string>> runs;
        const char* said;
    };
    const std::vector<std::string> exportMix{"export", "mix", "WEEK"}, analyse{"analyse", "WEEK", "--csv"},
        menu{"export", "menu"}, menuLines{"export", "menu", "--lines"}, recipes{"export", "recipes"},
        recipeLines{"export", "recipes", "--lines"};
    // Besides NaN and infinity there are finite values such as 1e300 and 3.4e38, which a test for
    // finiteness alone would let pass. The last two rows damage the same recipe line and differ in
    // how it is reported: by the recipe itself, or by the menu item that uses it.
    const Case cases[] = {
        {"a price that is no number", nan, 10, 10, 2, {exportMix, analyse, menu, menuLines},
         "MENU.DAT: menu item 1 \"Chili\" holds no usable number in: price"},
        {"a price of 1e300", 1e300, 10, 10, 2, {exportMix, analyse, menu, menuLines},
         "MENU.DAT: menu item 1 \"Chili\" holds no usable number in: price"},
        {"a mix quantity of 3.4e38", 4.50, 3.4e38f, 10, 2, {exportMix, analyse},
         "WEEK.MMX: entry 1 holds no usable number in: quantity"},
        {"a recipe quantity that is infinite", 4.50, 10, INFINITY, 2, {recipes, recipeLines, menu},
         "holds no usable number in: quantity"},
        {"a recipe line quantity of 3e38", 4.50, 10, 10, 3e38f, {recipes, recipeLines},
         "RECIPE.DAT: recipe 1 \"Stock\", line 1: its quantity holds no usable number; costed 0"},
        {"a recipe line quantity of 3e38, in a menu item", 4.50, 10, 10, 3e38f, {menu, menuLines, exportMix, analyse},
         "MENU.DAT: menu item 1 \"Chili\", line 1: recipe 1 has 1 ingredient line(s) that cost 0"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write(kIngredFile, ingredientRecord(1, "Beef", 1.25, today()));
        Recipe r = makeRecipe({1, c.recipeQty, 95, {{1, c.recipeLineQty}}});
        r.descrip = "Stock";
        RecipeBytes rb = encodeRecord(r);
        dir.write(kRecipeFile, std::string(reinterpret_cast<const char*>(rb.data()), rb.size()));
        MenuItem m = makeMenuItem(1, {{2, 1, 1}, {1, 1, 1}}, c.price);
        m.descrip = "Chili";
        dir.write(kMenuFile, menuFile({m}));
        uint8_t e[kMixRecordLen];
        encodeRecordInto(MixEntry{"Chili", c.mixQty, 1}, e);
        dir.write("WEEK.MMX", std::string(reinterpret_cast<const char*>(e), kMixRecordLen));
        for (const auto& args : c.runs) {
            ProcessRun run = zarvo(args);
            const std::string what = std::string(c.what) + ": " + args[0] + " " + args[1] +
                                     (args.size() > 2 ? " " + args[2] : "");
            EXPECT_EQ(run.status, 1) << what;
            EXPECT_NE(run.err.find(c.said), std::string::npos) << what << "\n" << run.err;
            // Whatever is exported is a plain, bounded figure or an empty cell.
            Table t = parseCsv(run.out);
            // A price of 1e300 written out in full would run to 301 digits, so a cell of 40
            // characters or more shows that an unusable number slipped through.
            for (const auto& row : t)
                for (const auto& f : row) EXPECT_LT(f.size(), 40u) << what << ": " << f;
        }
    }
}

// A mix entry whose figures cannot be had is a broken line: its description
// and quantity are exported, its figures are empty, and the totals are those
// of the other entries.
TEST(CommandLine, BrokenMixLinesAreLeftOutOfTheTotals) {
    TempDir dir;
    dir.write(kIngredFile, ingredientRecord(1, "Beef", 1.25, today()));
    // The two items differ only in the price; 1e300 is finite but beyond what a price may be, so
    // the second entry has no figures.
    MenuItem good = makeMenuItem(1, {{1, 1, 1}}, 4.50), bad = makeMenuItem(2, {{1, 1, 1}}, 1e300);
    good.descrip = "Chili";
    bad.descrip = "Broth";
    dir.write(kMenuFile, menuFile({good, bad}));
    std::string mix(2 * kMixRecordLen, '\0');
    encodeRecordInto(MixEntry{"Chili", 10, 1}, reinterpret_cast<uint8_t*>(mix.data()));
    encodeRecordInto(MixEntry{"Broth", 2, 2}, reinterpret_cast<uint8_t*>(mix.data()) + kMixRecordLen);
    dir.write("WEEK.MMX", mix);
    ProcessRun run = zarvo({"export", "mix", "WEEK"});
    EXPECT_EQ(run.status, 1);
    expectSaid(run, "price; WEEK.MMX entry 2 left out of the totals");
    Table t = parseCsv(run.out);
    // The heading, both entries and the totals: unlike an entry whose item does not exist, a
    // broken one keeps its row.
    ASSERT_EQ(t.size(), 4u);
    struct Want {
        size_t row;
        const char *column, *text;
    };
    // The totals are those of the first entry alone: a quantity of 10 and not 12, revenue 10 x
    // 4.50 = 45.00 and food cost 10 x 1.25 = 12.50.
    const Want want[] = {{2, "Quantity", "2.0"}, {2, "Price", ""},       {2, "Revenue", ""},
                         {2, "Problem", "broken"}, {3, "Quantity", "10.0"}, // the totals
                         {3, "Revenue", "45.00"},  {3, "Food cost", "12.50"}};
    for (const Want& w : want) EXPECT_EQ(cell(t, w.row, w.column), w.text) << w.row << " " << w.column;
    Table w = parseCsv(zarvo({"analyse", "WEEK", "--csv"}).out);
    ASSERT_EQ(w.size(), 3u); // Chili and the totals
    EXPECT_EQ(cell(w, 1, "Description"), "Chili");
    // With the broken entry left out, Chili is the whole mix. Had its 2 plates been counted, the
    // share would be 10 / 12, or 83.3 %.
    EXPECT_EQ(cell(w, 1, "Menu mix %"), "100.0");
}

} // namespace
