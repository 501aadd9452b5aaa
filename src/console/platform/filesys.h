// The one way to the operating system's files, as a database keeps its OS
// layer: every open, read, write, sync, truncate, rename, unlink, size query
// and directory listing of a data file, an export, a printer's file and a
// command's -o output goes through a FileSystem. Each call answers as the
// POSIX call of that name does: -1 (or a short count) with errno set.
// Production runs on PosixFileSystem; tests wrap it with one that fails the
// calls they choose.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct DirEntry {
    std::string name;
    unsigned char type = 0; // DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN ...
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual int close(int fd) = 0;
    virtual ssize_t pread(int fd, void* buf, size_t n, off_t at) = 0;
    virtual ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) = 0;
    // At the descriptor's position (a temporary written front to back, a
    // device or a pipe).
    virtual ssize_t write(int fd, const void* buf, size_t n) = 0;
    // dataOnly: fdatasync.
    virtual int fsync(int fd, bool dataOnly) = 0;
    // Has the system start writing the file's data to the device and goes
    // on at once, so that a sync made later waits for less. A hint: it
    // changes nothing a sync would not, and nothing when it is not taken.
    virtual void startWriteback(int fd) { (void)fd; }
    virtual int ftruncate(int fd, off_t size) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int fstat(int fd, struct stat* st) = 0;
    // followLinks false: lstat.
    virtual int stat(const char* path, struct stat* st, bool followLinks) = 0;
    virtual int access(const char* path, int how) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;
    // The entries of a directory but "." and ".."; false when it cannot be read.
    virtual bool listDirectory(const char* path, std::vector<DirEntry>& out) = 0;
    // Free bytes for an unprivileged user on the file system holding path;
    // -1 when it cannot be told.
    virtual int64_t freeBytes(const char* path) = 0;
    // A byte-range lock of an open file, as fcntl takes it (F_OFD_SETLK,
    // F_OFD_SETLKW, F_OFD_GETLK).
    virtual int lock(int fd, int cmd, struct flock* fl) = 0;
};

// The system's own calls, retried when a signal interrupts them.
class PosixFileSystem : public FileSystem {
public:
    int open(const char* path, int flags, mode_t mode) override;
    int close(int fd) override;
    ssize_t pread(int fd, void* buf, size_t n, off_t at) override;
    ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) override;
    ssize_t write(int fd, const void* buf, size_t n) override;
    int fsync(int fd, bool dataOnly) override;
    void startWriteback(int fd) override;
    int ftruncate(int fd, off_t size) override;
    int fchmod(int fd, mode_t mode) override;
    int fstat(int fd, struct stat* st) override;
    int stat(const char* path, struct stat* st, bool followLinks) override;
    int access(const char* path, int how) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;
    bool listDirectory(const char* path, std::vector<DirEntry>& out) override;
    int64_t freeBytes(const char* path) override;
    int lock(int fd, int cmd, struct flock* fl) override;
};
