// The console's file services on a real directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "console/console.h"
#include "support/harness.h"

TEST(Files, SizesExistenceAndCase) {
    TempDir dir;
    dir.write("setup.dat", "12345");
    mkdir("SUB.MMX", 0755);
    struct Case {
        const char* name;
        bool exists;
        int32_t size;
    };
    const Case cases[] = {
        {"setup.dat", true, 5},     {"SETUP.DAT", true, 5}, {"Setup.Dat", true, 5},
        {"MISSING.DAT", false, -1}, {"SUB.MMX", false, -1}, {"", false, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileExists(c.name), c.exists) << c.name;
        EXPECT_EQ(fileSize(c.name), c.size) << c.name;
    }
    EXPECT_EQ(openFile("SUB.MMX"), -1);
}

TEST(Files, RecordsReadWriteAndEnds) {
    TempDir dir;
    int h = openFile("R.DAT"); // created when missing
    ASSERT_GE(h, 0);
    EXPECT_TRUE(writeRecord(h, "AAAA", 1, 4));
    EXPECT_TRUE(writeRecord(h, "BBBB", 2, 4));  // appends
    EXPECT_FALSE(writeRecord(h, "DDDD", 4, 4)); // would leave a gap
    EXPECT_FALSE(writeRecord(h, "XXXX", 0, 4));
    EXPECT_TRUE(writeRecord(h, "CC", 5, 2)); // byte 8: the end, so an append
    EXPECT_EQ(handleFileSize(h), 10);

    char buf[5] = "....";
    EXPECT_EQ(readRecord(h, buf, 2, 4), 4);
    EXPECT_EQ(std::string(buf), "BBBB");
    EXPECT_EQ(readRecord(h, buf, 3, 4), 2); // partial: only what is there
    EXPECT_EQ(std::string(buf), "CCBB");
    strcpy(buf, "....");
    EXPECT_EQ(readRecord(h, buf, 9, 4), 0); // past the end: untouched
    EXPECT_EQ(readRecord(h, buf, -3, 4), 0);
    EXPECT_EQ(std::string(buf), "....");
    EXPECT_TRUE(flushFile(h));
    EXPECT_TRUE(closeFile(h));

    // A handle that is not open is refused everywhere.
    for (int bad : {h, -1, 0, 1, 2, 9999}) {
        EXPECT_EQ(readRecord(bad, buf, 1, 4), 0) << bad;
        EXPECT_FALSE(writeRecord(bad, buf, 1, 4)) << bad;
        EXPECT_FALSE(closeFile(bad)) << bad;
        EXPECT_EQ(handleFileSize(bad), -1) << bad;
    }
    EXPECT_EQ(dir.read("R.DAT"), "AAAABBBBCC");
}

TEST(Files, CreateDeleteCountAndList) {
    TempDir dir;
    for (const char* n : {"LUNCH.MMX", "brunch.mmx", "Dinner.MmX", "NOTES.TXT", "X.MMX.BAK"})
        dir.write(n, "x");
    mkdir("FOLDER.MMX", 0755);
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"*.mmx", {"brunch.mmx", "Dinner.MmX", "LUNCH.MMX"}},
        {"*.MMX", {"brunch.mmx", "Dinner.MmX", "LUNCH.MMX"}},
        {"?UNCH.MMX", {"LUNCH.MMX"}},
        {"*UNCH*", {"brunch.mmx", "LUNCH.MMX"}},
        {"*.txt", {"NOTES.TXT"}},
        {"*", {"brunch.mmx", "Dinner.MmX", "LUNCH.MMX", "NOTES.TXT", "X.MMX.BAK"}},
        {"?.mmx", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listFiles(c.pattern), c.names) << c.pattern;
        EXPECT_EQ(countFiles(c.pattern), int(c.names.size())) << c.pattern;
    }
    EXPECT_TRUE(createFile("LUNCH.MMX")); // emptied
    EXPECT_EQ(fileSize("LUNCH.MMX"), 0);
    EXPECT_TRUE(deleteFile("lunch.mmx"));
    EXPECT_FALSE(fileExists("LUNCH.MMX"));
    EXPECT_FALSE(deleteFile("LUNCH.MMX"));
}

TEST(Files, WriteFailuresAreReported) {
    TempDir dir;
    ASSERT_EQ(symlink("/dev/full", "FULL.DAT"), 0);
    int h = openFile("FULL.DAT");
    ASSERT_GE(h, 0);
    EXPECT_FALSE(writeRecord(h, "ABCD", 1, 4));
    closeFile(h);

    // Replacing: the old contents survive a failed write of the new ones.
    dir.write("SETUP.DAT", "old");
    ASSERT_EQ(symlink("/dev/full", "SETUP.DAT.tmp"), 0);
    EXPECT_FALSE(replaceFile("SETUP.DAT", "new contents", 12));
    EXPECT_EQ(dir.read("SETUP.DAT"), "old");
    EXPECT_FALSE(fileExists("SETUP.DAT.tmp"));
    EXPECT_TRUE(replaceFile("SETUP.DAT", "new contents", 12));
    EXPECT_EQ(dir.read("SETUP.DAT"), "new contents");
    EXPECT_FALSE(fileExists("SETUP.DAT.tmp"));
}

TEST(Files, FreeDiskBytes) {
    TempDir dir;
    EXPECT_GT(freeDiskBytes(""), 0);
    EXPECT_GT(freeDiskBytes("c:"), 0);
    EXPECT_EQ(freeDiskBytes("1"), 0);
}
