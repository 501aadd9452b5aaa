// The program's entry: start-up, title, main menu, quit.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "console/screencolors.h"

// Runs the whole program on the backend already installed (the terminal
// backend when none is). Returns the process exit code.
int zarvoMain(int argc, char** argv);

// What start-up fixed for the whole run.
struct RunSettings {
    ScreenColors colors;
    int16_t displayMode = 0;    // 0 as stored, 3 monochrome mapping
    bool monoSwitch = false;    // "/B" was given
    bool mousePresent = false;
    int32_t memoryBudget = 0;   // free memory for arrays less the reserve
};
const RunSettings& runSettings();

// Row 25 up to the help button: " Disk space: ", the free bytes with
// thousands separators (wider than eleven places when needed, never losing
// a digit), blanks.
std::string diskSpaceLine(int64_t freeBytes);

// True when the command line holds "/B" in either case, anywhere.
bool hasMonoSwitch(int argc, char** argv);

// Free memory for the listing arrays in bytes, capped so that the main
// menu's item count always fits its picture. Tests may replace the probe
// (nullptr puts the system measurement back).
int64_t freeArrayMemory();
void setFreeMemoryProbe(std::function<int64_t()> probe);
