// Record files: fixed-length records numbered from 1, no header. A record's
// own-number field (32 bits) holds its slot number while it is in use and 0
// when the slot is free; free slots stay in place and are reused, files never
// shrink. A missing file is an empty one.
//
// All access goes through the console's file services; these are the shared
// steps every catalogue takes on top of them: counting, scanning, finding a
// free slot, reading whole records and saving them so that they are on disk.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/platform/files.h"
#include "storage/bytes.h"
#include "storage/sortkeyed.h"

struct Files;

// A record file: its name, record length and where a record holds its own
// number (0 = a free slot).
struct RecordFile {
    std::string_view name;
    int recordLen = 0;
    int numOffset = 0;
};

// Whole records in a file (its size / recLen; a partial tail does not count).
// 0 when the file is missing or cannot be read.
int32_t recordCount(Files& files, std::string_view name, int recLen);
int32_t recordCountOf(Files& files, int handle, int recLen);

// The own-number field of a record; 0 marks a free slot.
inline int32_t ownNumber(const uint8_t* rec, int numOffset) {
    return getI32(rec + numOffset);
}

// Visits records 1..count in order. With numOffset >= 0 only records whose
// own number is not 0 are visited; with -1 every record. The visitor gets the
// record number and the record's bytes (valid during the call) and may return
// false to end the scan early. Returns the record count (0 when the file is
// missing or cannot be opened); the file is closed again in every case.
template <class Visit> int32_t scanRecords(Files& files, std::string_view name, int recLen, Visit&& visit);
template <class Visit>
int32_t scanActiveRecords(Files& files, std::string_view name, int recLen, int numOffset, Visit&& visit);
// The same on a file that is already open; it stays open.
template <class Visit>
int32_t scanRecordsOf(Files& files, int handle, int recLen, int numOffset, Visit&& visit);
// Every record in file order, many at a time, for passes that work on a
// batch at once (on all cores): batch(first, n, bytes) gets records first ..
// first + n - 1 one after the other, free slots too, the bytes valid during
// the call. Returns the record count.
int32_t scanBatches(Files& files, std::string_view name, int recLen, int32_t batchRecords,
                    const std::function<void(int32_t first, int32_t n, const uint8_t* bytes)>& batch);
// The same with each batch read and worked on all cores: the batch is cut
// into stretches of at most partRecords records, and each stretch is read
// (one large read) and handed to part() on a thread of its own; part() must
// keep to its own records and its own data (no Files call). Then batch()
// gets the whole batch on the calling thread, as above. Without batch()
// the whole file is one batch and each stretch is read into a buffer of its
// own: memory is a stretch per core. Reads hold the data lock shared.
// Returns the whole records handed out: a file that ends early ends the
// pass there (stretches after it may have been handed out as well).
struct RecordStretch {
    int32_t first = 0;  // its first record's number
    int32_t n = 0;      // records in it
    int32_t within = 0; // its first record's place in its batch, from 0
    const uint8_t* bytes = nullptr;
};
int32_t scanBatchesOnCores(Files& files, std::string_view name, int recLen, int32_t batchRecords, int32_t partRecords,
                           const std::function<void(const RecordStretch& part)>& part,
                           const std::function<void(int32_t first, int32_t n, const uint8_t* bytes)>& batch);

// The slot for a new item: the first free record, else count + 1 (1 for a
// missing file).
int32_t firstFreeSlot(Files& files, std::string_view name, int recLen, int numOffset);
// False when the file exists but cannot be opened for reading, so a scan of
// it would find nothing that is there; a missing file is readable (empty).
bool recordFileReadable(Files& files, std::string_view name);
int32_t firstFreeSlotOf(Files& files, int handle, int recLen, int numOffset);

// Reads record recNo into buf only when the whole record is in the file;
// otherwise buf is left as it was and the result is false.
bool readWholeRecord(Files& files, int handle, void* buf, int32_t recNo, int recLen);
// Opens, reads and closes.
bool loadRecord(Files& files, std::string_view name, int32_t recNo, void* buf, int recLen);

// Writes record recNo (at most count + 1, which appends) and pushes it to the
// disk. True only when the record is on disk; otherwise the file holds what
// it held before.
bool writeRecordSynced(Files& files, int handle, const void* buf, int32_t recNo, int recLen);
// Opens (creating a missing file), writes synced and closes.
bool saveRecord(Files& files, std::string_view name, int32_t recNo, const void* buf, int recLen);
// Deletes an item: its slot 1..count is overwritten in place by emptyRec (the
// record type's free record). The file keeps its length.
bool blankRecord(Files& files, std::string_view name, int32_t recNo, const void* emptyRec, int recLen);
// The same only while the slot still holds an item (own number not 0): a
// slot already free, missing or cut short is left alone and gives false.
bool blankUsedRecord(Files& files, std::string_view name, int32_t recNo, const void* emptyRec,
                     int recLen, int numOffset);

// A whole file's bytes, bytes after the last record included, read in
// large pieces; a missing file is empty. False when something that is no
// plain file stands under the name, or it cannot be read.
bool readWholeFile(Files& files, std::string_view name, std::string& bytes);
// The same a piece of pieceBytes at a time, in file order (the last piece
// shorter), for a pass over a file too large to hold: piece(at, bytes, n)
// gets the n bytes from position at, valid during the call (and its own to
// change: a copy's pieces are put right in place). False as for
// readWholeFile, the pieces given so far then being all there were.
bool readFilePieces(Files& files, std::string_view name, size_t pieceBytes,
                    const std::function<void(int64_t at, uint8_t* bytes, size_t n)>& piece);

// ---- scanning internals -----------------------------------------------------

using RecordVisitFn = bool (*)(void* ctx, int32_t recNo, const uint8_t* rec);
int32_t scanHandleRaw(Files& files, int handle, int recLen, int numOffset, RecordVisitFn fn, void* ctx);
int32_t scanFileRaw(Files& files, std::string_view name, int recLen, int numOffset,
                    RecordVisitFn fn, void* ctx);

namespace randomio_detail {
template <class Visit> bool call(void* ctx, int32_t recNo, const uint8_t* rec) {
    auto& v = *static_cast<std::remove_reference_t<Visit>*>(ctx);
    if constexpr (std::is_void_v<decltype(v(recNo, rec))>) {
        v(recNo, rec);
        return true;
    } else {
        return bool(v(recNo, rec));
    }
}
} // namespace randomio_detail

template <class Visit> int32_t scanRecords(Files& files, std::string_view name, int recLen, Visit&& visit) {
    return scanFileRaw(files, name, recLen, -1, &randomio_detail::call<Visit>, (void*)&visit);
}

template <class Visit>
int32_t scanActiveRecords(Files& files, std::string_view name, int recLen, int numOffset, Visit&& visit) {
    if (numOffset < 0) return 0;
    return scanFileRaw(files, name, recLen, numOffset, &randomio_detail::call<Visit>, (void*)&visit);
}

template <class Visit>
int32_t scanRecordsOf(Files& files, int handle, int recLen, int numOffset, Visit&& visit) {
    return scanHandleRaw(files, handle, recLen, numOffset, &randomio_detail::call<Visit>, (void*)&visit);
}
