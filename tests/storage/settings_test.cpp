// SETUP.DAT: defaults, short files, byte-exact round trips, sort order changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "storage/settings.h"
#include "storage/bytes.h"
#include "support/harness.h"

namespace {

// A fresh directory, as at start-up.
struct Fresh {
    TempDir dir;
};

// The buffer starts zeroed, so a test sets only the fields it cares about and the rest are stored
// as 0. A plain function pointer is enough because the lambdas passed in capture nothing.
std::string record(void (*fill)(uint8_t*)) {
    uint8_t r[kSettingsRecordLen] = {};
    fill(r);
    return std::string(reinterpret_cast<char*>(r), kSettingsRecordLen);
}

// Every field set to something other than its default.
std::string fullRecord() {
    return record([](uint8_t* r) {
        // The fields are packed without padding: the float at 19 and the 64-bit amounts at 36 and
        // 44 are not aligned, so they go in through the put helpers at byte offsets. The tests
        // below rely on these places, such as the recipe order at 10 and its top margin at 12.
        putI16(r + 0, 5);
        putI16(r + 2, 3);
        putI16(r + 4, 4);
        putI16(r + 6, 55);
        r[8] = 'N';
        r[9] = 'F';
        putI16(r + 10, 3);
        putI16(r + 12, 1);
        putI16(r + 14, 2);
        putI16(r + 16, 50);
        r[18] = 'D';
        putF32(r + 19, 2.5f);
        r[23] = 'N';
        r[24] = 'F';
        putI16(r + 25, 1);
        putI16(r + 27, 6);
        putI16(r + 29, 7);
        putI16(r + 31, 58);
        r[33] = 'D';
        r[34] = 'N';
        r[35] = 'F';
        putI64(r + 36, 2500);
        putI64(r + 44, -1);
        putI16(r + 52, 3);
    });
}

} // namespace

TEST(Settings, MissingFileGivesEveryDefault) {
    Disk disk;
    Fresh f;
    // False only says that there was no file; the getters must still give usable values
    // afterwards.
    EXPECT_FALSE(loadSettings(disk.files, disk.settings));
    const Settings& s = disk.settings;
    EXPECT_EQ(ingredientSortOrder(s), 2);
    EXPECT_EQ(recipeSortOrder(s), 2);
    EXPECT_EQ(menuItemSortOrder(s), 2);
    for (const ReportLayout& l :
         {ingredientReportLayout(s), recipeReportLayout(s), menuItemReportLayout(s)}) {
        EXPECT_EQ(l.topMargin, 0);
        EXPECT_EQ(l.bottomMargin, 0);
        EXPECT_EQ(l.linesPerPage, 60);
        EXPECT_EQ(l.notes, 'Y');
        EXPECT_EQ(l.headings, 'A');
        EXPECT_EQ(l.style, 'S');
    }
    EXPECT_EQ(menuMixLinesPerPage(s), 66);
    EXPECT_EQ(recipeMultiplier(s), 1.0f);
    EXPECT_EQ(percentPriceMinimum(s), 100);
    EXPECT_EQ(dollarPriceMinimum(s), 100);
    EXPECT_EQ(printerPort(s), 1);
    EXPECT_FALSE(fileExists(disk.files, kSettingsFile)); // defaults are not written by reading
}

TEST(Settings, RecordRoundTripsByteForByte) {
    Disk disk;
    Fresh f;
    std::string bytes = fullRecord();
    // The multiplier takes bytes 19 to 22, low byte first. With byte 19 left at 0 these make
    // 0x7FC01200: the exponent bits are all ones and the fraction is not zero.
    bytes[20] = '\x12'; // multiplier bytes that make a NaN
    bytes[21] = '\xC0';
    bytes[22] = '\x7F';
    f.dir.write("SETUP.DAT", bytes + "trailing bytes are not the record");
    EXPECT_TRUE(loadSettings(disk.files, disk.settings));
    const Settings& s = disk.settings;
    EXPECT_EQ(ingredientSortOrder(s), 5);
    EXPECT_EQ(ingredientReportLayout(s).linesPerPage, 55);
    EXPECT_EQ(recipeReportLayout(s).style, 'D');
    EXPECT_EQ(recipeMultiplier(s), 1.0f); // not a number: the default
    EXPECT_EQ(menuMixLinesPerPage(s), 58);
    EXPECT_EQ(percentPriceMinimum(s), 2500);
    EXPECT_EQ(dollarPriceMinimum(s), -1);
    EXPECT_EQ(printerPort(s), 3);
    EXPECT_TRUE(saveSettings(disk.files, disk.settings));
    // The odd NaN bytes must come back unchanged, so the getter's default of 1.0 may not replace
    // the stored value. The text after the record is gone, since a save writes the record alone.
    EXPECT_EQ(f.dir.read("SETUP.DAT"), bytes);
}

TEST(Settings, ShortFileFillsOnlyWhatItHolds) {
    Disk disk;
    Fresh f;
    // These are set before loading to show which values a short file replaces and which it leaves
    // alone.
    disk.settings.printerPort = 2;
    disk.settings.recipeSort = 1;
    disk.settings.recipeTopMargin = 0x0500;
    f.dir.write("SETUP.DAT", fullRecord().substr(0, 13)); // ends inside the recipe top margin
    EXPECT_TRUE(loadSettings(disk.files, disk.settings));
    const Settings& s = disk.settings;
    EXPECT_EQ(ingredientSortOrder(s), 5);
    EXPECT_EQ(ingredientReportLayout(s).headings, 'F');
    EXPECT_EQ(recipeSortOrder(s), 3);
    EXPECT_EQ(printerPort(s), 2);         // kept from the shared copy
    EXPECT_EQ(s.recipeTopMargin, 0x0501); // low byte from the file, high byte kept
    // The recipe lines per page start at byte 16, past the 13 bytes of the file, so the 50 of the
    // full record never arrives.
    EXPECT_EQ(recipeReportLayout(s).linesPerPage, 60);
}

TEST(Settings, DamagedValuesFallBackToSafeOnes) {
    Disk disk;
    Fresh f;
    f.dir.write("SETUP.DAT", record([](uint8_t* r) {
                    // Each value is wrong in its own way: an unknown order, a negative margin and
                    // page lengths, an infinite multiplier and a port out of range. Fields not
                    // named here are 0.
                    putI16(r + 0, 99);
                    putI16(r + 2, -4);
                    putI16(r + 6, -60);
                    putF32(r + 19, INFINITY);
                    putI16(r + 31, -1);
                    putI16(r + 52, 9);
                }));
    loadSettings(disk.files, disk.settings);
    const Settings& s = disk.settings;
    // The order is handed on as stored, unlike the other values, so callers have to check it with
    // validIngredientSortOrder.
    EXPECT_EQ(ingredientSortOrder(s), 99); // out of range: the listing stays in file order
    EXPECT_FALSE(validIngredientSortOrder(ingredientSortOrder(s)));
    EXPECT_EQ(ingredientReportLayout(s).topMargin, 0);
    EXPECT_EQ(ingredientReportLayout(s).linesPerPage, 60);
    EXPECT_EQ(recipeMultiplier(s), 1.0f);
    EXPECT_EQ(menuMixLinesPerPage(s), 66);
    EXPECT_EQ(printerPort(s), 1);
}

TEST(Settings, ChangingASortOrder) {
    struct Case {
        const char* what;
        std::string before; // "" = no file
        int offset, order;
        SettingsChange result;
    };
    // The full record holds ingredient order 5 and recipe order 3. Choosing 5 again changes
    // nothing, and 4 is refused as a recipe order though it differs from the 3 stored. Offset 2
    // holds a top margin of 3, so the 1 asked for would be a real change; it is refused because no
    // sort order lies there.
    const Case cases[] = {
        {"default chosen again, no file", "", kIngredientSortOffset, 2, SettingsChange::Unchanged},
        {"stored order chosen again", fullRecord(), kIngredientSortOffset, 5,
         SettingsChange::Unchanged},
        {"recipe order out of range", fullRecord(), kRecipeSortOffset, 4,
         SettingsChange::Unchanged},
        {"not a sort order", fullRecord(), 2, 1, SettingsChange::Unchanged},
        {"new ingredient order", fullRecord(), kIngredientSortOffset, 16, SettingsChange::Saved},
        {"new menu item order", fullRecord(), kMenuItemSortOffset, 3, SettingsChange::Saved},
        {"first save creates the file", "", kRecipeSortOffset, 1, SettingsChange::Saved},
    };
    for (const auto& c : cases) {
        Fresh f;
        Disk disk; // a fresh start: no settings read yet
        if (!c.before.empty()) f.dir.write("SETUP.DAT", c.before);
        // Any write goes through the temporary file, which fails here.
        if (c.result != SettingsChange::Saved) {
            // Every write to /dev/full fails for lack of space, so a needless save would come back
            // as Failed instead of Unchanged.
            ASSERT_EQ(symlink("/dev/full", "SETUP.DAT.tmp"), 0);
        }
        EXPECT_EQ(changeSortOrder(disk.files, disk.settings, c.offset, c.order), c.result) << c.what;
        if (c.result != SettingsChange::Saved) {
            // The link must still stand, since a save that used the temporary name could have
            // replaced or removed it.
            EXPECT_TRUE(fileExists(disk.files, "SETUP.DAT.tmp")) << c.what << ": something was written";
            EXPECT_EQ(f.dir.read("SETUP.DAT"), c.before) << c.what;
            continue;
        }
        // Only the two bytes of the order change.
        std::string want = c.before.empty() ? std::string(kSettingsRecordLen, '\0') : c.before;
        // The order is stored low byte first. The largest one here is 16, so the high byte is 0.
        want[size_t(c.offset)] = char(c.order);
        want[size_t(c.offset) + 1] = 0;
        EXPECT_EQ(f.dir.read("SETUP.DAT"), want) << c.what;
    }
}

TEST(Settings, FailedSaveIsReportedAndKeepsTheOldRecord) {
    Disk disk;
    Fresh f;
    f.dir.write("SETUP.DAT", fullRecord());
    // The limit comes after the first write, which has to succeed to leave an old record worth
    // keeping.
    FileSizeLimit limit(10); // the new record does not fit
    EXPECT_EQ(changeSortOrder(disk.files, disk.settings, kIngredientSortOffset, 7), SettingsChange::Failed);
    EXPECT_EQ(f.dir.read("SETUP.DAT"), fullRecord());
    // The order asked for was 7. Had it stayed in memory after the failure, the program would sort
    // by an order that the file does not hold.
    EXPECT_EQ(ingredientSortOrder(disk.settings), 5); // the copy agrees with the file
    // Saving the whole record meets the same limit, and it too must leave the old file as it was.
    EXPECT_FALSE(saveSettings(disk.files, disk.settings));
    EXPECT_EQ(f.dir.read("SETUP.DAT"), fullRecord());
}

TEST(Settings, CurrencyConversion) {
    struct Case {
        double amount;
        int64_t units;
    };
    // One unit is a ten-thousandth, and amounts round to the nearest: 123.45678 is 1234567.8 units
    // and becomes 1234568, while 0.00004 is 0.4 and becomes 0. Not a number gives 0, and amounts
    // too large for 64 bits stop at the limits of int64_t.
    const Case cases[] = {
        {0.01, 100},          {1.0, 10000}, {-0.015, -150},     {0.00004, 0},
        {123.45678, 1234568}, {NAN, 0},     {1e300, INT64_MAX}, {-INFINITY, INT64_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(currencyFromDouble(c.amount), c.units) << c.amount;
    EXPECT_DOUBLE_EQ(currencyToDouble(100), 0.01);
}

