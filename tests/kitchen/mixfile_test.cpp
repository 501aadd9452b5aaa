/*
 * Checks how a mix is stored and how loading reconciles it with the menu file. Menu records are
 * saved first and raw mix entries written after them, because loading looks up each entry's item
 * number in the menu to keep the entry, mark it for confirmation or drop it. Saving then writes
 * back just what the list holds. Missing and special files must give an empty mix, and file names
 * have rules of their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/fields.h"
#include "kitchen/records.h"
#include "kitchen/mixfile.h"
#include "storage/bytes.h"
#include "storage/randomio.h"
#include "support/harness.h"

namespace {

std::string entryBytes(const std::string& descr, float qty, int32_t num) {
    std::string s(kMixRecordLen, '\0');
    encodeRecordInto(MixEntry{descr, qty, num}, reinterpret_cast<uint8_t*>(s.data()));
    return s;
}

// An empty description writes a free record, as for a deleted item. A failed ASSERT ends only this
// helper; the calling test runs on.
void putMenuItem(Files& files, int32_t num, const std::string& descr) {
    MenuItem m;
    m.descrip = descr;
    m.menuNum = num;
    MenuBytes b = descr.empty() ? freeRecord<MenuItem>() : encodeRecord(m);
    ASSERT_TRUE(saveRecord(files, kMenuFile, num, b.data(), kMenuRecordLen));
}

} // namespace

// The fields are read at their fixed offsets (blank-padded text of 25, a single at 25, a 32-bit
// number at 29) as well as decoded, since a round trip alone would miss an error shared by both
// directions.
TEST(MixFile, EntryLayout) {
    std::string b = entryBytes("Chili", 12.5f, 7);
    const auto* p = reinterpret_cast<const uint8_t*>(b.data());
    EXPECT_EQ(getText(p, 25), "Chili                    ");
    EXPECT_EQ(getF32(p + 25), 12.5f);
    EXPECT_EQ(getI32(p + 29), 7);
    MixEntry e = decodeRecord<MixEntry>(p);
    EXPECT_EQ(e.qty, 12.5f);
    EXPECT_EQ(e.menuNum, 7);
}

TEST(MixFile, LoadKeepsDropsAndMarks) {
    Disk disk;
    TempDir dir;
    putMenuItem(disk.files, 1, "Chili");
    putMenuItem(disk.files, 2, "");            // deleted
    putMenuItem(disk.files, 3, "Peach Cobbler"); // reused: the mix knew it as Pie
    putMenuItem(disk.files, 4, "Garden Salad");
    struct Case {
        std::string descr;
        int32_t num;
        bool kept;
        std::string shown;
    };
    // An entry needs a number in use in the menu, so 0, the deleted 2, 99 and -1 are dropped.
    // Descriptions match regardless of case, so GARDEN salad stays as typed, while Pie gives way
    // to the marker because slot 3 holds another item.
    const Case cases[] = {
        {"Chili", 1, true, "Chili"},
        {"Nothing", 0, false, ""},
        {"Soup", 2, false, ""},
        {"Pie", 3, true, std::string(kConfirmMarker)},
        {"GARDEN salad", 4, true, "GARDEN salad"},
        {"Far away", 99, false, ""},
        {"Below", -1, false, ""},
    };
    std::string file;
    // The quantities all differ, so each survivor shows which entry it came from.
    for (size_t i = 0; i < std::size(cases); ++i)
        file += entryBytes(cases[i].descr, float(i + 1), cases[i].num);
    // Four bytes are less than a record and must not load as one.
    dir.write("WEEK.MMX", file + "tail");

    MixList mix = loadMix(disk.files, "WEEK.MMX");
    size_t k = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (!cases[i].kept) continue;
        ASSERT_LT(k, mix.size());
        EXPECT_EQ(trimRight(mix[k].descrip), cases[i].shown) << i;
        EXPECT_EQ(mix[k].qty, float(i + 1)) << i;
        EXPECT_EQ(mix[k].menuNum, cases[i].num) << i;
        ++k;
    }
    EXPECT_EQ(mix.size(), k);

    // Saved again, the dropped entries are gone from the file.
    ASSERT_TRUE(saveMix(disk.files, mix, "WEEK.MMX"));
    // The marker is stored in place of Pie, and seven records and the tail shrink to three.
    EXPECT_EQ(dir.read("WEEK.MMX"), entryBytes("Chili", 1, 1) + entryBytes(std::string(kConfirmMarker), 4, 3) +
                                        entryBytes("GARDEN salad", 5, 4));
}

TEST(MixFile, MissingFilesGiveEmptyMixAndCreateNothing) {
    Disk disk;
    TempDir dir;
    EXPECT_TRUE(loadMix(disk.files, "NONE.MMX").empty());
    EXPECT_FALSE(fileExists(disk.files, "NONE.MMX"));
    dir.write("A.MMX", entryBytes("Chili", 1, 1));
    EXPECT_TRUE(loadMix(disk.files, "A.MMX").empty()); // no MENU.DAT: nothing it names exists
    EXPECT_FALSE(fileExists(disk.files, kMenuFile));
    ASSERT_TRUE(saveMix(disk.files, {}, "A.MMX"));
    EXPECT_EQ(dir.read("A.MMX"), "");
}

// A named pipe or device holds no mix: it is unreadable, so never saved over.
TEST(MixFile, OnlyAPlainFileIsReadable) {
    Disk disk;
    TempDir dir;
    // Opening a pipe for reading blocks while it has no writer, and /dev/zero never ends, so
    // simply reading either could hang. The second is reached through a symlink, whose target is
    // what counts.
    ASSERT_EQ(mkfifo("PIPE.MMX", 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", "ZERO.MMX"), 0);
    for (const char* name : {"PIPE.MMX", "ZERO.MMX"}) {
        bool readable = true;
        EXPECT_TRUE(loadMix(disk.files, name, readable).empty()) << name;
        EXPECT_FALSE(readable) << name;
    }
}

TEST(MixFile, MenuItemsExist) {
    Disk disk;
    TempDir dir;
    EXPECT_FALSE(menuItemsExist(disk.files));
    // A menu file holding only a free record counts as having no items.
    putMenuItem(disk.files, 1, "");
    EXPECT_FALSE(menuItemsExist(disk.files));
    putMenuItem(disk.files, 2, "Chili");
    EXPECT_TRUE(menuItemsExist(disk.files));
}

TEST(MixFile, FileNames) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"LUNCH.MMX", true},      {"LUNCH.X.MMX", false},   {"MY MIX.MMX", false},
        {"A:LUNCH.MMX", false},   {"MIX\\LUNCH.MMX", false}, {"../LUNCH.MMX", false},
        {".MMX", false},          {"", false},              {"BANQUET-2.MMX", true},
        {"A*B.MMX", false},       {"A,B.MMX", false},       {"a\tb.MMX", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidFileName(c.name), c.valid) << c.name;
    // 60 + 4 = 64 characters are still accepted; 65 are refused.
    EXPECT_TRUE(isValidFileName(std::string(60, 'W') + ".MMX"));
    EXPECT_FALSE(isValidFileName(std::string(61, 'W') + ".MMX"));
}
