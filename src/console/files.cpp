// File services over POSIX. Names are relative to the current directory.
// Data made on case-blind systems arrives with any mix of letter case, so a
// plain name that does not exist as written is looked up ignoring case.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "console/console.h"

namespace {

// Handles handed out by openFile; nothing else may be read, written or closed.
std::vector<bool>& openHandles() {
    static std::vector<bool> open;
    return open;
}

bool isOpen(int h) {
    const auto& open = openHandles();
    return h >= 0 && size_t(h) < open.size() && open[size_t(h)];
}

void track(int fd, bool on) {
    auto& open = openHandles();
    if (size_t(fd) >= open.size()) open.resize(size_t(fd) + 1, false);
    open[size_t(fd)] = on;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// "*" any run of characters, "?" any one character, letters either case.
bool matches(std::string_view pat, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pat.size() && (pat[p] == '?' || upper(pat[p]) == upper(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

template <class F> void eachDirEntry(F f) {
    DIR* d = opendir(".");
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        f(n, e->d_type);
    }
    closedir(d);
}

bool isRegularEntry(std::string_view name, unsigned char type) {
    if (type == DT_REG) return true;
    if (type != DT_LNK && type != DT_UNKNOWN) return false;
    struct stat st;
    return stat(std::string(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name to hand to the system: as written when it exists (or holds a
// directory part), else the first entry equal to it ignoring case. Empty for
// names that can never be valid.
std::string resolveName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return {};
    std::string s(name);
    if (s.find('/') != std::string::npos) return s;
    struct stat st;
    if (lstat(s.c_str(), &st) == 0) return s;
    std::string best;
    eachDirEntry([&](std::string_view n, unsigned char) {
        if (sameIgnoringCase(n, name) && (best.empty() || n < best)) best = n;
    });
    return best.empty() ? s : best;
}

int32_t clampSize(off_t size) {
    if (size < 0) return 0;
    return size > INT32_MAX ? INT32_MAX : int32_t(size);
}

// Whole-buffer writes, resuming after interruptions and short writes.
bool writeAll(int fd, const uint8_t* p, size_t n, off_t at, bool positioned) {
    while (n > 0) {
        ssize_t w = positioned ? pwrite(fd, p, n, at) : write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
        at += w;
    }
    return true;
}

// Devices and pipes cannot be synced; their writes are already final.
bool syncData(int fd, bool full) {
    int r;
    do r = full ? fsync(fd) : fdatasync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0 || errno == EINVAL || errno == EROFS;
}

} // namespace

bool fileExists(std::string_view name) {
    std::string n = resolveName(name);
    struct stat st;
    return !n.empty() && stat(n.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int32_t fileSize(std::string_view name) {
    std::string n = resolveName(name);
    struct stat st;
    if (n.empty() || stat(n.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return clampSize(st.st_size);
}

int openFile(std::string_view name) {
    std::string n = resolveName(name);
    if (n.empty()) return -1;
    int fd = open(n.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    // A read-only file still lists; its writes fail and say so.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY))
        fd = open(n.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return -1;
    }
    track(fd, true);
    return fd;
}

int readAt(int handle, void* buffer, int64_t offset, int length) {
    if (!isOpen(handle) || !buffer || length <= 0 || offset < 0) return 0;
    auto* p = static_cast<uint8_t*>(buffer);
    int got = 0;
    while (got < length) {
        ssize_t r = pread(handle, p + got, size_t(length - got), off_t(offset + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += int(r);
    }
    return got;
}

int readRecord(int handle, void* buffer, int32_t recNo, int length) {
    if (recNo < 1 || length <= 0) return 0;
    return readAt(handle, buffer, int64_t(recNo - 1) * length, length);
}

bool writeRecord(int handle, const void* buffer, int32_t recNo, int length) {
    if (!isOpen(handle) || !buffer || recNo < 1 || length <= 0) return false;
    off_t at = off_t(int64_t(recNo - 1) * length);
    struct stat st;
    if (fstat(handle, &st) != 0) return false;
    // Appending is one record past the end; anything further would leave a
    // gap of made-up records.
    if (S_ISREG(st.st_mode) && at > st.st_size) return false;
    return writeAll(handle, static_cast<const uint8_t*>(buffer), size_t(length), at, true);
}

int32_t handleFileSize(int handle) {
    struct stat st;
    if (!isOpen(handle) || fstat(handle, &st) != 0) return -1;
    return clampSize(st.st_size);
}

bool flushFile(int handle) {
    return isOpen(handle) && syncData(handle, false);
}

bool closeFile(int handle) {
    if (!isOpen(handle)) return false;
    track(handle, false);
    // After an interrupted close the descriptor is gone on Linux; do not retry.
    return close(handle) == 0 || errno == EINTR;
}

bool createFile(std::string_view name) {
    std::string n = resolveName(name);
    if (n.empty()) return false;
    int fd = open(n.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return false;
    return close(fd) == 0;
}

bool deleteFile(std::string_view name) {
    std::string n = resolveName(name);
    return !n.empty() && unlink(n.c_str()) == 0;
}

bool replaceFile(std::string_view name, const void* data, int length) {
    std::string n = resolveName(name);
    if (n.empty() || length < 0 || (length > 0 && !data)) return false;
    std::string temp = n + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return false;
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size_t(length), 0, false);
    ok = ok && syncData(fd, true);
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temp.c_str(), n.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    size_t slash = n.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : n.substr(0, slash));
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    ok = syncData(dfd, true);
    close(dfd);
    return ok;
}

int countFiles(std::string_view pattern) {
    return int(listFiles(pattern).size());
}

std::vector<std::string> listFiles(std::string_view pattern) {
    std::vector<std::string> out;
    eachDirEntry([&](std::string_view n, unsigned char type) {
        if (matches(pattern, n) && isRegularEntry(n, type)) out.emplace_back(n);
    });
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        size_t k = std::min(a.size(), b.size());
        for (size_t i = 0; i < k; ++i)
            if (upper(a[i]) != upper(b[i])) return uint8_t(upper(a[i])) < uint8_t(upper(b[i]));
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return out;
}

int64_t freeDiskBytes(std::string_view drive) {
    // One file system here: every drive letter means the current directory's.
    if (!drive.empty()) {
        char c = upper(drive[0]);
        if (c < 'A' || c > 'Z') return 0;
    }
    struct statvfs vfs;
    if (statvfs(".", &vfs) != 0) return 0;
    unsigned long long unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    unsigned long long blocks = vfs.f_bavail;
    if (unit != 0 && blocks > (unsigned long long)INT64_MAX / unit) return INT64_MAX;
    return int64_t(blocks * unit);
}
