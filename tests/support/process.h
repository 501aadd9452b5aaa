// Programs run as child processes: the built program, the browser, tidy.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct ProcessRun {
    int status = -1; // the exit status; 128 + the signal when killed
    std::string out, err;
};

// A whole file's bytes ("" when it cannot be read).
std::string slurp(const std::string& path);

// A program started and not yet waited for.
struct Started {
    pid_t pid = -1;
    std::string outPath, errPath;
    bool ownOut = true; // standard output went to a file of our own
};

// Starts program (found on PATH when it has no slash) with these arguments
// in the current directory, with no terminal and standard input empty.
// Standard output is kept for finishProcess, or appended to the file
// stdoutTo. setUp runs in the child before the program starts.
Started startProcess(const std::string& program, const std::vector<std::string>& args,
                     const std::string& stdoutTo = "", const std::function<void()>& setUp = {});
// Waits for it: its exit status, standard output and standard error.
ProcessRun finishProcess(const Started& s);

inline ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::string& stdoutTo = "",
                             const std::function<void()>& setUp = {}) {
    return finishProcess(startProcess(program, args, stdoutTo, setUp));
}
