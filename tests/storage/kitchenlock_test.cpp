// ZARVO.LCK: the kitchen held by one open of the file at a time, what the
// lock file tells others, and the data lock seen from another process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "console/platform/console.h"
#include "storage/kitchenlock.h"
#include "storage/randomio.h"
#include "support/harness.h"

namespace {

// A child process that takes something and calls held() while it holds
// it; held() returns when the parent lets the child go. The parent goes on
// once the child holds.
using Hold = std::function<void(const std::function<void()>& held)>;
struct Holder {
    pid_t pid = -1;
    int ready = -1, go = -1;
    explicit Holder(const Hold& hold) {
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(up[0]);
            close(down[1]);
            hold([&] {
                char c = 1;
                (void)!write(up[1], &c, 1);
                (void)!read(down[0], &c, 1); // until the parent lets go, or dies
            });
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        ready = up[0];
        go = down[1];
        char c = 0;
        (void)!read(ready, &c, 1);
    }
    // Ends the child as the system would end a killed one.
    void kill9() {
        kill(pid, SIGKILL);
        int st = 0;
        waitpid(pid, &st, 0);
        pid = -1;
    }
    ~Holder() {
        if (pid > 0) {
            char c = 1;
            (void)!write(go, &c, 1);
            int st = 0;
            waitpid(pid, &st, 0);
        }
        close(ready);
        close(go);
    }
};

// True once the system's lock table shows a lock on the file waiting for
// another (a line with "->" for its inode); false if none shows up in a
// long while.
bool someoneWaitsOn(const char* name) {
    struct stat st;
    if (stat(name, &st) != 0) return false;
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    for (int tries = 0; tries < 2000000; ++tries) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return true;
        std::this_thread::yield();
    }
    return false;
}

} // namespace

// Two opens of ZARVO.LCK exclude each other as two processes do; the one
// that finds the kitchen taken reads who holds it, and once that one lets
// go the file names no one and the kitchen can be taken.
TEST(KitchenLock, OneHolderAtATimeAndTheOthersAreTold) {
    Disk disk;
    TempDir dir;
    KitchenLock first, second;
    KitchenHolder holder;
    ASSERT_EQ(takeKitchen(disk.files, first, "the full-screen program", "2027-01-04 09:30", holder),
              KitchenTake::Held);
    const std::string me = std::to_string(getpid());
    EXPECT_NE(dir.read("ZARVO.LCK").find("process " + me + "\n"), std::string::npos) << dir.read("ZARVO.LCK");
    EXPECT_NE(dir.read("ZARVO.LCK").find("what the full-screen program\n"), std::string::npos);

    ASSERT_EQ(takeKitchen(disk.files, second, "zarvo restore", "2027-01-04 09:31", holder),
              KitchenTake::InUse);
    EXPECT_EQ(holder.pid, me);
    EXPECT_EQ(holder.since, "2027-01-04 09:30");
    EXPECT_EQ(holder.what, "the full-screen program");
    const std::string said = holderText(holder);
    EXPECT_EQ(said.rfind("the full-screen program (process " + me + " of ", 0), 0u) << said;
    EXPECT_NE(said.find(", since 2027-01-04 09:30)"), std::string::npos) << said;

    releaseKitchen(disk.files, first);
    EXPECT_EQ(dir.read("ZARVO.LCK"), "");
    EXPECT_EQ(takeKitchen(disk.files, second, "zarvo restore", "2027-01-04 09:32", holder),
              KitchenTake::Held);
    releaseKitchen(disk.files, second);
    EXPECT_EQ(dir.read("ZARVO.LCK"), "");
}

TEST(KitchenLock, HolderTextWithWhatTheFileLeftOut) {
    const struct {
        KitchenHolder h;
        const char* said;
    } cases[] = {
        {{}, "another copy of ZARVO"},
        {{"12", "", "", "", "zarvo import prices"}, "zarvo import prices (process 12)"},
        {{"12", "anna", "pass", "2027-01-04 09:30", ""},
         "another copy of ZARVO (process 12 of anna on pass, since 2027-01-04 09:30)"},
        {{"", "", "", "2027-01-04 09:30", "the full-screen program"}, "the full-screen program (since 2027-01-04 09:30)"},
    };
    for (const auto& c : cases) EXPECT_EQ(holderText(c.h), c.said);
}

// Another process holding the kitchen is seen, and named; killed with
// SIGKILL it leaves the kitchen free at once, and its notes are written over.
TEST(KitchenLock, AnotherProcessHoldsItUntilItDies) {
    Disk disk;
    TempDir dir;
    Holder child([](const std::function<void()>& held) {
        Disk disk; // the other process's own files
        KitchenLock lock;
        KitchenHolder h;
        if (takeKitchen(disk.files, lock, "the full-screen program", "2027-01-04 10:00", h) ==
            KitchenTake::Held)
            held();
    });
    KitchenLock lock;
    KitchenHolder holder;
    ASSERT_EQ(takeKitchen(disk.files, lock, "zarvo import prices", "now", holder), KitchenTake::InUse);
    EXPECT_EQ(holder.pid, std::to_string(child.pid));
    child.kill9();
    ASSERT_EQ(takeKitchen(disk.files, lock, "zarvo import prices", "now", holder), KitchenTake::Held);
    EXPECT_NE(dir.read("ZARVO.LCK").find("what zarvo import prices\n"), std::string::npos);
    releaseKitchen(disk.files, lock);
}

// The data lock as another process sees it: a pass holds it shared, a
// series of changes exclusively, and a run that only reads never takes it
// exclusively, so it can never wait for a reader that waits for it.
TEST(KitchenLock, DataPassesAsOthersSeeThem) {
    Disk disk;
    TempDir dir;
    dir.write("ZARVO.LCK", "");
    struct Case {
        const char* what;
        bool exclusive, readOnly;
        RangeLock seen;
    };
    const Case cases[] = {
        {"a reading pass", false, false, RangeLock::Shared},
        {"a series of changes", true, false, RangeLock::Exclusive},
        {"changes asked for by a run that only reads", true, true, RangeLock::None},
    };
    for (const Case& c : cases) {
        Holder child([&](const std::function<void()>& held) {
            Disk disk; // the other process's own files
            if (c.readOnly) readFilesOnly(disk.files);
            KitchenLock lock;
            if (!shareKitchen(disk.files, lock)) return;
            DataPass pass(disk.files, c.exclusive);
            held();
        });
        int h = openFile(disk.files, "ZARVO.LCK");
        ASSERT_GE(h, 0);
        EXPECT_EQ(rangeLockedElsewhere(disk.files, h, 1, 1, RangeLock::Exclusive), c.seen) << c.what;
        EXPECT_EQ(rangeLockedElsewhere(disk.files, h, 0, 1, RangeLock::Exclusive), RangeLock::None) << c.what;
        closeFile(disk.files, h);
    }
}

// With the guard on, a change of a data file waits while another process
// reads at one moment, and goes through once it is done.
TEST(KitchenLock, ChangesWaitForAReadingPass) {
    Disk disk;
    TempDir dir;
    dir.write("ZARVO.LCK", "");
    dir.write("INGRED.DAT", std::string(257, 'a'));
    auto child = std::make_unique<Holder>([](const std::function<void()>& held) {
        Disk disk; // the other process's own files
        KitchenLock lock;
        if (!shareKitchen(disk.files, lock)) return;
        DataPass pass(disk.files);
        held();
    });
    KitchenLock lock;
    KitchenHolder holder;
    ASSERT_EQ(takeKitchen(disk.files, lock, "the full-screen program", "now", holder), KitchenTake::Held);
    int h = openFile(disk.files, "ZARVO.LCK");
    EXPECT_EQ(lockRange(disk.files, h, 1, 1, RangeLock::Exclusive, false), LockResult::Busy);
    // The save waits for the pass in a thread of its own; once the system
    // lists it as waiting, nothing has been written yet. Then the pass ends.
    std::atomic<int> saved{-1};
    std::thread save([&] {
        std::string rec(257, 'b');
        saved = saveRecord(disk.files, "INGRED.DAT", 1, rec.data(), 257) ? 1 : 0;
    });
    EXPECT_TRUE(someoneWaitsOn("ZARVO.LCK"));
    EXPECT_EQ(saved.load(), -1);
    EXPECT_EQ(dir.read("INGRED.DAT"), std::string(257, 'a'));
    child.reset();
    save.join();
    EXPECT_EQ(saved.load(), 1);
    EXPECT_EQ(dir.read("INGRED.DAT"), std::string(257, 'b'));
    closeFile(disk.files, h);
    releaseKitchen(disk.files, lock);
}
