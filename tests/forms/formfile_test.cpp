#include <gtest/gtest.h>

#include <unistd.h>

#include "forms/formfile.h"
#include "support/harness.h"

namespace {

struct Form {
    FieldTable table;
    FieldValues values;
    explicit Form(int recordLen) {
        FieldDef header;
        header.position = 0;
        header.row = static_cast<int16_t>(recordLen);
        table = {header};
        values.resize(1);
    }
};

} // namespace

TEST(FormFile, WritesReadsAndCountsRecords) {
    Disk disk;
    TempDir dir;
    Form f(8);
    int handle = openFormFile(disk.files, "INGRED", f.table, f.values);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(f.table[0].fileNumber, handle);
    EXPECT_TRUE(fileExists(disk.files, "INGRED.DAT"));
    EXPECT_EQ(f.values.record(), std::string(8, ' '));
    EXPECT_EQ(formFileRecordCount(disk.files, f.table), 0);

    struct Step { int32_t record; const char* bytes; bool ok; int count; };
    const Step steps[] = {
        {1, "first...", true, 1}, {3, "third...", false, 1}, {2, "second..", true, 2},
        {1, "FIRST...", true, 2}, {0, "zero....", false, 2},
    };
    for (const auto& s : steps) {
        f.values.record() = s.bytes;
        EXPECT_EQ(writeFormRecord(disk.files, s.record, f.values, f.table), s.ok) << s.record;
        EXPECT_EQ(formFileRecordCount(disk.files, f.table), s.count) << s.record;
    }
    EXPECT_EQ(dir.read("INGRED.DAT"), "FIRST...second..");

    dir.write("INGRED.DAT", "FIRST...second..tail");
    EXPECT_EQ(formFileRecordCount(disk.files, f.table), 2);
    f.values.record() = "unchanged";
    EXPECT_FALSE(readFormRecord(disk.files, 3, f.values, f.table));
    EXPECT_FALSE(readFormRecord(disk.files, 0, f.values, f.table));
    EXPECT_EQ(f.values.record(), "unchanged");
    EXPECT_TRUE(readFormRecord(disk.files, 2, f.values, f.table));
    EXPECT_EQ(f.values.record(), "second..");

    closeFormFile(disk.files, f.table);
    EXPECT_EQ(f.table[0].fileNumber, -1);
    EXPECT_EQ(formFileRecordCount(disk.files, f.table), 0);
    EXPECT_FALSE(readFormRecord(disk.files, 1, f.values, f.table));
    EXPECT_FALSE(writeFormRecord(disk.files, 1, f.values, f.table));
}

TEST(FormFile, FailuresAreReported) {
    Disk disk;
    TempDir dir;
    Form f(8);
    EXPECT_EQ(openFormFile(disk.files, "missing/INGRED", f.table, f.values), -1);
    EXPECT_EQ(f.table[0].fileNumber, -1);
    EXPECT_FALSE(writeFormRecord(disk.files, 1, f.values, f.table));

    // A device holds no records: refused at the start.
    ASSERT_EQ(symlink("/dev/full", "FULL.DAT"), 0);
    EXPECT_EQ(openFormFile(disk.files, "FULL", f.table, f.values), -1);
    // A full disk: the write fails and says so.
    ASSERT_GE(openFormFile(disk.files, "SMALL", f.table, f.values), 0);
    f.values.record() = "record..";
    {
        FileSizeLimit limit(4);
        EXPECT_FALSE(writeFormRecord(disk.files, 1, f.values, f.table));
    }
    closeFormFile(disk.files, f.table);
    EXPECT_EQ(dir.read("SMALL.DAT"), "");
}
