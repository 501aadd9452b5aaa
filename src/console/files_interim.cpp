// Interim file services for this branch until the shared ones arrive with
// the storage work; compiled only while those are missing.
#if !__has_include("storage/randomio.h")
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "console/console.h"

namespace {
// A view need not end in the zero byte the system calls expect.
std::string path(std::string_view name) { return std::string(name); }
} // namespace

bool fileExists(std::string_view name) {
    struct stat st {};
    return ::stat(path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Gives -1 when the file cannot be examined, so an empty file (0) stays distinct from a missing
// one.
int32_t fileSize(std::string_view name) {
    struct stat st {};
    if (::stat(path(name).c_str(), &st) != 0) return -1;
    return static_cast<int32_t>(st.st_size);
}

// Creates a missing file but leaves the contents of an existing one alone, unlike createFile,
// which empties it.
int openFile(std::string_view name) { return ::open(path(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666); }

int readRecord(int handle, void* buffer, int32_t recNo, int length) {
    if (handle < 0 || recNo < 1 || length <= 0) return 0;
    // Record numbers count from 1: record 3 of length 128 starts at byte 256.
    off_t at = static_cast<off_t>(recNo - 1) * length;
    // The scratch copy leaves buffer untouched on failure; a short last record overwrites only the
    // bytes that were read.
    std::string tmp(static_cast<size_t>(length), '\0');
    ssize_t got = ::pread(handle, tmp.data(), tmp.size(), at);
    if (got <= 0) return 0;
    tmp.copy(static_cast<char*>(buffer), static_cast<size_t>(got));
    return static_cast<int>(got);
}

bool writeRecord(int handle, const void* buffer, int32_t recNo, int length) {
    if (handle < 0 || recNo < 1 || length < 0) return false;
    off_t at = static_cast<off_t>(recNo - 1) * length;
    const char* p = static_cast<const char*>(buffer);
    // One pwrite may take only part of the data, so the loop sends the rest. A failure midway
    // leaves the record partly written.
    for (int done = 0; done < length;) {
        ssize_t w = ::pwrite(handle, p + done, static_cast<size_t>(length - done), at + done);
        if (w <= 0) return false;
        done += static_cast<int>(w);
    }
    return true;
}

bool flushFile(int handle) { return handle >= 0 && ::fsync(handle) == 0; }
bool closeFile(int handle) { return handle >= 0 && ::close(handle) == 0; }

bool createFile(std::string_view name) {
    int fd = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd >= 0 && ::close(fd) == 0;
}

bool deleteFile(std::string_view name) { return ::unlink(path(name).c_str()) == 0; }
#endif
