// The scripted backend used by tests: keys, clicks and time gaps in order,
// a virtual clock, recorded sounds. When the program waits for input after
// the script is used up, pump() throws ScriptExhausted. Scripted events
// arrive only while the program waits (a pump with a timeout).
#pragma once
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "console/platform/backend.h"

struct ScriptExhausted {};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    // ---- Script ----
    HeadlessBackend& type(std::string_view text); // ordinary characters
    // Text as a UTF-8 terminal sends it, decoded as the terminal's is.
    HeadlessBackend& typeUtf8(std::string_view text);
    HeadlessBackend& key(int code);               // any input code of keys.h
    HeadlessBackend& press(int row, int col, int button = 1);
    HeadlessBackend& move(int row, int col);
    HeadlessBackend& release(int row, int col, int button = 1);
    // press, a short gap, release
    HeadlessBackend& click(int row, int col, int button = 1);
    // The wheel turned by steps notches over (row, col): down positive.
    HeadlessBackend& wheel(int row, int col, int steps);
    HeadlessBackend& gapMs(long ms);
    HeadlessBackend& gapTicks(int ticks);
    bool scriptDone() const { return script_.empty(); }
    size_t scriptLeft() const { return script_.size(); }
    // Virtual idle time allowed after the script ends before giving up.
    long idleLimitMs = 30000;

    // ---- Observations ----
    Grid frame;         // last presented grid
    TextCursor cursor;  // last presented cursor
    PointerView pointer;
    int spareRow = 0;   // last presented row a short terminal leaves out
    std::vector<Sound> sounds;
    int chirps() const;
    int beeps() const;
    int presents = 0;
    // Called with every presented grid (to look at intermediate frames).
    std::function<void(const Grid&)> onPresent;

    // ---- Environment ----
    int adapter = 7;
    bool mouse = true;
    std::time_t wall; // wall time at virtual 0 ms
    int64_t now = 0;  // virtual milliseconds

    // Backend
    void present(const Grid& grid, const TextCursor& cursor, const PointerView& pointer, int spareRow) override;
    void pump(int timeoutMs, std::vector<InputEvent>& out) override;
    bool pumpUntilWritable(int fd, int timeoutMs, std::vector<InputEvent>& out) override;
    void sleepMs(int64_t ms) override { now += ms > 0 ? ms : 0; }
    int64_t nowMs() override { return now; }
    int64_t wallMs() override { return static_cast<int64_t>(wall) * 1000 + now; }
    void sound(Sound s) override { sounds.push_back(s); }
    int adapterKind() override { return adapter; }
    bool hasMouse() override { return mouse; }

private:
    struct Step {
        long gapMs = 0;
        InputEvent ev;
    };
    std::deque<Step> script_;
    long pendingGap_ = 0;
    int64_t lastDelivery_ = 0;
    int64_t idleSince_ = -1;
    int mouseRow_ = 1, mouseCol_ = 1, buttons_ = 0;
    void add(InputEvent ev);
    HeadlessBackend& mouseAt(int row, int col, int buttons);
};
