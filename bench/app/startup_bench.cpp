// Start-up to the main menu as a whole process: the benchmark binary runs
// itself as a child that starts the program headless, waits for the title,
// opens the main menu and quits. CPU time and peak memory come from the
// child's resource usage.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/zarvo.h"
#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "support/screen.h"

extern char** environ;

namespace {

constexpr const char* kChildVar = "ZARVO_BENCH_STARTUP_CHILD";

int childMain() {
    BenchScreen screen;
    screen.hb.key(' ').key(kKeyEsc).key('Y'); // title, menu, quit box, yes
    Platform p{screen.con, screen.printers, screen.files, {}, {}};
    char arg0[] = "zarvo";
    char* argv[] = {arg0, nullptr};
    int rc = runFullScreen(p, 1, argv);
    return rc;
}

// Runs before the benchmark library sees the command line.
const bool kIsChild = [] {
    if (const char* v = std::getenv(kChildVar); v && *v) std::_Exit(childMain());
    return false;
}();

void BM_StartupToMainMenu(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zarvo-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path old = fs::current_path();
    fs::current_path(dir);

    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    envText.push_back(std::string(kChildVar) + "=1");
    std::vector<char*> envp;
    for (auto& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    char* argv[] = {exe, nullptr};

    double cpuMs = 0, worstCpuMs = 0;
    long peakKiB = 0;
    int runs = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, exe, nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("cannot start the child");
            break;
        }
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not quit cleanly");
            break;
        }
        double ms = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
        cpuMs += ms;
        worstCpuMs = std::max(worstCpuMs, ms);
        peakKiB = std::max(peakKiB, ru.ru_maxrss);
        ++runs;
    }
    fs::current_path(old);
    fs::remove_all(dir);
    if (runs) {
        state.counters["cpu_ms"] = cpuMs / runs;
        state.counters["worst_cpu_ms"] = worstCpuMs;
        state.counters["peak_MiB"] = peakKiB / 1024.0;
    }
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

} // namespace
