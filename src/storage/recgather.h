// Reading the records of a listing in the listing's order. Entries sorted by
// anything but record number point all over the file; one read each costs
// far more than making a report's lines. A gather takes the entries a batch
// at a time, reads the batch's records in ascending record order with few
// large reads, and hands them back in the listing's order. Memory is one
// batch, whatever the catalogue's size. A large batch is read by several
// threads, each its own stretch of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct Files;

class RecordGather {
  public:
    // A file the caller has open (it stays open); a handle < 0 yields no records.
    RecordGather(Files& files, int handle, int recLen);

    // Record numbers of entries first..last (at most batchSize() of them),
    // then load(): record(i) is entry i's record, or nullptr when its
    // number is not above 0 or the record is not wholly in the file.
    void clear();
    void add(int32_t recNo);
    void load();
    const uint8_t* record(size_t i) const {
        return ok_[i] ? store_.get() + i * size_t(recLen_) : nullptr;
    }
    size_t size() const { return nums_.size(); }
    size_t batchSize() const { return batch_; }

  private:
    Files& files_;
    int handle_, recLen_;
    size_t batch_;
    std::vector<int32_t> nums_;
    std::vector<uint64_t> order_, spare_; // record number << 32 | entry, sorted
    std::unique_ptr<uint8_t[]> store_; // not zeroed: only bytes read are handed out
    size_t storeBytes_ = 0;
    std::vector<uint8_t> ok_; // bytes, not bits: parts of a load set them at once

    void loadRange(size_t from, size_t to, std::vector<uint8_t>& chunk);
};

// Loads entries 1..count a batch at a time: recNoOf(i) gives entry i's
// record number; onBatch(first, gather) sees entries first.. first +
// gather.size() - 1 loaded and returns false to stop.
template <class RecNoOf, class OnBatch>
void gatherBatches(Files& files, int handle, int recLen, int count, RecNoOf&& recNoOf, OnBatch&& onBatch) {
    RecordGather g(files, handle, recLen);
    for (int first = 1; first <= count;) {
        g.clear();
        for (int i = first; i <= count && g.size() < g.batchSize(); ++i) g.add(recNoOf(i));
        g.load();
        if (!onBatch(first, static_cast<const RecordGather&>(g))) return;
        first += int(g.size());
    }
}

// Visits entries 1..count with their records in listing order: visit(i,
// rec) gets the bytes (nullptr as for record()) and returns false to stop.
template <class RecNoOf, class Visit>
void gatherRecords(Files& files, int handle, int recLen, int count, RecNoOf&& recNoOf, Visit&& visit) {
    gatherBatches(files, handle, recLen, count, recNoOf, [&](int first, const RecordGather& g) {
        for (size_t k = 0; k < g.size(); ++k)
            if (!visit(first + int(k), g.record(k))) return false;
        return true;
    });
}
