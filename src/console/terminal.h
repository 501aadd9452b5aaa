// The terminal backend: the console grid drawn on the terminal device
// (/dev/tty in raw mode), keys and mouse read from it.
#pragma once
#include "console/backend.h"

// Opens the terminal and takes it over (alternate screen, raw mode, mouse
// reports). nullptr when there is no terminal. Later calls return the same
// backend, taking the terminal over again if it was given back.
Backend* terminalBackend();

// Gives the terminal back as it was: mouse reports off, pending input
// drained, modes restored. Safe to call more than once; also done on exit,
// on fatal signals and from std::terminate.
void restoreTerminal();
