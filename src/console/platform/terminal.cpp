#include "console/platform/terminal.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "console/text/localetext.h"
#include "console/platform/termin.h"
#include "console/platform/terminfo.h"
#include "console/platform/termout.h"

namespace {

// Everything the signal handlers touch is here, set up before they are
// installed, and only read or written with async-signal-safe calls.
int g_fd = -1;                      // the terminal device, open for the process
int g_wake[2] = {-1, -1};           // a handler's byte wakes the input wait
struct termios g_saved, g_raw;      // the modes found at start, and ours
char g_setup[128];                  // bytes that take the terminal over
size_t g_setupLen = 0;              // their length
char g_restore[256];                // bytes that give it back
size_t g_restoreLen = 0;            // their length
char g_mouseOff[64];                // bytes that end mouse reports
size_t g_mouseOffLen = 0;           // their length
volatile sig_atomic_t g_wanted = 0; // the program is using the terminal
volatile sig_atomic_t g_active = 0; // the terminal is in our modes now
volatile sig_atomic_t g_resized = 0; // a resize waits to be drawn
volatile sig_atomic_t g_resumed = 0; // a return from suspension waits to be drawn
struct sigaction g_old[NSIG];       // the actions found before ours, restored at the end
std::terminate_handler g_oldTerminate = nullptr; // the handler found before ours
bool g_hooked = false;              // the handlers are installed once per process

void writeAll(const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(g_fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}

void wake() {
    if (g_wake[1] >= 0) {
        char c = 1;
        ssize_t r = write(g_wake[1], &c, 1);
        (void)r;
    }
}

// Async-signal-safe.
void giveBack() {
    if (!g_active) return;
    g_active = 0;
    writeAll(g_restore, g_restoreLen);
    tcsetattr(g_fd, TCSAFLUSH, &g_saved);
}

// Async-signal-safe.
void takeOver() {
    if (g_active) return;
    tcsetattr(g_fd, TCSAFLUSH, &g_raw);
    writeAll(g_setup, g_setupLen);
    g_active = 1;
}

void onFatal(int sig) {
    int e = errno;
    giveBack();
    // Whatever was there before (the default, or a sanitizer's report)
    // runs when the signal comes again.
    sigaction(sig, &g_old[sig], nullptr);
    raise(sig);
    errno = e;
}

void onStop(int) {
    int e = errno;
    bool had = g_active;
    giveBack();
    struct sigaction dfl{}, mine{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTSTP);
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &s, nullptr); // stops here until continued
    sigprocmask(SIG_BLOCK, &s, nullptr);
    sigaction(SIGTSTP, &mine, nullptr);
    if (had && g_wanted) {
        takeOver();
        g_resumed = 1;
        wake();
    }
    errno = e;
}

void onCont(int) {
    int e = errno;
    if (g_wanted) {
        takeOver();
        g_resumed = 1; // whatever happened meanwhile, draw it all again
        wake();
    }
    errno = e;
}

void onWinch(int) {
    int e = errno;
    g_resized = 1;
    wake();
    errno = e;
}

void onTerminate() {
    giveBack();
    if (g_oldTerminate) g_oldTerminate();
    std::abort();
}

void atExit() { restoreTerminal(); }

void install(int sig, void (*handler)(int), int flags, bool keepIgnored) {
    struct sigaction sa{};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    if (sig == SIGTSTP) sigaddset(&sa.sa_mask, SIGCONT);
    sa.sa_flags = flags;
    sigaction(sig, nullptr, &g_old[sig]);
    if (keepIgnored && g_old[sig].sa_handler == SIG_IGN) return;
    sigaction(sig, &sa, nullptr);
}

void copyBytes(char* dst, size_t cap, size_t& len, const std::string& s) {
    len = std::min(cap, s.size());
    std::memcpy(dst, s.data(), len);
}

int64_t clockMs(clockid_t id) {
    struct timespec ts;
    clock_gettime(id, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Whether typed text is UTF-8; for a single-byte character set, the
// characters of its upper half (0: none).
bool localeIsUtf8(std::array<char32_t, 128>& high) {
    high.fill(0);
    const std::string cs = localeCodeset();
    if (isUtf8Codeset(cs)) return true;
    iconv_t cd = iconv_open("UTF-32LE", cs.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    for (int b = 0x80; b < 0x100; ++b) {
        char in = static_cast<char>(b);
        unsigned char outBuf[8] = {};
        char* ip = &in;
        char* op = reinterpret_cast<char*>(outBuf);
        size_t il = 1, ol = sizeof outBuf;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == sizeof outBuf - 4) {
            char32_t cp = outBuf[0] | (outBuf[1] << 8) | (outBuf[2] << 16) | (static_cast<char32_t>(outBuf[3]) << 24);
            high[b - 0x80] = cp;
        }
    }
    iconv_close(cd);
    return false;
}

int escDelayFromEnv() {
    const char* v = std::getenv("ESCDELAY");
    if (!v || !*v) return TermDecoder::kDefaultEscDelayMs;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (*end || n < 0) return TermDecoder::kDefaultEscDelayMs;
    return static_cast<int>(std::min(n, 10000L));
}

class TerminalBackend : public Backend {
public:
    TerminalBackend(const TermOptions& o, int escDelay, bool mouse, const std::array<char32_t, 128>& high)
        : r_(o), d_(escDelay, o.utf8), mouse_(mouse) {
        d_.setHighBytes(high);
        querySize();
    }

    void present(const Grid& grid, const TextCursor& cursor, const PointerView& pointer, int spareRow) override {
        grid_ = grid;
        cursor_ = cursor;
        pointer_ = pointer;
        spareRow_ = spareRow;
        havePresent_ = true;
        draw();
    }

    void pump(int timeoutMs, std::vector<InputEvent>& out) override { waitFor(timeoutMs, out, -1); }

    // A loop that keeps finding nothing sleeps until input comes, or for at
    // most a quarter second for loops that also watch the clock; with a
    // button held it keeps its short naps for the repeat timing.
    void nap(int ms, std::vector<InputEvent>& out) override {
        constexpr int kQuietNaps = 25, kIdleWaitMs = 250;
        const size_t before = out.size();
        const bool idle = quietNaps_ >= kQuietNaps && d_.buttons() == 0 && rawButtons_ == 0;
        waitFor(idle ? std::max(ms, kIdleWaitMs) : ms, out, -1);
        quietNaps_ = out.size() > before ? 0 : quietNaps_ + 1;
    }

    bool pumpUntilWritable(int fd, int timeoutMs, std::vector<InputEvent>& out) override {
        return waitFor(timeoutMs, out, fd);
    }

    // Input, a time-out, or (with fd >= 0) fd ready to take bytes: true then.
    bool waitFor(int timeoutMs, std::vector<InputEvent>& out, int fd) {
        size_t before = out.size();
        int64_t end = nowMs() + std::max(timeoutMs, 0);
        for (;;) {
            checkFlags(out);
            int64_t now = nowMs();
            int64_t wait = std::max<int64_t>(0, end - now);
            int64_t due = d_.deadline();
            if (due >= 0) wait = std::min(wait, std::max<int64_t>(0, due - now));
            if (out.size() > before) wait = 0;
            struct pollfd fds[3] = {{g_fd, POLLIN, 0}, {g_wake[0], POLLIN, 0}, {fd, POLLOUT, 0}};
            int n = poll(fds, fd >= 0 ? 3 : 2, static_cast<int>(wait));
            if (n > 0 && fd >= 0 && fds[2].revents != 0) return true;
            if (n > 0) {
                if (fds[1].revents & POLLIN) {
                    char junk[64];
                    while (read(g_wake[0], junk, sizeof junk) > 0) {
                    }
                }
                if (fds[0].revents & POLLIN) {
                    char buf[4096];
                    ssize_t k = read(g_fd, buf, sizeof buf);
                    if (k > 0) {
                        events_.clear();
                        d_.feed(std::string_view(buf, static_cast<size_t>(k)), nowMs(), events_);
                        deliver(out);
                    } else if (k == 0 || (errno != EINTR && errno != EAGAIN)) {
                        hangUp();
                    }
                } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                    hangUp();
                }
            }
            events_.clear();
            d_.idle(nowMs(), events_);
            deliver(out);
            checkFlags(out);
            if (out.size() > before || nowMs() >= end) return false;
        }
    }

    void sleepMs(int64_t ms) override {
        if (ms <= 0) return;
        struct timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }
    int64_t nowMs() override { return clockMs(CLOCK_MONOTONIC); }
    int64_t wallMs() override { return clockMs(CLOCK_REALTIME); }
    void sound(Sound) override {
        if (g_active) writeAll("\a", 1);
    }
    int adapterKind() override { return r_.options().colors == ColorMode::Mono ? 1 : 7; }
    bool hasMouse() override { return mouse_; }
    void shutdown() override { restoreTerminal(); }

    // The terminal was given back and is taken over again.
    void resume() {
        r_.invalidate();
        draw();
    }

private:
    TermRenderer r_;
    TermDecoder d_;
    bool mouse_;
    bool mouseSeen_ = false;
    Grid grid_;
    TextCursor cursor_;
    PointerView pointer_;
    int spareRow_ = 0;
    bool havePresent_ = false;
    int mouseRow_ = 1, mouseCol_ = 1;
    int rawButtons_ = 0, offGridButtons_ = 0; // as reported; pressed beyond the grid
    int quietNaps_ = 0;                       // naps in a row that found nothing
    std::vector<InputEvent> events_;

    void querySize() {
        struct winsize ws{};
        if (ioctl(g_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            r_.setSize(ws.ws_row, ws.ws_col);
    }

    void draw() {
        if (!havePresent_ || !g_active) return;
        PointerView pv = pointer_;
        if (!mouseSeen_) pv.shown = false; // no pointer until the mouse is used
        std::string bytes = r_.frame(grid_, cursor_, pv, spareRow_);
        if (!bytes.empty()) writeAll(bytes.data(), bytes.size());
    }

    void deliver(std::vector<InputEvent>& out) {
        for (InputEvent ev : events_) {
            if (ev.type == InputEvent::Mouse || ev.type == InputEvent::Wheel) {
                mouseSeen_ = true;
                // The terminal's cell to the grid's, through the margin of
                // a larger window and past the row a short one leaves out.
                const bool offGrid = !r_.gridCellAt(ev.row, ev.col, ev.row, ev.col);
                if (ev.type == InputEvent::Mouse) {
                    // A press beyond the grid hits nothing: that button is
                    // left out until it is let go, instead of landing on the
                    // nearest edge cell.
                    if (offGrid) offGridButtons_ |= ev.buttons & ~rawButtons_;
                    rawButtons_ = ev.buttons;
                    offGridButtons_ &= ev.buttons;
                    ev.buttons &= ~offGridButtons_;
                }
                mouseRow_ = ev.row;
                mouseCol_ = ev.col;
            }
            // Nothing acts on input the user cannot see.
            if (r_.tooSmall() && ev.type != InputEvent::Redraw) continue;
            out.push_back(ev);
        }
    }

    void checkFlags(std::vector<InputEvent>& out) {
        bool redraw = false;
        if (g_resized) {
            g_resized = 0;
            redraw = true;
        }
        if (g_resumed) {
            g_resumed = 0;
            redraw = true;
            // Buttons let go while we were stopped are not reported.
            if (d_.buttons() != 0) {
                InputEvent up;
                up.type = InputEvent::Mouse;
                up.row = mouseRow_;
                up.col = mouseCol_;
                up.buttons = 0;
                out.push_back(up);
            }
            d_.reset();
            rawButtons_ = offGridButtons_ = 0;
        }
        if (!redraw) return;
        querySize();
        r_.invalidate();
        draw();
        InputEvent ev;
        ev.type = InputEvent::Redraw;
        out.push_back(ev);
    }

    // The terminal went away: end as a hang-up would.
    [[noreturn]] void hangUp() {
        giveBack();
        g_wanted = 0;
        signal(SIGHUP, SIG_DFL);
        raise(SIGHUP);
        _exit(128 + SIGHUP);
    }
};

} // namespace

std::unique_ptr<Backend> terminalBackend(std::string* refusal) {
    auto refuse = [&](std::string why) -> std::unique_ptr<Backend> {
        if (refusal) *refusal = std::move(why);
        return nullptr;
    };
    const char* term = std::getenv("TERM");
    const TermCaps caps = term && *term ? readTermCaps(term) : TermCaps{};
    // The device stays open for the process: the handlers reach it, and a
    // later backend takes the terminal over again from the modes saved first.
    if (g_fd < 0) {
        int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return refuse("there is no terminal to draw on");
        if (!isatty(fd) || tcgetattr(fd, &g_saved) != 0) {
            close(fd);
            return refuse("there is no terminal to draw on");
        }
        if (std::string why = termRefusal(term, caps); !why.empty()) {
            close(fd);
            return refuse(why);
        }
        g_fd = fd;
        if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
    }

    g_raw = g_saved;
    g_raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    g_raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    g_raw.c_lflag |= ISIG; // the suspend key still works; Ctrl-C and Ctrl-\ come as keys
    g_raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    g_raw.c_cflag |= CS8;
    g_raw.c_cc[VMIN] = 1;
    g_raw.c_cc[VTIME] = 0;
    g_raw.c_cc[VINTR] = _POSIX_VDISABLE;
    g_raw.c_cc[VQUIT] = _POSIX_VDISABLE;

    std::array<char32_t, 128> high{};
    bool utf8 = localeIsUtf8(high);
    TermOptions o = termOptionsFor(caps, term, std::getenv("COLORTERM"), std::getenv("NO_COLOR"), utf8);
    o.localeHigh = high;
    bool mouse = o.mouse;

    copyBytes(g_setup, sizeof g_setup, g_setupLen, termSetupBytes(o));
    copyBytes(g_restore, sizeof g_restore, g_restoreLen, termRestoreBytes(o));
    copyBytes(g_mouseOff, sizeof g_mouseOff, g_mouseOffLen, mouse ? "\x1b[?1006l\x1b[?1002l\x1b[?1000l" : "");

    if (!g_hooked) {
        g_hooked = true;
        // Every signal that ends the program by default gives the terminal back first.
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                        SIGXCPU, SIGXFSZ, SIGPWR})
            install(sig, onFatal, SA_RESETHAND, true);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
            install(sig, onFatal, SA_RESETHAND, false);
        install(SIGTSTP, onStop, SA_RESTART, true);
        install(SIGCONT, onCont, SA_RESTART, false);
        install(SIGWINCH, onWinch, SA_RESTART, false);
        g_oldTerminate = std::set_terminate(onTerminate);
        std::atexit(atExit);
    }
    g_wanted = 1;
    takeOver();
    return std::make_unique<TerminalBackend>(o, escDelayFromEnv(), mouse, high);
}

void restoreTerminal() {
    g_wanted = 0;
    if (!g_active) return;
    // Mouse reports off first, then let the reports already on their way
    // arrive and throw them away, so that none reaches the shell.
    writeAll(g_mouseOff, g_mouseOffLen);
    char junk[512];
    for (int rounds = 0; rounds < 20; ++rounds) {
        struct pollfd p = {g_fd, POLLIN, 0};
        if (poll(&p, 1, 25) <= 0 || !(p.revents & POLLIN)) break;
        if (read(g_fd, junk, sizeof junk) <= 0) break;
    }
    giveBack();
}
