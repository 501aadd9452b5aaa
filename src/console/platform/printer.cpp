#include "console/platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "console/platform/console.h"
#include "console/platform/filesys.h"
#include "console/text/printtext.h"

extern char** environ;

namespace {

struct Destination {
    bool command = false;
    std::string target; // a path, or the command line without its "|"
    bool utf8 = false;  // the port's text goes out as UTF-8 with LF line ends
};

// $ZARVO_LPTn_TEXT=utf-8 (any case, or utf8) asks for UTF-8 text.
bool utf8TextWanted(int port) {
    const std::string var = "ZARVO_LPT" + std::to_string(port) + "_TEXT";
    const char* v = std::getenv(var.c_str());
    if (v == nullptr) return false;
    std::string s = v;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "utf-8" || s == "utf8";
}

Destination destinationOf(int port) {
    const std::string var = "ZARVO_LPT" + std::to_string(port);
    const char* v = std::getenv(var.c_str());
    const bool utf8 = utf8TextWanted(port);
    if (v == nullptr || *v == '\0') return {false, "LPT" + std::to_string(port) + ".PRN", utf8};
    if (*v == '|') return {true, v + 1, utf8};
    return {false, v, utf8};
}

// A reader that goes away (a command, or a named pipe's spooler) must come
// back as a failed write, not end the program.
void ignoreBrokenPipes() {
    static const bool once = (std::signal(SIGPIPE, SIG_IGN), true); // once per process
    (void)once;
}

constexpr int kEndJobWaitMs = 3000;
constexpr int kEndJobStepMs = 10;

// One step of the wait for a command to finish, on the console's clock;
// the command always gets a moment of real time.
void pauseAStep(Console& con) {
    ::poll(nullptr, 0, 1);
    con.backend.sleepMs(kEndJobStepMs - 1);
}
// Bytes gathered before they go out in one write.
constexpr size_t kBlockBytes = 64 * 1024;

// Sends what the destination takes. A write that fails is tried once more;
// a second failure ends the send. A destination that stops taking bytes
// ends the send after the port's time-out, waited once on the console's
// clock (typed keys are kept meanwhile).
size_t writeWithRetry(PrinterPorts& ports, int fd, std::string_view bytes) {
    ignoreBrokenPipes();
    size_t done = 0;
    int failures = 0;
    while (done < bytes.size()) {
        ssize_t r = ports.fs.write(fd, bytes.data() + done, bytes.size() - done);
        if (r > 0) {
            done += static_cast<size_t>(r);
            failures = 0;
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFdWritable(ports.con, fd, ports.timeoutMs)) break;
            continue;
        }
        if (++failures == 2) break;
    }
    return done;
}

// ---- Children let go before they finished ----------------------------------
// A command that is still busy after its input ends is reaped the moment
// it exits, so it never lingers as a zombie. The handler only waits for
// the children put here.
constexpr int kStraySlots = 64;
std::atomic<pid_t> strays[kStraySlots]; // the SIGCHLD handler reaps these

void reapStrays(int) {
    int saved = errno;
    for (auto& slot : strays) {
        pid_t pid = slot.load();
        if (pid <= 0) continue;
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) slot.compare_exchange_strong(pid, 0);
    }
    errno = saved;
}

void letGo(pid_t pid) {
    // The handler is installed once per process, at the first child let go.
    static const bool hooked = [] {
        struct sigaction sa {};
        sa.sa_handler = reapStrays;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
        return ::sigaction(SIGCHLD, &sa, nullptr) == 0;
    }();
    bool placed = false;
    for (auto& slot : strays) {
        pid_t empty = 0;
        if (hooked && slot.compare_exchange_strong(empty, pid)) {
            placed = true;
            break;
        }
    }
    if (!placed) {
        // No room to watch it: wait for it rather than leave a zombie.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return;
    }
    reapStrays(0); // it may have ended before it was put in its slot
}

// Non-blocking open, so a FIFO without a reader fails instead of hanging.
int openForAppend(FileSystem& fs, const std::string& path) {
    return fs.open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                  0666);
}

bool pathReady(FileSystem& fs, const std::string& path) {
    int fd = openForAppend(fs, path);
    if (fd < 0) return false;
    bool ok = true;
    struct stat st {};
    // A device is asked the way a printer port is: a blank and a backspace,
    // each accepted at once. Files and FIFOs must not get them.
    if (fs.fstat(fd, &st) == 0 && S_ISCHR(st.st_mode))
        ok = fs.write(fd, " ", 1) == 1 && fs.write(fd, "\b", 1) == 1;
    fs.close(fd);
    return ok;
}

// A report's bytes on their way to a file, device or command. The
// destination is opened at the first send of a job and stays open until
// the job ends. Files and pipes get the bytes in blocks; a device gets
// each send as it comes. Bytes count as accepted once they are held here:
// a block that cannot go out stays held, the send that meets it accepts
// nothing, and a resume tries the held bytes first, so nothing is lost or
// sent twice.
class DefaultPort : public PrinterPort {
  public:
    DefaultPort(int port, PrinterPorts& ports) : port_(port), ports_(ports) {}
    ~DefaultPort() override { close(false); }

    bool ready() override {
        Destination d = destinationOf(port_);
        if (!d.command) {
            if (fd_ >= 0 && !sameDestination(d)) leave();
            return pathReady(ports_.fs, d.target);
        }
        // A command that has gone away is asked again with a fresh start.
        if (fd_ >= 0 && sameDestination(d) && held_.empty() && pipeBroken()) close(false);
        return open(d) && !pipeBroken();
    }

    size_t send(std::string_view bytes) override {
        if (bytes.empty()) return 0;
        const bool utf8 = fd_ >= 0 ? dest_.utf8 : destinationOf(port_).utf8;
        if (!utf8) return sendBytes(bytes);
        // The report's bytes count as taken once they are text, as held
        // bytes do: text that could not go out goes first at the next send,
        // which takes nothing until it has.
        if (!text_.empty() && !sendText()) return 0;
        text_ = printTextUtf8(textState_, bytes);
        sendText();
        return bytes.size();
    }

    bool flush() override {
        if (!text_.empty() && !sendText()) return false;
        return fd_ < 0 || drain();
    }

    bool endJob() override {
        std::string rest = finishPrintTextUtf8(textState_); // the next job starts afresh
        // After a failure the user has cancelled: what is held is dropped.
        if (!blocked_) {
            text_ += rest;
            if (fd_ >= 0 && !text_.empty()) sendText();
            drain();
        }
        text_.clear();
        return close(true);
    }

  private:
    int port_;
    PrinterPorts& ports_;
    Destination dest_; // what fd_ is open on
    int fd_ = -1;
    pid_t child_ = -1;
    bool buffered_ = false;
    bool blocked_ = false; // the last attempt to send failed
    std::string held_;
    PrintTextState textState_; // a UTF-8 job's line not yet ended
    std::string text_;         // its text not yet taken

    // Sending may start a command afresh (closing the old one), so the
    // text is out of text_ meanwhile.
    bool sendText() {
        std::string text = std::move(text_);
        text_ = text.substr(sendBytes(text));
        return text_.empty();
    }

    // The bytes as they go to the destination.
    size_t sendBytes(std::string_view bytes) {
        // Within a job the destination stays: bytes that only join the held
        // block need no look at the setting (a report sends many lines).
        if (fd_ >= 0 && buffered_ && !blocked_ && held_.size() + bytes.size() < kBlockBytes) {
            held_.append(bytes);
            return bytes.size();
        }
        if (!open(destinationOf(port_))) return 0;
        if (!blocked_ && held_.size() + bytes.size() <= kBlockBytes && buffered_) {
            held_.append(bytes);
            if (held_.size() == kBlockBytes) drain();
            return bytes.size();
        }
        if (!drain()) return 0;
        if (buffered_ && bytes.size() < kBlockBytes) {
            held_.assign(bytes);
            return bytes.size();
        }
        size_t sent = writeWithRetry(ports_, fd_, bytes);
        blocked_ = sent < bytes.size();
        return sent;
    }

    bool sameDestination(const Destination& d) const {
        return d.command == dest_.command && d.target == dest_.target;
    }

    bool pipeBroken() const {
        pollfd p{fd_, POLLOUT, 0};
        return ::poll(&p, 1, 0) < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    }

    // The destination was changed: the old one gets what it still takes.
    void leave() {
        if (!blocked_) drain();
        close(false);
    }

    // Sends what is held; true when nothing is left.
    bool drain() {
        size_t sent = held_.empty() ? 0 : writeWithRetry(ports_, fd_, held_);
        held_.erase(0, sent);
        blocked_ = !held_.empty();
        return !blocked_;
    }

    // The destination open for this job. A different destination (the
    // setting changed) ends the old one first; a command that went away is
    // started afresh.
    bool open(const Destination& d) {
        if (fd_ >= 0 && sameDestination(d)) {
            if (!d.command || !blocked_ || !pipeBroken()) return true;
            // The command went away: a fresh one gets what is still held.
            std::string held = std::move(held_);
            close(false);
            if (!startPipe(d)) return false;
            held_ = std::move(held);
            return true;
        }
        if (fd_ >= 0) leave();
        if (d.command) return startPipe(d);
        int fd = openForAppend(ports_.fs, d.target);
        if (fd < 0) return false;
        struct stat st {};
        buffered_ = ports_.fs.fstat(fd, &st) == 0 && !S_ISCHR(st.st_mode);
        fd_ = fd;
        dest_ = d;
        return true;
    }

    bool startPipe(const Destination& d) {
        const std::string& command = d.target;
        if (command.find_first_not_of(' ') == std::string::npos) return false;
        ignoreBrokenPipes();
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attr;
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        // The command's own output would land on the full-screen display.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        sigset_t dflt;
        sigemptyset(&dflt);
        sigaddset(&dflt, SIGPIPE);
        sigaddset(&dflt, SIGCHLD);
        posix_spawnattr_setsigdefault(&attr, &dflt);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        char sh[] = "sh", dashC[] = "-c";
        std::string cmd = command;
        char* argv[] = {sh, dashC, cmd.data(), nullptr};
        pid_t pid = -1;
        int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(fds[0]);
        if (rc != 0) {
            ::close(fds[1]);
            return false;
        }
        // Non-blocking, so a command that stops reading meets the time-out.
        int flags = ::fcntl(fds[1], F_GETFL);
        if (flags >= 0) ::fcntl(fds[1], F_SETFL, flags | O_NONBLOCK);
        fd_ = fds[1];
        child_ = pid;
        dest_ = d;
        buffered_ = true;
        return true;
    }

    // Closing gives a command its end of input. At the end of a job it is
    // waited for (a while) so that its output is complete; one still busy
    // after that is reaped when it exits.
    // False when a command ended within the wait with an error status or by
    // a signal; one still running is given the benefit of the doubt.
    bool close(bool wait) {
        bool ok = true;
        if (fd_ >= 0) ports_.fs.close(fd_);
        fd_ = -1;
        held_.clear();
        blocked_ = false;
        if (child_ > 0) {
            int status = 0;
            pid_t r = 0;
            for (int waited = 0;; waited += kEndJobStepMs) {
                r = ::waitpid(child_, &status, WNOHANG);
                if (r < 0 && errno == EINTR) continue;
                if (r != 0 || !wait || waited >= kEndJobWaitMs) break;
                pauseAStep(ports_.con);
            }
            if (r == 0) letGo(child_);
            if (r == child_) ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        child_ = -1;
        return ok;
    }
};

PrinterPort* portFor(PrinterPorts& ports, int port) {
    if (port < 1 || port > 3) return nullptr;
    auto& slot = ports.slots[port - 1];
    if (!slot) slot = std::make_unique<DefaultPort>(port, ports);
    return slot.get();
}

} // namespace

void setPrinterTimeoutMs(PrinterPorts& ports, int ms) {
    ports.timeoutMs = ms > 0 ? ms : 1;
}

void setPrinterPort(PrinterPorts& ports, int port, std::unique_ptr<PrinterPort> p) {
    if (port < 1 || port > 3) return;
    ports.slots[port - 1] = std::move(p);
}

size_t MemoryPrinter::send(std::string_view bytes) {
    if (notReady) return 0;
    size_t n = bytes.size();
    if (failAfter >= 0) n = std::min(n, static_cast<size_t>(failAfter));
    received.append(bytes.substr(0, n));
    if (failAfter >= 0) failAfter -= static_cast<long>(n);
    return n;
}

void printText(PrinterPorts& ports, int port, std::string_view text, int& result) {
    PrinterPort* p = portFor(ports, port);
    size_t sent = 0;
    if (p != nullptr && !text.empty()) sent = std::min(p->send(text), text.size());
    result = sent == text.size() ? -1 : static_cast<int>(sent);
}

bool printerReady(PrinterPorts& ports, int port) {
    PrinterPort* p = portFor(ports, port);
    return p != nullptr && p->ready();
}

bool printerFlush(PrinterPorts& ports, int port) {
    PrinterPort* p = portFor(ports, port);
    return p != nullptr && p->flush();
}

bool printerEndJob(PrinterPorts& ports, int port) {
    if (port >= 1 && port <= 3 && ports.slots[port - 1]) return ports.slots[port - 1]->endJob();
    return true;
}
