/*
 * Passes file calls on to the real file system, but first counts them by kind and compares the
 * count with the one fault set for that kind. A fault makes the call fail with a chosen errno, or
 * cuts a write short and marks the disk full. From then on, writes that would lengthen a regular
 * file are refused until heal or a new short-write fault clears the mark.
 */
#include "support/faultyfs.h"

// Replaces any fault already set for this kind. The target is an absolute count: after 4 opens, n
// = 2 aims at the 6th.
void FaultyFileSystem::failAt(Call kind, int n, int err, bool persistent) {
    fault_[kind] = Fault{count_[kind].load() + n, err, persistent, false};
    met_ = false;
}

void FaultyFileSystem::shortWriteAt(int n) {
    fault_[Write] = Fault{count_[Write].load() + n, ENOSPC, false, true};
    met_ = false;
    full_ = false;
}

void FaultyFileSystem::heal() {
    for (Fault& f : fault_) f = Fault{};
    full_ = false;
}

bool FaultyFileSystem::needsRoom(int fd, size_t n, off_t at) {
    if (!full_) return false;
    struct stat st {};
    // Asks the real system directly, so the Stat count and its faults stay untouched. Pipes and
    // devices are not held to the full disk.
    if (real_.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (at < 0) return n > 0;
    // With 100 bytes in the file, 20 bytes at 80 end at 100 and fit, while at 81 they need one
    // more.
    return at + off_t(n) > st.st_size;
}

int FaultyFileSystem::check(Call kind) {
    const int n = ++count_[kind];
    const Fault& f = fault_[kind];
    // A one-time fault hits only when n equals at; a persistent one hits from there on.
    if (f.at == 0 || n < f.at || (n > f.at && !f.persistent)) return 0;
    met_ = true;
    if (n == f.at && f.shortWrite) {
        full_ = true;
        return 2;
    }
    errno = f.err;
    return 1;
}

int FaultyFileSystem::open(const char* p, int flags, mode_t mode) {
    // The callback hears of the path before the fault check, so an open made to fail is reported
    // too.
    path(Open, p);
    return check(Open) ? -1 : real_.open(p, flags, mode);
}

int FaultyFileSystem::close(int fd) {
    // The descriptor goes whatever close says, as on Linux.
    const int r = check(Close);
    const int real = real_.close(fd);
    return r ? -1 : real;
}

ssize_t FaultyFileSystem::pread(int fd, void* buf, size_t n, off_t at) {
    return check(Read) ? -1 : real_.pread(fd, buf, n, at);
}

ssize_t FaultyFileSystem::pwrite(int fd, const void* buf, size_t n, off_t at) {
    switch (check(Write)) {
    case 1: return -1;
    // Of 5 bytes, 2 are written. A single byte cannot be split, so it fails outright instead of
    // writing nothing.
    case 2: return n > 1 ? real_.pwrite(fd, buf, n / 2, at) : (errno = ENOSPC, -1);
    default:
        if (needsRoom(fd, n, at)) return errno = ENOSPC, -1;
        return real_.pwrite(fd, buf, n, at);
    }
}

ssize_t FaultyFileSystem::write(int fd, const void* buf, size_t n) {
    switch (check(Write)) {
    case 1: return -1;
    case 2: return n > 1 ? real_.write(fd, buf, n / 2) : (errno = ENOSPC, -1);
    default:
        if (needsRoom(fd, n, -1)) return errno = ENOSPC, -1;
        return real_.write(fd, buf, n);
    }
}

int FaultyFileSystem::fsync(int fd, bool dataOnly) { return check(Sync) ? -1 : real_.fsync(fd, dataOnly); }

int FaultyFileSystem::ftruncate(int fd, off_t size) {
    return check(Truncate) ? -1 : real_.ftruncate(fd, size);
}

int FaultyFileSystem::fchmod(int fd, mode_t mode) { return check(Chmod) ? -1 : real_.fchmod(fd, mode); }

int FaultyFileSystem::fstat(int fd, struct stat* st) { return check(Stat) ? -1 : real_.fstat(fd, st); }

int FaultyFileSystem::stat(const char* p, struct stat* st, bool followLinks) {
    return check(Stat) ? -1 : real_.stat(p, st, followLinks);
}

int FaultyFileSystem::access(const char* p, int how) { return check(Access) ? -1 : real_.access(p, how); }

int FaultyFileSystem::rename(const char* from, const char* to) {
    path(Rename, to);
    return check(Rename) ? -1 : real_.rename(from, to);
}

int FaultyFileSystem::unlink(const char* p) {
    path(Unlink, p);
    return check(Unlink) ? -1 : real_.unlink(p);
}

bool FaultyFileSystem::listDirectory(const char* p, std::vector<DirEntry>& out) {
    if (check(List)) {
        out.clear();
        return false;
    }
    return real_.listDirectory(p, out);
}

int64_t FaultyFileSystem::freeBytes(const char* p) { return check(Free) ? -1 : real_.freeBytes(p); }

int FaultyFileSystem::lock(int fd, int cmd, struct flock* fl) {
    return check(Lock) ? -1 : real_.lock(fd, cmd, fl);
}

const char* FaultyFileSystem::callName(Call kind) {
    // The names stand in the order of Call, which indexes them; a new kind needs its name at the
    // same place.
    static constexpr const char* kNames[kCalls] = {"open",   "close", "read",  "write", "fsync",
                                                   "ftruncate", "fchmod", "stat", "access", "rename",
                                                   "unlink", "list", "free", "lock"};
    return kNames[kind];
}
