/*
 * Carries file operations to the POSIX calls, keeping no state of its own between them. Calls that
 * a signal can cut short go through one retry loop; the others are made once and their answer is
 * passed on. Short counts come back as they are, so a caller that needs the full length has to go
 * on from there itself.
 */
#include "console/platform/filesys.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

// Repeats only on -1 with EINTR; any other failure leaves at once with errno still set for the
// caller. The result keeps the call's own type, so an ssize_t count is not narrowed to int.
template <class Call> auto retried(Call call) {
    decltype(call()) r;
    do r = call();
    while (r < 0 && errno == EINTR);
    return r;
}

} // namespace

int PosixFileSystem::open(const char* path, int flags, mode_t mode) {
    return retried([&] { return ::open(path, flags, mode); });
}

// After an interrupted close the descriptor is gone on Linux: no retry.
int PosixFileSystem::close(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : -1; }

ssize_t PosixFileSystem::pread(int fd, void* buf, size_t n, off_t at) {
    return retried([&] { return ::pread(fd, buf, n, at); });
}

ssize_t PosixFileSystem::pwrite(int fd, const void* buf, size_t n, off_t at) {
    return retried([&] { return ::pwrite(fd, buf, n, at); });
}

// A write that fails with EINTR has moved no bytes, so repeating it cannot put the same data down
// twice.
ssize_t PosixFileSystem::write(int fd, const void* buf, size_t n) {
    return retried([&] { return ::write(fd, buf, n); });
}

int PosixFileSystem::fsync(int fd, bool dataOnly) {
    return retried([&] { return dataOnly ? ::fdatasync(fd) : ::fsync(fd); });
}

void PosixFileSystem::startWriteback(int fd) {
#ifdef __linux__
    // Whatever it answers, the sync that follows makes sure.
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
}

int PosixFileSystem::ftruncate(int fd, off_t size) {
    return retried([&] { return ::ftruncate(fd, size); });
}

int PosixFileSystem::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int PosixFileSystem::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }

int PosixFileSystem::stat(const char* path, struct stat* st, bool followLinks) {
    return followLinks ? ::stat(path, st) : ::lstat(path, st);
}

int PosixFileSystem::access(const char* path, int how) { return ::access(path, how); }

int PosixFileSystem::rename(const char* from, const char* to) { return ::rename(from, to); }

int PosixFileSystem::unlink(const char* path) { return ::unlink(path); }

bool PosixFileSystem::listDirectory(const char* path, std::vector<DirEntry>& out) {
    out.clear();
    DIR* d = ::opendir(path);
    if (!d) return false;
    while (dirent* e = ::readdir(d)) {
        // Copied because the next readdir may overwrite the entry.
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        out.push_back({std::move(n), e->d_type});
    }
    ::closedir(d);
    return true;
}

// With a waiting command, a signal does not end the wait: the request is made again.
int PosixFileSystem::lock(int fd, int cmd, struct flock* fl) {
    return retried([&] { return ::fcntl(fd, cmd, fl); });
}

int64_t PosixFileSystem::freeBytes(const char* path) {
    struct statvfs vfs;
    if (::statvfs(path, &vfs) != 0) return -1;
    unsigned long long unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    unsigned long long blocks = vfs.f_bavail;
    // Dividing first keeps the product from overflowing: with a unit of 4096, more than
    // 2251799813685247 blocks gives INT64_MAX.
    if (unit != 0 && blocks > (unsigned long long)INT64_MAX / unit) return INT64_MAX;
    return int64_t(blocks * unit);
}
