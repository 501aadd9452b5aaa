// zarvo import prices and zarvo history, run as the built program on a
// small kitchen: what the files hold afterwards and what was printed.
#include <gtest/gtest.h>

#include <cstring>

#include "app/csv.h"
#include "clirun.h"
#include "storage/dates.h"
#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "support/costfiles.h"
#include "support/fsfaults.h"
#include "support/harness.h"

using namespace clirun;

namespace {

// The cost date that stocked() gives its ingredients. Two tests write this day out as text, as
// 12-30-2025 in a price list and as 2025-12-30 in an expected history line, so those must change
// along with it.
const int kOldDay = dayNumber(2025, 12, 30);

// Builds an ingredient whose unit cost already agrees with its price, pack and yield. The import
// tests compare stored unit costs with ingredientUnitCost(), so a start value that did not come
// from the same function would show up as a false change.
Ingredient stocked(int num, const std::string& descr, const std::string& vendor, double cost) {
    Ingredient in;
    in.descr = descr;
    in.vendor = vendor;
    in.dept = "Grocery";
    in.purcUnit = "Case";
    in.packUnit = "#10 can";
    in.packCnt = 6;
    in.usedBy = "cup";
    in.cntPerPk = 12;
    in.yield = 90;
    in.purcCost = cost;
    in.costDate = kOldDay;
    in.note1 = "Note kept";
    in.ingrNum = num;
    // Comes after the fields it is worked out from. A caller that changes one of those afterwards
    // has to set unitCost again, as writeKitchen does for Salt.
    in.unitCost = ingredientUnitCost(in.purcCost, in.packCnt, in.cntPerPk, in.yield);
    return in;
}

// Number 0 stands for a free slot: a default Ingredient{} becomes a free record here instead of an
// encoded one.
std::string bytesOf(const Ingredient& in) {
    IngredBytes b = in.ingrNum ? encodeRecord(in) : freeRecord<Ingredient>();
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// 1 Tomatoes, 2 and 3 Flour from two vendors, 4 a free slot, 5 Crème
// fraîche, 6 Salt with no pack count. Recipe 1 uses 1 and 2, recipe 2 only
// 6; item 1 uses recipe 1, item 2 ingredient 5, item 3 recipe 2.
void writeKitchen(const TempDir& dir) {
    Ingredient salt = stocked(6, "Salt", "Sysco", 5.0);
    // stocked() has already worked out a unit cost with 6 packs, so blanking the count means
    // clearing that cost too. The price list case for ingredient 6 then expects it to stay 0 after
    // a new price.
    salt.packCnt = blankSingle();
    salt.unitCost = 0;
    // A record's place in the file is its number, so the order of these pieces has to match the
    // numbers given to stocked(), and the free slot must sit fourth. The accented name uses the
    // single-byte codes of the old DOS code page. Its literal is split before "che" because a hex
    // escape would otherwise take in the letter c as another digit.
    dir.write(kIngredFile, bytesOf(stocked(1, "Tomatoes, diced", "Sysco", 30.0)) +
                               bytesOf(stocked(2, "Flour", "US Foods", 22.5)) +
                               bytesOf(stocked(3, "Flour", "Sysco", 21.0)) + bytesOf(Ingredient{}) +
                               bytesOf(stocked(5, "Cr\x8Ame fra\x8C" "che", "Dairylea", 18.0)) + bytesOf(salt));
    dir.write(kRecipeFile, recipeFile({{1, 10, 95, {{1, 2}, {2, 3}}}, {2, 4, 100, {{6, 1}}}}));
    MenuItem a = makeMenuItem(1, {{kLineRecipe, 1, 2}}, 12.0);
    a.dgpPrcnt = 70;
    // ReportOfWhatChanges builds this item again with the same line, price 8.0 and percentage 60
    // to work out the figures it expects. Change both places together.
    MenuItem b = makeMenuItem(2, {{kLineIngredient, 5, 3}}, 8.0);
    b.dgpPrcnt = 60;
    // Rests on Salt alone, through recipe 2. A price change for ingredient 1 or 5 must therefore
    // leave it, and recipe 2, out of the report.
    MenuItem c = makeMenuItem(3, {{kLineRecipe, 2, 1}}, 2.0);
    dir.write(kMenuFile, menuFile({a, b, c}));
}

// Numbers start at 1, so record 1 is at offset 0 and record 3 at twice the record length. The
// pointer goes into the string passed in: it is good only while that string lives, and n must lie
// within the file. A temporary string will do when the record is decoded in the same expression.
const uint8_t* recordAt(const std::string& file, int n) {
    return reinterpret_cast<const uint8_t*>(file.data()) + size_t(n - 1) * kIngredRecordLen;
}

// Every byte of the file outside PURCCOST, COSTDATE and UNITCOST of the
// listed records is as it was.
void expectOnlyCostsChanged(const std::string& before, const std::string& after, std::vector<int> changed) {
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Turns a file offset into a record number from 1 and an offset inside that record: the
        // first byte after record 1 gives record 2, byte 0. Bytes after the last whole record get
        // a number past the end, so they are compared like the rest unless a caller lists that
        // number.
        int rec = int(i / kIngredRecordLen) + 1, at = int(i % kIngredRecordLen);
        // Two stretches of a record may differ: from the purchase cost through the two bytes of
        // the cost date, and from the unit cost to the end of the record. This relies on the
        // layout, so a field placed inside either stretch would go unchecked.
        bool costField = (at >= kField<&Ingredient::purcCost>.at && at < kField<&Ingredient::costDate>.at + 2) || at >= kField<&Ingredient::unitCost>.at;
        if (costField && std::find(changed.begin(), changed.end(), rec) != changed.end()) continue;
        ASSERT_EQ(before[i], after[i]) << "record " << rec << " byte " << at;
    }
}

std::vector<std::string> importArgs(std::vector<std::string> more) {
    std::vector<std::string> a{"import", "prices", "prices.csv"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

} // namespace

// The forms a vendor's file comes in, each setting ingredient want to cost
// and day (0: today) with the unit cost the form computes.
TEST(ImportPrices, FileFormsAreRead) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> args;
        // The number of the one record allowed to change; the bytes of the others are compared
        // with the file as it was.
        int want;
        double cost;
        int day;
    };
    // The same day is written as 2026-03-14 in some cases and as 03-14-2026 in another, so both
    // orders must be read alike.
    const int march14 = dayNumber(2026, 3, 14);
    // Every price here differs from the stored one, which the check for a history entry at the end
    // of the loop needs, as a price that stays the same adds none. Flour is stocked twice, so
    // "flour" with vendor sysco must come out as 3 and not 2. The Crème fraîche row has other
    // bytes than the stored name and still has to match it.
    const Case cases[] = {
        {"number and price", "Number,Price\n1,31.50\n", {}, 1, 31.5, 0},
        {"CRLF, BOM, semicolons, currency sign, quoted text",
         "\xEF\xBB\xBF" "Description;Vendor;Price;Date\r\n\"Tomatoes, diced\";Sysco;\"$31.50\";2026-03-14\r\n", {}, 1, 31.5, march14},
        {"tabs and Windows-1252", "description\tprice\nCr\xE8me fra\xEE" "che\t19.25\n", {}, 5, 19.25, 0},
        {"case and blanks in text and headers", " DESCRIPTION , Unit  Price \n\"  tomatoes,   DICED \",19\n",
         {"--column", "price=unit price"}, 1, 19.0, 0},
        {"vendor picks one of two", "Description,Vendor,Price\nflour,sysco,20.10\n", {}, 3, 20.10, 0},
        {"vendor's own headers", "\"Item No\",\"Case Price\",\"Invoice Date\"\n2,\"23.40\",03-14-2026\n",
         {"--column", "number=Item No", "--column=price=Case Price", "--column", "date=invoice date"}, 2, 23.4, march14},
        {"--date for rows without one", "number,price\n2,23.40\n", {"--date", "2026-03-14"}, 2, 23.4, march14},
        {"--da is the import's --date", "number,price\n2,23.40\n", {"--da=2026-03-14"}, 2, 23.4, march14},
        {"rounded half up to cents", "number,price\n1,31.505\n", {}, 1, 31.51, 0},
        {"not rounded up below a half", "number,price\n1,31.5049\n", {}, 1, 31.5, 0},
        {"currency sign after, UTF-8", "number,price\n1,31.50 \xE2\x82\xAC\n", {}, 1, 31.5, 0},
        {"the form's largest cost", "number,price\n1,999.90\n", {}, 1, 999.9, 0},
        {"blank pack count costs 0 per unit", "number,price\n6,6.00\n", {}, 6, 6.0, 0},
        {"a quoted line end inside a field", "number,description,price\n1,\"a\nb\",31.50\n", {}, 1, 31.5, 0},
    };
    for (const auto& c : cases) {
        // A new kitchen for each case, so that no case sees the prices or the history left by the
        // one before.
        TempDir dir;
        writeKitchen(dir);
        dir.write("prices.csv", c.file);
        std::string before = dir.read(kIngredFile);
        ProcessRun r = zarvo(importArgs(c.args));
        ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err;
        std::string after = dir.read(kIngredFile);
        expectOnlyCostsChanged(before, after, {c.want});
        const uint8_t* rec = recordAt(after, c.want);
        Ingredient in = decodeRecord<Ingredient>(rec);
        // Compared without a tolerance: the stored cost must be exactly the double that the
        // literal gives, such as 20.10, not a value close to it.
        EXPECT_EQ(in.purcCost, c.cost) << c.what;
        EXPECT_EQ(in.costDate, c.day ? c.day : today()) << c.what;
        // Worked out again from the fields as stored and then compared bit by bit, so even a
        // difference in the last place of the unit cost fails.
        double unit = ingredientUnitCost(in.purcCost, in.packCnt, in.cntPerPk, in.yield);
        EXPECT_EQ(std::memcmp(&unit, &in.unitCost, sizeof unit), 0) << c.what;
        EXPECT_NE(dir.read("PRICELOG.CSV").find("import prices.csv"), std::string::npos) << c.what;
    }
}

// Every refusal names its rows and writes nothing.
TEST(ImportPrices, RefusalsWriteNothing) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> args;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"bad price", "number,price\n1,abc\n", {}, {"prices.csv line 2: the price \"abc\" is no amount"}},
        {"negative price", "number,price\n1,-3\n", {}, {"line 2: the price \"-3\" is no amount"}},
        {"decimal comma", "number;price\n1;31,50\n", {}, {"line 2: the price \"31,50\" is no amount"}},
        {"price out of range", "number,price\n1,999.95\n", {}, {"line 2: the price 999.95 is out of range (0 to 999.9)"}},
        {"no price", "number,price\n1,\n", {}, {"line 2: no price"}},
        {"free slot", "number,price\n4,1.00\n", {}, {"line 2: there is no ingredient number 4"}},
        {"number past the file", "number,price\n9,1.00\n", {}, {"line 2: there is no ingredient number 9"}},
        {"unknown description", "description,price\nSaffron,1.00\n", {}, {"line 2: no ingredient is \"Saffron\""}},
        {"ambiguous", "description,price\nFlour,1.00\n", {}, {"line 2: ingredients 2 and 3 are all \"Flour\""}},
        {"unknown with --skip-unknown still stops for a bad row",
         "description,price\nSaffron,1.00\nFlour,x\n", {"--skip-unknown"},
         {"line 2: skipped: no ingredient is \"Saffron\"", "line 3: the price \"x\" is no amount"}},
        {"ambiguous with --skip-unknown", "description,price\nFlour,1.00\n", {"--skip-unknown"},
         {"line 2: ingredients 2 and 3 are all"}},
        {"one ingredient twice at two prices", "number,price\n1,31.00\n\n1,32.00\n", {},
         {"line 4: ingredient 1 is also on line 2 with another price or date"}},
        {"bad date", "number,price,date\n1,31.00,2026-02-30\n", {}, {"line 2: the date \"2026-02-30\" is no date"}},
        {"date out of range", "number,price,date\n1,31.00,1987-12-31\n", {}, {"line 2: the date 1987-12-31 is out of range"}},
        {"neither number nor description", "number,description,price\n,,3\n", {},
         {"line 2: neither an ingredient number nor a description"}},
        {"every faulty row listed", "number,price\n1,x\n2,1\n3,y\n", {},
         {"line 2: the price \"x\"", "line 4: the price \"y\"", "nothing imported; 2 rows need attention"}},
        {"empty file", "", {}, {"prices.csv: is empty"}},
        {"header only", "number,price\r\n", {}, {"holds a header and no rows"}},
        {"not text", std::string("PK\x03\x04\0\0\x01", 7), {}, {"it is not a CSV file"}},
        {"quotes that do not pair", "number,price\n1,\"31.00\n", {}, {"is not a CSV file: the quotes on line 2"}},
        {"no price column", "number,cost\n1,31.00\n", {}, {"no column is headed \"price\""}},
        {"no number or description column", "item,price\nx,31.00\n", {}, {"no column is headed \"number\" or \"description\""}},
        {"overridden header missing", "number,price\n1,31.00\n", {"--column", "price=Case Price"},
         {"no column is headed \"Case Price\""}},
        {"two price columns", "number,price,Price\n1,31.00,32.00\n", {}, {"two columns are headed \"price\""}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeKitchen(dir);
        dir.write("prices.csv", c.file);
        expectNothingWritten(importArgs(c.args), c.said, c.what);
    }
}

TEST(ImportPrices, UsageErrors) {
    TempDir dir;
    writeKitchen(dir);
    dir.write("prices.csv", "number,price\n1,31.00\n");
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    // 1980-01-01 is a real day but is refused like the impossible 2026-13-01. Mistakes in the
    // command line end with status 2, while a description that cannot be settled in history ends
    // with 1.
    const Case cases[] = {
        {{"import"}, "import needs prices"},
        {{"import", "wine", "x.csv"}, "nothing to import called wine"},
        {{"import", "prices"}, "import prices needs a price list"},
        {importArgs({"--date", "2026-13-01"}), "--date needs a date"},
        {importArgs({"--date", "1980-01-01"}), "--date needs a date"},
        {importArgs({"--column", "price"}), "--column needs FIELD=HEADER"},
        {importArgs({"--column", "cost=Case"}), "no field called cost"},
        {{"stale", "--dry-run"}, "--dry-run is for import prices"},
        {{"import", "prices", "prices.csv", "more"}, "unexpected more"},
        {{"history", "--since", "soon"}, "--since needs a date"},
        {{"stale", "--since", "2026-01-01"}, "--since is for history"},
        {importArgs({"-o", "PRICELOG.CSV"}), "never writes over a data file"},
    };
    // One directory serves all the cases, since none of them may write. The comparison after the
    // loop covers them together, so a failure there does not tell which case wrote.
    auto before = filesOf(dir.path());
    for (const auto& c : cases) {
        ProcessRun r = zarvo(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_EQ(filesOf(dir.path()), before);
    ProcessRun help = zarvo({"import", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--skip-unknown"), std::string::npos);
}

// Unknown rows passed over with --skip-unknown; the rest goes in.
TEST(ImportPrices, SkipUnknown) {
    TempDir dir;
    writeKitchen(dir);
    // The second row names the vendor because Flour alone fits ingredients 2 and 3. With US Foods
    // it can only be 2, which is the record checked below.
    dir.write("prices.csv", "description,vendor,price\nSaffron,,9\nflour,US Foods,25.00\n");
    ProcessRun r = zarvo(importArgs({"--skip-unknown"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("prices.csv line 2: skipped: no ingredient is \"Saffron\""), std::string::npos) << r.err;
    EXPECT_EQ(decodeRecord<Ingredient>(recordAt(dir.read(kIngredFile), 2)).purcCost, 25.0);
    EXPECT_NE(r.out.find("1 rows skipped"), std::string::npos) << r.out;
}

// A row whose price and date are the stored ones changes nothing; a price
// confirmed on a new date changes the date alone and adds no history.
TEST(ImportPrices, UnchangedAndDateOnlyRows) {
    TempDir dir;
    writeKitchen(dir);
    std::string before = dir.read(kIngredFile);
    // The price and the day that stocked() gave ingredient 1, so the run has nothing to write and
    // must not create a history file.
    dir.write("prices.csv", "number,price,date\n1,30.00,12-30-2025\n");
    ProcessRun r = zarvo(importArgs({}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read(kIngredFile), before);
    EXPECT_FALSE(std::filesystem::exists("PRICELOG.CSV"));
    EXPECT_NE(r.out.find("0 ingredients change, 1 stay as they were"), std::string::npos) << r.out;

    // Without a date column the rows take today's date, so the date changes and the price does
    // not. The row is there twice on purpose: a repeat with the same price and date is accepted,
    // while one with another price is refused.
    dir.write("prices.csv", "number,price\n1,30.00\n1,30.00\n");
    r = zarvo(importArgs({}));
    EXPECT_EQ(r.status, 0) << r.err;
    std::string after = dir.read(kIngredFile);
    expectOnlyCostsChanged(before, after, {1});
    // The price is the same, so the eight bytes of the unit cost must be too. The helper above
    // skips them for record 1, hence this separate check.
    EXPECT_EQ(std::memcmp(recordAt(before, 1) + kField<&Ingredient::unitCost>.at, recordAt(after, 1) + kField<&Ingredient::unitCost>.at, 8), 0);
    EXPECT_EQ(getI16(recordAt(after, 1) + kField<&Ingredient::costDate>.at), today());
    EXPECT_FALSE(std::filesystem::exists("PRICELOG.CSV"));
}

// The report's figures are the costing's, before and after; --dry-run shows
// the same and writes nothing.
TEST(ImportPrices, ReportOfWhatChanges) {
    Disk disk;
    TempDir dir;
    writeKitchen(dir);
    dir.write("prices.csv", "number,price\n1,33.00\n5,18.90\n");
    auto before = filesOf(dir.path());
    // The old figures must be taken before the import, as they can't be had from the files
    // afterwards. The readers end with the block, and new ones are made once the prices are in.
    float oldRecipe, oldItem1, oldItem2;
    {
        CostingFiles in(disk.files);
        RecipeReader recipes(disk.files);
        oldRecipe = recipeNetUnitCostOf(recipes.find(1), in);
        CostingFiles files(disk.files);
        oldItem1 = costMenuItem(makeMenuItem(1, {{kLineRecipe, 1, 2}}), files).total;
        oldItem2 = costMenuItem(makeMenuItem(2, {{kLineIngredient, 5, 3}}), files).total;
    }
    // The dry run has to come first: after the real import the old costs would already be the new
    // ones and the two tables could not be equal.
    Table dry = csvOf(importArgs({"--dry-run", "--csv"}));
    EXPECT_EQ(filesOf(dir.path()), before);
    Table done = csvOf(importArgs({"--csv"}));
    EXPECT_EQ(dry, done);
    ASSERT_EQ(done.size(), 6u); // header, 2 ingredients, recipe 1, items 2 and 1
    EXPECT_EQ(cell(done, 1, "Kind"), "ingredient");
    EXPECT_EQ(cell(done, 1, "Old"), "30.00");
    EXPECT_EQ(cell(done, 1, "New"), "33.00");
    // From 30.00 to 33.00 is 3 on 30, so 10.0.
    EXPECT_EQ(cell(done, 1, "Change %"), "10.0");
    EXPECT_EQ(cell(done, 1, "New cost date"), isoDate(today()));
    // Fresh readers, so that the expected new costs are worked out from the files as the import
    // left them.
    CostingFiles in(disk.files);
    RecipeReader recipes(disk.files);
    EXPECT_EQ(cell(done, 3, "Kind"), "recipe");
    EXPECT_EQ(cell(done, 3, "Number"), "1");
    EXPECT_EQ(cell(done, 3, "Old"), fixedSingleText(oldRecipe, 4));
    EXPECT_EQ(cell(done, 3, "New"), fixedSingleText(recipeNetUnitCostOf(recipes.find(1), in), 4));
    // Item 2 (3 x Crème fraîche) rises more in food cost % than item 1.
    CostingFiles files(disk.files);
    // Must be the same item 2 as in writeKitchen, price and percentage included, or the figures
    // below are worked out for another item.
    MenuItem item2 = makeMenuItem(2, {{kLineIngredient, 5, 3}}, 8.0);
    item2.dgpPrcnt = 60;
    float newItem2 = costMenuItem(item2, files).total;
    EXPECT_EQ(cell(done, 4, "Kind"), "menu item");
    EXPECT_EQ(cell(done, 4, "Number"), "2");
    EXPECT_EQ(cell(done, 4, "Old"), fixedSingleText(oldItem2, 4));
    EXPECT_EQ(cell(done, 4, "New"), fixedSingleText(newItem2, 4));
    EXPECT_EQ(cell(done, 4, "Selling price"), "8.00");
    EXPECT_EQ(cell(done, 4, "Old food cost %"), fixedText(menuFigures(oldItem2, 8.0, 0, 60).foodCostPct, 1));
    EXPECT_EQ(cell(done, 4, "New food cost %"), fixedText(menuFigures(newItem2, 8.0, 0, 60).foodCostPct, 1));
    EXPECT_EQ(cell(done, 4, "Required price"), fixedText(menuFigures(newItem2, 8.0, 0, 60).reqPricePercent, 2));
    EXPECT_EQ(cell(done, 5, "Number"), "1");
    EXPECT_EQ(cell(done, 5, "Old"), fixedSingleText(oldItem1, 4));
    // The same figures as the menu export now gives.
    Table menu = csvOf({"export", "menu"});
    // The export lists items by number while the report puts the larger rise first, so export row
    // 1 goes with report row 5, and export row 2 with report row 4.
    EXPECT_EQ(cell(menu, 1, "Total food cost"), cell(done, 5, "New"));
    EXPECT_EQ(cell(menu, 2, "Total food cost"), cell(done, 4, "New"));

    // The text report names the same.
    dir.write("prices.csv", "number,price\n1,34.00\n");
    ProcessRun r = zarvo(importArgs({"--dry-run"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Dry run: nothing was written."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Tomatoes, diced"), std::string::npos);
    EXPECT_NE(r.out.find("Recipes whose cost per net unit changes: 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Menu items whose food cost changes: 1"), std::string::npos) << r.out;
}

// INGRED.DAT is read and written a block of records at a time: records at
// both sides of a block's edge and at the file's ends change, by number and
// by description, and every other byte stays, those after the last whole
// record too.
TEST(ImportPrices, ALargeFileKeepsEveryOtherByte) {
    TempDir dir;
    std::string before;
    // 9000 records reach past 8192, so the file has records on both sides of the edges tested
    // below and a last stretch that does not fill a block.
    for (int n = 1; n <= 9000; ++n) before += bytesOf(stocked(n, "Item " + std::to_string(n), "Sysco", 10.0));
    before += "TAIL";
    dir.write(kIngredFile, before);
    // The rows are out of order on purpose, so the import can't count on rising numbers. A row
    // with an empty number is found by its description, and "item  9000" also has to match despite
    // its case and double blank.
    dir.write("prices.csv", "number,description,price\n4096,,11\n,Item 4097,12\n1,,13\n,item  9000,14\n8192,,15\n");
    ProcessRun r = zarvo(importArgs({}));
    // The import goes through and still ends with 1, because the leftover bytes are reported; the
    // changed costs are checked below all the same.
    EXPECT_EQ(r.status, 1) << r.err; // the bytes after the last record are named
    EXPECT_NE(r.err.find("INGRED.DAT: 4 bytes after record 9000 are not a whole record"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("5 rows; 5 ingredients change."), std::string::npos) << r.out;
    const std::string after = dir.read(kIngredFile);
    expectOnlyCostsChanged(before, after, {1, 4096, 4097, 8192, 9000});
    const std::pair<int, double> changed[] = {{4096, 11}, {4097, 12}, {1, 13}, {9000, 14}, {8192, 15}};
    for (const auto& [n, cost] : changed) {
        const Ingredient in = decodeRecord<Ingredient>(recordAt(after, n));
        EXPECT_EQ(in.purcCost, cost) << n;
        EXPECT_EQ(in.unitCost, ingredientUnitCost(cost, in.packCnt, in.cntPerPk, in.yield)) << n;
    }
    EXPECT_EQ(after.substr(after.size() - 4), "TAIL");
}

// A write that fails keeps INGRED.DAT and PRICELOG.CSV as they were.
TEST(ImportPrices, FailedWritesKeepBothFiles) {
    for (const char* locked : {kIngredFile, "PRICELOG.CSV"}) {
        TempDir dir;
        writeKitchen(dir);
        // The history file must exist before it can be locked, so it is written with its header
        // and no changes.
        dir.write("PRICELOG.CSV", "\"Time\",\"Number\",\"Description\",\"Vendor\",\"Purchase unit\",\"Old cost\","
                                  "\"New cost\",\"Old cost date\",\"New cost date\",\"Source\"\n");
        dir.write("prices.csv", "number,price\n1,33.00\n");
        // GTEST_SKIP returns from the whole test, so where the flag can't be set the part on the
        // full disk below does not run either.
        if (!setImmutable(locked, true)) GTEST_SKIP() << "the file system keeps no immutable flag";
        expectNothingWritten(importArgs({}), {"could not be written; nothing imported"}, locked);
        // Unlocked before the directory goes out of scope, since an immutable file can't be
        // deleted.
        setImmutable(locked, false);
    }
    // A disk that fills while the new file is written.
    TempDir dir;
    writeKitchen(dir);
    dir.write("prices.csv", "number,price\n1,33.00\n");
    // Set after the kitchen and price list are written, so that it bears on the import and not on
    // the setup. The limit has to stay below the size of INGRED.DAT, or the write would go
    // through. No particular message is asked for here.
    FileSizeLimit limit(1000);
    expectNothingWritten(importArgs({}), {}, "a full disk");
}

// History: newest first, by ingredient, since a day, with the period's
// first and last price; a last line cut short is passed over.
TEST(PriceHistory, ListsChangesNewestFirst) {
    TempDir dir;
    writeKitchen(dir);
    dir.write("PRICELOG.CSV",
              "\"Time\",\"Number\",\"Description\",\"Vendor\",\"Purchase unit\",\"Old cost\",\"New cost\","
              "\"Old cost date\",\"New cost date\",\"Source\"\n"
              "2026-01-05T08:00:00+00:00,1,\"Tomatoes, diced\",\"Sysco\",\"Case\",28.00,29.00,2025-12-01,"
              "2026-01-05,\"form\"\n"
              "2026-02-05T08:00:00+00:00,2,\"Flour\",\"US Foods\",\"Case\",20.00,22.50,2025-12-01,2026-02-05,"
              "\"import a.csv\"\n"
              "2026-03-05T08:00:00+00:00,1,\"Tomatoes, diced\",\"Sysco\",\"Case\",29.00,30.00,2026-01-05,"
              "2026-03-05,\"import b.csv\"\n"
              "2026-03-06T08:00:00+00:00,1,\"Tomatoes");
    Table all = csvOf({"history", "--csv"});
    // The header, three changes and two period rows, one each for ingredients 1 and 2. The line
    // cut short at the end of the log adds nothing.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(cell(all, 1, "Time"), "2026-03-05T08:00:00+00:00");
    EXPECT_EQ(cell(all, 2, "Number"), "2");
    EXPECT_EQ(cell(all, 3, "Source"), "form");
    // From 29.00 to 30.00 is 1 on 29, or 3.4 to one decimal.
    EXPECT_EQ(cell(all, 1, "Change %"), "3.4");
    EXPECT_EQ(cell(all, 4, "Kind"), "period");
    EXPECT_EQ(cell(all, 4, "Old cost"), "28.00");
    EXPECT_EQ(cell(all, 4, "New cost"), "30.00");
    // The period runs from the oldest change's old cost to the newest one's new cost: 28.00 to
    // 30.00 is 2 on 28, or 7.1. It is not the sum of the single changes.
    EXPECT_EQ(cell(all, 4, "Change %"), "7.1");

    struct Case {
        std::vector<std::string> args;
        size_t changes;
    };
    // The day given to --since counts: from 2026-02-05 the change of that very day is listed along
    // with the one in March, while 03-01-2026 leaves just the March one. Ingredient 6 is in the
    // kitchen but has no history, so it gives no changes instead of an error.
    const Case cases[] = {{{"history", "1", "--csv"}, 2},
                          {{"history", "  TOMATOES,  diced ", "--csv"}, 2},
                          {{"history", "--since", "2026-02-05", "--csv"}, 2},
                          {{"history", "1", "--since", "03-01-2026", "--csv"}, 1},
                          {{"history", "6", "--csv"}, 0}};
    for (const auto& c : cases) {
        Table t = csvOf(c.args);
        size_t n = 0;
        // Counts change rows alone, because the table also holds period rows.
        for (size_t i = 1; i < t.size(); ++i) n += cell(t, i, "Kind") == "change";
        EXPECT_EQ(n, c.changes) << c.args[1];
    }
    ProcessRun text = zarvo({"history", "1"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("2026-03-05 08:00     1 Tomatoes, diced"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("+3.4%"), std::string::npos) << text.out;

    ProcessRun amb = zarvo({"history", "flour"});
    EXPECT_EQ(amb.status, 1);
    // The message repeats the description as it was typed, "flour", not as it is stored.
    EXPECT_NE(amb.err.find("ingredients 2 and 3 are all \"flour\""), std::string::npos) << amb.err;
    ProcessRun none = zarvo({"history", "saffron"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no ingredient is \"saffron\""), std::string::npos);
}

// What an import adds to the history reads back as that change.
TEST(PriceHistory, ImportsAddTheirChanges) {
    TempDir dir;
    writeKitchen(dir);
    // Typed in lower case and UTF-8, while the record holds capitals and single-byte accents. The
    // history line expected below has the stored spelling, written as UTF-8.
    dir.write("prices.csv", "description,vendor,price,date\ncr\xC3\xA8me fra\xC3\xAE" "che,,19.25,2026-03-14\n");
    ASSERT_EQ(zarvo(importArgs({})).status, 0);
    dir.write("prices.csv", "number,price\n5,20.00\n");
    ASSERT_EQ(zarvo(importArgs({})).status, 0);
    std::string log = dir.read("PRICELOG.CSV");
    // The search from position 0 asks that the log begin with its header: the kitchen has no
    // history file, so the first import must create one and head it.
    EXPECT_EQ(log.rfind("\"Time\",", 0), 0u) << log;
    // Starts at the comma after the time, because the time depends on when the test runs.
    EXPECT_NE(log.find(",5,\"Cr\xC3\xA8me fra\xC3\xAE" "che\",\"Dairylea\",\"Case\",18.00,19.25,2025-12-30,2026-03-14,"
                       "\"import prices.csv\"\n"),
              std::string::npos)
        << log;
    Table t = csvOf({"history", "5", "--csv"});
    // The header, two changes and the period. The period joins both imports, from the 18.00 before
    // the first to the 20.00 after the second, passing over the 19.25 between them.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(cell(t, 1, "New cost"), "20.00");
    EXPECT_EQ(cell(t, 2, "Old cost"), "18.00");
    EXPECT_EQ(cell(t, 3, "Old cost"), "18.00");
    EXPECT_EQ(cell(t, 3, "New cost"), "20.00");
}
