// What the console layer needs from the outside world. Two implementations:
// the terminal (real device) and headless (scripted, virtual time).
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "console/platform/grid.h"

struct InputEvent {
    // Untypable: a character was typed that the program cannot hold (it
    // beeps). Wheel: the mouse wheel turned.
    enum Type : uint8_t { Key, Mouse, Redraw, Untypable, Wheel } type = Key;
    int key = 0;          // Key: input code (1..255 or minus a scan code)
    int row = 1, col = 1; // Mouse, Wheel: pointer cell after the event
    int buttons = 0;      // Mouse: buttons held after the event (mask)
    int steps = 0;        // Wheel: notches turned, towards the user (down) positive
};

enum class Sound : uint8_t { Beep, Chirp };

class Backend {
public:
    virtual ~Backend() = default;
    // Show the grid; implementations send only what changed. spareRow is the
    // row a terminal one row short of the grid leaves out (0: none chosen).
    virtual void present(const Grid& grid, const TextCursor& cursor, const PointerView& pointer,
                         int spareRow) = 0;
    // Collect pending input, waiting at most timeoutMs (0: do not wait).
    virtual void pump(int timeoutMs, std::vector<InputEvent>& out) = 0;
    // A polling loop found nothing and waits a moment (ms) before it looks
    // again. A backend may wait longer while nothing happens, as long as
    // input ends the wait at once.
    virtual void nap(int ms, std::vector<InputEvent>& out) { pump(ms, out); }
    // As pump, and also ends when fd would take bytes (or has an error):
    // then returns true.
    virtual bool pumpUntilWritable(int fd, int timeoutMs, std::vector<InputEvent>& out) = 0;
    // Sleep for a span of time (virtual in headless).
    virtual void sleepMs(int64_t ms) = 0;
    // Monotonic milliseconds.
    virtual int64_t nowMs() = 0;
    // Wall-clock milliseconds since the epoch (date, ticks since midnight).
    virtual int64_t wallMs() = 0;
    virtual void sound(Sound s) = 0;
    virtual int adapterKind() = 0;
    virtual bool hasMouse() = 0;
    // The terminal needs to be given back before the program ends.
    virtual void shutdown() {}
};

