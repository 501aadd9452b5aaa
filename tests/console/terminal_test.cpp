// The terminal backend on a pseudo-terminal, in forked children: every way
// the program can end gives the terminal back; suspend, resume and resize
// redraw.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "console/terminal.h"
#include "console/termout.h"

namespace {

enum class Ending { Signal, Crash, Terminate, Exit, Wait, Echo };

[[noreturn]] void child(Ending how, int sig) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    if (how == Ending::Crash) signal(sig, SIG_DFL); // no sanitizer report in the way
    std::unique_ptr<Backend> b = terminalBackend();
    if (!b) _exit(99);
    Grid g;
    const char* mark = "READY";
    for (int i = 0; mark[i]; ++i) g.at(1, 1 + i).ch = static_cast<uint8_t>(mark[i]);
    b->present(g, {}, {});
    switch (how) {
    case Ending::Crash: raise(sig); break;
    case Ending::Terminate: std::terminate();
    case Ending::Exit: std::exit(0);
    default: break;
    }
    for (;;) {
        std::vector<InputEvent> ev;
        b->pump(1000, ev);
        if (how != Ending::Echo) continue;
        // Each mouse event as the program gets it, "<m row,col,buttons>".
        for (const InputEvent& e : ev) {
            if (e.type != InputEvent::Mouse) continue;
            std::string s = "<m" + std::to_string(e.row) + "," + std::to_string(e.col) + "," +
                            std::to_string(e.buttons) + ">";
            if (write(STDOUT_FILENO, s.data(), s.size()) < 0) _exit(98);
        }
    }
}

// The program runs as a job of a small shell-like session leader, so that
// its process group is not orphaned and Ctrl-Z really stops it. The leader
// reports the program's pid and every wait status through a pipe.
struct Pty {
    int master = -1;
    int report = -1;
    pid_t pid = -1; // the program
    pid_t leader = -1;
    bool ended = false;
    std::string out;

    explicit Pty(Ending how, int sig = 0, int rows = kScreenRows, int cols = kScreenCols) {
        int fds[2];
        if (pipe(fds) != 0) return;
        struct winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        leader = forkpty(&master, nullptr, nullptr, &ws);
        if (leader == 0) {
            close(fds[0]);
            pid_t prog = fork();
            if (prog == 0) {
                close(fds[1]);
                setpgid(0, 0);
                signal(SIGTTOU, SIG_IGN);
                tcsetpgrp(STDIN_FILENO, getpid());
                signal(SIGTTOU, SIG_DFL);
                // A fresh program: nothing ignored that an earlier test set
                // in this process (the printer ignores SIGPIPE).
                signal(SIGPIPE, SIG_DFL);
                child(how, sig);
            }
            setpgid(prog, prog);
            if (write(fds[1], &prog, sizeof prog) != sizeof prog) _exit(1);
            for (;;) {
                int st = 0;
                if (waitpid(prog, &st, WUNTRACED) != prog) _exit(1);
                if (write(fds[1], &st, sizeof st) != sizeof st) _exit(1);
                if (!WIFSTOPPED(st)) _exit(0);
            }
        }
        close(fds[1]);
        report = fds[0];
        if (leader < 0 || read(report, &pid, sizeof pid) != sizeof pid) pid = -1;
    }
    ~Pty() {
        if (pid > 0 && !ended) kill(pid, SIGKILL);
        if (master >= 0) close(master);
        if (report >= 0) close(report);
        if (leader > 0) waitpid(leader, nullptr, 0);
    }
    // The program's next wait status (stopped, or ended); -1 when none came.
    int status() {
        struct pollfd p = {report, POLLIN, 0};
        int st = -1;
        if (poll(&p, 1, 20000) <= 0 || read(report, &st, sizeof st) != sizeof st) return -1;
        if (!WIFSTOPPED(st)) ended = true;
        return st;
    }
    // Reads until needle shows up after position from; false at the end of output.
    bool readUntil(const std::string& needle, size_t from = 0) {
        while (out.find(needle, from) == std::string::npos) {
            if (!readSome()) return false;
        }
        return true;
    }
    void readToEnd() {
        while (readSome()) {
        }
    }
    bool readSome() {
        struct pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) return false; // a hung child fails the test
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) return false;
        out.append(buf, static_cast<size_t>(n));
        return true;
    }
    bool cooked() {
        struct termios t;
        return tcgetattr(master, &t) == 0 && (t.c_lflag & ECHO) && (t.c_lflag & ICANON);
    }
};

std::string restoreBytes() {
    return termRestoreBytes(termOptionsFor("xterm-256color", nullptr, nullptr, true));
}
std::string setupBytes() { return termSetupBytes(termOptionsFor("xterm-256color", nullptr, nullptr, true)); }

} // namespace

TEST(TerminalRestore, EveryEndingGivesTheTerminalBack) {
    struct Case {
        const char* what;
        Ending how;
        int sig; // signal sent or raised; the child ends by it (0: normal exit)
    };
    const Case cases[] = {
        {"SIGINT", Ending::Signal, SIGINT},       {"SIGTERM", Ending::Signal, SIGTERM},
        {"SIGHUP", Ending::Signal, SIGHUP},       {"SIGQUIT", Ending::Signal, SIGQUIT},
        {"SIGPIPE", Ending::Signal, SIGPIPE},     {"SIGUSR1", Ending::Signal, SIGUSR1},
        {"SIGALRM", Ending::Signal, SIGALRM},     {"SIGXCPU", Ending::Signal, SIGXCPU},
        {"SIGSEGV", Ending::Crash, SIGSEGV},      {"SIGFPE", Ending::Crash, SIGFPE},
        {"std::terminate", Ending::Terminate, SIGABRT}, {"exit", Ending::Exit, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pty p(c.how, c.sig);
        ASSERT_GT(p.pid, 0);
        ASSERT_TRUE(p.readUntil("READY")) << p.out;
        size_t drawn = p.out.find("READY");
        EXPECT_EQ(p.out.find(setupBytes()), 0u);
        if (c.how == Ending::Signal) kill(p.pid, c.sig);
        p.readToEnd();
        int status = p.status();
        if (c.sig) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), c.sig);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        EXPECT_NE(p.out.find(restoreBytes(), drawn), std::string::npos);
        EXPECT_TRUE(p.cooked());
    }
}

TEST(TerminalRestore, SuspendResumeAndResizeRedraw) {
    Pty p(Ending::Wait);
    ASSERT_GT(p.pid, 0);
    ASSERT_TRUE(p.readUntil("READY"));
    EXPECT_FALSE(p.cooked());

    // Too small: a notice; large enough again: the whole grid.
    struct winsize small{}, full{};
    small.ws_row = 20;
    small.ws_col = 70;
    full.ws_row = kScreenRows;
    full.ws_col = kScreenCols;
    size_t at = p.out.size();
    ioctl(p.master, TIOCSWINSZ, &small);
    ASSERT_TRUE(p.readUntil("needs a terminal of at least 80 x 25", at));
    at = p.out.size();
    ioctl(p.master, TIOCSWINSZ, &full);
    ASSERT_TRUE(p.readUntil("READY", at));

    // Ctrl-Z: restored and stopped; continued: set up and drawn again.
    at = p.out.size();
    kill(p.pid, SIGTSTP);
    int status = p.status();
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    ASSERT_TRUE(p.readUntil(restoreBytes(), at));
    EXPECT_TRUE(p.cooked());
    at = p.out.size();
    kill(p.pid, SIGCONT);
    ASSERT_TRUE(p.readUntil(setupBytes(), at));
    ASSERT_TRUE(p.readUntil("READY", at));
    EXPECT_FALSE(p.cooked());

    at = p.out.size();
    kill(p.pid, SIGTERM);
    p.readToEnd();
    status = p.status();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_NE(p.out.find(restoreBytes(), at), std::string::npos);
    EXPECT_TRUE(p.cooked());
}

TEST(TerminalMouse, PressesBeyondTheGridInALargerWindowHitNothing) {
    Pty p(Ending::Echo, 0, 30, 100);
    ASSERT_GT(p.pid, 0);
    ASSERT_TRUE(p.readUntil("READY"));
    struct Case {
        const char* what;
        std::string report; // SGR mouse report as the terminal sends it
        const char* expect; // what the program gets
    };
    const Case cases[] = {
        {"press below the grid", "\x1b[<0;40;28M", "<m25,40,0>"},
        {"its release", "\x1b[<0;40;28m", "<m25,40,0>"},
        {"press beside the grid", "\x1b[<2;90;11M", "<m11,80,0>"},
        {"dragged onto the grid", "\x1b[<34;70;11M", "<m11,70,0>"},
        {"let go there", "\x1b[<2;70;11m", "<m11,70,0>"},
        {"press on the grid", "\x1b[<0;79;25M", "<m25,79,1>"},
        {"dragged off the grid", "\x1b[<32;85;27M", "<m25,80,1>"},
        {"let go off the grid", "\x1b[<0;85;27m", "<m25,80,0>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        size_t at = p.out.size();
        ASSERT_EQ(write(p.master, c.report.data(), c.report.size()), static_cast<ssize_t>(c.report.size()));
        ASSERT_TRUE(p.readUntil("<m", at)) << p.out.substr(at);
        size_t start = p.out.find("<m", at);
        ASSERT_TRUE(p.readUntil(">", start));
        EXPECT_EQ(p.out.substr(start, p.out.find('>', start) - start + 1), c.expect);
    }
}
