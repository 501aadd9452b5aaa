/*
 * Exercises a record file bound to a form's field table, from opening through writing, counting
 * and reading to closing, and then the failures. The table's header row carries the binding:
 * opening puts the handle in its file number, the record calls work from that table, and closing
 * sets it back to -1. Record bytes travel through the form's record buffer.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "forms/formfile.h"
#include "support/harness.h"

namespace {

// A form with no fields: the header's position, the field count, is 0 and its row holds the record
// length.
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
    TempDir dir;
    Headless h;
    Form f(8);
    int handle = openFormFile(h.files, "INGRED", f.table, f.values);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(f.table[0].fileNumber, handle);
    EXPECT_TRUE(fileExists(h.files, "INGRED.DAT"));
    EXPECT_EQ(f.values.record(), std::string(8, ' '));
    EXPECT_EQ(formFileRecordCount(h.files, f.table), 0);

    // The steps share one file, so their order matters. Record 3 is refused while only one exists,
    // as it would leave a gap; record 2 then appends and record 1 is overwritten without raising
    // the count. Numbering starts at 1, so 0 is refused.
    struct Step { int32_t record; const char* bytes; bool ok; int count; };
    const Step steps[] = {
        {1, "first...", true, 1}, {3, "third...", false, 1}, {2, "second..", true, 2},
        {1, "FIRST...", true, 2}, {0, "zero....", false, 2},
    };
    for (const auto& s : steps) {
        f.values.record() = s.bytes;
        EXPECT_EQ(writeFormRecord(h.files, s.record, f.values, f.table), s.ok) << s.record;
        EXPECT_EQ(formFileRecordCount(h.files, f.table), s.count) << s.record;
    }
    EXPECT_EQ(dir.read("INGRED.DAT"), "FIRST...second..");

    // 20 bytes at 8 per record make two whole records; the 4-byte tail is not counted and cannot
    // be read as record 3.
    dir.write("INGRED.DAT", "FIRST...second..tail");
    EXPECT_EQ(formFileRecordCount(h.files, f.table), 2);
    f.values.record() = "unchanged";
    EXPECT_FALSE(readFormRecord(h.files, 3, f.values, f.table));
    EXPECT_FALSE(readFormRecord(h.files, 0, f.values, f.table));
    EXPECT_EQ(f.values.record(), "unchanged");
    EXPECT_TRUE(readFormRecord(h.files, 2, f.values, f.table));
    EXPECT_EQ(f.values.record(), "second..");

    // A table never bound holds no records, whatever its header says.
    Form never(8);
    EXPECT_EQ(formFileRecordCount(h.files, never.table), 0);
    EXPECT_FALSE(readFormRecord(h.files, 1, never.values, never.table));
    EXPECT_FALSE(writeFormRecord(h.files, 1, never.values, never.table));

    closeFormFile(h.files, f.table);
    EXPECT_EQ(f.table[0].fileNumber, -1);
    EXPECT_EQ(formFileRecordCount(h.files, f.table), 0);
    EXPECT_FALSE(readFormRecord(h.files, 1, f.values, f.table));
    EXPECT_FALSE(writeFormRecord(h.files, 1, f.values, f.table));
}

TEST(FormFile, FailuresAreReported) {
    TempDir dir;
    Headless h;
    Form f(8);
    EXPECT_EQ(openFormFile(h.files, "missing/INGRED", f.table, f.values), -1);
    EXPECT_EQ(f.table[0].fileNumber, -1);
    EXPECT_FALSE(writeFormRecord(h.files, 1, f.values, f.table));

    // A device holds no records: refused at the start.
    ASSERT_EQ(symlink("/dev/full", "FULL.DAT"), 0);
    EXPECT_EQ(openFormFile(h.files, "FULL", f.table, f.values), -1);
    // A full disk: the write fails and says so.
    ASSERT_GE(openFormFile(h.files, "SMALL", f.table, f.values), 0);
    f.values.record() = "record..";
    {
        // Four bytes cannot hold the 8-byte record, and the file must end up empty rather than
        // keep half of it.
        FileSizeLimit disk(4);
        EXPECT_FALSE(writeFormRecord(h.files, 1, f.values, f.table));
    }
    closeFormFile(h.files, f.table);
    EXPECT_EQ(dir.read("SMALL.DAT"), "");
}
