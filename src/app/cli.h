// The command line: commands that read the kitchen's files, write text to
// standard output (or a file given with -o) and need no terminal. Only no
// argument, or nothing but the "/B" switch (and -C DIR), is the full-screen
// program; anything else is a command, or bad usage.
#pragma once
#include <optional>

struct Files;

bool isCommandLine(int argc, char** argv);

// Runs a command: its exit status, 0 done, 1 a file unreadable or damaged
// (what could be read is still used) or no kitchen there, 2 bad usage.
// nullopt: the full-screen program is wanted; it then runs in the directory
// -C named, and argv is left holding only the colour switches.
std::optional<int> runCommandLine(Files& files, int& argc, char** argv);
