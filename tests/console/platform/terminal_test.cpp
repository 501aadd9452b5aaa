// The terminal backend on a pseudo-terminal, in forked children: every way
// the program can end gives the terminal back; suspend, resume and resize
// redraw; what the terminal shows (drawn again on libvterm) at 80 x 24, in a
// larger window, and for what the terminfo database says of TERM.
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

#include "console/platform/terminal.h"
#include "console/platform/terminfo.h"
#include "console/platform/termout.h"
#include "console/platform/vtscreen.h"
#include "support/harness.h"

namespace {

enum class Ending { Signal, Crash, Terminate, Exit, Wait, Echo };

// What the child runs with and draws.
struct ChildSetup {
    const char* term = "xterm-256color"; // nullptr: TERM unset
    const char* locale = "C.UTF-8";
    int spare = 0; // the row a terminal of 24 rows leaves out
};

// Each row says which it is; "READY" at the end of row 1, a frame below it,
// colours that differ by row.
Grid testGrid() {
    Grid g;
    for (int r = 1; r <= kScreenRows; ++r) {
        const std::string t = "row " + std::to_string(r);
        for (size_t i = 0; i < t.size(); ++i) g.at(r, 3 + int(i)).ch = uint8_t(t[i]);
        for (int c = 1; c <= kScreenCols; ++c) g.at(r, c).attr = uint8_t(0x10 + r % 7);
    }
    const char* mark = "READY";
    for (int i = 0; mark[i]; ++i) g.at(1, 70 + i) = Cell{uint8_t(mark[i]), 0x1E};
    const char* box = "\xC9\xCD\xCD\xBB";
    for (int i = 0; box[i]; ++i) g.at(2, 70 + i).ch = uint8_t(box[i]);
    g.at(3, 70) = Cell{'R', 0x70};
    return g;
}

// Written by the child after each whole frame (a window title, which no
// screen shows): a frame is read to its end only once this has come, however
// the terminal cut it into reads.
const std::string kDrawn = "\x1b]2;drawn\x07";

void drawn() {
    if (write(STDOUT_FILENO, kDrawn.data(), kDrawn.size()) < 0) _exit(98);
}

[[noreturn]] void child(Ending how, int sig, const ChildSetup& setup) {
    if (setup.term) setenv("TERM", setup.term, 1);
    else unsetenv("TERM");
    setenv("LC_ALL", setup.locale, 1);
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    if (how == Ending::Crash) signal(sig, SIG_DFL); // no sanitizer report in the way
    std::string refusal;
    std::unique_ptr<Backend> b = terminalBackend(&refusal);
    if (!b) {
        const std::string s = "<refused: " + refusal + ">";
        if (write(STDOUT_FILENO, s.data(), s.size()) < 0) _exit(98);
        _exit(2);
    }
    b->present(testGrid(), {}, {}, setup.spare);
    drawn();
    switch (how) {
    case Ending::Crash: raise(sig); break;
    case Ending::Terminate: std::terminate();
    case Ending::Exit: std::exit(0);
    default: break;
    }
    for (;;) {
        std::vector<InputEvent> ev;
        b->pump(1000, ev);
        for (const InputEvent& e : ev)
            if (e.type == InputEvent::Redraw) drawn();
        if (how != Ending::Echo) continue;
        // Each mouse event as the program gets it, "<m row,col,buttons>",
        // "<w row,col,steps>" for the wheel.
        for (const InputEvent& e : ev) {
            std::string s;
            if (e.type == InputEvent::Mouse)
                s = "<m" + std::to_string(e.row) + "," + std::to_string(e.col) + "," + std::to_string(e.buttons) + ">";
            else if (e.type == InputEvent::Wheel)
                s = "<w" + std::to_string(e.row) + "," + std::to_string(e.col) + "," + std::to_string(e.steps) + ">";
            if (!s.empty() && write(STDOUT_FILENO, s.data(), s.size()) < 0) _exit(98);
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

    explicit Pty(Ending how, int sig = 0, int rows = kScreenRows, int cols = kScreenCols, const ChildSetup& setup = {}) {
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
                child(how, sig, setup);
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

TermOptions xtermOptions() {
    return termOptionsFor(readTermCaps("xterm-256color"), "xterm-256color", nullptr, nullptr, true);
}
std::string restoreBytes() { return termRestoreBytes(xtermOptions()); }
std::string setupBytes() { return termSetupBytes(xtermOptions()); }

// Sends bytes as the terminal would and returns the next echoed event.
std::string echoed(Pty& p, const std::string& report) {
    const size_t at = p.out.size();
    if (write(p.master, report.data(), report.size()) != static_cast<ssize_t>(report.size())) return "(not sent)";
    for (;;) {
        const size_t start = p.out.find('<', at);
        const size_t end = start == std::string::npos ? start : p.out.find('>', start);
        if (end != std::string::npos) return p.out.substr(start, end - start + 1);
        if (!p.readSome()) return "(nothing)";
    }
}

std::string sgrReport(int cb, int row, int col, bool release = false) {
    return "\x1b[<" + std::to_string(cb) + ";" + std::to_string(col) + ";" + std::to_string(row) + (release ? "m" : "M");
}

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
    ASSERT_TRUE(p.readUntil("needs a terminal of at least 80 x 24", at));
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
    // 100 x 30: the grid stands in rows 3-27, columns 11-90.
    Pty p(Ending::Echo, 0, 30, 100);
    ASSERT_GT(p.pid, 0);
    ASSERT_TRUE(p.readUntil("READY"));
    struct Case {
        const char* what;
        std::string report; // mouse report as the terminal sends it
        const char* expect; // what the program gets
    };
    const Case cases[] = {
        {"press below the grid", sgrReport(0, 30, 50), "<m25,40,0>"},
        {"its release", sgrReport(0, 30, 50, true), "<m25,40,0>"},
        {"press beside the grid", sgrReport(2, 13, 100), "<m11,80,0>"},
        {"dragged onto the grid", sgrReport(34, 13, 80), "<m11,70,0>"},
        {"let go there", sgrReport(2, 13, 80, true), "<m11,70,0>"},
        {"press on the grid", sgrReport(0, 27, 89), "<m25,79,1>"},
        {"dragged off the grid", sgrReport(32, 29, 95), "<m25,80,1>"},
        {"let go off the grid", sgrReport(0, 29, 95, true), "<m25,80,0>"},
        {"press in the top margin", sgrReport(0, 2, 11), "<m1,1,0>"},
        {"its release", sgrReport(0, 2, 11, true), "<m1,1,0>"},
        {"the wheel down over the grid", sgrReport(65, 12, 50), "<w10,40,1>"},
        {"the wheel up", sgrReport(64, 12, 50), "<w10,40,-1>"},
        {"the wheel sideways", sgrReport(66, 12, 50) + sgrReport(0, 3, 11), "<m1,1,1>"},
        {"let go", sgrReport(0, 3, 11, true), "<m1,1,0>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(echoed(p, c.report), c.expect);
    }
}

TEST(TerminalView, TwentyFourRowsShowAllButTheSpareRowAndClicksFindTheirCells) {
    struct Case {
        int spare;  // asked for by the program
        int hidden; // the row left out
    };
    for (const Case& c : {Case{12, 12}, Case{1, 1}, Case{25, 25}, Case{0, 25}}) {
        SCOPED_TRACE(testing::Message() << "spare row " << c.spare);
        ChildSetup setup;
        setup.spare = c.spare;
        Pty p(Ending::Echo, 0, 24, 80, setup);
        ASSERT_GT(p.pid, 0);
        ASSERT_TRUE(p.readUntil(kDrawn));
        Emulator e(true, 24, 80, false);
        e.feed(p.out);
        EXPECT_EQ(compareScreen(e, testGrid(), ColorMode::Sixteen, true, {}, {0, 0, c.hidden}), 0);
        EXPECT_EQ(e.scrolled, 0);
        // A click on each terminal row lands on the grid row shown there.
        for (int termRow : {1, 11, 12, 13, 24}) {
            const int row = termRow >= c.hidden ? termRow + 1 : termRow;
            EXPECT_EQ(echoed(p, sgrReport(0, termRow, 7)), "<m" + std::to_string(row) + ",7,1>") << termRow;
            EXPECT_EQ(echoed(p, sgrReport(0, termRow, 7, true)), "<m" + std::to_string(row) + ",7,0>") << termRow;
        }
    }
}

TEST(TerminalView, CentredInALargerWindowAndAgainWhenItIsResized) {
    Pty p(Ending::Echo, 0, 30, 100);
    ASSERT_GT(p.pid, 0);
    ASSERT_TRUE(p.readUntil(kDrawn));
    {
        Emulator e(true, 30, 100, false);
        e.feed(p.out);
        EXPECT_EQ(compareScreen(e, testGrid(), ColorMode::Sixteen, true, {}, {2, 10, 0}), 0);
        EXPECT_TRUE(blankDefault(e, 1, 1));
        EXPECT_TRUE(blankDefault(e, 30, 100));
        EXPECT_TRUE(blankDefault(e, 15, 10));
        EXPECT_TRUE(blankDefault(e, 15, 91));
    }
    EXPECT_EQ(echoed(p, sgrReport(0, 3, 11)), "<m1,1,1>");
    EXPECT_EQ(echoed(p, sgrReport(0, 3, 11, true)), "<m1,1,0>");

    struct Size {
        int rows, cols;
        Placement at;
    };
    for (const Size& z : {Size{40, 120, {7, 20, 0}}, Size{24, 90, {0, 5, 25}}, Size{25, 80, {0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << z.cols << " x " << z.rows);
        const size_t at = p.out.size();
        struct winsize ws{};
        ws.ws_row = static_cast<unsigned short>(z.rows);
        ws.ws_col = static_cast<unsigned short>(z.cols);
        ioctl(p.master, TIOCSWINSZ, &ws);
        ASSERT_TRUE(p.readUntil(kDrawn, at));
        Emulator e(true, z.rows, z.cols, false);
        e.feed(p.out.substr(at));
        EXPECT_EQ(compareScreen(e, testGrid(), ColorMode::Sixteen, true, {}, z.at), 0);
        EXPECT_EQ(echoed(p, sgrReport(0, z.at.top + 1, z.at.left + 1)), "<m1,1,1>");
        EXPECT_EQ(echoed(p, sgrReport(0, z.at.top + 1, z.at.left + 1, true)), "<m1,1,0>");
    }
}

TEST(TerminalCapabilities, WhatTheTerminalShowsFollowsItsTerminfoEntry) {
    struct Case {
        const char* what;
        ChildSetup setup;
        bool altScreen, mouse;
        ColorMode colors;
        bool utf8;
        const char* frame; // row 2 from column 70, as the terminal shows it
    };
    const Case cases[] = {
        {"xterm-256color", {"xterm-256color", "C.UTF-8"}, true, true, ColorMode::Sixteen, true, "╔══╗"},
        {"vt100", {"vt100", "C.UTF-8"}, false, false, ColorMode::Mono, true, "╔══╗"},
        {"vt100 without UTF-8: its line drawing", {"vt100", "C"}, false, false, ColorMode::Mono, false, "┌──┐"},
        {"xterm-256color without UTF-8", {"xterm-256color", "C"}, true, true, ColorMode::Sixteen, false, "┌──┐"},
        {"linux", {"linux", "C.UTF-8"}, false, true, ColorMode::Eight, true, "╔══╗"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pty p(Ending::Wait, 0, 25, 80, c.setup);
        ASSERT_GT(p.pid, 0);
        ASSERT_TRUE(p.readUntil(kDrawn)) << p.out;
        Emulator e(c.utf8, 25, 80, false);
        e.feed(p.out);
        EXPECT_EQ(e.altScreen, c.altScreen);
        EXPECT_EQ(e.mouse != VTERM_PROP_MOUSE_NONE, c.mouse);
        EXPECT_EQ(p.out.find("\x1b[?1049h") != std::string::npos, c.altScreen);
        EXPECT_EQ(e.text(2, 70, 73), c.frame);
        EXPECT_EQ(e.text(1, 70, 74), "READY");
        const VTermScreenCell ready = e.cell(1, 70), field = e.cell(3, 70);
        if (c.colors == ColorMode::Mono) {
            // As with /B: no colours, a light background in reverse.
            EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&ready.fg));
            EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&ready.bg));
            EXPECT_TRUE(field.attrs.reverse);
        } else {
            EXPECT_EQ(colourIndex(ready.fg), c.colors == ColorMode::Sixteen ? 11 : 3); // yellow
            EXPECT_EQ(bool(ready.attrs.bold), c.colors == ColorMode::Eight);
            EXPECT_EQ(colourIndex(ready.bg), 4); // blue
        }
        kill(p.pid, SIGTERM);
        p.readToEnd();
        p.status();
        // Given back: no alternate screen means nothing is left on it.
        Emulator after(c.utf8, 25, 80, false);
        after.feed(p.out);
        if (!c.altScreen) {
            EXPECT_EQ(after.text(1, 70, 74), "     ");
        }
    }
}

TEST(TerminalCapabilities, TerminalsTheScreensCannotUseAreRefusedUntouched) {
    const std::pair<const char*, const char*> cases[] = {
        {"dumb", "the terminal type 'dumb' (TERM) cannot move the cursor"},
        {"no-such-terminal", "the terminal type 'no-such-terminal' (TERM) is not in the terminfo database"},
        {nullptr, "TERM is not set, so the kind of terminal is not known"},
    };
    for (auto [term, why] : cases) {
        SCOPED_TRACE(term ? term : "(unset)");
        ChildSetup setup;
        setup.term = term;
        Pty p(Ending::Wait, 0, 25, 80, setup);
        ASSERT_GT(p.pid, 0);
        p.readToEnd();
        const int status = p.status();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 2);
        // Nothing was sent to the terminal: only the child's own report.
        EXPECT_EQ(p.out, std::string("<refused: ") + why + ">");
        EXPECT_TRUE(p.cooked());
    }
    // Without a controlling terminal at all.
    const int status = runInChild([] {
        setsid();
        std::string why;
        std::unique_ptr<Backend> b = terminalBackend(&why);
        return b == nullptr && why == "there is no terminal to draw on" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}
