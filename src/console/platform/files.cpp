// File services on the file system seam. Names are relative to the
// current directory.
// Data made on case-blind systems arrives with any mix of letter case, so a
// plain name that does not exist as written is looked up ignoring case.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <climits>
#include <cstring>
#include <vector>

#include "console/platform/files.h"

namespace {

bool isOpen(const Files& files, int h) {
    return h >= 0 && size_t(h) < files.open.size() && files.open[size_t(h)];
}

void track(Files& files, int fd, bool on) {
    if (size_t(fd) >= files.open.size()) files.open.resize(size_t(fd) + 1, false);
    files.open[size_t(fd)] = on;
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

template <class F> void eachDirEntry(Files& files, F f) {
    std::vector<DirEntry> entries;
    files.fs.listDirectory(".", entries);
    for (const DirEntry& e : entries) f(std::string_view(e.name), e.type);
}

bool isRegularEntry(Files& files, std::string_view name, unsigned char type) {
    if (type == DT_REG) return true;
    if (type != DT_LNK && type != DT_UNKNOWN) return false;
    struct stat st;
    return files.fs.stat(std::string(name).c_str(), &st, true) == 0 && S_ISREG(st.st_mode);
}

// The name to hand to the system: as written when it exists (or holds a
// directory part), else the first entry equal to it ignoring case. Empty for
// names that can never be valid.
std::string resolveName(Files& files, std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return {};
    std::string s(name);
    if (s.find('/') != std::string::npos) return s;
    struct stat st;
    if (files.fs.stat(s.c_str(), &st, false) == 0) return s;
    std::string best;
    eachDirEntry(files, [&](std::string_view n, unsigned char) {
        if (sameIgnoringCase(n, name) && (best.empty() || n < best)) best = n;
    });
    return best.empty() ? s : best;
}

// ---- Reading ahead -------------------------------------------------------
// A report or export over a catalogue in file order reads one record after
// another; one system call per record would cost more than making its
// lines. A read that starts a little past where the last one on the same
// handle ended is served from one block read ahead; scattered reads go
// straight to the file. Any write, truncation, close or replacement made
// here drops the block, so the program always reads what it wrote; a block
// is kept for a moment only, so another program's changes are seen too.
constexpr int kAheadBytes = 64 * 1024;
constexpr auto kAheadFresh = std::chrono::milliseconds(500);

void dropReadAhead(Files& files) {
    Files::ReadAhead& a = files.ahead;
    a.handle = -1;
    a.start = a.end = 0;
    a.next = -1;
}

// ---- The data guard (guardDataWith) ------------------------------------------

void applyGuard(Files& files) {
    Files::DataGuard& g = files.guard;
    const RangeLock want = g.exclusive ? RangeLock::Exclusive : g.shared ? RangeLock::Shared : RangeLock::None;
    if (want == g.applied || g.handle < 0) return;
    // Where the file system keeps no locks the change is made all the same,
    // as before there were locks.
    LockResult r = lockRange(files, g.handle, g.start, g.length, want, true);
    g.applied = r == LockResult::Taken ? want : RangeLock::None;
}

// The guard held for one read or change of the file behind fd. A read
// inside a pass that already holds it leaves the counts alone, so helper
// threads reading for a pass their caller holds never touch them. A run that
// only reads never asks for it exclusively: only the kitchen's holder does,
// so two copies can never each wait for the other to let go.
struct GuardScope {
    Files& files;
    RangeLock kind;
    bool on;
    GuardScope(Files& f, RangeLock k, int fd)
        : files(f), kind(k),
          on(f.guard.handle >= 0 && fd != f.guard.handle && !(k == RangeLock::Exclusive && f.readOnly) &&
             !(k == RangeLock::Shared && (f.guard.shared > 0 || f.guard.exclusive > 0))) {
        if (on) holdDataGuard(files, kind);
    }
    ~GuardScope() {
        if (on) releaseDataGuard(files, kind);
    }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;
};

std::chrono::steady_clock::time_point now(const Files& files) {
    return files.now ? files.now() : std::chrono::steady_clock::now();
}

int preadAll(Files& files, int fd, uint8_t* p, int64_t offset, int length) {
    GuardScope guard(files, RangeLock::Shared, fd);
    int got = 0;
    while (got < length) {
        ssize_t r = files.fs.pread(fd, p + got, size_t(length - got), off_t(offset + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += int(r);
    }
    return got;
}

} // namespace

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

// Whole-buffer writes, resuming after interruptions and short writes.
bool writeAll(Files& files, int fd, const uint8_t* p, size_t n, off_t at, bool positioned) {
    ignoreFileSizeSignal();
    dropReadAhead(files);
    while (n > 0) {
        ssize_t w = positioned ? files.fs.pwrite(fd, p, n, at) : files.fs.write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
        at += w;
    }
    return true;
}

// Devices and pipes cannot be synced; their writes are already final.
bool syncData(Files& files, int fd, bool full) {
    int r;
    do r = files.fs.fsync(fd, !full);
    while (r != 0 && errno == EINTR);
    return r == 0 || errno == EINVAL || errno == EROFS;
}

} // namespace

bool fileExists(Files& files, std::string_view name) {
    std::string n = resolveName(files, name);
    struct stat st;
    return !n.empty() && files.fs.stat(n.c_str(), &st, true) == 0 && !S_ISDIR(st.st_mode);
}

std::string storedFileName(Files& files, std::string_view name) {
    return resolveName(files, name);
}

bool nameTaken(Files& files, std::string_view name) {
    std::string n = resolveName(files, name);
    struct stat st;
    return !n.empty() && files.fs.stat(n.c_str(), &st, false) == 0;
}

int64_t fileSize(Files& files, std::string_view name) {
    std::string n = resolveName(files, name);
    struct stat st;
    if (n.empty() || files.fs.stat(n.c_str(), &st, true) != 0 || S_ISDIR(st.st_mode)) return -1;
    return S_ISREG(st.st_mode) ? int64_t(st.st_size) : 0;
}

FileStamp fileStampOf(Files& files, std::string_view name) {
    std::string n = resolveName(files, name);
    struct stat st;
    FileStamp s;
    if (n.empty() || files.fs.stat(n.c_str(), &st, true) != 0) return s;
    s.size = S_ISREG(st.st_mode) ? int64_t(st.st_size) : 0;
    s.changedSec = int64_t(st.st_mtim.tv_sec);
    s.changedNsec = int64_t(st.st_mtim.tv_nsec);
    s.inode = uint64_t(st.st_ino);
    return s;
}

int openFile(Files& files, std::string_view name) {
    std::string n = resolveName(files, name);
    if (n.empty()) return -1;
    FileSystem& fs = files.fs;
    // Without blocking: a named pipe would wait for a writer that never comes.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = files.readOnly ? fs.open(n.c_str(), O_RDONLY | kFlags, 0)
                            : fs.open(n.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    // A read-only file still lists; its writes fail and say so.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY))
        fd = fs.open(n.c_str(), O_RDONLY | kFlags, 0);
    if (fd < 0) return -1;
    // Only a regular file holds records: a device or pipe would take a
    // save and keep nothing.
    struct stat st;
    if (fs.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fs.close(fd);
        return -1;
    }
    track(files, fd, true);
    return fd;
}

bool isRegularFile(Files& files, std::string_view name) {
    std::string n = resolveName(files, name);
    struct stat st;
    return !n.empty() && files.fs.stat(n.c_str(), &st, true) == 0 && S_ISREG(st.st_mode);
}

int readAt(Files& files, int handle, void* buffer, int64_t offset, int length) {
    if (!isOpen(files, handle) || !buffer || length <= 0 || offset < 0) return 0;
    auto* p = static_cast<uint8_t*>(buffer);
    Files::ReadAhead& a = files.ahead;
    const bool small = length <= kAheadBytes / 4;
    const bool inBlock = small && a.handle == handle && offset >= a.start && offset + length <= a.end;
    const bool onward = small && a.handle == handle && a.next >= 0 && offset >= a.next && offset < a.next + kAheadBytes;
    // The clock is asked only when the block may serve.
    const auto at = inBlock || onward ? now(files) : a.readAt;
    if (inBlock && at - a.readAt < kAheadFresh) {
        std::memcpy(p, a.bytes.data() + (offset - a.start), size_t(length));
        a.next = offset + length;
        return length;
    }
    if (onward) {
        // Reading on through the file: fetch the block this read starts.
        a.bytes.resize(kAheadBytes);
        int got = preadAll(files, handle, a.bytes.data(), offset, kAheadBytes);
        a.start = offset;
        a.end = offset + got;
        a.readAt = at;
        int n = std::min(got, length);
        std::memcpy(p, a.bytes.data(), size_t(n));
        a.next = offset + n;
        return n;
    }
    int got = preadAll(files, handle, p, offset, length);
    if (a.handle != handle) dropReadAhead(files);
    a.handle = handle;
    a.next = offset + got;
    return got;
}

int readDirect(Files& files, int handle, void* buffer, int64_t offset, int length) {
    if (!isOpen(files, handle) || !buffer || length <= 0 || offset < 0) return 0;
    return preadAll(files, handle, static_cast<uint8_t*>(buffer), offset, length);
}

int readRecord(Files& files, int handle, void* buffer, int32_t recNo, int length) {
    if (recNo < 1 || length <= 0) return 0;
    return readAt(files, handle, buffer, int64_t(recNo - 1) * length, length);
}

bool writeRecord(Files& files, int handle, const void* buffer, int32_t recNo, int length) {
    if (!isOpen(files, handle) || !buffer || recNo < 1 || length <= 0) return false;
    off_t at = off_t(int64_t(recNo - 1) * length);
    struct stat st;
    if (files.fs.fstat(handle, &st) != 0) return false;
    // Appending is one record past the end; anything further would leave a
    // gap of made-up records.
    if (at > st.st_size) return false;
    GuardScope guard(files, RangeLock::Exclusive, handle);
    // The bytes a rewrite covers: a write cut short puts them back.
    std::vector<uint8_t> old(size_t(std::min<int64_t>(length, st.st_size - at)));
    if (!old.empty() && preadAll(files, handle, old.data(), at, int(old.size())) != int(old.size()))
        return false;
    if (writeAll(files, handle, static_cast<const uint8_t*>(buffer), size_t(length), at, true)) return true;
    // A short write (a full disk) must not leave part of a record behind:
    // what it reached can be written again, the rest was never changed.
    if (!old.empty()) writeAll(files, handle, old.data(), old.size(), at, true);
    if (at + length > st.st_size) truncateFile(files, handle, st.st_size);
    return false;
}

int64_t handleFileSize(Files& files, int handle) {
    struct stat st;
    if (!isOpen(files, handle) || files.fs.fstat(handle, &st) != 0) return -1;
    return int64_t(st.st_size);
}

bool truncateFile(Files& files, int handle, int64_t size) {
    if (!isOpen(files, handle) || size < 0) return false;
    dropReadAhead(files);
    GuardScope guard(files, RangeLock::Exclusive, handle);
    return files.fs.ftruncate(handle, off_t(size)) == 0;
}

bool flushFile(Files& files, int handle) {
    return isOpen(files, handle) && syncData(files, handle, false);
}

bool closeFile(Files& files, int handle) {
    if (!isOpen(files, handle)) return false;
    if (files.ahead.handle == handle) dropReadAhead(files);
    track(files, handle, false);
    return files.fs.close(handle) == 0;
}

void readFilesOnly(Files& files, bool on) {
    files.readOnly = on;
}

bool createFile(Files& files, std::string_view name) {
    std::string n = resolveName(files, name);
    if (n.empty() || files.readOnly) return false;
    dropReadAhead(files);
    GuardScope guard(files, RangeLock::Exclusive, -1);
    FileSystem& fs = files.fs;
    int fd = fs.open(n.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    struct stat st;
    bool regular = fs.fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    return fs.close(fd) == 0 && regular;
}

bool deleteFile(Files& files, std::string_view name) {
    std::string n = resolveName(files, name);
    dropReadAhead(files);
    GuardScope guard(files, RangeLock::Exclusive, -1);
    return !n.empty() && !files.readOnly && files.fs.unlink(n.c_str()) == 0;
}

namespace {

// The temporary file beside the target. One left by a save that was cut
// short is reused; a link or anything else that is not a plain file in
// its place is removed, never written through.
int openTemp(FileSystem& fs, const std::string& temp) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    int fd = fs.open(temp.c_str(), kFlags | O_TRUNC, 0666);
    struct stat st;
    if (fd >= 0 && fs.fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    if (fd >= 0) fs.close(fd);
    if (fs.unlink(temp.c_str()) != 0 && errno != ENOENT) return -1;
    return fs.open(temp.c_str(), kFlags | O_EXCL, 0666);
}

// Makes a rename in the directory holding name reach the disk.
bool syncDirectoryOf(Files& files, const std::string& name) {
    size_t slash = name.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
    int dfd = files.fs.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dfd < 0) return false;
    bool ok = syncData(files, dfd, true);
    files.fs.close(dfd);
    return ok;
}

bool writeOut(Files& files, FileReplacement& r) {
    if (r.ok && !r.pending.empty())
        r.ok = writeAll(files, r.fd, r.pending.data(), r.pending.size(), 0, false);
    r.pending.clear();
    return r.ok;
}

} // namespace

bool beginReplace(Files& files, FileReplacement& r, std::string_view name) {
    r = FileReplacement{};
    r.name = resolveName(files, name);
    if (r.name.empty() || files.readOnly) return false;
    r.temp = r.name + ".tmp";
    r.fd = openTemp(files.fs, r.temp);
    r.ok = r.fd >= 0;
    return r.ok;
}

bool appendReplace(Files& files, FileReplacement& r, std::string_view bytes) {
    if (!r.ok) return false;
    if (r.pending.size() + bytes.size() < FileReplacement::kBlockBytes) {
        r.pending.insert(r.pending.end(), bytes.begin(), bytes.end());
        return true;
    }
    // A block's worth or more: what is held goes first, then these bytes
    // straight from the caller, not copied again.
    if (!writeOut(files, r)) return false;
    r.ok = writeAll(files, r.fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0, false);
    return r.ok;
}

void abandonReplace(Files& files, FileReplacement& r) {
    if (r.fd >= 0) {
        files.fs.close(r.fd);
        files.fs.unlink(r.temp.c_str());
    }
    r.fd = -1;
    r.ok = false;
    r.pending.clear();
}

bool pushReplace(Files& files, FileReplacement& r) {
    if (r.fd < 0 || !writeOut(files, r)) return false;
    files.fs.startWriteback(r.fd);
    return true;
}

bool commitReplace(Files& files, FileReplacement& r) {
    if (r.fd < 0) return false;
    FileSystem& fs = files.fs;
    bool ok = writeOut(files, r) && syncData(files, r.fd, true);
    ok = (fs.close(r.fd) == 0) && ok;
    r.fd = -1;
    dropReadAhead(files);
    {
        GuardScope guard(files, RangeLock::Exclusive, -1);
        ok = ok && fs.rename(r.temp.c_str(), r.name.c_str()) == 0;
    }
    if (!ok) {
        fs.unlink(r.temp.c_str());
        r.ok = false;
        return false;
    }
    // The rename should reach the disk too; once it is made the file holds
    // the new contents, synced, whatever the directory's sync says, so a
    // failed one does not make the save a failure (as a database does).
    syncDirectoryOf(files, r.name);
    return true;
}

bool replaceFile(Files& files, std::string_view name, const void* data, int64_t length) {
    if (length < 0 || (length > 0 && !data)) return false;
    FileReplacement r;
    if (!beginReplace(files, r, name)) return false;
    if (length > 0 && !writeAll(files, r.fd, static_cast<const uint8_t*>(data), size_t(length), 0, false)) {
        abandonReplace(files, r);
        return false;
    }
    return commitReplace(files, r);
}

bool appendToFile(Files& files, std::string_view name, std::string_view bytes, int64_t* sizeBefore) {
    std::string n = resolveName(files, name);
    if (n.empty() || files.readOnly) return false;
    GuardScope guard(files, RangeLock::Exclusive, -1);
    FileSystem& fs = files.fs;
    int fd = fs.open(n.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fs.fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && sizeBefore) *sizeBefore = int64_t(st.st_size);
    ok = ok && writeAll(files, fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0, false) &&
         syncData(files, fd, true);
    if (!ok && S_ISREG(st.st_mode)) fs.ftruncate(fd, st.st_size);
    ok = fs.close(fd) == 0 && ok;
    return ok;
}

bool cutFileBack(Files& files, std::string_view name, int64_t size) {
    std::string n = resolveName(files, name);
    if (n.empty() || files.readOnly || size < 0) return false;
    dropReadAhead(files);
    GuardScope guard(files, RangeLock::Exclusive, -1);
    FileSystem& fs = files.fs;
    int fd = fs.open(n.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) return false;
    bool ok = fs.ftruncate(fd, off_t(size)) == 0 && syncData(files, fd, true);
    return fs.close(fd) == 0 && ok;
}

int countFiles(Files& files, std::string_view pattern) {
    return int(listFiles(files, pattern).size());
}

std::vector<std::string> listFiles(Files& files, std::string_view pattern) {
    std::vector<std::string> out;
    eachDirEntry(files, [&](std::string_view n, unsigned char type) {
        if (matches(pattern, n) && isRegularEntry(files, n, type)) out.emplace_back(n);
    });
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        size_t k = std::min(a.size(), b.size());
        for (size_t i = 0; i < k; ++i)
            if (upper(a[i]) != upper(b[i])) return uint8_t(upper(a[i])) < uint8_t(upper(b[i]));
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return out;
}

int64_t freeDiskBytes(Files& files, std::string_view drive) {
    // One file system here: every drive letter means the current directory's.
    if (!drive.empty()) {
        char c = upper(drive[0]);
        if (c < 'A' || c > 'Z') return 0;
    }
    return std::max<int64_t>(files.fs.freeBytes("."), 0);
}

bool renameFile(Files& files, std::string_view from, std::string_view to) {
    std::string a = resolveName(files, from), b = resolveName(files, to);
    if (a.empty() || b.empty() || files.readOnly) return false;
    dropReadAhead(files);
    GuardScope guard(files, RangeLock::Exclusive, -1);
    if (files.fs.rename(a.c_str(), b.c_str()) != 0) return false;
    syncDirectoryOf(files, b); // made, whatever the directory's sync says
    return true;
}

// ---- Byte-range locks ----------------------------------------------------------

namespace {

short lockType(RangeLock kind) {
    return kind == RangeLock::Shared ? F_RDLCK : kind == RangeLock::Exclusive ? F_WRLCK : F_UNLCK;
}

struct flock rangeOf(int64_t start, int64_t length, RangeLock kind) {
    struct flock fl {};
    fl.l_type = lockType(kind);
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    fl.l_pid = 0; // open file description locks want 0 here
    return fl;
}

} // namespace

LockResult lockRange(Files& files, int handle, int64_t start, int64_t length, RangeLock kind, bool wait) {
    if (!isOpen(files, handle)) return LockResult::Unsupported;
    struct flock fl = rangeOf(start, length, kind);
    if (files.fs.lock(handle, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return LockResult::Taken;
    return errno == EAGAIN || errno == EACCES ? LockResult::Busy : LockResult::Unsupported;
}

RangeLock rangeLockedElsewhere(Files& files, int handle, int64_t start, int64_t length, RangeLock want) {
    if (!isOpen(files, handle) || want == RangeLock::None) return RangeLock::None;
    struct flock fl = rangeOf(start, length, want);
    if (files.fs.lock(handle, F_OFD_GETLK, &fl) != 0) return RangeLock::None;
    return fl.l_type == F_RDLCK ? RangeLock::Shared : fl.l_type == F_WRLCK ? RangeLock::Exclusive : RangeLock::None;
}

void guardDataWith(Files& files, int handle, int64_t start, int64_t length) {
    Files::DataGuard& g = files.guard;
    if (g.handle >= 0 && g.applied != RangeLock::None && isOpen(files, g.handle))
        lockRange(files, g.handle, g.start, g.length, RangeLock::None, false);
    g = Files::DataGuard{};
    g.handle = handle;
    g.start = start;
    g.length = length;
}

void holdDataGuard(Files& files, RangeLock kind) {
    Files::DataGuard& g = files.guard;
    if (g.handle < 0 || kind == RangeLock::None || (kind == RangeLock::Exclusive && files.readOnly)) return;
    ++(kind == RangeLock::Exclusive ? g.exclusive : g.shared);
    applyGuard(files);
}

void releaseDataGuard(Files& files, RangeLock kind) {
    Files::DataGuard& g = files.guard;
    if (g.handle < 0 || kind == RangeLock::None || (kind == RangeLock::Exclusive && files.readOnly)) return;
    int& n = kind == RangeLock::Exclusive ? g.exclusive : g.shared;
    if (n > 0) --n;
    applyGuard(files);
}
