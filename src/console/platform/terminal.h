// The terminal backend: the console grid drawn on the terminal device
// (/dev/tty in raw mode), keys and mouse read from it.
#pragma once
#include <memory>
#include <string>

#include "console/platform/backend.h"

// Opens the terminal and takes it over (alternate screen where it has one,
// raw mode, mouse reports where it has them), with what the terminfo
// database says of TERM. nullptr when there is no terminal, or one the
// screens cannot be drawn on: why then goes to refusal, as a clause for a
// message ("there is no terminal to draw on"). One backend at a time: a
// later one, after restoreTerminal, takes the terminal over again.
std::unique_ptr<Backend> terminalBackend(std::string* refusal = nullptr);

// Gives the terminal back as it was: mouse reports off, pending input
// drained, modes restored. Safe to call more than once; also done on exit,
// on fatal signals and from std::terminate.
void restoreTerminal();
