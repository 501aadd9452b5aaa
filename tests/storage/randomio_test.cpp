// Record files: counting, scanning, free slots, deleting, saving.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <numeric>
#include <vector>

#include "storage/randomio.h"
#include "support/harness.h"

namespace {

// A small record type: 12 bytes of text, then the own number.
constexpr int kLen = 16;
constexpr int kNum = 12;
constexpr const char* kFile = "ITEMS.DAT";

// kNum is both the width of the text and the offset of the number, so the text takes bytes 0 to 11
// and the number bytes 12 to 15. The array starts uninitialised, so the byte-for-byte comparisons
// below rely on putText setting all 12 text bytes.
std::string rec(int32_t num, const std::string& text) {
    uint8_t r[kLen];
    putText(r, kNum, text);
    putI32(r + kNum, num);
    return std::string(reinterpret_cast<char*>(r), kLen);
}

// Own numbers of a file's records; 0 for free slots.
std::string records(const std::vector<int32_t>& nums) {
    std::string s;
    // A free slot is a record with number 0 and blank text, so {1, 0, 3} gives 48 bytes with the
    // middle 16 free.
    for (int32_t n : nums) s += rec(n, n ? "item " + std::to_string(n) : "");
    return s;
}

std::vector<int32_t> activeSlots(Files& files) {
    std::vector<int32_t> seen;
    scanActiveRecords(files, kFile, kLen, kNum,
                      [&](int32_t recNo, const uint8_t*) { seen.push_back(recNo); });
    return seen;
}

// The count also takes in the "." and ".." entries and the descriptor that opendir itself holds.
// Compare two results with each other; a single one is not the exact number of open files.
int openDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

// What the catalogues do to add an item: take the slot, number it, save it.
int32_t addItem(Files& files, const std::string& text) {
    int32_t slot = firstFreeSlot(files, kFile, kLen, kNum);
    std::string r = rec(slot, text);
    return saveRecord(files, kFile, slot, r.data(), kLen) ? slot : -1;
}

} // namespace

TEST(RecordFile, CountsWholeRecordsOnly) {
    Disk disk;
    TempDir dir;
    struct Case {
        std::string bytes;
        int32_t count;
        std::vector<int32_t> active;
    };
    const Case cases[] = {
        {records({1, 2, 3}) + "tail!", 3, {1, 2, 3}},
        {records({1, 0, 3}), 3, {1, 3}},
        {"short", 0, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        dir.write(kFile, c.bytes);
        EXPECT_EQ(recordCount(disk.files, kFile, kLen), c.count);
        EXPECT_EQ(activeSlots(disk.files), c.active);
    }
    // The partial tail is never delivered, by scans or by reads.
    dir.write(kFile, records({1, 2, 3}) + "tail!");
    int h = openFile(disk.files, kFile);
    std::string buf(kLen, '.');
    EXPECT_FALSE(readWholeRecord(disk.files, h, buf.data(), 4, kLen));
    EXPECT_EQ(buf, std::string(kLen, '.'));
    EXPECT_TRUE(readWholeRecord(disk.files, h, buf.data(), 3, kLen));
    EXPECT_EQ(buf, rec(3, "item 3"));
    closeFile(disk.files, h);
}

TEST(RecordFile, MissingFileIsEmptyAndStaysMissing) {
    Disk disk;
    TempDir dir;
    EXPECT_EQ(recordCount(disk.files, kFile, kLen), 0);
    EXPECT_EQ(activeSlots(disk.files), std::vector<int32_t>{});
    EXPECT_EQ(firstFreeSlot(disk.files, kFile, kLen, kNum), 1);
    std::string buf(kLen, '.');
    EXPECT_FALSE(loadRecord(disk.files, kFile, 1, buf.data(), kLen));
    EXPECT_FALSE(fileExists(disk.files, kFile));
    EXPECT_EQ(addItem(disk.files, "first"), 1); // the first save creates it
    EXPECT_EQ(dir.read(kFile), rec(1, "first"));
}

TEST(RecordFile, NewItemsFillFreeSlotsThenAppend) {
    Disk disk;
    TempDir dir;
    dir.write(kFile, records({1, 0, 3, 4, 0}));
    EXPECT_EQ(addItem(disk.files, "a"), 2);
    EXPECT_EQ(addItem(disk.files, "b"), 5);
    EXPECT_EQ(addItem(disk.files, "c"), 6);
    EXPECT_EQ(dir.read(kFile), rec(1, "item 1") + rec(2, "a") + rec(3, "item 3") +
                                   rec(4, "item 4") + rec(5, "b") + rec(6, "c"));
}

TEST(RecordFile, DeleteBlanksInPlaceAndTheSlotIsReused) {
    Disk disk;
    TempDir dir;
    dir.write(kFile, records({1, 2, 3}));
    std::string empty = rec(0, "");
    EXPECT_TRUE(blankRecord(disk.files, kFile, 3, empty.data(), kLen));
    EXPECT_EQ(fileSize(disk.files, kFile), 3 * kLen);
    EXPECT_EQ(activeSlots(disk.files), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(addItem(disk.files, "again"), 3);
    EXPECT_EQ(fileSize(disk.files, kFile), 3 * kLen);
    // Slots that do not exist are not deleted (and nothing grows).
    for (int32_t bad : {0, -1, 4, INT32_MAX})
        EXPECT_FALSE(blankRecord(disk.files, kFile, bad, empty.data(), kLen)) << bad;
    EXPECT_EQ(fileSize(disk.files, kFile), 3 * kLen);
}

TEST(RecordFile, ScansStopEarlyAndAlwaysClose) {
    Disk disk;
    TempDir dir;
    dir.write(kFile, records({1, 0, 3, 4, 5}));
    int before = openDescriptors();
    int32_t found = 0;
    int32_t count = scanActiveRecords(disk.files, kFile, kLen, kNum, [&](int32_t recNo, const uint8_t* r) {
        if (getText(r, 6) != "item 4") return true;
        found = recNo;
        return false;
    });
    EXPECT_EQ(count, 5);
    EXPECT_EQ(found, 4);
    std::vector<int32_t> all;
    scanRecords(disk.files, kFile, kLen, [&](int32_t recNo, const uint8_t*) { all.push_back(recNo); });
    EXPECT_EQ(all, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(openDescriptors(), before);
}

TEST(RecordFile, ScansSpanManyReadChunks) {
    Disk disk;
    TempDir dir;
    // Enough records for several internal reads, with the last one partial.
    std::vector<int32_t> nums;
    for (int32_t n = 1; n <= 40000; ++n) nums.push_back(n % 7 ? n : 0);
    dir.write(kFile, records(nums));
    int32_t seen = 0, sum = 0;
    bool inOrder = true;
    scanActiveRecords(disk.files, kFile, kLen, kNum, [&](int32_t recNo, const uint8_t* r) {
        inOrder = inOrder && ownNumber(r, kNum) == recNo;
        ++seen;
        sum += recNo % 1000;
    });
    EXPECT_TRUE(inOrder);
    int32_t wantSeen = 0, wantSum = 0;
    for (int32_t n : nums)
        if (n) ++wantSeen, wantSum += n % 1000;
    EXPECT_EQ(seen, wantSeen);
    EXPECT_EQ(sum, wantSum);
}

TEST(RecordFile, RecordNumbersFromTheFileAreNotTrusted) {
    Disk disk;
    TempDir dir;
    // Own numbers that do not match their slots, and garbage.
    dir.write(kFile,
              rec(7, "wrong") + rec(-5, "negative") + rec(INT32_MIN, "min") + "\xff\xff\xff\xff");
    std::vector<std::pair<int32_t, int32_t>> seen;
    scanActiveRecords(disk.files, kFile, kLen, kNum, [&](int32_t recNo, const uint8_t* r) {
        seen.push_back({recNo, ownNumber(r, kNum)});
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{1, 7}, {2, -5}, {3, INT32_MIN}}));
    EXPECT_EQ(firstFreeSlot(disk.files, kFile, kLen, kNum), 4);

    int h = openFile(disk.files, kFile);
    std::string buf(kLen, '.');
    for (int32_t bad : {0, -1, 4, 7, INT32_MAX, INT32_MIN}) {
        EXPECT_FALSE(readWholeRecord(disk.files, h, buf.data(), bad, kLen)) << bad;
        EXPECT_FALSE(writeRecordSynced(disk.files, h, buf.data(), bad == 4 ? 5 : bad, kLen)) << bad;
    }
    EXPECT_EQ(buf, std::string(kLen, '.'));
    // An own-number field outside the record is refused, not read.
    EXPECT_EQ(firstFreeSlotOf(disk.files, h, kLen, kLen - 2), 0);
    EXPECT_EQ(scanActiveRecords(disk.files, kFile, kLen, kLen, [](int32_t, const uint8_t*) {}), 0);
    closeFile(disk.files, h);
    EXPECT_EQ(fileSize(disk.files, kFile), 3 * kLen + 4);
}

TEST(RecordFile, FailedSavesAreReported) {
    Disk disk;
    TempDir dir;
    ASSERT_EQ(symlink("/dev/full", kFile), 0);
    std::string r = rec(1, "x");
    EXPECT_FALSE(saveRecord(disk.files, kFile, 1, r.data(), kLen));
    EXPECT_EQ(addItem(disk.files, "y"), -1);
}

// Batches read and worked on all cores: every stretch handed out once with
// its place, each batch then whole and in order on the calling thread; a
// file that ends early (a partial tail, a read that fails) ends the pass.
TEST(RecordFile, BatchesOnAllCoresSeeEveryRecordOnce) {
    struct Case {
        const char* what;
        int32_t records;
        bool tail;
        int32_t batch, part;
        int failRead; // the n-th read fails (0: none)
        int32_t handed;
        bool batches = true; // with batch(); without, the file is one batch
        // Every read from the failRead-th on fails: the stretches of one
        // batch are read at once, in no set order.
        bool failOnward = false;
    };
    const Case cases[] = {
        {"many batches of many stretches", 40000, true, 4096, 100, 0, 40000},
        {"a batch not a whole number of stretches", 1000, false, 250, 100, 0, 1000},
        {"stretches longer than the file", 7, false, 64, 100, 0, 7},
        {"one stretch a batch, the third read failing", 100, false, 10, 10, 3, 20},
        {"an empty file", 0, true, 10, 10, 0, 0},
        {"no batches: stretches of their own", 40000, true, 4096, 100, 0, 40000, false},
        {"no batches, every read failing", 50, false, 10, 10, 1, 0, false, true},
    };
    for (const Case& c : cases) {
        Disk disk;
        TempDir dir;
        std::vector<int32_t> nums;
        for (int32_t n = 1; n <= c.records; ++n) nums.push_back(n % 7 ? n : 0);
        dir.write(kFile, records(nums) + (c.tail ? "tail!" : ""));
        if (c.failRead) disk.fs.failAt(FaultyFileSystem::Read, c.failRead, EIO, c.failOnward);
        // Kept by record: the stretches run at the same time.
        const size_t slots = size_t(c.records) + 1;
        std::vector<uint8_t> parted(slots, 0), placed(slots, 1);
        std::vector<int32_t> within(slots, -1);
        std::vector<int32_t> inOrder;
        bool batchesPlaced = true;
        std::function<void(int32_t, int32_t, const uint8_t*)> batch;
        if (c.batches)
            batch = [&](int32_t first, int32_t n, const uint8_t* bytes) {
                batchesPlaced = batchesPlaced && n <= c.batch;
                for (int32_t j = 0; j < n; ++j) {
                    const int32_t own = ownNumber(bytes + size_t(j) * kLen, kNum);
                    inOrder.push_back(own ? own : first + j);
                    batchesPlaced = batchesPlaced && within[size_t(first + j)] == j;
                }
            };
        const int32_t handed = scanBatchesOnCores(
            disk.files, kFile, kLen, c.batch, c.part,
            [&](const RecordStretch& s) {
                for (int32_t j = 0; j < s.n; ++j) {
                    const int32_t own = ownNumber(s.bytes + size_t(j) * kLen, kNum);
                    const size_t at = size_t(s.first + j);
                    placed[at] = s.n <= c.part && (own == 0 || own == s.first + j);
                    within[at] = s.within + j;
                    ++parted[at];
                }
            },
            batch);
        EXPECT_EQ(handed, c.handed) << c.what;
        EXPECT_TRUE(batchesPlaced) << c.what;
        EXPECT_EQ(std::count(placed.begin(), placed.end(), 0), 0) << c.what;
        std::vector<int32_t> want(size_t(c.handed));
        std::iota(want.begin(), want.end(), 1);
        if (c.batches) {
            EXPECT_EQ(inOrder, want) << c.what;
        }
        // One batch: each stretch's place is its place in the file.
        for (int32_t n = 1; !c.batches && n <= c.handed; ++n) EXPECT_EQ(within[size_t(n)], n - 1) << c.what;
        for (int32_t n = 1; n <= c.handed; ++n) EXPECT_EQ(parted[size_t(n)], 1) << c.what << " record " << n;
    }
}

// A whole file a piece at a time: every byte once and in order, the bytes
// after the last record too; a missing file has no pieces, and a read that
// fails makes the pass a failure.
TEST(RecordFile, WholeFilesInPieces) {
    Disk disk;
    TempDir dir;
    std::string gathered;
    auto gather = [&](int64_t at, uint8_t* bytes, size_t n) {
        EXPECT_EQ(at, int64_t(gathered.size()));
        gathered.append(reinterpret_cast<const char*>(bytes), n);
    };
    EXPECT_TRUE(readFilePieces(disk.files, kFile, 64, gather));
    EXPECT_EQ(gathered, "");
    const std::string bytes = records({1, 2, 0, 4, 5, 6, 7, 8, 9}) + "tail";
    dir.write(kFile, bytes);
    for (size_t piece : {size_t(1), size_t(kLen), size_t(3 * kLen), size_t(1000)}) {
        gathered.clear();
        EXPECT_TRUE(readFilePieces(disk.files, kFile, piece, gather)) << piece;
        EXPECT_EQ(gathered, bytes) << piece;
    }
    gathered.clear();
    const int open = openDescriptors();
    disk.fs.failAt(FaultyFileSystem::Read, 2, EIO);
    EXPECT_FALSE(readFilePieces(disk.files, kFile, 3 * kLen, gather));
    EXPECT_EQ(gathered, bytes.substr(0, 3 * kLen));
    EXPECT_EQ(openDescriptors(), open); // closed again
}
