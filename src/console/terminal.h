// The terminal backend: the console grid drawn on the terminal device
// (/dev/tty in raw mode), keys and mouse read from it.
#pragma once
#include <memory>

#include "console/backend.h"

// Opens the terminal and takes it over (alternate screen, raw mode, mouse
// reports). nullptr when there is no terminal. One backend at a time: a
// later one, after restoreTerminal, takes the terminal over again.
std::unique_ptr<Backend> terminalBackend();

// Gives the terminal back as it was: mouse reports off, pending input
// drained, modes restored. Safe to call more than once; also done on exit,
// on fatal signals and from std::terminate.
void restoreTerminal();
