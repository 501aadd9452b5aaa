// Writes that fail, through the whole program: each says so, none is
// announced as done, and the files keep what they held.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>

#include "storage/settings.h"
#include "console/printer.h"
#include "fixtures.h"
#include "support/harness.h"

namespace {

// Sets or clears the immutable flag: even root cannot write such a file.
bool setImmutable(const char* name, bool on) {
    int fd = open(name, O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

std::string sortedByDescription() {
    std::string s(54, '\0');
    s[0] = 12;
    return s;
}

} // namespace

TEST(FailedWrites, SaidAndNeverAnnouncedAsDone) {
    struct Case {
        const char* what;
        const char* blocked;  // "" or a file (or ".") made immutable
        bool fullDisk;        // no file may grow past a few bytes
        std::function<void(HeadlessBackend&)> keys;
        const char* failure;
        const char* success;
    };
    const Case cases[] = {
        {"editing an ingredient", "INGRED.DAT", false,
         [](HeadlessBackend& hb) { hb.key(kKeyEnter).key(kKeyCtrlHome).type("Dill").key(kKeyF6); },
         "NOT saved", "Ingredient saved."},
        {"deleting an ingredient", "INGRED.DAT", false,
         [](HeadlessBackend& hb) { hb.key(kKeyF4).type("y"); }, "could not be deleted", ""},
        {"changing the sort order", "", true,
         [](HeadlessBackend& hb) { hb.key(kKeyF2).key(kKeyDown).key(kKeyEnter); },
         "sort order could not be saved", "DESCRIPTION           DEPT      VENDOR"},
        {"the export", "", true, [](HeadlessBackend& hb) { hb.key(kKeyF8).type("y"); },
         "INGRED.TXT could not be written", "Ingredients were written"},
        {"sort order, directory closed to new files", ".", false,
         [](HeadlessBackend& hb) { hb.key(kKeyF2).key(kKeyDown).key(kKeyEnter); },
         "sort order could not be saved", "DESCRIPTION           DEPT      VENDOR"},
        {"export, directory closed to new files", ".", false,
         [](HeadlessBackend& hb) { hb.key(kKeyF8).type("y"); }, "INGRED.TXT could not be written",
         "Ingredients were written"},
        {"the print settings", "", true,
         [](HeadlessBackend& hb) { hb.key(kKeyF10).key(kKeyF10); },
         "print settings could not be saved", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        settings() = Settings{};
        const std::string ingredients = ingredientFileOf(3);
        dir.write("INGRED.DAT", ingredients);
        dir.write("SETUP.DAT", sortedByDescription());
        dir.write("INGRED.TXT", "old\r\n");
        if (*c.blocked && !setImmutable(c.blocked, true)) {
            GTEST_SKIP() << "the file system keeps no immutable flag";
        }
        std::unique_ptr<FileSizeLimit> disk;
        if (c.fullDisk) disk = std::make_unique<FileSizeLimit>(40);
        setPrinterPort(1, std::make_unique<MemoryPrinter>());
        Headless h;
        Seen seen(h);
        h.hb.key(' ').type("1").key(kKeyHome);
        c.keys(h.hb);
        h.hb.gapTicks(200).key(kKeyEsc);
        EXPECT_FALSE(h.runProgram()) << c.what;
        disk.reset();
        if (*c.blocked) setImmutable(c.blocked, false);
        setPrinterPort(1, nullptr);
        EXPECT_TRUE(seen.has(c.failure)) << c.what << "\n" << h.dump();
        if (*c.success) {
            EXPECT_FALSE(seen.has(c.success)) << c.what;
        }
        EXPECT_EQ(dir.read("INGRED.DAT"), ingredients) << c.what;
        EXPECT_EQ(dir.read("SETUP.DAT"), sortedByDescription()) << c.what;
        EXPECT_EQ(dir.read("INGRED.TXT"), "old\r\n") << c.what;
    }
    settings() = Settings{};
}
