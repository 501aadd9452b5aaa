/*
 * Runs a program in a forked child with its output sent to files, which are read back after the
 * child has ended, so long output cannot block on a full pipe. Started carries the process id and
 * the file names from the start to the finish. Each start needs exactly one finish, which collects
 * the child and deletes the temporary files.
 */
#include "support/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

// A new empty file of its own for what a run writes.
std::string freshFile() {
    std::string t = ::testing::TempDir() + "/zarvo-run-XXXXXX";
    int fd = mkstemp(t.data());
    if (fd < 0) std::abort();
    close(fd);
    return t;
}

} // namespace

Started startProcess(const std::string& program, const std::vector<std::string>& args,
                     const std::string& stdoutTo, const std::function<void()>& setUp) {
    Started s;
    s.ownOut = stdoutTo.empty();
    s.outPath = s.ownOut ? freshFile() : stdoutTo;
    s.errPath = freshFile();
    s.pid = fork();
    if (s.pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(s.outPath.c_str(), O_WRONLY | O_CREAT | (s.ownOut ? O_TRUNC : 0), 0644);
        int err = open(s.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setsid(); // no controlling terminal
        // Runs after the redirection, so what setUp prints goes to the same files as the program's
        // output.
        if (setUp) setUp();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        // Reached only when execvp fails; 127 is what a shell reports for a command not found.
        _exit(127);
    }
    return s;
}

ProcessRun finishProcess(const Started& s) {
    ProcessRun r;
    int st = 0;
    waitpid(s.pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.err = slurp(s.errPath);
    // A file named by the caller is neither read back nor removed.
    if (s.ownOut) {
        r.out = slurp(s.outPath);
        std::remove(s.outPath.c_str());
    }
    std::remove(s.errPath.c_str());
    return r;
}
