/*
 * Checks a print run from beginPrintRun to endPrintRun: the exact bytes that reach the port, the
 * page and line counting, and the dialogue shown when the printer stops taking data. The early
 * tests use port doubles that record what they receive; the last two send to real pipes and
 * commands named in ZARVO_LPT1. Both beginPrintRun and sendReportLine return true once the run is
 * cancelled, and later calls then send nothing, though endPrintRun is still made. A key or click
 * that answers the dialogue is scripted before the run starts, because the dialogue waits for
 * input.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "console/screen/report.h"
#include "support/harness.h"
#include "support/printout.h"

namespace {

// Two headings are enough to count them when a page break prints them again. The cancel button
// covers row 21, columns 45 to 49, which the click tests aim at or miss.
PrintRun runOn(Headless& h, int port) {
    PrintRun r{h.con, h.printers};
    r.port = port;
    r.cancelButton = {21, 45, 49};
    r.columnHeadings = {"H1", "H2"};
    return r;
}

std::string line82() {
    std::string s;
    // 80 characters, which become 82 bytes with the "\n\r" that ends a report line. The alphabet
    // repeats every 26 characters, so a lost or doubled byte shifts the pattern.
    for (int i = 0; i < 80; ++i) s += char('A' + i % 26);
    return s;
}

} // namespace

TEST(PrintRun, LineEndingsFooterAndFormFeeds) {
    Headless h;
    OnPort<> lpt(h.printers, 2);
    PrintRun run = runOn(h, 2);
    run.linesPerPage = 55;
    ASSERT_FALSE(beginPrintRun(run));
    EXPECT_NE(h.rowText(12).find("Please wait while printing ....."), std::string::npos);
    sendReportLine(run, "abc");
    endReportPage(run);
    sendReportLine(run, "x");
    endSingleItemReport(run);
    endPrintRun(run);
    std::string want = "abc\n\r";
    for (int l = 2; l <= 53; ++l) want += "\n\r";
    want += std::string(36, ' ') + "Page  1\r\fx\n\r\f";
    EXPECT_EQ(lpt->received, want);
    EXPECT_EQ(lpt->endJobs, 1);
    EXPECT_EQ(h.rowText(12).find("Please wait"), std::string::npos) << "box closed";
    EXPECT_EQ(pageFooterText(12), std::string(36, ' ') + "Page  12");
}

TEST(PrintRun, AFailedJobIsSaidAfterTheReport) {
    for (bool fails : {false, true}) {
        Headless h;
        OnPort<> lpt(h.printers, 2);
        lpt->jobFails = fails;
        PrintRun run = runOn(h, 2);
        ASSERT_FALSE(beginPrintRun(run));
        sendReportLine(run, "abc");
        bool said = false;
        // Installed only after the line is sent, so what it sees comes from endPrintRun. The
        // message is gone again afterwards and has to be caught while it is on the screen.
        h.hb.onPresent = [&](const Grid&) {
            said = said || h.rowText(12).find("The printer command reported an error.") !=
                               std::string::npos;
        };
        endPrintRun(run);
        EXPECT_EQ(said, fails);
        EXPECT_EQ(lpt->received, "abc\n\r");
    }
}

// A damaged record's text may hold any byte; only the endings steer the paper.
TEST(PrintRun, ControlBytesInALineGoOutAsBlanks) {
    Headless h;
    struct Case {
        std::string text, sent;
    };
    // Each control byte below 0x20 turns into one blank, so columns keep their places; 0x7F and
    // 0xE8 pass unchanged. The first text needs its length of 5, or the string would stop at the
    // first zero byte. The literal is split before "E" because a hex escape would take that letter
    // as another digit.
    const Case cases[] = {
        {std::string("Pie\0\0", 5), "Pie  \n\r"},
        {"a\fb\x1b"
         "E\tc",
         "a b E c\n\r"},
        {"\r\n", "  \n\r"},
        {"Cr\xe8me \x7f", "Cr\xe8me \x7f\n\r"},
    };
    for (const auto& c : cases) {
        OnPort<> lpt(h.printers);
        PrintRun run = runOn(h, 1);
        sendReportLine(run, c.text);
        EXPECT_EQ(lpt->received, c.sent) << c.sent;
        // The line count moves by one per call, even for the text "\r\n".
        EXPECT_EQ(run.line, 2);
    }
    OnPort<> lpt(h.printers);
    PrintRun run = runOn(h, 1);
    // An overprint line ends in a carriage return without a line feed, so the next text lands on
    // the same paper line.
    sendOverprintLine(run, "x\fy");
    EXPECT_EQ(lpt->received, "x y\r");
}

TEST(PrintRun, PageCheckAtTheFoot) {
    Headless h;
    // 60 lines, bottom margin 0: a block of 3 still starts on line 56, not on 57.
    struct Case {
        int line, bottom, block;
        bool breaks;
    };
    const Case cases[] = {
        {56, 0, 3, false}, {57, 0, 3, true}, {54, 2, 3, false}, {55, 2, 3, true}, {1, 0, 59, true}};
    for (const auto& c : cases) {
        OnPort<> lpt(h.printers);
        PrintRun run = runOn(h, 1);
        run.bottomMargin = c.bottom;
        run.topMargin = 1;
        run.line = c.line;
        run.page = 12;
        pageCheck(run, c.block);
        if (!c.breaks) {
            EXPECT_EQ(lpt->received, "") << c.line;
            continue;
        }
        auto lines = printedLines(lpt->received);
        // Filled to line 58, footer on 59, form feed, then margin and headings.
        ASSERT_EQ(lines.size(), size_t(58 - c.line + 1) + 5) << c.line;
        EXPECT_EQ(lines[size_t(58 - c.line + 1)], pageFooterText(12) + "<CR>");
        EXPECT_EQ(lines[size_t(58 - c.line + 2)], "<FF>");
        EXPECT_EQ(lines.back(), "H2");
        EXPECT_EQ(run.page, 13);
        EXPECT_EQ(run.line, 4);
    }
}

TEST(PrintRun, HeadingsOnFirstPageOnlyAreNotRepeated) {
    Headless h;
    OnPort<> lpt(h.printers);
    PrintRun run = runOn(h, 1);
    run.headingsOnAllPages = headingsOnAllPages('f');
    run.line = 59;
    pageCheck(run, 3);
    EXPECT_EQ(printedLines(lpt->received).back(), "<FF>");
    EXPECT_EQ(run.line, 1);
    EXPECT_TRUE(headingsOnAllPages('a'));
}

TEST(PrintRun, ResumeSendsExactlyTheUnsentRest) {
    Headless h;
    OnPort<JammingPrinter> lpt(h.printers);
    // The port stops 20 bytes into the line. Resuming must go on with byte 21: starting the line
    // again would repeat the first 20, and going on to the next line would lose the rest.
    lpt->failAfter = 20;
    PrintRun run = runOn(h, 1);
    h.hb.key('x');
    ASSERT_TRUE(h.run([&] {
        beginPrintRun(run);
        EXPECT_FALSE(sendReportLine(run, line82()));
        endPrintRun(run);
    }));
    EXPECT_EQ(lpt->received, line82() + "\n\r");
    EXPECT_EQ(h.hb.chirps(), 1);
    // An interrupted line still counts once.
    EXPECT_EQ(run.line, 2);
}

TEST(PrintRun, NotReadyDialogueShowsAndClickElsewhereResumes) {
    Headless h;
    resetMouse(h.con);
    OnPort<JammingPrinter> lpt(h.printers);
    lpt->failAfter = 3;
    PrintRun run = runOn(h, 1);
    std::string seen;
    h.hb.onPresent = [&](const Grid&) {
        std::string r = h.rowText(12);
        if (r.find("Printer not ready.") != std::string::npos) seen = r;
    };
    // Row 10 is away from the cancel button, so this click counts as "any key" and resumes.
    h.hb.click(10, 10);
    ASSERT_TRUE(h.run([&] {
        beginPrintRun(run);
        sendReportLine(run, "hello");
        endPrintRun(run);
    }));
    EXPECT_EQ(lpt->received, "hello\n\r");
    // The 61 characters of text make a box of 65 that starts at column 40 - 65 / 2 = 8, which is
    // index 7 in the row's string.
    EXPECT_EQ(seen.substr(7, 65),
              "\xBA Printer not ready. Press any key to resume, or Esc to cancel. \xBA");
}

TEST(PrintRun, CancelAtTheReadinessTestSendsNothing) {
    struct Case {
        const char* name;
        std::function<void(HeadlessBackend&)> answer;
    };
    const Case cases[] = {
        {"Esc", [](HeadlessBackend& b) { b.key(kKeyEsc); }},
        {"right button", [](HeadlessBackend& b) { b.click(5, 5, kButtonRight); }},
        {"cancel button", [](HeadlessBackend& b) { b.click(21, 49); }},
    };
    for (const auto& c : cases) {
        Headless h;
        resetMouse(h.con);
        OnPort<> lpt(h.printers);
        // The printer is already refusing when the run begins, so the dialogue comes from
        // beginPrintRun, before any byte is sent.
        lpt->notReady = true;
        PrintRun run = runOn(h, 1);
        c.answer(h.hb);
        bool cancelled = false;
        ASSERT_TRUE(h.run([&] {
            cancelled = beginPrintRun(run);
            // The calls go on after the cancel on purpose: a report need not stop at once, because
            // a cancelled run swallows whatever it still sends.
            sendReportLine(run, "never");
            endReportPage(run);
            endPrintRun(run);
        })) << c.name;
        EXPECT_TRUE(cancelled) << c.name;
        EXPECT_EQ(lpt->received, "") << c.name;
        // The job is ended once even though nothing was printed.
        EXPECT_EQ(lpt->endJobs, 1) << c.name;
        EXPECT_EQ(h.hb.chirps(), 1) << c.name;
        EXPECT_EQ(h.rowText(12), std::string(80, ' ')) << c.name;
    }
}

TEST(PrintRun, CancelMidLineSendsNothingMore) {
    Headless h;
    OnPort<> lpt(h.printers);
    lpt->failAfter = 4;
    PrintRun run = runOn(h, 1);
    h.hb.key(kKeyEsc);
    ASSERT_TRUE(h.run([&] {
        beginPrintRun(run);
        EXPECT_TRUE(sendReportLine(run, "abcdefgh"));
        // The port would accept data again from here on. That nothing more arrives, not even the
        // closing form feed, is therefore due to the cancelled run and not to the port.
        lpt->failAfter = -1;
        sendReportLine(run, "more");
        endReportPage(run);
        endSingleItemReport(run);
        endPrintRun(run);
    }));
    EXPECT_EQ(lpt->received, "abcd");
}

namespace {

// Children of this process as (pid, state) read from /proc.
std::vector<std::pair<pid_t, char>> childProcesses() {
    std::vector<std::pair<pid_t, char>> out;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        if (!std::isdigit(static_cast<unsigned char>(e.path().filename().string()[0]))) continue;
        // Any process may end while the list is read: its file then reads as nothing.
        std::string stat;
        if (FILE* f = std::fopen((e.path() / "stat").c_str(), "r")) {
            char buf[1024];
            stat.assign(buf, std::fread(buf, 1, sizeof buf, f));
            std::fclose(f);
        }
        // The command name stands in parentheses and may itself hold blanks or a ')', so the
        // fields are counted from the last one. In "812 (cat) S 700" it is at index 8, the state
        // at 10 and the parent's pid at 12.
        size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size()) continue;
        char state = stat[close + 2];
        long ppid = std::strtol(stat.c_str() + close + 4, nullptr, 10);
        if (ppid == getpid()) out.emplace_back(pid_t(std::atoi(stat.c_str())), state);
    }
    return out;
}

// A named pipe with a reader that never reads.
struct StalledFifo {
    std::string path;
    int reader = -1;
    explicit StalledFifo(const std::string& dir, bool full) : path(dir + "/lp") {
        mkfifo(path.c_str(), 0600);
        // The reading end must come first: a non-blocking open for writing fails while a pipe has
        // no reader. O_NONBLOCK also lets this open return without waiting for a writer.
        reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (!full) return;
        int w = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        std::string block(4096, 'z');
        // Ends when the pipe is full, because a non-blocking write then returns -1 instead of
        // waiting. The bytes stay in the pipe after the writer closes, as the reader is still
        // open.
        while (write(w, block.data(), block.size()) > 0) {
        }
        close(w);
    }
    ~StalledFifo() { close(reader); }
};

} // namespace

TEST(PrintRun, DestinationsThatStallExitOrLinger) {
    struct Case {
        const char* name;
        int fifo; // 0 none, 1 empty with an idle reader, 2 already full
        const char* command;
        long dialogueFrom, dialogueTo; // virtual ms; -1: no dialogue
    };
    // The dialogue comes 18 ticks and a chirp (1114 ms) after the send
    // fails: after one time-out of 5 s for a stall, at once for a command
    // that is gone.
    const Case cases[] = {
        {"never accepts", 2, nullptr, 6114, 7000},
        {"accepts N bytes then stalls", 1, nullptr, 6114, 7000},
        {"exits at once", 0, "|exit 0", 1114, 2000},
        {"slow command", 0, "|cat >/dev/null; sleep 1", -1, -1},
    };
    for (const auto& c : cases) {
        TempDir td;
        std::unique_ptr<StalledFifo> fifo;
        if (c.fifo) fifo = std::make_unique<StalledFifo>(td.path(), c.fifo == 2);
        setenv("ZARVO_LPT1", fifo ? fifo->path.c_str() : c.command, 1);
        Headless h;
        long dialogueAt = -1;
        bool boxFirst = false;
        h.hb.onPresent = [&](const Grid&) {
            // The waiting box has to be in the very first picture, before a stalled destination
            // can hold the run up.
            if (h.hb.presents == 1)
                boxFirst = h.rowText(12).find("Please wait while printing") != std::string::npos;
            if (dialogueAt < 0 && h.rowText(12).find("Printer not ready.") != std::string::npos)
                dialogueAt = long(h.hb.now);
        };
        if (c.dialogueFrom >= 0) h.hb.key(kKeyEsc); // typed while it stalls: kept, it answers
        PrintRun run = runOn(h, 1);
        ASSERT_TRUE(h.run([&] {
            if (!beginPrintRun(run))
                for (int i = 0; i < 3000 && !run.cancelled; ++i) sendReportLine(run, line82());
            endPrintRun(run);
        })) << c.name;
        EXPECT_TRUE(boxFirst) << c.name;
        if (c.dialogueFrom < 0) {
            EXPECT_EQ(dialogueAt, -1) << c.name;
            EXPECT_FALSE(run.cancelled) << c.name;
        } else {
            EXPECT_GE(dialogueAt, c.dialogueFrom) << c.name;
            EXPECT_LT(dialogueAt, c.dialogueTo) << c.name;
            EXPECT_TRUE(run.cancelled) << c.name;
            EXPECT_TRUE(h.hb.scriptDone()) << c.name;
        }
        // A command still busy is reaped the moment it ends.
        for (auto [pid, state] : childProcesses()) {
            EXPECT_NE(state, 'Z') << c.name;
            // A pidfd becomes readable when its process ends, so the test can wait for a child
            // without reaping it. Reaping is what the code under test has to do.
            int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
            if (pidfd < 0 && errno == ESRCH) continue; // ended and reaped since the list was read
            ASSERT_GE(pidfd, 0) << c.name;
            pollfd p{pidfd, POLLIN, 0};
            while (poll(&p, 1, 5000) < 0 && errno == EINTR) {
            }
            close(pidfd);
            // -1 means the child is no longer there to wait for. Its pid would mean it was still a
            // zombie, and 0 that it was still running.
            EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << c.name << ": left as a zombie";
        }
        EXPECT_TRUE(childProcesses().empty()) << c.name;
        unsetenv("ZARVO_LPT1");
        setPrinterPort(h.printers, 1, nullptr);
    }
}

TEST(PrintRun, AStalledDestinationMendedGetsEveryByteOnce) {
    TempDir td;
    StalledFifo fifo(td.path(), false);
    setenv("ZARVO_LPT1", fifo.path.c_str(), 1);
    Headless h;
    std::string got;
    std::thread reader;
    // The printer is mended while the dialogue waits: from then on it reads.
    h.hb.onPresent = [&](const Grid&) {
        // Starts the reader once: assigning to a thread that is still joinable would end the
        // program.
        if (reader.joinable() || h.rowText(12).find("Printer not ready.") == std::string::npos)
            return;
        reader = std::thread([&] {
            // Blocking reads make the thread sleep until data comes. It finishes when read returns
            // 0, which happens once the last writer has closed the pipe.
            fcntl(fifo.reader, F_SETFL, fcntl(fifo.reader, F_GETFL) & ~O_NONBLOCK);
            char buf[65536];
            for (ssize_t n; (n = read(fifo.reader, buf, sizeof buf)) != 0;)
                if (n > 0) got.append(buf, size_t(n));
        });
    };
    // The stall brings the dialogue after 6114 ms at the earliest, so a key at 7000 ms leaves time
    // for it to appear and start the reader.
    h.hb.gapMs(7000).key('x');
    PrintRun run = runOn(h, 1);
    std::string want;
    ASSERT_TRUE(h.run([&] {
        if (!beginPrintRun(run))
            for (int i = 0; i < 3000; ++i) {
                // The number in front makes each line different, so a line that is dropped,
                // doubled or out of order can't go unnoticed.
                std::string line = std::to_string(i) + " " + line82();
                sendReportLine(run, line);
                want += line + "\n\r";
            }
        endPrintRun(run);
    }));
    ASSERT_TRUE(reader.joinable());
    // got belongs to the reader thread until it is joined; comparing earlier would race with its
    // appends.
    reader.join();
    EXPECT_FALSE(run.cancelled);
    EXPECT_EQ(got.size(), want.size());
    // A plain truth test, so that a mismatch doesn't print two strings of about 260,000 bytes.
    EXPECT_TRUE(got == want) << "nothing lost, nothing twice";
    unsetenv("ZARVO_LPT1");
    setPrinterPort(h.printers, 1, nullptr);
}
