#include "app/clioutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "console/platform/filesys.h"

namespace {

// ---- Temporaries removed on the way out ------------------------------------
// The list the exit and signal handlers walk; each entry remembers the
// process that made it, so a forked child never removes its parent's file.
// The handlers only read the list and unlink, which is safe in a signal
// handler.
struct TempEntry {
    std::atomic<pid_t> owner{0}; // 0: a free entry
    char path[4096];
};
constexpr int kTempEntries = 4;
TempEntry g_temps[kTempEntries]; // the exit and signal handlers remove these

void removeTemps() {
    const pid_t me = getpid();
    for (TempEntry& e : g_temps)
        if (e.owner.load() == me) {
            unlink(e.path);
            e.owner.store(0);
        }
}

void onEndingSignal(int sig) {
    removeTemps();
    // The signal's own action ends the program, so its exit status tells.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void hookOnce() {
    // The handlers are installed once per process, at the first temporary.
    static const bool hooked = [] {
        std::atexit(removeTemps);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            struct sigaction old{}, sa{};
            sigaction(sig, nullptr, &old);
            if (old.sa_handler == SIG_IGN) continue; // left ignored, as whoever started us wanted
            sa.sa_handler = onEndingSignal;
            sigemptyset(&sa.sa_mask);
            sigaction(sig, &sa, nullptr);
        }
        return true;
    }();
    (void)hooked;
}

bool listTemp(const std::string& path) {
    hookOnce();
    if (path.size() >= sizeof g_temps[0].path) return false;
    for (TempEntry& e : g_temps) {
        if (e.owner.load() != 0) continue;
        std::memcpy(e.path, path.c_str(), path.size() + 1);
        e.owner.store(getpid());
        return true;
    }
    return false;
}

void unlistTemp(const std::string& path) {
    for (TempEntry& e : g_temps)
        if (e.owner.load() == getpid() && path == e.path) e.owner.store(0);
}

mode_t currentUmask() {
    mode_t m = umask(0);
    umask(m);
    return m;
}

} // namespace

std::string outputTarget(const std::string& path) {
    std::error_code ec;
    std::filesystem::path t = std::filesystem::weakly_canonical(path, ec);
    return ec || t.empty() ? path : t.string();
}

namespace {

// A new file beside target with a name no other file has, as mkstemp
// makes it; -1 when none could be made.
int makeTemp(FileSystem& fs, const std::string& target, std::string& temp) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + ".";
        for (int i = 0; i < 6; ++i) temp += kLetters[random() % (sizeof kLetters - 1)];
        int fd = fs.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

bool Destination::open(FileSystem& fs, Output& out) {
    out.fs = &fs;
    if (path.empty()) {
        out.fd = STDOUT_FILENO;
        return true;
    }
    error = path + ": cannot be written";
    std::string target = outputTarget(path);
    struct stat st;
    const bool exists = fs.stat(target.c_str(), &st, true) == 0;
    // Renaming needs only the directory: a file the user may not write
    // would be replaced all the same.
    if (exists && !S_ISDIR(st.st_mode) && fs.access(target.c_str(), W_OK) != 0) {
        error += " (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        straight = true;
        if (S_ISDIR(st.st_mode)) return false;
        out.fd = fs.open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return out.fd >= 0;
    }
    // Listed before it exists, so no signal can come between.
    sigset_t all, was;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &was);
    int fd = makeTemp(fs, target, temp);
    bool listed = fd >= 0 && listTemp(temp);
    sigprocmask(SIG_SETMASK, &was, nullptr);
    if (!listed) {
        if (fd >= 0) {
            fs.close(fd);
            fs.unlink(temp.c_str());
        }
        temp.clear();
        return false;
    }
    out.fd = fd;
    fs.fchmod(fd, exists ? st.st_mode & 07777 : 0644 & ~currentUmask());
    return true;
}

bool Destination::close(FileSystem& fs, Output& out, bool keep) {
    out.flush();
    if (path.empty()) {
        error = "standard output cannot be written";
        return !out.failed;
    }
    error = path + ": cannot be written";
    const int fd = out.fd;
    out.fd = -1;
    if (straight) {
        bool ok = !out.failed && fs.close(fd) == 0;
        return ok || !keep;
    }
    bool ok = !out.failed && fs.fsync(fd, false) == 0;
    ok = fs.close(fd) == 0 && ok;
    if (!keep || !ok || fs.rename(temp.c_str(), outputTarget(path).c_str()) != 0) {
        fs.unlink(temp.c_str());
        unlistTemp(temp);
        return !keep;
    }
    unlistTemp(temp);
    return true;
}
