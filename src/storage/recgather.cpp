#include "storage/recgather.h"

#include <algorithm>
#include <cstring>

#include "console/platform/files.h"
#include "console/platform/workers.h"
#include "storage/kitchenlock.h"

namespace {
// Entries per batch (32 MB of ingredients), and the most bytes one read
// spans. Fewer, larger batches leave smaller gaps between their records.
constexpr size_t kBatchEntries = 131072;
constexpr int64_t kChunkBytes = 256 * 1024;
// Records this close together are read in one go: copying the records
// between costs less than another read.
constexpr int32_t kJoinGap = 32;
// Sorts the entries by record number: a radix sort on the number's bytes,
// skipping the bytes all numbers share (for most files the top one or two).
// Entries of one record keep their order, as only the number is the key.
void sortByRecord(std::vector<uint64_t>& v, std::vector<uint64_t>& spare) {
    spare.resize(v.size());
    for (int shift = 32; shift < 64; shift += 8) {
        size_t count[256] = {};
        for (uint64_t x : v) ++count[(x >> shift) & 0xff];
        if (count[(v.empty() ? 0 : v[0] >> shift) & 0xff] == v.size()) continue;
        size_t at = 0;
        for (size_t& c : count) {
            const size_t n = c;
            c = at;
            at += n;
        }
        for (uint64_t x : v) spare[count[(x >> shift) & 0xff]++] = x;
        v.swap(spare);
    }
}

} // namespace

RecordGather::RecordGather(Files& files, int handle, int recLen)
    : files_(files), handle_(handle), recLen_(std::max(recLen, 1)), batch_(kBatchEntries) {
    nums_.reserve(batch_);
    order_.reserve(batch_);
    ok_.reserve(batch_);
}

void RecordGather::clear() {
    nums_.clear();
}

void RecordGather::add(int32_t recNo) {
    nums_.push_back(recNo);
}

void RecordGather::load() {
    const size_t n = nums_.size();
    ok_.assign(n, 0);
    if (storeBytes_ < n * size_t(recLen_)) {
        store_.reset();
        storeBytes_ = n * size_t(recLen_);
        store_ = std::make_unique_for_overwrite<uint8_t[]>(storeBytes_);
    }
    order_.clear();
    for (size_t k = 0; k < n; ++k)
        if (nums_[k] > 0) order_.push_back(uint64_t(uint32_t(nums_[k])) << 32 | k);
    if (handle_ < 0) return;
    sortByRecord(order_, spare_);
    // Few records are quicker read than handed out to threads.
    constexpr size_t kPerPart = 8192;
    const int parts = int(std::clamp<size_t>(order_.size() / kPerPart, 1, size_t(workerThreads())));
    // Held here for the helpers' reads, so that none of them changes the
    // guard's counts.
    DataPass moment(files_);
    runParts(parts, [&](int p) {
        std::vector<uint8_t> chunk;
        loadRange(order_.size() * size_t(p) / size_t(parts), order_.size() * size_t(p + 1) / size_t(parts), chunk);
    });
}

// The records of order_[from, to): runs of near neighbours read at once,
// each record copied to its entry's place.
void RecordGather::loadRange(size_t from, size_t to, std::vector<uint8_t>& chunk) {
    const int32_t maxSpan = int32_t(std::max<int64_t>(1, kChunkBytes / recLen_));
    for (size_t i = from; i < to;) {
        const int32_t first = int32_t(order_[i] >> 32);
        int32_t last = first;
        size_t j = i + 1;
        for (; j < to; ++j) {
            const int32_t num = int32_t(order_[j] >> 32);
            if (num - last > kJoinGap || num - first >= maxSpan) break;
            last = num;
        }
        const int64_t span = int64_t(last - first + 1) * recLen_;
        if (chunk.size() < size_t(span)) chunk.resize(size_t(span));
        const int64_t got =
            readDirect(files_, handle_, chunk.data(), int64_t(first - 1) * recLen_, int(span));
        for (; i < j; ++i) {
            const int64_t at = int64_t(int32_t(order_[i] >> 32) - first) * recLen_;
            if (at + recLen_ > got) continue;
            const size_t k = size_t(order_[i] & 0xffffffffu);
            std::memcpy(store_.get() + k * size_t(recLen_), chunk.data() + at, size_t(recLen_));
            ok_[k] = 1;
        }
    }
}
