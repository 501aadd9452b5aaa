// The command line run as the built program: its exit status, what it
// printed, and the CSV it wrote.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "forms/datenum.h"

namespace clirun {

struct ProcessRun {
    int status = -1;
    std::string out, err;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The program with these arguments in the current directory; no terminal,
// standard input empty. setUp runs in the child before the program starts.
struct Started {
    pid_t pid = -1;
    std::string outPath, errPath;
    bool ownOut = true; // standard output went to a file of our own
};
inline Started startZarvo(const std::vector<std::string>& args, const std::string& stdoutTo = "",
                   const std::function<void()>& setUp = {}) {
    static int runs = 0;
    std::string base = ::testing::TempDir() + "/zarvo-cli-" + std::to_string(getpid()) + "-" +
                       std::to_string(++runs);
    Started s;
    s.ownOut = stdoutTo.empty();
    s.outPath = s.ownOut ? base + ".out" : stdoutTo;
    s.errPath = base + ".err";
    s.pid = fork();
    if (s.pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(s.outPath.c_str(), O_WRONLY | O_CREAT | (s.ownOut ? O_TRUNC : 0), 0644);
        int err = open(s.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setsid(); // no controlling terminal
        if (setUp) setUp();
        std::vector<char*> argv{const_cast<char*>(ZARVO_BIN)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZARVO_BIN, argv.data());
        _exit(127);
    }
    return s;
}

inline ProcessRun finish(const Started& s) {
    ProcessRun r;
    int st = 0;
    waitpid(s.pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.err = slurp(s.errPath);
    if (s.ownOut) {
        r.out = slurp(s.outPath);
        std::remove(s.outPath.c_str());
    }
    std::remove(s.errPath.c_str());
    return r;
}

inline ProcessRun zarvo(const std::vector<std::string>& args, const std::string& stdoutTo = "",
                 const std::function<void()>& setUp = {}) {
    return finish(startZarvo(args, stdoutTo, setUp));
}

// The run said this on standard error.
inline void expectSaid(const ProcessRun& r, const std::string& text) {
    EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
}

// RFC 4180 as written here: quoted or bare fields, doubled quotes, LF ends.
using Table = std::vector<std::vector<std::string>>;
inline Table parseCsv(const std::string& s) {
    Table t;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quoted) {
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            EXPECT_TRUE(field.empty() && !wasQuoted) << "quote inside a field at " << i;
            quoted = wasQuoted = true;
        } else if (c == ',' || c == '\n') {
            row.push_back(field);
            field.clear();
            wasQuoted = false;
            if (c == '\n') {
                t.push_back(row);
                row.clear();
            }
        } else {
            EXPECT_NE(c, '\r') << "CR in the output";
            EXPECT_FALSE(wasQuoted) << "text after a closing quote at " << i;
            field += c;
        }
    }
    EXPECT_TRUE(row.empty() && field.empty() && !quoted) << "output does not end with a line end";
    for (const auto& r : t) EXPECT_EQ(r.size(), t[0].size()) << "ragged row";
    return t;
}

// The CSV a successful run writes.
inline Table csvOf(const std::vector<std::string>& args) {
    ProcessRun r = zarvo(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return parseCsv(r.out);
}

// A column by its header name.
inline std::string cell(const Table& t, size_t row, const std::string& name) {
    for (size_t c = 0; c < t[0].size(); ++c)
        if (t[0][c] == name) return t[row][c];
    ADD_FAILURE() << "no column " << name;
    return "";
}

inline std::map<std::string, std::string> filesOf(const std::string& dir) {
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        m[e.path().filename().string()] = slurp(e.path().string());
    return m;
}

inline int today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return dayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

} // namespace clirun
