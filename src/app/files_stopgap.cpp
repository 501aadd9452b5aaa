// Temporary file services until the console's own land; delete this file
// when they do (the linker will then report these as duplicates).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>

#include "console/console.h"

bool fileExists(std::string_view name) {
    struct stat st {};
    return ::stat(std::string(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// -1 means the name could not be looked up. A size past INT32_MAX is reported as INT32_MAX, so the
// narrowing can't turn a huge file into a negative size.
int32_t fileSize(std::string_view name) {
    struct stat st {};
    if (::stat(std::string(name).c_str(), &st) != 0) return -1;
    return st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
}

int openFile(std::string_view name) { return ::open(std::string(name).c_str(), O_RDWR | O_CREAT, 0644); }

// Records count from 1: record 3 of length 257 starts at byte 514. Errors and bad arguments give 0
// and a cut-off last record gives fewer bytes, so a caller must compare the result with the full
// length.
int readRecord(int handle, void* buffer, int32_t recNo, int length) {
    if (handle < 0 || recNo < 1 || length <= 0) return 0;
    ssize_t n = ::pread(handle, buffer, static_cast<size_t>(length), static_cast<off_t>(recNo - 1) * length);
    return n < 0 ? 0 : static_cast<int>(n);
}

bool closeFile(int handle) { return handle >= 0 && ::close(handle) == 0; }

int64_t freeDiskBytes(std::string_view) {
    struct statvfs vfs {};
    if (::statvfs(".", &vfs) != 0) return 0;
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}
