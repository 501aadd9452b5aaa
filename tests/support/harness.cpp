/*
 * Gives tests a scratch directory, file-size limits, child processes and a way to run the program
 * on a scripted console. TempDir changes the working directory of the whole process and puts the
 * old one back, so nested ones must end in reverse order. Headless lets a run end either by
 * finishing or by ScriptExhausted, and the screen can be read from the console's grid afterwards
 * in both cases.
 */
#include "support/harness.h"

#include <climits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "storage/settings.h"
#include "app/cli.h"
#include "app/zarvo.h"

TempDir::TempDir() {
    char buf[PATH_MAX];
    old_ = getcwd(buf, sizeof buf) ? buf : "/";
    std::string tmpl = (std::filesystem::temp_directory_path() / "zarvo-test-XXXXXX").string();
    std::vector<char> t(tmpl.begin(), tmpl.end());
    t.push_back('\0');
    if (!mkdtemp(t.data())) std::abort();
    path_ = t.data();
    if (chdir(path_.c_str()) != 0) std::abort();
}

FileSizeLimit::FileSizeLimit(long bytes) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    oldCur_ = long(old.rlim_cur);
    oldMax_ = long(old.rlim_max);
    // With the signal ignored, a write past the limit returns an error instead of ending the test
    // process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old;
    // Only the soft limit changes; the hard one stays, so the destructor may raise the soft one
    // again without privileges.
    lim.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit old{rlim_t(oldCur_), rlim_t(oldMax_)};
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler_);
}

int runInChild(const std::function<int()>& f) {
    // Flushed before the fork, or the child would hold a copy of the buffered output that could be
    // written twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    // _Exit skips the exit handlers and static destructors the child has copied from the parent.
    if (pid == 0) std::_Exit(f());
    int st = 0;
    while (waitpid(pid, &st, 0) < 0) {
    }
    // A child killed by signal 9 gives 137.
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

void limitFileSizeAsAShellWould(long bytes) {
    // Undoes an ignored signal inherited from the parent, so that going past the limit ends the
    // process.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &lim);
}

TempDir::~TempDir() {
    if (chdir(old_.c_str()) != 0) { /* nothing sensible to do in a destructor */
    }
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

Headless::Headless() = default;
Headless::~Headless() = default;

bool Headless::run(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const ScriptExhausted&) {
        return false;
    }
}

bool Headless::runProgram(const std::vector<std::string>& args, int* exitCode) {
    std::vector<std::string> all{"zarvo"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must not grow after this.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = 0;
    bool done = run([&] {
        // As zarvoMain, with this console in place of the terminal.
        int argc = static_cast<int>(all.size());
        std::optional<int> command = runCommandLine(files, argc, argv.data());
        rc = command ? *command : runFullScreen(platform, argc, argv.data());
    });
    // rc is still 0 when the script ran out, so the returned bool has to be looked at first.
    if (exitCode) *exitCode = rc;
    return done;
}

std::string Headless::rowText(int row) const { return text(row, 1, kScreenCols); }

std::string Headless::text(int row, int col, int len) const {
    std::string s;
    for (int i = 0; i < len && col + i <= kScreenCols; ++i)
        s += static_cast<char>(cellAt(con, row, col + i).ch);
    return s;
}

std::string Headless::dump() const {
    std::string s;
    for (int r = 1; r <= kScreenRows; ++r) {
        for (int c = 1; c <= kScreenCols; ++c) {
            unsigned char ch = cellAt(con, r, c).ch;
            s += (ch >= 32 && ch < 127) ? static_cast<char>(ch) : '.';
        }
        s += '\n';
    }
    return s;
}
