#include "console/workers.h"

#include <algorithm>
#include <atomic>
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
    try {
        for (int i = 0; i < wanted; ++i) helpers.emplace_back(takeParts);
    } catch (...) {
        // No more threads to be had: the ones started and this one do it all.
    }
    takeParts();
    for (auto& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}
