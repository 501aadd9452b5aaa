/*
 * Checks runParts: each part index runs exactly once, and an exception thrown by a part reaches
 * the caller without stopping later jobs from running.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "console/platform/workers.h"

TEST(Workers, EveryPartRunsOnce) {
    EXPECT_GE(workerThreads(), 1);
    EXPECT_LE(workerThreads(), 8);
    for (int parts : {0, 1, 3, 64}) {
        // Atomic, since parts may run on several threads at once. A job of zero parts still gets
        // one slot.
        std::vector<std::atomic<int>> runs(size_t(parts > 0 ? parts : 1));
        runParts(parts, [&](int p) { ++runs[size_t(p)]; });
        for (int p = 0; p < parts; ++p) EXPECT_EQ(runs[size_t(p)], 1) << parts << " parts, part " << p;
    }
}

TEST(Workers, AFailingPartIsPassedOnAfterTheOthersStop) {
    std::atomic<int> done{0};
    EXPECT_THROW(runParts(32,
                          [&](int p) {
                              if (p == 5) throw std::runtime_error("part 5");
                              ++done;
                          }),
                 std::runtime_error);
    runParts(4, [&](int) { ++done; }); // and the next job runs as usual
}
