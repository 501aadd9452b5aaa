/*
 * Checks the CSV export of ingredients at three levels: the text of one line, the export with its
 * question and notices, and the export started from within the catalogue. The tests write
 * INGRED.DAT into a temporary directory, script keys or clicks before the run starts, and read
 * INGRED.TXT back afterwards. Screen messages are caught in the present hook while the export
 * runs, since they are gone by the time it returns. Two rules recur: lines follow the listing's
 * order, not the file's, and a refused or failed export leaves the old INGRED.TXT as it was.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "console/screen/msgbox.h"
#include "storage/dates.h"
#include "fixtures.h"
#include "kitchen/costing.h"
#include "ingredients/ingrexport.h"
#include "listingfix.h"
#include "support/harness.h"

namespace {

// Items of one CSV line: quoted items with "" for a quote, or bare ones.
std::vector<std::string> csvItems(const std::string& line) {
    // An empty result means a malformed line, so a size check on the items also catches bad
    // quoting. An empty line still gives one empty item, and a trailing comma gives an empty last
    // one.
    std::vector<std::string> items;
    size_t i = 0;
    for (;;) {
        std::string item;
        if (i < line.size() && line[i] == '"') {
            for (++i; i < line.size(); ++i) {
                // Of a doubled quote one is kept: i++ moves to the second and the loop's own ++i
                // steps past it, so 12"" pizza reads as 12" pizza.
                if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') item += line[i++];
                else if (line[i] == '"') break;
                else item += line[i];
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ',') item += line[i++];
        }
        items.push_back(item);
        if (i >= line.size()) return items;
        if (line[i] != ',') return {}; // stray text after a closing quote
        ++i;
    }
}

std::vector<std::string> fileLines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t e; (e = text.find("\r\n", at)) != std::string::npos; at = e + 2) out.push_back(text.substr(at, e - at));
    // After the last CR LF nothing may remain; an unfinished last line would leave at short of the
    // end.
    EXPECT_EQ(at, text.size()) << "every line ends with CR LF";
    return out;
}

// Each entry has its own trap: a comma inside a description, a quote inside one together with a
// blank pack count, and a plain record. The first unit cost is 30 / (6 * 12 * 0.90) = 30 / 64.8 =
// .462963. The order is neither alphabetical nor by vendor, so sorted output can be told from file
// order.
std::vector<Ingredient> kitchen() {
    Ingredient a = sampleIngredient(1, "Tomatoes, diced", "Grocery", "Sysco");
    a.purcCost = 30;
    a.packCnt = 6;
    a.cntPerPk = 12;
    a.yield = 90;
    a.unitCost = ingredientUnitCost(a.purcCost, a.packCnt, a.cntPerPk, a.yield); // .462962...
    a.costDate = 16863;                                                           // 03-02-2026
    a.note1 = "Drain before measuring.";
    Ingredient b = sampleIngredient(2, "12\" pizza shell", "Bakery", "Miller");
    b.unitCost = 0.5556;
    b.packCnt = blankSingle();
    Ingredient c = sampleIngredient(3, "Basil", "Produce", "Farm");
    return {a, b, c};
}

} // namespace

// Texts are quoted and padded to their field width, numbers stand bare without a leading zero, and
// empty notes still take up their 53 spaces, which keeps the count at 15 items.
TEST(IngredientExport, LineItems) {
    auto k = kitchen();
    EXPECT_EQ(ingredientExportLine(k[0]),
              "\"Tomatoes, diced          \",\"Sysco     \",\"Grocery \",\"Case   \",\"pound  \",6,\"ounce  \",12,90,30,"
              ".462963,\"03-02-2026\",\"Drain before measuring.                              \",\"" +
                  std::string(53, ' ') + "\",\"" + std::string(53, ' ') + "\"");
    auto items = csvItems(ingredientExportLine(k[1]));
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[0], "12\" pizza shell          ");
    EXPECT_EQ(items[5], "-3.402823E+38") << "a blank single as stored";
    EXPECT_EQ(items[9], "20");
    EXPECT_EQ(items[10], ".5556");
    EXPECT_EQ(items[11], dayToDate(16000));
}

TEST(IngredientExport, SortedListingToFileThroughTheQuestion) {
    struct Case {
        const char* how;
        bool click;
        int ticks;
    };
    // Ticks run at 18.2 a second, so the notice should stay about 2967 ms after a typed answer and
    // 3956 ms after a click. The 60 ms tolerance below is little more than one tick.
    const Case cases[] = {{"typed", false, 54}, {"clicked", true, 72}};
    for (const auto& c : cases) {
        TempDir dir;
        Headless h;
        resetMouse(h.con);
        auto k = kitchen();
        dir.write("INGRED.DAT", ingredientFile(k));
        dir.write("INGRED.TXT", "old file\r\n");
        IngredientListing listing = listingOf({k[2], k[0], k[1]});
        int64_t shown = -1, gone = -1;
        std::string question;
        h.hb.onPresent = [&](const Grid&) {
            bool done = h.rowText(12).find("Ingredients were written to INGRED.TXT") != std::string::npos;
            if (done && shown < 0) shown = h.hb.now;
            if (!done && shown >= 0 && gone < 0) gone = h.hb.now;
            if (h.rowText(16).find("Continue? (Y / N)") != std::string::npos) question = h.rowText(16);
        };
        if (c.click) h.hb.click(16, 44);
        else h.hb.type("y");
        ASSERT_TRUE(h.run([&] { exportIngredients(listing, h.ctx(ScreenColors{})); })) << c.how;
        // Index 43 is screen column 44, which proves that the scripted click lands on the Y.
        EXPECT_EQ(question.substr(43, 1), "Y") << c.how;
        auto lines = fileLines(dir.read("INGRED.TXT"));
        ASSERT_EQ(lines.size(), 3u) << c.how;
        for (const auto& l : lines) EXPECT_EQ(csvItems(l).size(), 15u) << l;
        EXPECT_EQ(csvItems(lines[0])[0], "Basil                    ");
        EXPECT_EQ(csvItems(lines[1])[0], "Tomatoes, diced          ");
        EXPECT_EQ(csvItems(lines[2])[0], "12\" pizza shell          ");
        EXPECT_NEAR(double(gone - shown), c.ticks * 1000 / 18.2, 60) << c.how;
        EXPECT_EQ(dir.read("INGRED.TXT.tmp"), "") << c.how;
    }
}

TEST(IngredientExport, RefusedOrFailedLeavesTheOldFile) {
    struct Case {
        const char* how;
        const char* answer;
        bool blockTemp;
        const char* notice;
    };
    const Case cases[] = {
        {"answered no", "n", false, "You chose to NOT export the ingredients."},
        {"cannot write", "Y", true, "INGRED.TXT could not be written (disk full or not writable)."},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Headless h;
        auto k = kitchen();
        dir.write("INGRED.DAT", ingredientFile(k));
        dir.write("INGRED.TXT", "old file\r\n");
        // A directory under the temporary file's name makes the write fail before INGRED.TXT is
        // replaced.
        if (c.blockTemp) ::mkdir((dir.path() + "/INGRED.TXT.tmp").c_str(), 0755);
        IngredientListing listing = listingOf(k);
        bool sawNotice = false, sawDone = false;
        h.hb.onPresent = [&](const Grid&) {
            sawNotice |= h.rowText(12).find(c.notice) != std::string::npos;
            sawDone |= h.rowText(12).find("Ingredients were written") != std::string::npos;
        };
        h.hb.type(c.answer);
        ASSERT_TRUE(h.run([&] { exportIngredients(listing, h.ctx(ScreenColors{})); })) << c.how;
        EXPECT_TRUE(sawNotice) << c.how;
        EXPECT_FALSE(sawDone) << c.how;
        EXPECT_EQ(dir.read("INGRED.TXT"), "old file\r\n") << c.how;
    }
}

TEST(IngredientExport, F8OfTheListingWritesInItsSortOrder) {
    TempDir dir;
    Headless h;
    resetMouse(h.con);
    dir.write("INGRED.DAT", ingredientFile(kitchen()));
    std::string setup(54, '\0');
    setup[0] = 12; // by description
    dir.write("SETUP.DAT", setup);
    // The first click starts the export from the bottom line, the second answers Y, and Esc leaves
    // the catalogue so that the run can return.
    h.hb.click(25, 55).click(16, 44).key(kKeyEsc);
    ASSERT_TRUE(h.run([&] { runIngredientCatalogue(h.ctx(colourScreenColors(7), 0)); }));
    auto lines = fileLines(dir.read("INGRED.TXT"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 8), "\"12\"\" pi");
    EXPECT_EQ(lines[1].substr(0, 6), "\"Basil");
    EXPECT_EQ(lines[2].substr(0, 9), "\"Tomatoes");
}

// A catalogue large enough for several threads and for more than one
// stretch of lines made at once writes the lines a line-by-line export
// would, in the listing's order; a listed record that is missing fails the
// export and leaves the old file.
TEST(IngredientExport, LargeCatalogueLineByLine) {
    TempDir dir;
    Headless h;
    const std::vector<Ingredient> inFile = variedIngredients(70000, 11, [](Ingredient& in, uint32_t r) {
        in.descr = "Item \"" + std::to_string(r % 100003) + "\"";
        in.purcCost = double(r % 99900) / 100;
        in.unitCost = in.purcCost / 7;
        if (r % 5 == 0) in.note2 = "Note two";
    });
    dir.write("INGRED.DAT", ingredientFile(inFile));
    std::vector<Ingredient> listed = outOfFileOrder(inFile);
    std::string want;
    // The expected line is made from an encoded and decoded copy, because the export works from
    // stored records and must show the values as the record format holds them.
    for (const Ingredient& in : listed) want += ingredientExportLine(decodeRecord<Ingredient>(encodeRecord(in))) + "\r\n";
    ASSERT_TRUE(writeIngredientExport(h.ctx(), listingOf(listed)));
    EXPECT_TRUE(dir.read("INGRED.TXT") == want);

    // Number 99999 is not among the 70000 in the file, and 50000 good entries come before it, so
    // the failure strikes well into the listing.
    listed.insert(listed.begin() + 50000, sampleIngredient(99999, "Missing"));
    EXPECT_FALSE(writeIngredientExport(h.ctx(), listingOf(listed)));
    EXPECT_TRUE(dir.read("INGRED.TXT") == want) << "the old file stays";
    EXPECT_FALSE(fileExists(h.files, "INGRED.TXT.tmp"));
}
