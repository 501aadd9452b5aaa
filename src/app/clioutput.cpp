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
TempEntry g_temps[kTempEntries];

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

bool Destination::open(Output& out) {
    if (path.empty()) {
        out.file = stdout;
        return true;
    }
    error = path + ": cannot be written";
    std::string target = outputTarget(path);
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    // Renaming needs only the directory: a file the user may not write
    // would be replaced all the same.
    if (exists && !S_ISDIR(st.st_mode) && access(target.c_str(), W_OK) != 0) {
        error += " (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        straight = true;
        return !S_ISDIR(st.st_mode) && (out.file = std::fopen(target.c_str(), "wb"));
    }
    temp = target + ".XXXXXX";
    // Listed before it exists, so no signal can come between.
    sigset_t all, was;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &was);
    int fd = mkstemp(temp.data());
    bool listed = fd >= 0 && listTemp(temp);
    sigprocmask(SIG_SETMASK, &was, nullptr);
    if (fd >= 0 && !listed) unlink(temp.c_str());
    if (!listed || !(out.file = fdopen(fd, "wb"))) {
        if (fd >= 0) ::close(fd);
        if (listed) {
            unlink(temp.c_str());
            unlistTemp(temp);
        }
        temp.clear();
        return false;
    }
    fchmod(fd, exists ? st.st_mode & 07777 : 0644 & ~currentUmask());
    return true;
}

bool Destination::close(Output& out, bool keep) {
    out.flush();
    if (path.empty()) {
        error = "standard output cannot be written";
        return std::fflush(stdout) == 0 && !out.failed;
    }
    error = path + ": cannot be written";
    if (straight) {
        bool ok = !out.failed && std::fclose(out.file) == 0;
        out.file = nullptr;
        return ok || !keep;
    }
    bool ok = !out.failed && std::fflush(out.file) == 0 && fsync(fileno(out.file)) == 0;
    ok = std::fclose(out.file) == 0 && ok;
    out.file = nullptr;
    if (!keep || !ok || std::rename(temp.c_str(), outputTarget(path).c_str()) != 0) {
        std::remove(temp.c_str());
        unlistTemp(temp);
        return !keep;
    }
    unlistTemp(temp);
    return true;
}
