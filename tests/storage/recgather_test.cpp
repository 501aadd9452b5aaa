// Records of a listing gathered in batches and handed back in its order.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "console/platform/console.h"
#include "storage/bytes.h"
#include "storage/recgather.h"
#include "support/harness.h"

namespace {

// Four bytes are just the room one putI32 value needs, so the content of a record alone tells
// which record it is.
constexpr int kLen = 4;
constexpr int32_t kCount = 140000; // more than one batch
constexpr const char* kFile = "ITEMS.DAT";

// Record n holds n * 10; a cut-short record follows the last whole one.
void writeItems(const TempDir& dir) {
    std::string bytes(size_t(kCount) * kLen, '\0');
    // Records are numbered from 1, so record n starts at byte (n - 1) * kLen: record 3 lies at
    // byte 8 and holds 30.
    for (int32_t n = 1; n <= kCount; ++n) putI32(reinterpret_cast<uint8_t*>(bytes.data()) + (n - 1) * kLen, n * 10);
    dir.write(kFile, bytes + "ab");
}

// What each entry got: its record's value, or -1 for none.
std::vector<int32_t> gathered(Files& files, int handle, const std::vector<int32_t>& nums) {
    std::vector<int32_t> got;
    gatherRecords(
        files, handle, kLen, int(nums.size()), [&](int i) { return nums[size_t(i - 1)]; },
        [&](int i, const uint8_t* rec) {
            // Entries count from 1 and each visit adds one value, so a skipped, repeated or
            // misplaced entry fails here.
            EXPECT_EQ(i, int(got.size()) + 1);
            // Stored values are all positive, so -1 cannot be mistaken for a record.
            got.push_back(rec ? getI32(rec) : -1);
            return true;
        });
    return got;
}

std::vector<int32_t> expected(const std::vector<int32_t>& nums) {
    std::vector<int32_t> v;
    // kCount + 1 falls on the two-byte tail, which is not a whole record and so counts as none.
    for (int32_t n : nums) v.push_back(n >= 1 && n <= kCount ? n * 10 : -1);
    return v;
}

} // namespace

TEST(RecordGather, HandsBackEveryEntryInListingOrder) {
    Disk disk;
    TempDir dir;
    writeItems(dir);
    std::vector<int32_t> descending(kCount);
    // Filling from the back puts 1 last and kCount first.
    std::iota(descending.rbegin(), descending.rend(), 1);
    std::vector<int32_t> strided;
    // 7919 shares no factor with kCount, so each kCount steps meet every record once, far from the
    // one before: 1, 7920, 15839. The product passes 32 bits (419999 * 7919 is over 3.3 billion),
    // hence int64_t.
    for (int32_t i = 0; i < 3 * kCount; ++i) strided.push_back(1 + int32_t((int64_t(i) * 7919) % kCount));
    std::vector<int32_t> everyOther; // more records skipped between than the room spared
    for (int32_t n = kCount; n >= 1; n -= 2) everyOther.push_back(n);
    struct Case {
        const char* what;
        std::vector<int32_t> nums;
    };
    const Case cases[] = {
        {"a few, out of order", {3, 1, 2}},
        {"the same record twice", {5, 5, 4}},
        {"far apart", {kCount, 1, kCount / 2}},
        {"numbers that point nowhere", {0, -1, 7, kCount + 1, kCount + 2, INT32_MAX}},
        {"the whole file backwards, over several batches", descending},
        {"scattered, each record three times", strided},
        {"every other record", everyOther},
        {"none", {}},
    };
    int h = openFile(disk.files, kFile);
    ASSERT_GE(h, 0);
    for (const Case& c : cases) EXPECT_EQ(gathered(disk.files, h, c.nums), expected(c.nums)) << c.what;
    closeFile(disk.files, h);
    // Without an open file each entry is still visited, with a null record.
    EXPECT_EQ(gathered(disk.files, -1, {1, 2}), (std::vector<int32_t>{-1, -1})) << "no file";
}

TEST(RecordGather, StopsWhenTheVisitorSaysSo) {
    Disk disk;
    TempDir dir;
    writeItems(dir);
    int h = openFile(disk.files, kFile);
    int visits = 0;
    // All kCount entries are asked for, but the third visit returns false (3 < 3), so no fourth
    // may follow.
    gatherRecords(disk.files,
        h, kLen, kCount, [](int i) { return i; },
        [&](int, const uint8_t*) { return ++visits < 3; });
    closeFile(disk.files, h);
    EXPECT_EQ(visits, 3);
}
