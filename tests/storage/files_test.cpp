// The console's file services on a real directory.
#include <gtest/gtest.h>

#include <chrono>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/platform/console.h"
#include "support/harness.h"

TEST(Files, SizesExistenceAndCase) {
    Disk disk;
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
        EXPECT_EQ(fileExists(disk.files, c.name), c.exists) << c.name;
        EXPECT_EQ(fileSize(disk.files, c.name), c.size) << c.name;
    }
    EXPECT_EQ(openFile(disk.files, "SUB.MMX"), -1);
}

TEST(Files, RecordsReadWriteAndEnds) {
    Disk disk;
    TempDir dir;
    int h = openFile(disk.files, "R.DAT"); // created when missing
    ASSERT_GE(h, 0);
    EXPECT_TRUE(writeRecord(disk.files, h, "AAAA", 1, 4));
    EXPECT_TRUE(writeRecord(disk.files, h, "BBBB", 2, 4));  // appends
    EXPECT_FALSE(writeRecord(disk.files, h, "DDDD", 4, 4)); // would leave a gap
    EXPECT_FALSE(writeRecord(disk.files, h, "XXXX", 0, 4));
    EXPECT_TRUE(writeRecord(disk.files, h, "CC", 5, 2)); // byte 8: the end, so an append
    EXPECT_EQ(handleFileSize(disk.files, h), 10);

    char buf[5] = "....";
    EXPECT_EQ(readRecord(disk.files, h, buf, 2, 4), 4);
    EXPECT_EQ(std::string(buf), "BBBB");
    EXPECT_EQ(readRecord(disk.files, h, buf, 3, 4), 2); // partial: only what is there
    EXPECT_EQ(std::string(buf), "CCBB");
    strcpy(buf, "....");
    EXPECT_EQ(readRecord(disk.files, h, buf, 9, 4), 0); // past the end: untouched
    EXPECT_EQ(readRecord(disk.files, h, buf, -3, 4), 0);
    EXPECT_EQ(std::string(buf), "....");
    EXPECT_TRUE(flushFile(disk.files, h));
    EXPECT_TRUE(closeFile(disk.files, h));

    // A handle that is not open is refused everywhere.
    for (int bad : {h, -1, 0, 1, 2, 9999}) {
        EXPECT_EQ(readRecord(disk.files, bad, buf, 1, 4), 0) << bad;
        EXPECT_FALSE(writeRecord(disk.files, bad, buf, 1, 4)) << bad;
        EXPECT_FALSE(closeFile(disk.files, bad)) << bad;
        EXPECT_EQ(handleFileSize(disk.files, bad), -1) << bad;
    }
    EXPECT_EQ(dir.read("R.DAT"), "AAAABBBBCC");
}

TEST(Files, CreateDeleteCountAndList) {
    Disk disk;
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
        EXPECT_EQ(listFiles(disk.files, c.pattern), c.names) << c.pattern;
        EXPECT_EQ(countFiles(disk.files, c.pattern), int(c.names.size())) << c.pattern;
    }
    EXPECT_TRUE(createFile(disk.files, "LUNCH.MMX")); // emptied
    EXPECT_EQ(fileSize(disk.files, "LUNCH.MMX"), 0);
    EXPECT_TRUE(deleteFile(disk.files, "lunch.mmx"));
    EXPECT_FALSE(fileExists(disk.files, "LUNCH.MMX"));
    EXPECT_FALSE(deleteFile(disk.files, "LUNCH.MMX"));
}

TEST(Files, OnlyPlainFilesHoldRecords) {
    Disk disk;
    TempDir dir;
    for (const char* device : {"/dev/full", "/dev/null"}) {
        unlink("DEV.DAT");
        ASSERT_EQ(symlink(device, "DEV.DAT"), 0);
        EXPECT_EQ(openFile(disk.files, "DEV.DAT"), -1) << device; // a save there would keep nothing
        EXPECT_FALSE(isRegularFile(disk.files, "DEV.DAT")) << device;
        EXPECT_EQ(fileSize(disk.files, "DEV.DAT"), 0) << device;
    }
    ASSERT_EQ(mkfifo("PIPE.DAT", 0600), 0);
    EXPECT_EQ(openFile(disk.files, "PIPE.DAT"), -1);
    dir.write("PLAIN.DAT", "x");
    EXPECT_TRUE(isRegularFile(disk.files, "plain.dat"));
}

TEST(Files, ShortWriteLeavesNoPartialRecord) {
    Disk disk;
    // Record 2 of 300 bytes with room for 100 of them: appended, or
    // rewritten in place, the file stays as it was.
    for (size_t records : {1, 2}) {
        TempDir dir;
        dir.write("R.DAT", std::string(300 * records, 'a'));
        int h = openFile(disk.files, "R.DAT");
        ASSERT_GE(h, 0);
        {
            FileSizeLimit limit(400); // room for 100 of the record.s 300 bytes
            EXPECT_FALSE(writeRecord(disk.files, h, std::string(300, 'b').data(), 2, 300)) << records;
        }
        EXPECT_EQ(handleFileSize(disk.files, h), int64_t(300 * records)) << records;
        closeFile(disk.files, h);
        EXPECT_EQ(dir.read("R.DAT"), std::string(300 * records, 'a')) << records;
    }
}

TEST(Files, AWritePastTheSizeLimitFailsAndTheProgramGoesOn) {
    Disk disk;
    TempDir dir;
    dir.write("R.DAT", std::string(300, 'a'));
    // In a child with the signal's default action, as the program starts.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit lim{};
            getrlimit(RLIMIT_FSIZE, &lim);
            lim.rlim_cur = 400;
            setrlimit(RLIMIT_FSIZE, &lim);
            int h = openFile(disk.files, "R.DAT");
            bool written = writeRecord(disk.files, h, std::string(300, 'b').data(), 2, 300);
            std::_Exit(!written && handleFileSize(disk.files, h) == 300 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Files, ReplacingKeepsTheOldContentsUntilTheNewAreWhole) {
    Disk disk;
    struct Case {
        const char* what;
        const char* staleTemp; // "": none, "file": a plain file, "link": a link to elsewhere
        long diskBytes;        // 0: no limit
        bool replaced;
    };
    const Case cases[] = {
        {"a full disk", "", 8, false},
        {"a temporary file left by a cut-short save", "file", 0, true},
        {"a link in the temporary file's place", "link", 0, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("SETUP.DAT", "old");
        dir.write("ELSEWHERE", "untouched");
        if (std::string(c.staleTemp) == "file") dir.write("SETUP.DAT.tmp", "half a save");
        if (std::string(c.staleTemp) == "link") {
            ASSERT_EQ(symlink("ELSEWHERE", "SETUP.DAT.tmp"), 0);
        }
        bool ok = false;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.diskBytes) limit = std::make_unique<FileSizeLimit>(c.diskBytes);
            ok = replaceFile(disk.files, "SETUP.DAT", "new contents", 12);
        }
        EXPECT_EQ(ok, c.replaced) << c.what;
        EXPECT_EQ(dir.read("SETUP.DAT"), c.replaced ? "new contents" : "old") << c.what;
        EXPECT_FALSE(fileExists(disk.files, "SETUP.DAT.tmp")) << c.what;
        EXPECT_EQ(dir.read("ELSEWHERE"), "untouched") << c.what;
    }
}

TEST(Files, FreeDiskBytes) {
    Disk disk;
    TempDir dir;
    EXPECT_GT(freeDiskBytes(disk.files, ""), 0);
    EXPECT_GT(freeDiskBytes(disk.files, "c:"), 0);
    EXPECT_EQ(freeDiskBytes(disk.files, "1"), 0);
}

// Records read one after another come from a block read ahead; whatever is
// written, truncated or reopened in between must still read as the file is.
TEST(Files, ReadingOnThroughAFileSeesEveryChange) {
    Disk disk;
    TempDir dir;
    constexpr int kLen = 100, kCount = 1500; // several 64 KiB blocks
    auto recordOf = [](int n, char tag) {
        std::string r(kLen, tag);
        std::string num = std::to_string(n);
        r.replace(0, num.size(), num);
        return r;
    };
    {
        std::string all;
        for (int n = 1; n <= kCount; ++n) all += recordOf(n, 'a');
        dir.write("R.DAT", all);
    }
    int h = openFile(disk.files, "R.DAT");
    int other = openFile(disk.files, "R.DAT");
    ASSERT_GE(h, 0);
    ASSERT_GE(other, 0);
    char buf[kLen];
    auto read = [&](int n) {
        int got = readRecord(disk.files, h, buf, n, kLen);
        return std::string(buf, size_t(std::max(got, 0)));
    };
    for (int n = 1; n <= kCount; n += (n % 7 == 0 ? 3 : 1)) ASSERT_EQ(read(n), recordOf(n, 'a')) << n;

    struct Step {
        const char* what;
        int written, through; // record written (0: none), 1 = same handle, 2 = the other
        int readFirst, readNext;
        char tagNext;
    };
    const Step steps[] = {
        {"written through the same handle", 12, 1, 11, 12, 'b'},
        {"written through another handle", 22, 2, 21, 22, 'b'},
        {"written behind the read", 30, 2, 32, 30, 'b'},
        {"nothing written", 0, 0, 40, 41, 'a'},
    };
    for (const Step& s : steps) {
        // Two reads in a row: the second fetches the block ahead.
        EXPECT_EQ(read(s.readFirst - 1), recordOf(s.readFirst - 1, 'a')) << s.what;
        EXPECT_EQ(read(s.readFirst), recordOf(s.readFirst, 'a')) << s.what;
        if (s.written) {
            EXPECT_TRUE(writeRecord(disk.files, s.through == 1 ? h : other,
                                    recordOf(s.written, 'b').data(), s.written, kLen));
        }
        EXPECT_EQ(read(s.readNext), recordOf(s.readNext, s.tagNext)) << s.what;
    }

    // Cut short through the other handle: the rest is gone at once.
    EXPECT_EQ(read(50), recordOf(50, 'a'));
    EXPECT_TRUE(truncateFile(disk.files, other, int64_t(kLen) * 52 + 10));
    EXPECT_EQ(read(51), recordOf(51, 'a'));
    EXPECT_EQ(read(53), recordOf(53, 'a').substr(0, 10));
    EXPECT_EQ(read(54), "");
    closeFile(disk.files, other);

    // A handle closed and its number given to another file reads that file.
    EXPECT_EQ(read(1), recordOf(1, 'a'));
    EXPECT_EQ(read(2), recordOf(2, 'a'));
    closeFile(disk.files, h);
    dir.write("S.DAT", recordOf(1, 's') + recordOf(2, 's') + recordOf(3, 's'));
    h = openFile(disk.files, "S.DAT");
    ASSERT_GE(h, 0);
    for (int n = 2; n <= 3; ++n) EXPECT_EQ(read(n), recordOf(n, 's')) << n;
    closeFile(disk.files, h);
}

// A block read ahead is kept for a moment only: what another program
// writes meanwhile is read as soon as the block has aged.
TEST(Files, AnotherProgramsChangeIsReadOnceTheBlockAged) {
    TempDir dir;
    constexpr int kLen = 100;
    dir.write("R.DAT", std::string(10 * kLen, 'a'));
    Disk disk;
    auto clock = std::chrono::steady_clock::now();
    disk.files.now = [&] { return clock; };
    const int h = openFile(disk.files, "R.DAT");
    ASSERT_GE(h, 0);
    char buf[kLen];
    auto read = [&](int n) {
        const int got = readRecord(disk.files, h, buf, n, kLen);
        return std::string(buf, size_t(std::max(got, 0)));
    };
    ASSERT_EQ(read(1), std::string(kLen, 'a'));
    ASSERT_EQ(read(2), std::string(kLen, 'a')); // fetches the block ahead
    // Another program, with files of its own, rewrites record 4.
    Disk other;
    const int oh = openFile(other.files, "R.DAT");
    ASSERT_GE(oh, 0);
    ASSERT_TRUE(writeRecord(other.files, oh, std::string(kLen, 'b').data(), 4, kLen));
    closeFile(other.files, oh);
    EXPECT_EQ(read(3), std::string(kLen, 'a')) << "from the block, read a moment ago";
    clock += std::chrono::seconds(1);
    EXPECT_EQ(read(4), std::string(kLen, 'b')) << "the aged block is read again";
    closeFile(disk.files, h);
}
