/*
 * Reads and writes fixed-length records by number, record n starting at byte (n - 1) * recLen.
 * Scans take the record count once at the start, read large chunks and stop at the first short
 * read; the free-slot search is such a scan. Saves go through writeRecordSynced, which undoes a
 * write that fails, and the blanking functions build on it. Functions that take a name open and
 * close the file themselves, while those that take a handle leave it open. Where a missing file
 * must stay missing, its existence is tested before openFile, which would create it.
 */
#include "storage/randomio.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "console/platform/workers.h"
#include "storage/kitchenlock.h"

namespace {

// Scans read this much at a time: few system calls, and the buffer stays in
// the cache while the visitor copies out of it.
constexpr int kScanBytes = 256 * 1024;

// A negative offset means that no own-number field is looked at, so it passes. Otherwise all four
// bytes must lie inside the record: with 257-byte records 253 is the last valid offset.
bool validNumOffset(int numOffset, int recLen) {
    return numOffset < 0 || numOffset + 4 <= recLen;
}

// Rounds down, so 600 bytes of 257-byte records count as 2 and the 86 left over are ignored. The
// cap at INT32_MAX - 1 lets callers add 1 to the count without overflow.
int32_t countOf(int64_t size, int recLen) {
    if (size <= 0 || recLen <= 0) return 0;
    return int32_t(std::min<int64_t>(size / recLen, INT32_MAX - 1));
}

} // namespace

int32_t recordCount(Files& files, std::string_view name, int recLen) {
    return countOf(fileSize(files, name), recLen);
}

int32_t recordCountOf(Files& files, int handle, int recLen) {
    return countOf(handleFileSize(files, handle), recLen);
}

int32_t scanHandleRaw(Files& files, int handle, int recLen, int numOffset, RecordVisitFn fn, void* ctx) {
    if (recLen <= 0 || !validNumOffset(numOffset, recLen)) return 0;
    int32_t count = recordCountOf(files, handle, recLen);
    if (count == 0) return 0;
    // 256 KiB hold 1020 records of 257 bytes. A record longer than that still gets a chunk of one,
    // and a small file gets a buffer no larger than itself.
    int32_t chunk = std::max(1, kScanBytes / recLen);
    chunk = std::min(chunk, count);
    std::vector<uint8_t> buf(size_t(chunk) * size_t(recLen));
    for (int32_t first = 1; first <= count;) {
        int32_t k = std::min(chunk, count - first + 1);
        int got = readAt(files, handle, buf.data(), int64_t(first - 1) * recLen, k * recLen);
        // A failed or short read gives fewer whole records than asked for; those that did arrive
        // are still visited before the loop ends.
        int32_t whole = got / recLen;
        for (int32_t j = 0; j < whole; ++j) {
            const uint8_t* rec = buf.data() + size_t(j) * size_t(recLen);
            if (numOffset >= 0 && ownNumber(rec, numOffset) == 0) continue;
            // Stopping early still returns the full count, not the number visited; firstFreeSlotOf
            // relies on getting the count from here.
            if (!fn(ctx, first + j, rec)) return count;
        }
        if (whole < k) break; // the file ended early: nothing more to trust
        first += k;
    }
    return count;
}

int32_t scanBatches(Files& files, std::string_view name, int recLen, int32_t batchRecords,
                    const std::function<void(int32_t first, int32_t n, const uint8_t* bytes)>& batch) {
    if (recLen <= 0 || batchRecords <= 0 || !fileExists(files, name)) return 0;
    const int h = openFile(files, name);
    if (h < 0) return 0;
    const int32_t count = recordCountOf(files, h, recLen);
    // INT_MAX / recLen keeps k * recLen within an int, the type of the read length. The outer max
    // keeps chunk at 1 for an empty file, whose loop then never runs.
    const int32_t chunk = std::max(1, std::min({batchRecords, count, INT_MAX / recLen}));
    std::vector<uint8_t> buf(count > 0 ? size_t(chunk) * size_t(recLen) : 0);
    for (int32_t first = 1; first <= count;) {
        const int32_t k = std::min(chunk, count - first + 1);
        const int got = readAt(files, h, buf.data(), int64_t(first - 1) * recLen, k * recLen);
        const int32_t whole = std::max(got, 0) / recLen;
        if (whole > 0) batch(first, whole, buf.data());
        if (whole < k) break; // the file ended early: nothing more to trust
        first += k;
    }
    closeFile(files, h);
    // This is the count taken at the start, even when a short read ended the pass;
    // scanBatchesOnCores returns what it handed out instead.
    return count;
}

int32_t scanBatchesOnCores(Files& files, std::string_view name, int recLen, int32_t batchRecords, int32_t partRecords,
                           const std::function<void(const RecordStretch& part)>& part,
                           const std::function<void(int32_t first, int32_t n, const uint8_t* bytes)>& batch) {
    if (recLen <= 0 || batchRecords <= 0 || partRecords <= 0 || !fileExists(files, name)) return 0;
    const int h = openFile(files, name);
    if (h < 0) return 0;
    const int32_t count = recordCountOf(files, h, recLen);
    // With batch(), the chunk below is rounded down to whole stretches, but never below one: of
    // 5000 records, a batchRecords of 1000 and a partRecords of 300 give stretches of 300 and
    // chunks of 900.
    const int32_t stretch = std::max(1, std::min({partRecords, count, INT_MAX / recLen}));
    // Without batch() nothing needs a batch's records together: the whole
    // file is one batch, each stretch read into a buffer of its own, and no
    // part waits for another.
    const int32_t chunk = !batch ? std::max(count, 1) : std::max(1, std::min(batchRecords, count) / stretch) * stretch;
    std::vector<uint8_t> buf(count > 0 && batch ? size_t(chunk) * size_t(recLen) : 0);
    std::vector<int32_t> got;
    int32_t handed = 0;
    for (int32_t first = 1; first <= count;) {
        const int32_t k = std::min(chunk, count - first + 1);
        // Rounds up so that a remainder gets a part of its own: a last chunk of 500 records in
        // stretches of 300 makes 2 parts, of 300 and 200.
        const int parts = (k + stretch - 1) / stretch;
        got.assign(size_t(parts), 0);
        {
            // Held here for the helpers' reads, so that none of them changes
            // the guard's counts.
            DataPass moment(files);
            // Each part writes only its own entry of got and its own range of buf (or its own
            // buffer), so the parts need no lock among themselves. The sums below count on every
            // part having finished when runParts returns. The data lock is let go before batch()
            // runs, so a caller that needs one moment across several batches must hold a DataPass
            // of its own.
            runParts(parts, [&](int p) {
                RecordStretch s;
                s.within = p * stretch;
                s.first = first + s.within;
                const int32_t want = std::min(stretch, k - s.within);
                // Not zeroed: only the bytes read are handed out.
                std::unique_ptr<uint8_t[]> own;
                if (!batch) own = std::make_unique_for_overwrite<uint8_t[]>(size_t(want) * size_t(recLen));
                uint8_t* into = batch ? buf.data() + size_t(s.within) * size_t(recLen) : own.get();
                s.bytes = into;
                const int bytes = readDirect(files, h, into, int64_t(s.first - 1) * recLen, want * recLen);
                s.n = std::max(bytes, 0) / recLen;
                got[size_t(p)] = s.n;
                if (s.n > 0) part(s);
            });
        }
        // Records after a stretch cut short are not to be trusted.
        int32_t whole = 0;
        // Adds up the parts in file order and stops after the first short one: of 300, 120 and 300
        // records read, 420 count, although part() has already seen the third stretch.
        for (int p = 0; p < parts; ++p) {
            whole += got[size_t(p)];
            if (got[size_t(p)] < std::min(stretch, k - p * stretch)) break;
        }
        if (whole > 0 && batch) batch(first, whole, buf.data());
        handed += whole;
        if (whole < k) break; // the file ended early: nothing more to trust
        first += k;
    }
    closeFile(files, h);
    return handed;
}

int32_t scanFileRaw(Files& files, std::string_view name, int recLen, int numOffset,
                    RecordVisitFn fn, void* ctx) {
    // Looking must not create the file.
    if (recLen <= 0 || !fileExists(files, name)) return 0;
    int h = openFile(files, name);
    if (h < 0) return 0;
    int32_t count = scanHandleRaw(files, h, recLen, numOffset, fn, ctx);
    closeFile(files, h);
    return count;
}

bool recordFileReadable(Files& files, std::string_view name) {
    // Tested before the open, which would otherwise create the missing file just by asking.
    if (!nameTaken(files, name)) return true;
    int h = openFile(files, name);
    if (h < 0) return false;
    closeFile(files, h);
    return true;
}

int32_t firstFreeSlotOf(Files& files, int handle, int recLen, int numOffset) {
    if (numOffset < 0 || !validNumOffset(numOffset, recLen)) return 0;
    int32_t slot = 0;
    // Scans with -1 because a scan of active records would skip the very slots wanted here. The
    // visitor ends the scan at the first own number of 0: own numbers 1, 0, 3 give slot 2, and 1,
    // 2, 3 give 4.
    int32_t count = scanRecordsOf(files, handle, recLen, -1, [&](int32_t recNo, const uint8_t* rec) {
        if (ownNumber(rec, numOffset) != 0) return true;
        slot = recNo;
        return false;
    });
    return slot != 0 ? slot : count + 1;
}

int32_t firstFreeSlot(Files& files, std::string_view name, int recLen, int numOffset) {
    if (numOffset < 0 || !validNumOffset(numOffset, recLen)) return 0;
    if (!fileExists(files, name)) return 1;
    int h = openFile(files, name);
    // A file that cannot be opened gives 1, just like a missing one; recordFileReadable tells the
    // two apart.
    if (h < 0) return 1;
    int32_t slot = firstFreeSlotOf(files, h, recLen, numOffset);
    closeFile(files, h);
    return slot;
}

bool readWholeRecord(Files& files, int handle, void* buf, int32_t recNo, int recLen) {
    if (!buf || recNo < 1 || recLen <= 0) return false;
    // A record wholly in the file reads in full; no separate size check.
    // Reports read every record through here, so small ones use the stack.
    uint8_t local[1024];
    std::vector<uint8_t> heap;
    uint8_t* scratch = local;
    if (size_t(recLen) > sizeof local) {
        heap.resize(size_t(recLen));
        scratch = heap.data();
    }
    // Reading into scratch first is what keeps buf untouched when the record is cut short or the
    // read fails.
    if (readRecord(files, handle, scratch, recNo, recLen) != recLen) return false;
    std::copy(scratch, scratch + recLen, static_cast<uint8_t*>(buf));
    return true;
}

bool loadRecord(Files& files, std::string_view name, int32_t recNo, void* buf, int recLen) {
    if (!fileExists(files, name)) return false;
    int h = openFile(files, name);
    if (h < 0) return false;
    bool ok = readWholeRecord(files, h, buf, recNo, recLen);
    closeFile(files, h);
    return ok;
}

bool writeRecordSynced(Files& files, int handle, const void* buf, int32_t recNo, int recLen) {
    if (recNo < 1 || recLen <= 0) return false;
    int64_t size = handleFileSize(files, handle);
    // With 10 records, 1 to 11 are accepted. A higher number would leave a gap of slots that were
    // never written.
    if (size < 0 || recNo > countOf(size, recLen) + 1) return false;
    // The record as it was: a save that does not reach the disk (its sync
    // failing too) puts it back, so the file never shows a change that was
    // said to be not saved.
    const bool rewrite = recNo <= countOf(size, recLen);
    std::vector<uint8_t> old(rewrite ? size_t(recLen) : 0);
    // If the old record cannot be kept, nothing is written, since a failed save could not be
    // undone.
    if (rewrite && !readWholeRecord(files, handle, old.data(), recNo, recLen)) return false;
    if (writeRecord(files, handle, buf, recNo, recLen) && flushFile(files, handle)) return true;
    // An append that did not reach the disk is taken back: the count of
    // records never changes on a failed save.
    if (rewrite) {
        if (writeRecord(files, handle, old.data(), recNo, recLen)) flushFile(files, handle);
    } else {
        // size was measured before the write, so this takes the file back to its earlier length.
        truncateFile(files, handle, size);
    }
    return false;
}

bool saveRecord(Files& files, std::string_view name, int32_t recNo, const void* buf, int recLen) {
    int h = openFile(files, name);
    if (h < 0) return false;
    bool ok = writeRecordSynced(files, h, buf, recNo, recLen);
    // The close comes first in the test so that it happens even when the write failed; a failing
    // close also makes the save fail.
    return closeFile(files, h) && ok;
}

bool blankRecord(Files& files, std::string_view name, int32_t recNo, const void* emptyRec, int recLen) {
    // saveRecord would take count + 1 as an append, so the upper limit is tested here and a
    // deletion never lengthens the file. A missing file counts 0 records and is refused before it
    // could be created.
    if (recNo < 1 || recNo > recordCount(files, name, recLen)) return false;
    return saveRecord(files, name, recNo, emptyRec, recLen);
}

bool blankUsedRecord(Files& files, std::string_view name, int32_t recNo, const void* emptyRec, int recLen,
                     int numOffset) {
    if (recNo < 1 || !fileExists(files, name)) return false;
    int h = openFile(files, name);
    if (h < 0) return false;
    std::vector<uint8_t> rec(static_cast<size_t>(recLen));
    // The order matters: the slot must be read whole and found in use before it is overwritten. A
    // number past the end fails at the read, so the write never appends. The caller must pass an
    // offset whose four bytes lie inside the record.
    bool ok = readWholeRecord(files, h, rec.data(), recNo, recLen) &&
              ownNumber(rec.data(), numOffset) != 0 &&
              writeRecordSynced(files, h, emptyRec, recNo, recLen);
    closeFile(files, h);
    return ok;
}

bool readWholeFile(Files& files, std::string_view name, std::string& bytes) {
    bytes.clear();
    if (!nameTaken(files, name)) return true;
    if (!isRegularFile(files, name)) return false;
    int h = openFile(files, name);
    if (h < 0) return false;
    int64_t size = handleFileSize(files, h);
    bool ok = size >= 0;
    if (ok) bytes.resize(size_t(size));
    // Read lengths are ints, so a large file is read in pieces of 1 GiB: one of 2.5 GiB takes
    // three reads. A piece that comes back short fails the whole read, and bytes is emptied, not
    // left half filled.
    constexpr int64_t kPiece = int64_t(1) << 30;
    for (int64_t at = 0; ok && at < size; at += kPiece) {
        const int n = int(std::min(kPiece, size - at));
        ok = readDirect(files, h, bytes.data() + at, at, n) == n;
    }
    closeFile(files, h);
    if (!ok) bytes.clear();
    return ok;
}

bool readFilePieces(Files& files, std::string_view name, size_t pieceBytes,
                    const std::function<void(int64_t at, uint8_t* bytes, size_t n)>& piece) {
    if (!nameTaken(files, name)) return true;
    // A piece size of 0 would never move the loop forward.
    if (!isRegularFile(files, name) || pieceBytes == 0) return false;
    int h = openFile(files, name);
    if (h < 0) return false;
    const int64_t size = handleFileSize(files, h);
    bool ok = size >= 0;
    // The cap of 1 GiB keeps each length within an int, and the buffer is no larger than the file.
    // With pieces of 4096, a file of 10000 bytes is handed out as 4096, 4096 and 1808.
    const int64_t most = std::min<int64_t>(int64_t(pieceBytes), int64_t(1) << 30);
    std::vector<uint8_t> buf(ok ? size_t(std::min(most, size)) : 0);
    for (int64_t at = 0; ok && at < size; at += most) {
        const int n = int(std::min(most, size - at));
        ok = readDirect(files, h, buf.data(), at, n) == n;
        // A piece is handed out only when read in full, but earlier ones have already gone to the
        // caller when a later read fails, so it must check the result before relying on them.
        if (ok) piece(at, buf.data(), size_t(n));
    }
    closeFile(files, h);
    return ok;
}
