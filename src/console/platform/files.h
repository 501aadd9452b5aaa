// File services: record files and whole-file replacement in the current
// directory, on a file system seam (filesys.h). A Files value is what a run
// knows of its files: the handles it handed out, the block read ahead, and
// whether it may write at all. The program makes one; every open, read,
// write and replacement of a data file goes through it.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/filesys.h"

// Locks of an open file (open file description locks: they belong to the
// handle, not the process, so two handles in one process exclude each other
// as two processes do, and the system drops them when the handle closes or
// the process dies).
enum class RangeLock : uint8_t { None, Shared, Exclusive };
enum class LockResult : uint8_t { Taken, Busy, Unsupported };

struct Files {
    explicit Files(FileSystem& f) : fs(f) {}
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    FileSystem& fs;
    // From readFilesOnly on: nothing is opened for writing, made, replaced
    // or deleted.
    bool readOnly = false;
    // Handles handed out by openFile; nothing else may be read, written or
    // closed.
    std::vector<bool> open;
    // The block read ahead for reads in file order (files.cpp).
    struct ReadAhead {
        int handle = -1;
        int64_t start = 0, end = 0; // the block held
        int64_t next = -1;          // where the last read on handle ended
        std::chrono::steady_clock::time_point readAt;
        std::vector<uint8_t> bytes;
    } ahead;
    // The clock that ages the block; empty: the steady clock. Tests step it.
    std::function<std::chrono::steady_clock::time_point()> now;
    // The data guard (guardDataWith): the lock every change holds.
    struct DataGuard {
        int handle = -1;
        int64_t start = 0, length = 0;
        int shared = 0, exclusive = 0;       // how many holds of each kind are open
        RangeLock applied = RangeLock::None; // what the system holds for us
    } guard;
};

// ---- Files (current directory, record numbers from 1) ---------------------
bool fileExists(Files& files, std::string_view name);
// Something of any kind (a directory too) stands under that name.
bool nameTaken(Files& files, std::string_view name);
// Names find their files without regard to letter case, as on the DOS the
// files come from: the name the directory holds for this one (the name
// itself when there is none).
std::string storedFileName(Files& files, std::string_view name);
int64_t fileSize(Files& files, std::string_view name); // -1 when missing; 0 for a device
// What tells one state of a file from the next: its size, last change time
// and inode (a file replaced is a new one). All -1/0 when it is missing.
struct FileStamp {
    int64_t size = -1, changedSec = 0, changedNsec = 0;
    uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStampOf(Files& files, std::string_view name);
// A plain file, the only kind that can hold data (not a device or pipe).
bool isRegularFile(Files& files, std::string_view name);
// Read/write, created if missing; -1 on failure and for anything that is
// not a plain file. After readFilesOnly: read only, and a missing file is
// -1.
int openFile(Files& files, std::string_view name);
// From now on no file is opened for writing, made, replaced or deleted
// (off: as before, for the end of a run that was read only).
void readFilesOnly(Files& files, bool on = true);
// A write past the file-size limit fails (EFBIG) as on a full disk instead
// of ending the process. The program does this first thing; every write
// here does it again, whatever handler was set since.
void ignoreFileSizeSignal();
// Reads length bytes of record recNo; a read past the end leaves the buffer
// as it was. Returns the number of bytes read.
int readRecord(Files& files, int handle, void* buffer, int32_t recNo, int length);
// Reads length bytes from a byte position; returns the number read.
int readAt(Files& files, int handle, void* buffer, int64_t offset, int length);
// The same in one read straight from the file, for callers that make their
// own large reads in their own order.
int readDirect(Files& files, int handle, void* buffer, int64_t offset, int length);
// Returns false when the whole record could not be written.
bool writeRecord(Files& files, int handle, const void* buffer, int32_t recNo, int length);
// Size of an open file; -1 when the handle is not open.
int64_t handleFileSize(Files& files, int handle);
// Cuts an open file back to size bytes.
bool truncateFile(Files& files, int handle, int64_t size);
// Pushes written data to the device; false on failure.
bool flushFile(Files& files, int handle);
bool closeFile(Files& files, int handle);
bool createFile(Files& files, std::string_view name); // an existing file is emptied
bool deleteFile(Files& files, std::string_view name);
// Replaces the whole file so that a crash or a full disk leaves either the
// old or the new contents; true once the new contents are on disk and in
// the file's place (false: the file holds what it held).
bool replaceFile(Files& files, std::string_view name, const void* data, int64_t length);
// The same for contents made in parts: begin, append any number of times,
// then commit (true once on disk) or abandon. Parts are gathered and written
// in blocks, so memory stays small whatever the file's size.
struct FileReplacement {
    static constexpr size_t kBlockBytes = 256 * 1024;
    std::string name, temp;
    int fd = -1;
    bool ok = false;
    std::vector<uint8_t> pending;
};
bool beginReplace(Files& files, FileReplacement& r, std::string_view name);
bool appendReplace(Files& files, FileReplacement& r, std::string_view bytes);
// Writes what is held and has the system start putting the new contents
// on the disk while the caller goes on: commitReplace then waits for less.
bool pushReplace(Files& files, FileReplacement& r);
bool commitReplace(Files& files, FileReplacement& r);
void abandonReplace(Files& files, FileReplacement& r);
// Adds bytes at the end of a file (made when missing) in one write opened
// for appending, and pushes them to the disk; true once they are there. A
// failed append is cut off again, so the file ends where it did. sizeBefore,
// when given, gets the size the file had.
bool appendToFile(Files& files, std::string_view name, std::string_view bytes, int64_t* sizeBefore = nullptr);
// Takes an append back: the file is cut to the size it had before.
bool cutFileBack(Files& files, std::string_view name, int64_t size);
int countFiles(Files& files, std::string_view pattern); // "*" and "?", letter case ignored
std::vector<std::string> listFiles(Files& files, std::string_view pattern);
int64_t freeDiskBytes(Files& files, std::string_view drive);
// Moves a file over another in one step (both in the current directory or
// given with their paths) and makes the move reach the disk.
bool renameFile(Files& files, std::string_view from, std::string_view to);

// ---- Byte-range locks --------------------------------------------------------
// Sets this handle's lock on bytes [start, start + length) to kind (None
// lets go). With wait, waits until no other handle's lock stands in the
// way; without, Busy at once when one does.
LockResult lockRange(Files& files, int handle, int64_t start, int64_t length, RangeLock kind, bool wait);
// The lock another handle holds that keeps this one from taking want on the
// range; None when want could be taken now.
RangeLock rangeLockedElsewhere(Files& files, int handle, int64_t start, int64_t length, RangeLock want);
// The data guard: with a handle given, every change made here to another
// file (a record written, a file cut, made, deleted, appended to, or
// replaced) holds the handle's bytes [start, start + length) exclusively
// while it is made, and every read from a file shares them, so no reader
// that keeps to the same range ever sees half of a change. -1 ends it.
void guardDataWith(Files& files, int handle, int64_t start, int64_t length);
// A pass that must see one moment: the guard's range held (shared, or
// exclusive for a series of changes) until the matching release. Passes,
// changes and reads nest; without a guard they do nothing.
void holdDataGuard(Files& files, RangeLock kind);
void releaseDataGuard(Files& files, RangeLock kind);
