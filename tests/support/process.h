// Programs run as child processes: the built program, the browser, tidy.
#pragma once
#include <string>
#include <vector>

struct ProcessRun {
    int status = -1; // the exit status; 128 + the signal when killed
    std::string out, err;
};

// A whole file's bytes ("" when it cannot be read).
std::string slurp(const std::string& path);

// Runs program (found on PATH when it has no slash) with these arguments in
// the current directory, with no terminal and standard input empty.
// Standard output is kept in out, or appended to the file stdoutTo.
ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::string& stdoutTo = "");
