/*
 * Hands out fixed-size records by their 1-based number from a file opened by name, a handle the
 * caller has open, or bytes in memory. Every lookup goes through find: it opens the file if need
 * be, checks the number against the count taken at that moment, fetches the bytes, then looks for
 * a free slot. Without remember, file lookups share one buffer; with it, blocks are read once and
 * kept.
 */
#include "storage/recreader.h"

#include <algorithm>
#include <cstring>

#include "storage/randomio.h"

namespace {
// Remembered records are read this many at a time.
constexpr int32_t kBlockRecords = 32;
} // namespace

RecordReader::RecordReader(Files& files, std::string_view name, int recLen, int numOffset)
    : files_(files), name_(name), recLen_(recLen), numOffset_(numOffset), owned_(true) {}

RecordReader::RecordReader(Files& files, int handle, int recLen, int numOffset)
    : files_(files), recLen_(recLen), numOffset_(numOffset), handle_(handle), opened_(true) {
    count_ = handle >= 0 ? recordCountOf(files, handle, recLen) : 0;
}

RecordReader::RecordReader(Files& files, const uint8_t* image, size_t bytes, int recLen, int numOffset)
    : files_(files), recLen_(recLen), numOffset_(numOffset), opened_(true), image_(image) {
    count_ = recLen > 0 && image ? int32_t(bytes / size_t(recLen)) : 0;
}

RecordReader::~RecordReader() {
    if (owned_ && handle_ >= 0) closeFile(files_, handle_);
}

bool RecordReader::open() {
    if (!opened_) {
        // Set before the attempt, so a missing file is looked for once and the count stays fixed
        // for the reader's life.
        opened_ = true;
        // Looking must not create the file.
        if (recLen_ > 0 && fileExists(files_, name_)) handle_ = openFile(files_, name_);
        count_ = handle_ >= 0 ? recordCountOf(files_, handle_, recLen_) : 0;
    }
    return handle_ >= 0 || image_;
}

int32_t RecordReader::count() {
    open();
    return count_;
}

void RecordReader::remember() {
    remember_ = true;
}

const uint8_t* RecordReader::fromBlocks(int32_t num) {
    // Number 33 gives block 1, whose first record is 33; with 40 records in the file that block
    // holds only 8.
    size_t b = size_t((num - 1) / kBlockRecords);
    // Sized once from the fixed count. Blocks are separate allocations, so pointers given out
    // earlier survive later reads.
    if (blocks_.empty()) blocks_.resize(size_t((count_ + kBlockRecords - 1) / kBlockRecords));
    auto& block = blocks_[b];
    if (!block) {
        int32_t first = int32_t(b) * kBlockRecords + 1;
        int32_t n = std::min(kBlockRecords, count_ - first + 1);
        size_t bytes = size_t(n) * size_t(recLen_);
        block = std::make_unique<uint8_t[]>(bytes);
        int got = readAt(files_, handle_, block.get(), int64_t(first - 1) * recLen_, int(bytes));
        // What the file no longer holds reads as free slots.
        if (got < int(bytes))
            std::memset(block.get() + std::max(got, 0), 0, bytes - size_t(std::max(got, 0)));
    }
    return block.get() + size_t((num - 1) % kBlockRecords) * size_t(recLen_);
}

const uint8_t* RecordReader::find(int32_t num, RecordFault* why) {
    auto fail = [&](RecordFault f) -> const uint8_t* {
        if (why) *why = f;
        return nullptr;
    };
    // open() must come first, as it sets the count tested here.
    if (!open() || num < 1 || num > count_) return fail(RecordFault::OutOfRange);
    const uint8_t* rec = nullptr;
    if (image_) {
        rec = image_ + size_t(num - 1) * size_t(recLen_);
    } else if (remember_) {
        rec = fromBlocks(num);
    } else {
        one_.resize(size_t(recLen_));
        if (readRecord(files_, handle_, one_.data(), num, recLen_) != recLen_)
            return fail(RecordFault::OutOfRange);
        rec = one_.data();
    }
    // An own number of 0 marks a free slot; a negative offset, or one without room for 4 bytes,
    // turns the test off.
    if (numOffset_ >= 0 && numOffset_ + 4 <= recLen_ && ownNumber(rec, numOffset_) == 0)
        return fail(RecordFault::FreeSlot);
    if (why) *why = RecordFault::None;
    return rec;
}

RecordFault readInUse(Files& files, std::string_view name, int32_t num, void* buf, int recLen,
                      int numOffset) {
    RecordReader r(files, name, recLen, numOffset);
    RecordFault why = RecordFault::None;
    const uint8_t* rec = r.find(num, &why);
    if (rec) std::memcpy(buf, rec, size_t(recLen));
    return why;
}
