#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "console/platform/printer.h"
#include "support/harness.h"

namespace {

// Port n's destination for the life of the object.
struct Lpt {
    PrinterPorts& ports;
    int port;
    Lpt(PrinterPorts& on, int n, const std::string& dest) : ports(on), port(n) {
        setenv(var().c_str(), dest.c_str(), 1);
    }
    ~Lpt() {
        printerEndJob(ports, port);
        unsetenv(var().c_str());
        setPrinterPort(ports, port, nullptr);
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
    Headless h;
    auto owned = std::make_unique<MemoryPrinter>();
    MemoryPrinter* m = owned.get();
    m->failAfter = 20;
    setPrinterPort(h.printers, 2, std::move(owned));
    const std::string line = reportLine();
    ASSERT_EQ(line.size(), 82u);
    int result = 0;
    printText(h.printers, 2, line, result);
    EXPECT_EQ(result, 20);
    EXPECT_FALSE(printerReady(h.printers, 2));
    m->failAfter = -1;
    EXPECT_TRUE(printerReady(h.printers, 2));
    printText(h.printers, 2, std::string_view(line).substr(result), result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(m->received, line);
    printerEndJob(h.printers, 2);
    EXPECT_EQ(m->endJobs, 1);
    setPrinterPort(h.printers, 2, nullptr);
}

TEST(Printer, PortsOutsideOneToThreeAreNotReady) {
    Headless h;
    for (int port : {0, 4, -1}) {
        int result = 7;
        EXPECT_FALSE(printerReady(h.printers, port));
        printText(h.printers, port, "ab", result);
        EXPECT_EQ(result, 0);
    }
}

TEST(Printer, FileDestinationsGetExactlyTheTextSent) {
    Headless h;
    TempDir td;
    {
        unsetenv("ZARVO_LPT1");
        int result = 0;
        EXPECT_TRUE(printerReady(h.printers, 1));
        printText(h.printers, 1, "abc", result);
        EXPECT_EQ(result, -1);
        printText(h.printers, 1, "def\n\r", result);
        printerEndJob(h.printers, 1);                             // held bytes go out at the end of the job
        EXPECT_EQ(td.read("LPT1.PRN"), "abcdef\n\r"); // appended, no test bytes
    }
    {
        Lpt lpt(h.printers, 1, td.path() + "/spool/report.txt");
        int result = 0;
        EXPECT_FALSE(printerReady(h.printers, 1));
        printText(h.printers, 1, "lost?", result);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(mkdir((td.path() + "/spool").c_str(), 0755), 0);
        EXPECT_TRUE(printerReady(h.printers, 1));
        printText(h.printers, 1, "page 1\f", result);
        EXPECT_EQ(result, -1);
        printerEndJob(h.printers, 1);
        EXPECT_EQ(td.read("spool/report.txt"), "page 1\f");
    }
}

// A file destination is reached through the file system like every file:
// one that cannot be opened is not ready, and one whose writes fail takes
// nothing more (the rest stays for a resume).
TEST(Printer, FileDestinationsGoThroughTheFileSystem) {
    struct Case {
        const char* what;
        FaultyFileSystem::Call kind;
        bool ready;
        int result; // of a send after the readiness test
    };
    const Case cases[] = {
        {"cannot be opened", FaultyFileSystem::Open, false, 0},
        {"takes no bytes", FaultyFileSystem::Write, true, 0},
    };
    for (const Case& c : cases) {
        Headless h;
        TempDir td;
        Lpt lpt(h.printers, 1, td.path() + "/report.txt");
        h.fs.failAt(c.kind, 1, c.kind == FaultyFileSystem::Open ? EACCES : EIO, true);
        EXPECT_EQ(printerReady(h.printers, 1), c.ready) << c.what;
        int result = 7;
        printText(h.printers, 1, std::string(70000, 'x'), result); // more than one block
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_TRUE(h.fs.faultMet()) << c.what;
        h.fs.heal();
        printerEndJob(h.printers, 1);
        EXPECT_EQ(td.read("report.txt"), "") << c.what;
    }
}

TEST(Printer, UnusableDestinations) {
    Headless h;
    TempDir td;
    for (const std::string& dest :
         {td.path(), std::string("|"), std::string("|  "), std::string("/dev/full")}) {
        Lpt lpt(h.printers, 2, dest);
        EXPECT_FALSE(printerReady(h.printers, 2)) << dest;
        int result = 0;
        printText(h.printers, 2, "hello", result);
        EXPECT_EQ(result, 0) << dest;
    }
    Lpt lpt(h.printers, 2, "/dev/null");
    EXPECT_TRUE(printerReady(h.printers, 2));
}

TEST(Printer, CommandGetsTheReportOnItsInput) {
    Headless h;
    TempDir td;
    Lpt lpt(h.printers, 3, "|cat >> '" + td.path() + "/out.txt'");
    for (const char* job : {"job 1\n\r\f", "job 2\n\r\f"}) {
        EXPECT_TRUE(printerReady(h.printers, 3));
        int result = 0;
        printText(h.printers, 3, std::string(job).substr(0, 4), result);
        EXPECT_EQ(result, -1);
        printText(h.printers, 3, std::string(job).substr(4), result);
        EXPECT_EQ(result, -1);
        printerEndJob(h.printers, 3);
    }
    EXPECT_EQ(td.read("out.txt"), "job 1\n\r\fjob 2\n\r\f");
}

// ZARVO_LPTn_TEXT=utf-8 makes that port's output UTF-8 text with LF line
// ends for a print system; the other ports keep their exact bytes.
TEST(Printer, Utf8TextIsPerPort) {
    Headless h;
    TempDir td;
    Lpt text(h.printers, 3, "|cat >> '" + td.path() + "/text.txt'");
    Lpt exact(h.printers, 2, td.path() + "/exact.prn");
    setenv("ZARVO_LPT3_TEXT", "utf-8", 1);
    const std::string job = "Caf\x82\n\r" + std::string(4, ' ') + "Page  1\r\f" + "tail";
    for (int port : {2, 3}) {
        EXPECT_TRUE(printerReady(h.printers, port));
        int result = 0;
        for (size_t at = 0; at < job.size(); at += 5) {
            printText(h.printers, port, job.substr(at, 5), result);
            EXPECT_EQ(result, -1) << port;
        }
        EXPECT_TRUE(printerEndJob(h.printers, port));
    }
    unsetenv("ZARVO_LPT3_TEXT");
    EXPECT_EQ(td.read("exact.prn"), job);
    EXPECT_EQ(td.read("text.txt"), "Caf\xC3\xA9\n    Page  1\n\ftail\n");
}

// A command that took the whole report but then failed says so at the end.
TEST(Printer, CommandExitStatusEndsTheJob) {
    Headless h;
    struct Case {
        const char* command;
        bool ok;
    };
    const Case cases[] = {{"|cat >/dev/null", true},
                          {"|cat >/dev/null; exit 3", false},
                          {"|cat >/dev/null; kill -9 $$", false}};
    for (const Case& c : cases) {
        Lpt lpt(h.printers, 3, c.command);
        ASSERT_TRUE(printerReady(h.printers, 3)) << c.command;
        int result = 0;
        printText(h.printers, 3, reportLine(), result);
        EXPECT_EQ(result, -1) << c.command;
        EXPECT_EQ(printerEndJob(h.printers, 3), c.ok) << c.command;
    }
}

TEST(Printer, CommandThatStopsReadingIsAPartialSend) {
    Headless h;
    Lpt lpt(h.printers, 3, "|exit 3");
    // More than a pipe holds, so the send must notice the reader is gone.
    const std::string report(4 << 20, 'x');
    int result = 0;
    printText(h.printers, 3, report, result);
    EXPECT_GE(result, 0);
    EXPECT_LT(result, static_cast<int>(report.size()));
    printerEndJob(h.printers, 3);
}

TEST(Printer, NamedPipeWhoseReaderLeavesIsAPartialSend) {
    Headless h;
    TempDir td;
    const std::string fifo = td.path() + "/lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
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
    close(rd);
    Lpt lpt(h.printers, 1, fifo);
    // More than a pipe holds: the write is still going when the reader leaves.
    const std::string report(4 << 20, 'x');
    int result = 0;
    printText(h.printers, 1, report, result);
    waitpid(reader, nullptr, 0);
    EXPECT_GE(result, 0);
    EXPECT_LT(result, static_cast<int>(report.size()));
}

TEST(Printer, DestinationThatStopsTakingBytesTimesOut) {
    Headless h;
    // A reader that stays but never reads: the send must end, partial, so the
    // not-ready dialogue can offer resume or cancel.
    TempDir td;
    const std::string fifo = td.path() + "/lp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int rd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(rd, 0);
    setPrinterTimeoutMs(h.printers, 20);
    {
        Lpt lpt(h.printers, 2, fifo);
        const std::string report(1 << 20, 'x');
        int result = 0;
        printText(h.printers, 2, report, result);
        EXPECT_GT(result, 0);
        EXPECT_LT(result, static_cast<int>(report.size()));
        // Once the reader takes some, the rest can be resumed.
        char buf[4096];
        EXPECT_GT(read(rd, buf, sizeof buf), 0);
        int more = 0;
        printText(h.printers, 2, report.substr(static_cast<size_t>(result), 100), more);
        EXPECT_EQ(more, -1);
    }
    setPrinterTimeoutMs(h.printers, 5000);
    close(rd);
}
