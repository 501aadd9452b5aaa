// Reading records by number, for costing and for showing component lines.
// One reader serves one pass (a screen drawn, a report printed, a scan over a
// catalogue): it opens its file once on first use, or uses a file the caller
// already has open, and sees the file's record count as it was then. With
// remember() it keeps every block it has read, so a pass over many items that
// share components reads each part of the file once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Files;

// Why a record number led nowhere; Damaged is for callers that found a
// record whose numbers cannot be used.
enum class RecordFault : uint8_t { None, OutOfRange, FreeSlot, Damaged };

// Opens, reads record num into buf when it lies in the file and is in use,
// and closes; otherwise buf is left as it was.
RecordFault readInUse(Files& files, std::string_view name, int32_t num, void* buf, int recLen, int numOffset);

class RecordReader {
  public:
    // A file by name; it is never created. numOffset: the own-number field.
    RecordReader(Files& files, std::string_view name, int recLen, int numOffset);
    // A file the caller has open; it stays open.
    RecordReader(Files& files, int handle, int recLen, int numOffset);
    // A file's bytes the caller holds (and keeps while the reader lives):
    // how costs come out for records not yet written.
    RecordReader(Files& files, const uint8_t* image, size_t bytes, int recLen, int numOffset);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Record num when it lies in the file and is in use, else nullptr (and
    // *why says which). The bytes stay valid until the next call, or for the
    // reader's life once remember() is on.
    const uint8_t* find(int32_t num, RecordFault* why = nullptr);
    // Keep what is read from now on.
    void remember();
    int32_t count();
    int recordLength() const { return recLen_; }

  private:
    bool open();
    const uint8_t* fromBlocks(int32_t num);

    Files& files_;
    std::string name_;
    int recLen_, numOffset_;
    int handle_ = -1;
    bool owned_ = false, opened_ = false, remember_ = false;
    int32_t count_ = 0;
    const uint8_t* image_ = nullptr;
    std::vector<uint8_t> one_;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};
