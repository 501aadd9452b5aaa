// The command line run as the built program: its exit status, what it
// printed, and the CSV it wrote.
#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/dates.h"
#include "support/csvtable.h"
#include "support/process.h"

namespace clirun {

using ::cell;
using ::parseCsv;
using ::ProcessRun;
using ::slurp;
using ::Started;
using ::Table;

// The program with these arguments in the current directory; no terminal,
// standard input empty. setUp runs in the child before the program starts.
inline Started startZarvo(const std::vector<std::string>& args, const std::string& stdoutTo = "",
                          const std::function<void()>& setUp = {}) {
    return startProcess(ZARVO_BIN, args, stdoutTo, setUp);
}

inline ProcessRun finish(const Started& s) {
    return finishProcess(s);
}

inline ProcessRun zarvo(const std::vector<std::string>& args, const std::string& stdoutTo = "",
                        const std::function<void()>& setUp = {}) {
    return finish(startZarvo(args, stdoutTo, setUp));
}

// The run said this on standard error.
inline void expectSaid(const ProcessRun& r, const std::string& text) {
    EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
}

// The CSV a successful run writes.
inline Table csvOf(const std::vector<std::string>& args) {
    ProcessRun r = zarvo(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return parseCsv(r.out);
}

inline std::map<std::string, std::string> filesOf(const std::string& dir) {
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        m[e.path().filename().string()] = slurp(e.path().string());
    return m;
}

// The files without the lock file when it names no one: what a refused
// command leaves, whether it had taken the kitchen or not.
inline std::map<std::string, std::string> withoutIdleLockFile(std::map<std::string, std::string> files) {
    auto lock = files.find("ZARVO.LCK");
    if (lock != files.end() && lock->second.empty()) files.erase(lock);
    return files;
}

// A run that must change nothing: exit status 1, each of said on standard
// error, nothing on standard output, every file of the current directory
// as it was. what names the case in a failure.
inline void expectNothingWritten(const std::vector<std::string>& args, const std::vector<std::string>& said,
                                 const std::string& what) {
    const auto before = filesOf(".");
    ProcessRun r = zarvo(args);
    EXPECT_EQ(r.status, 1) << what << "\n" << r.err;
    for (const auto& s : said) EXPECT_NE(r.err.find(s), std::string::npos) << what << "\n" << r.err;
    EXPECT_EQ(r.out, "") << what;
    EXPECT_EQ(withoutIdleLockFile(filesOf(".")), before) << what;
}

inline int today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return dayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

} // namespace clirun
