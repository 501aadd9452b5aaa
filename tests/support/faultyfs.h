// A file system for tests: every call goes to the system's, except the ones
// a test asks to fail - the n-th call of a kind from now on, with an error
// number, or a write cut short on a disk that has just filled up.
#pragma once
#include <atomic>
#include <cerrno>
#include <functional>
#include <string>

#include "console/platform/filesys.h"

class FaultyFileSystem : public FileSystem {
public:
    enum Call {
        Open, Close, Read, Write, Sync, Truncate, Chmod, Stat, Access, Rename, Unlink, List, Free, Lock,
        kCalls
    };

    // The n-th call of that kind from now on (1: the next one) fails with
    // err; persistent: so does every one after it.
    void failAt(Call kind, int n, int err, bool persistent = false);
    // The n-th write from now on takes half of its bytes (at least one less
    // than asked) and the disk is full from then on: a later write that
    // would make a file longer fails with ENOSPC, while one over bytes a
    // file already holds goes through, as it needs no room.
    void shortWriteAt(int n);
    // No more faults; the counts go on.
    void heal();
    // Calls of that kind made so far, failed ones too.
    int calls(Call kind) const { return count_[kind].load(); }
    // Whether a set fault has been met.
    bool faultMet() const { return met_.load(); }
    // Told every path given to open, rename (the target) and unlink.
    std::function<void(Call, const std::string&)> onPath;

    int open(const char* path, int flags, mode_t mode) override;
    int close(int fd) override;
    ssize_t pread(int fd, void* buf, size_t n, off_t at) override;
    ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) override;
    ssize_t write(int fd, const void* buf, size_t n) override;
    int fsync(int fd, bool dataOnly) override;
    void startWriteback(int fd) override { real_.startWriteback(fd); }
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

    static const char* callName(Call kind);

private:
    struct Fault {
        int at = 0; // call number that fails; 0: none
        int err = 0;
        bool persistent = false;
        bool shortWrite = false;
    };
    PosixFileSystem real_;
    std::atomic<int> count_[kCalls] = {};
    Fault fault_[kCalls];
    std::atomic<bool> met_{false};
    std::atomic<bool> full_{false};

    // Counts the call; 0 to go ahead, 1 to fail (errno set), 2 for a short write.
    int check(Call kind);
    // On a full disk: a write of n bytes at (at < 0: the end) that needs room.
    bool needsRoom(int fd, size_t n, off_t at);
    void path(Call kind, const char* p) {
        if (onPath) onPath(kind, p);
    }
};
