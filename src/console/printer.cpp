#include "console/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "console/console.h"

extern char** environ;

namespace {

struct Destination {
    bool command = false;
    std::string target; // a path, or the command line without its "|"
};

Destination destinationOf(int port) {
    const std::string var = "ZARVO_LPT" + std::to_string(port);
    const char* v = std::getenv(var.c_str());
    if (v == nullptr || *v == '\0') return {false, "LPT" + std::to_string(port) + ".PRN"};
    if (*v == '|') return {true, v + 1};
    return {false, v};
}

// A reader that goes away (a command, or a named pipe's spooler) must come
// back as a failed write, not end the program.
void ignoreBrokenPipes() {
    static const bool once = (std::signal(SIGPIPE, SIG_IGN), true);
    (void)once;
}

int timeoutMs = 5000;
constexpr int kEndJobWaitMs = 3000;

// Sends what the destination takes. A byte whose write fails is tried once
// more; a second failure ends the send. A destination that stops taking
// bytes (a command that no longer reads) fails after the port's time-out
// instead of holding the program forever.
size_t writeWithRetry(int fd, std::string_view bytes) {
    ignoreBrokenPipes();
    size_t done = 0;
    int failures = 0;
    while (done < bytes.size()) {
        ssize_t r = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (r > 0) {
            done += static_cast<size_t>(r);
            failures = 0;
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            int pr = ::poll(&p, 1, timeoutMs);
            if (pr < 0 && errno == EINTR) continue;
            if (pr > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0) continue;
        }
        if (++failures == 2) break;
    }
    return done;
}

// Non-blocking open, so a FIFO without a reader fails instead of hanging.
int openForAppend(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
}

bool pathReady(const std::string& path) {
    int fd = openForAppend(path);
    if (fd < 0) return false;
    bool ok = true;
    struct stat st {};
    // A device is asked the way a printer port is: a blank and a backspace,
    // each accepted at once. Files and FIFOs must not get them.
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode))
        ok = ::write(fd, " ", 1) == 1 && ::write(fd, "\b", 1) == 1;
    ::close(fd);
    return ok;
}

class DefaultPort : public PrinterPort {
public:
    explicit DefaultPort(int port) : port_(port) {}
    ~DefaultPort() override { closePipe(false); }

    bool ready() override {
        Destination d = destinationOf(port_);
        if (!d.command) {
            closePipe(false);
            return pathReady(d.target);
        }
        return pipeFor(d.target);
    }

    size_t send(std::string_view bytes) override {
        if (bytes.empty()) return 0;
        Destination d = destinationOf(port_);
        if (!d.command) {
            closePipe(false);
            int fd = openForAppend(d.target);
            if (fd < 0) return 0;
            // Left non-blocking: a device or pipe that stops taking bytes
            // meets the time-out.
            size_t sent = writeWithRetry(fd, bytes);
            ::close(fd);
            return sent;
        }
        if (!pipeFor(d.target)) return 0;
        return writeWithRetry(fd_, bytes);
    }

    void endJob() override { closePipe(true); }

private:
    int port_;
    std::string command_; // the command behind fd_
    int fd_ = -1;
    pid_t child_ = -1;
    std::vector<pid_t> strays_; // children not yet finished when let go

    bool pipeBroken() const {
        pollfd p{fd_, POLLOUT, 0};
        return ::poll(&p, 1, 0) < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    }

    // An open pipe to this command; a pipe whose command has gone away is
    // replaced by a fresh start.
    bool pipeFor(const std::string& command) {
        if (fd_ >= 0 && command_ == command && !pipeBroken()) return true;
        closePipe(false);
        return startPipe(command) && !pipeBroken();
    }

    bool startPipe(const std::string& command) {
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
        command_ = command;
        return true;
    }

    // Closing gives the command its end of input. At the end of a job we
    // wait for it so its output is complete; otherwise it is reaped later.
    void closePipe(bool wait) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (child_ > 0) {
            // A command that takes long after its input ends is not waited
            // for without bound: it finishes on its own and is reaped later.
            int status = 0;
            pid_t r = 0;
            for (int waited = 0;; waited += 10) {
                r = ::waitpid(child_, &status, WNOHANG);
                if (r < 0 && errno == EINTR) continue;
                if (r != 0 || !wait || waited >= kEndJobWaitMs) break;
                ::poll(nullptr, 0, 10);
            }
            if (r == 0) strays_.push_back(child_);
        }
        child_ = -1;
        std::erase_if(strays_, [](pid_t pid) {
            int status = 0;
            return ::waitpid(pid, &status, WNOHANG) != 0;
        });
    }
};

std::unique_ptr<PrinterPort>& portSlot(int port) {
    static std::unique_ptr<PrinterPort> ports[3];
    return ports[port - 1];
}

PrinterPort* portFor(int port) {
    if (port < 1 || port > 3) return nullptr;
    auto& slot = portSlot(port);
    if (!slot) slot = std::make_unique<DefaultPort>(port);
    return slot.get();
}

} // namespace

void setPrinterTimeoutMs(int ms) { timeoutMs = ms > 0 ? ms : 1; }

void setPrinterPort(int port, std::unique_ptr<PrinterPort> p) {
    if (port < 1 || port > 3) return;
    portSlot(port) = std::move(p);
}

size_t MemoryPrinter::send(std::string_view bytes) {
    if (notReady) return 0;
    size_t n = bytes.size();
    if (failAfter >= 0) n = std::min(n, static_cast<size_t>(failAfter));
    received.append(bytes.substr(0, n));
    if (failAfter >= 0) failAfter -= static_cast<long>(n);
    return n;
}

void printText(int port, std::string_view text, int& result) {
    PrinterPort* p = portFor(port);
    size_t sent = 0;
    if (p != nullptr && !text.empty()) sent = std::min(p->send(text), text.size());
    result = sent == text.size() ? -1 : static_cast<int>(sent);
}

bool printerReady(int port) {
    PrinterPort* p = portFor(port);
    return p != nullptr && p->ready();
}

void printerEndJob(int port) {
    if (port >= 1 && port <= 3 && portSlot(port)) portSlot(port)->endJob();
}
