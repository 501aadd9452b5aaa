/*
 * Plays a prepared list of input events to a program on a clock that real time never moves. The
 * script calls queue events, each with the gap that must pass since the previous delivery; pump()
 * then advances the clock and hands over at most one event a call. Output goes the other way:
 * present() keeps the latest screen for tests to inspect.
 */
#include "console/platform/headless.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>

#include "console/platform/termin.h"

HeadlessBackend::HeadlessBackend() {
    // A fixed, ordinary working day: 2026-03-16 10:00 local-ish (UTC).
    wall = 1773655200;
}

void HeadlessBackend::add(InputEvent ev) {
    // The gap gathered so far belongs to this event alone; the next one starts again from 0.
    script_.push_back(Step{pendingGap_, ev});
    pendingGap_ = 0;
}

HeadlessBackend& HeadlessBackend::type(std::string_view text) {
    // Taken as unsigned, so bytes from 128 up stay positive and are not mistaken for extended
    // keys, which are negative.
    for (unsigned char ch : text) key(ch);
    return *this;
}

HeadlessBackend& HeadlessBackend::typeUtf8(std::string_view text) {
    TermDecoder d;
    std::vector<InputEvent> evs;
    d.feed(text, 0, evs);
    // Lets the escape delay run out, so that a trailing lone Esc becomes a key instead of staying
    // in the decoder.
    d.idle(d.escDelayMs(), evs);
    for (const InputEvent& ev : evs) add(ev);
    return *this;
}

HeadlessBackend& HeadlessBackend::key(int code) {
    InputEvent ev;
    ev.type = InputEvent::Key;
    ev.key = code;
    add(ev);
    return *this;
}

HeadlessBackend& HeadlessBackend::mouseAt(int row, int col, int buttons) {
    // The mask follows the script as it is written, not as it is delivered: pressing 1 then 2
    // gives 3, and releasing 1 leaves 2.
    buttons_ = buttons;
    mouseRow_ = row;
    mouseCol_ = col;
    InputEvent ev;
    ev.type = InputEvent::Mouse;
    ev.row = row;
    ev.col = col;
    ev.buttons = buttons_;
    add(ev);
    return *this;
}

HeadlessBackend& HeadlessBackend::press(int row, int col, int button) {
    return mouseAt(row, col, buttons_ | button);
}

HeadlessBackend& HeadlessBackend::move(int row, int col) { return mouseAt(row, col, buttons_); }

HeadlessBackend& HeadlessBackend::release(int row, int col, int button) {
    return mouseAt(row, col, buttons_ & ~button);
}

HeadlessBackend& HeadlessBackend::click(int row, int col, int button) {
    press(row, col, button);
    gapMs(40);
    return release(row, col, button);
}

HeadlessBackend& HeadlessBackend::gapMs(long ms) {
    pendingGap_ += std::max(0L, ms);
    return *this;
}

HeadlessBackend& HeadlessBackend::gapTicks(int ticks) {
    // Rounds up to whole milliseconds: 2 ticks are 109.89 ms, which gives 110.
    return gapMs(static_cast<long>(ticks * 1000.0 / 18.2 + 0.999));
}

int HeadlessBackend::chirps() const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), Sound::Chirp));
}

int HeadlessBackend::beeps() const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), Sound::Beep));
}

HeadlessBackend& HeadlessBackend::wheel(int row, int col, int steps) {
    mouseRow_ = row;
    mouseCol_ = col;
    // One event a notch, as terminals send them.
    for (int i = 0; i < std::abs(steps); ++i) {
        InputEvent ev;
        ev.type = InputEvent::Wheel;
        ev.row = row;
        ev.col = col;
        ev.steps = steps > 0 ? 1 : -1;
        add(ev);
    }
    return *this;
}

void HeadlessBackend::present(const Grid& grid, const TextCursor& c, const PointerView& p, int spare) {
    frame = grid;
    cursor = c;
    pointer = p;
    spareRow = spare;
    ++presents;
    if (onPresent) onPresent(grid);
}

void HeadlessBackend::pump(int timeoutMs, std::vector<InputEvent>& out) {
    // Scripted input arrives only while the program waits for it; a poll
    // that does not wait sees nothing new.
    if (timeoutMs <= 0) return;
    if (script_.empty()) {
        // Idle time runs from the first wait that finds the script empty, and sleeps after it
        // count too.
        if (idleSince_ < 0) idleSince_ = now;
        now += timeoutMs;
        if (now - idleSince_ > idleLimitMs) throw ScriptExhausted{};
        return;
    }
    idleSince_ = -1;
    const Step& s = script_.front();
    // With the last delivery at 100, a gap of 40 and now at 120, a wait of 10 only moves the clock
    // to 130; the next one delivers at 140.
    int64_t due = lastDelivery_ + s.gapMs;
    if (due > now) {
        if (now + timeoutMs < due) {
            now += timeoutMs;
            return;
        }
        now = due;
    }
    out.push_back(s.ev);
    lastDelivery_ = now;
    script_.pop_front();
}

bool HeadlessBackend::pumpUntilWritable(int fd, int timeoutMs, std::vector<InputEvent>& out) {
    // The destination is real and the clock is not: each step of virtual
    // time gives it a moment of real time to take bytes.
    constexpr int kStepMs = 10;
    pollfd p{fd, POLLOUT, 0};
    // An error or hang-up also counts as writable, so the caller's write meets it.
    if (::poll(&p, 1, 0) > 0) return true;
    if (timeoutMs <= 0) return false;
    if (::poll(&p, 1, 1) > 0) return true;
    pump(std::min(timeoutMs, kStepMs), out);
    return false;
}
