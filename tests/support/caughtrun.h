// The command line run inside the test's process, on the Files it is given,
// with its standard error caught: the exit status and what a user would
// read on the terminal. Header only, so that the fuzz targets, which link
// no test library, use it too.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/cli.h"
#include "console/platform/files.h"

struct CaughtRun {
    int status = -1; // -1: the arguments asked for the full-screen program
    std::string err;
};

// args without the program's name. The standard error goes to err.txt in
// the current directory for the run, and the file is removed after.
inline CaughtRun runCommandCaught(Files& files, std::vector<std::string> args) {
    args.insert(args.begin(), "zarvo");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stderr);
    const int saved = dup(2);
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    close(err);
    int argc = int(args.size());
    const std::optional<int> rc = runCommandLine(files, argc, argv.data());
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    CaughtRun r;
    r.status = rc ? *rc : -1;
    const int fd = open("err.txt", O_RDONLY);
    char buf[4096];
    for (ssize_t got; fd >= 0 && (got = read(fd, buf, sizeof buf)) > 0;) r.err.append(buf, size_t(got));
    if (fd >= 0) close(fd);
    unlink("err.txt");
    return r;
}
