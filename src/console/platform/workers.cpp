#include "console/platform/workers.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

int workerThreads() {
    // The cores this process may run on (taskset, a container's CPU set),
    // not merely those the machine has.
    static const int n = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                      : int(std::thread::hardware_concurrency());
        return std::clamp(cores, 1, 8);
    }();
    return n;
}

namespace {

// Starts a thread with the terminal's signals blocked, so that their
// handlers run on the main thread only; faults stay with whoever makes
// them. Throws as std::thread does when no thread is to be had.
template <class F> std::thread startHelper(F&& f) {
    sigset_t outside, before;
    sigemptyset(&outside);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE, SIGCHLD, SIGALRM})
        sigaddset(&outside, sig);
    pthread_sigmask(SIG_BLOCK, &outside, &before);
    struct Restore {
        sigset_t* mask;
        ~Restore() { pthread_sigmask(SIG_SETMASK, mask, nullptr); }
    } restore{&before};
    return std::thread(std::forward<F>(f));
}

} // namespace

void runParts(int parts, const std::function<void(int part)>& work) {
    if (parts <= 0) return;
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto takeParts = [&] {
        for (int p; (p = next.fetch_add(1)) < parts;) {
            try {
                work(p);
            } catch (...) {
                std::lock_guard<std::mutex> hold(failureLock);
                if (!failure) failure = std::current_exception();
                next = parts; // the rest is not worth doing
            }
        }
    };
    std::vector<std::thread> helpers;
    const int wanted = std::min(parts, workerThreads()) - 1;
    try {
        for (int i = 0; i < wanted; ++i) helpers.push_back(startHelper(takeParts));
    } catch (...) {
        // No more threads to be had: the ones started and this one do it all.
    }
    takeParts();
    for (auto& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}

BackgroundJob::BackgroundJob(std::function<void()> job) : job_(std::move(job)) {
    auto run = [this] {
        try {
            job_();
        } catch (...) {
            failure_ = std::current_exception();
        }
    };
    try {
        thread_ = startHelper(run);
    } catch (...) {
        run();
    }
}

BackgroundJob::~BackgroundJob() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundJob::finish() {
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}
