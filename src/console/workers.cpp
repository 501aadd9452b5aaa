#include "console/workers.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

int workerThreads() {
    static const int n = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    return n;
}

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
    // The helpers start with the terminal's signals blocked, so that their
    // handlers run on this thread only; faults stay with whoever makes them.
    sigset_t outside, before;
    sigemptyset(&outside);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE, SIGCHLD, SIGALRM})
        sigaddset(&outside, sig);
    pthread_sigmask(SIG_BLOCK, &outside, &before);
    try {
        for (int i = 0; i < wanted; ++i) helpers.emplace_back(takeParts);
    } catch (...) {
        // No more threads to be had: the ones started and this one do it all.
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    takeParts();
    for (auto& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}
