// The command line: commands that read the kitchen's files in the current
// directory, write text to standard output (or a file given with -o) and
// need no terminal. The first argument other than the "/B" switch is a
// command or an option; without one the full-screen program runs as always.
#pragma once

bool isCommandLine(int argc, char** argv);
// Exit status: 0 done, 1 a file unreadable or damaged (what could be read is
// still used), 2 bad usage.
int runCommandLine(int argc, char** argv);
