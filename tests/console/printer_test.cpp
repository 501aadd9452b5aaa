#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "console/printer.h"
#include "support/harness.h"

namespace {

// Port n's destination for the life of the object.
struct Lpt {
    int port;
    Lpt(int n, const std::string& dest) : port(n) { setenv(var().c_str(), dest.c_str(), 1); }
    // The job ends first, so bytes still held go to this destination; only then are the variable
    // and the port's printer dropped.
    ~Lpt() {
        printerEndJob(port);
        unsetenv(var().c_str());
        setPrinterPort(port, nullptr);
    }
    std::string var() const { return "ZARVO_LPT" + std::to_string(port); }
};

std::string reportLine() {
    std::string s;
    for (int i = 0; i < 80; ++i) s += static_cast<char>('A' + i % 26);
    return s + "\n\r";
}

} // namespace

TEST(Printer, PartialSendThenResumeSendsTheRestOnce) {
    auto owned = std::make_unique<MemoryPrinter>();
    MemoryPrinter* m = owned.get();
    m->failAfter = 20;
    setPrinterPort(2, std::move(owned));
    const std::string line = reportLine();
    ASSERT_EQ(line.size(), 82u);
    int result = 0;
    printText(2, line, result);
    EXPECT_EQ(result, 20);
    EXPECT_FALSE(printerReady(2));
    m->failAfter = -1;
    EXPECT_TRUE(printerReady(2));
    // The substr argument is worked out before printText runs, so the old result of 20 still
    // serves as the offset although the same variable receives the outcome: the remaining 62 bytes
    // go out and it becomes -1.
    printText(2, std::string_view(line).substr(result), result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(m->received, line);
    printerEndJob(2);
    EXPECT_EQ(m->endJobs, 1);
    setPrinterPort(2, nullptr);
}

TEST(Printer, PortsOutsideOneToThreeAreNotReady) {
    for (int port : {0, 4, -1}) {
        int result = 7;
        EXPECT_FALSE(printerReady(port));
        printText(port, "ab", result);
        EXPECT_EQ(result, 0);
    }
}

TEST(Printer, FileDestinationsGetExactlyTheTextSent) {
    TempDir td;
    {
        unsetenv("ZARVO_LPT1");
        int result = 0;
        EXPECT_TRUE(printerReady(1));
        printText(1, "abc", result);
        EXPECT_EQ(result, -1);
        printText(1, "def\n\r", result);
        printerEndJob(1);                             // held bytes go out at the end of the job
        EXPECT_EQ(td.read("LPT1.PRN"), "abcdef\n\r"); // appended, no test bytes
    }
    {
        Lpt lpt(1, td.path() + "/spool/report.txt");
        int result = 0;
        // The spool directory does not exist yet. Refused text is not kept for later: the file
        // read at the end holds only the page sent after mkdir.
        EXPECT_FALSE(printerReady(1));
        printText(1, "lost?", result);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(mkdir((td.path() + "/spool").c_str(), 0755), 0);
        EXPECT_TRUE(printerReady(1));
        printText(1, "page 1\f", result);
        EXPECT_EQ(result, -1);
        printerEndJob(1);
        EXPECT_EQ(td.read("spool/report.txt"), "page 1\f");
    }
}

TEST(Printer, UnusableDestinations) {
    TempDir td;
    // A directory, a bar with no command, a bar with only blanks, and a device that opens normally
    // but fails writes with ENOSPC. A successful open is therefore not enough to call a port
    // ready.
    for (const std::string& dest :
         {td.path(), std::string("|"), std::string("|  "), std::string("/dev/full")}) {
        Lpt lpt(2, dest);
        EXPECT_FALSE(printerReady(2)) << dest;
        int result = 0;
        printText(2, "hello", result);
        EXPECT_EQ(result, 0) << dest;
    }
    Lpt lpt(2, "/dev/null");
    EXPECT_TRUE(printerReady(2));
}

TEST(Printer, CommandGetsTheReportOnItsInput) {
    TempDir td;
    Lpt lpt(3, "|cat >> '" + td.path() + "/out.txt'");
    for (const char* job : {"job 1\n\r\f", "job 2\n\r\f"}) {
        EXPECT_TRUE(printerReady(3));
        int result = 0;
        printText(3, std::string(job).substr(0, 4), result);
        EXPECT_EQ(result, -1);
        printText(3, std::string(job).substr(4), result);
        EXPECT_EQ(result, -1);
        printerEndJob(3);
    }
    EXPECT_EQ(td.read("out.txt"), "job 1\n\r\fjob 2\n\r\f");
}

// ZARVO_LPTn_TEXT=utf-8 makes that port's output UTF-8 text with LF line
// ends for a print system; the other ports keep their exact bytes.
TEST(Printer, Utf8TextIsPerPort) {
    TempDir td;
    Lpt text(3, "|cat >> '" + td.path() + "/text.txt'");
    Lpt exact(2, td.path() + "/exact.prn");
    setenv("ZARVO_LPT3_TEXT", "utf-8", 1);
    const std::string job = "Caf\x82\n\r" + std::string(4, ' ') + "Page  1\r\f" + "tail";
    for (int port : {2, 3}) {
        EXPECT_TRUE(printerReady(port));
        int result = 0;
        for (size_t at = 0; at < job.size(); at += 5) {
            printText(port, job.substr(at, 5), result);
            EXPECT_EQ(result, -1) << port;
        }
        EXPECT_TRUE(printerEndJob(port));
    }
    unsetenv("ZARVO_LPT3_TEXT");
    EXPECT_EQ(td.read("exact.prn"), job);
    EXPECT_EQ(td.read("text.txt"), "Caf\xC3\xA9\n    Page  1\n\ftail\n");
}

// A command that took the whole report but then failed says so at the end.
TEST(Printer, CommandExitStatusEndsTheJob) {
    struct Case {
        const char* command;
        bool ok;
    };
    const Case cases[] = {{"|cat >/dev/null", true},
                          {"|cat >/dev/null; exit 3", false},
                          {"|cat >/dev/null; kill -9 $$", false}};
    // cat reads to the end in each case, so printText reports -1 and only printerEndJob can tell
    // the cases apart. $$ is the shell's own pid, so the last command dies by a signal instead of
    // returning a status.
    for (const Case& c : cases) {
        Lpt lpt(3, c.command);
        ASSERT_TRUE(printerReady(3)) << c.command;
        int result = 0;
        printText(3, reportLine(), result);
        EXPECT_EQ(result, -1) << c.command;
        EXPECT_EQ(printerEndJob(3), c.ok) << c.command;
    }
}

TEST(Printer, CommandThatStopsReadingIsAPartialSend) {
    Lpt lpt(3, "|exit 3");
    // More than a pipe holds, so the send must notice the reader is gone.
    const std::string report(4 << 20, 'x');
    int result = 0;
    printText(3, report, result);
    EXPECT_GE(result, 0);
    EXPECT_LT(result, static_cast<int>(report.size()));
    printerEndJob(3);
}

TEST(Printer, NamedPipeWhoseReaderLeavesIsAPartialSend) {
    TempDir td;
    const std::string fifo = td.path() + "/lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A non-blocking open for reading succeeds with no writer present, and doing it before the
    // fork means a reader exists when the printer opens the pipe.
    int rd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(rd, 0);
    pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // A spooler that takes the first bytes and goes away.
        fcntl(rd, F_SETFL, fcntl(rd, F_GETFL) & ~O_NONBLOCK);
        char buf[1000];
        size_t got = 0;
        while (got < sizeof buf) {
            ssize_t n = read(rd, buf, sizeof buf - got);
            if (n < 0) break;
            got += static_cast<size_t>(n); // 0 until the writer comes
        }
        _exit(0);
    }
    // If the parent kept its copy open, the pipe would still have a reader after the child left,
    // and the write would stall instead of failing.
    close(rd);
    Lpt lpt(1, fifo);
    // More than a pipe holds: the write is still going when the reader leaves.
    const std::string report(4 << 20, 'x');
    int result = 0;
    printText(1, report, result);
    waitpid(reader, nullptr, 0);
    EXPECT_GE(result, 0);
    EXPECT_LT(result, static_cast<int>(report.size()));
}

TEST(Printer, DestinationThatStopsTakingBytesTimesOut) {
    // A reader that stays but never reads: the send must end, partial, so the
    // not-ready dialogue can offer resume or cancel.
    TempDir td;
    const std::string fifo = td.path() + "/lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int rd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(rd, 0);
    setPrinterTimeoutMs(20);
    {
        Lpt lpt(2, fifo);
        const std::string report(1 << 20, 'x');
        int result = 0;
        printText(2, report, result);
        EXPECT_GT(result, 0);
        EXPECT_LT(result, static_cast<int>(report.size()));
        // Once the reader takes some, the rest can be resumed.
        char buf[4096];
        // Taking bytes out of the full pipe makes room for the 100 sent next, which start at the
        // first byte not yet accepted.
        EXPECT_GT(read(rd, buf, sizeof buf), 0);
        int more = 0;
        printText(2, report.substr(static_cast<size_t>(result), 100), more);
        EXPECT_EQ(more, -1);
    }
    // The time-out is process-wide, so it goes back to 5 s, but only after Lpt has ended its job
    // under the short one.
    setPrinterTimeoutMs(5000);
    close(rd);
}
