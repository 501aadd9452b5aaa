// The program's entry: start-up, title, main menu, quit.
#pragma once

// Runs the whole program on the backend already installed (the terminal
// backend when none is). Returns the process exit code.
int zarvoMain(int argc, char** argv);
