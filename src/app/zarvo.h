// The program's entry: start-up, title, main menu, quit.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "console/screen/screencolors.h"

struct Console;
struct Files;
struct PrinterPorts;

// A command line runs as a command; anything else is the full-screen
// program on the terminal. Returns the process exit code.
int zarvoMain(int argc, char** argv);

// What start-up fixed for the whole run.
struct RunSettings {
    ScreenColors colors;
    int16_t displayMode = 0;    // 0 as stored, 3 monochrome mapping
    bool monoSwitch = false;    // "/B" was given
    bool mousePresent = false;
    int32_t memoryBudget = 0;   // free memory for arrays less the reserve
};

// What the full-screen program runs on, made by whoever starts it: the
// terminal for a user, a headless console in the tests.
struct Platform {
    Console& con;
    PrinterPorts& printers;
    Files& files; // the kitchen's, in the current directory
    // The free memory for the listing arrays; empty: the system's figure.
    std::function<int64_t()> freeMemory;
    RunSettings startup; // what start-up fixed, for the whole run
};

// The full-screen program: title, main menu, the catalogues, quitting.
// Returns the process exit code.
int runFullScreen(Platform& p, int argc, char** argv);


// Row 25 up to the help button: " Disk space: ", the free bytes with
// thousands separators (wider than eleven places when needed, never losing
// a digit), blanks.
std::string diskSpaceLine(int64_t freeBytes);

// True when the command line holds "/B" in either case, anywhere.
bool hasMonoSwitch(int argc, char** argv);

// Free memory for the listing arrays in bytes, capped so that the main
// menu's item count always fits its picture: what probe says, or the
// system's figure when probe is empty.
int64_t freeArrayMemory(const std::function<int64_t()>& probe);
