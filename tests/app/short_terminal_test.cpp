// The full-screen program on terminals: on one of 80 x 24 every frame
// leaves out a row that carries nothing (or, where none is empty, the
// plainest), never the cursor's, and the row stays put while the user
// types; a terminal the screens cannot be drawn on is refused with one
// line and exit status 2, and the commands still run there.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <set>
#include <string>
#include <vector>

#include "console/screen/msgbox.h"
#include "ingredients/fixtures.h"
#include "support/harness.h"

namespace {

bool uniform(const Grid& g, int r) {
    for (int c = 2; c <= 80; ++c)
        if (!(g.at(r, c) == g.at(r, 1))) return false;
    return true;
}

std::string kitchen() {
    std::string s;
    for (int i = 1; i <= 30; ++i) {
        IngredBytes b = encodeRecord(sampleIngredient(i, "Item " + std::to_string(i), "Dept"));
        s.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return s;
}

// The program on a pseudo-terminal of 80 x 25 with this TERM: its exit
// status and everything it wrote there.
struct OnTerminal {
    int status = -1;
    std::string out;
};

OnTerminal runOnTerminal(const char* term, const std::vector<const char*>& args) {
    OnTerminal r;
    struct winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        if (term) setenv("TERM", term, 1);
        else unsetenv("TERM");
        std::vector<char*> argv{const_cast<char*>(ZARVO_BIN)};
        for (const char* a : args) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        execv(ZARVO_BIN, argv.data());
        _exit(127);
    }
    if (pid < 0) return r;
    for (;;) {
        struct pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) break;
        char buf[4096];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        r.out.append(buf, size_t(n));
    }
    close(master);
    int st = 0;
    if (waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
    return r;
}

} // namespace

TEST(ShortTerminal, EveryFrameLeavesOutARowThatCarriesNothing) {
    TempDir dir;
    dir.write("INGRED.DAT", kitchen());
    Headless h;
    int frames = 0, fallbacks = 0;
    std::set<int> rows;
    std::vector<int> whileTyping;
    bool typing = false;
    h.hb.onPresent = [&](const Grid& g) {
        ++frames;
        const int spare = h.hb.spareRow;
        ASSERT_GE(spare, 1);
        ASSERT_LE(spare, 25);
        rows.insert(spare);
        const TextCursor& cur = h.hb.cursor;
        EXPECT_FALSE(cur.visible && cur.row == spare) << "frame " << frames;
        if (!uniform(g, spare)) {
            ++fallbacks;
            EXPECT_NE(spare, 25) << "frame " << frames;
            for (int r = 1; r <= 25; ++r) {
                if (!(cur.visible && cur.row == r) && !messageBoxOpen(h.con)) {
                    EXPECT_FALSE(uniform(g, r)) << "frame " << frames << ": row " << r << " is empty";
                }
            }
        }
        // In the form, typing into a field.
        typing = h.rowText(3).find("Define/Edit Ingredient") != std::string::npos && cur.visible;
        if (typing) whileTyping.push_back(spare);
    };
    // Title, main menu and its help, the listing and its help, the sort
    // menu, a form typed into, the quit question.
    HeadlessBackend& hb = h.hb;
    hb.key(' ').key(kKeyF1).key(' ').type("1").gapTicks(5).key(kKeyF1).key(' ').key(kKeyF2).key(kKeyEsc);
    hb.key(kKeyEnter).gapTicks(5).key(kKeyF1).key(kKeyEsc);
    hb.key(kKeyEnd).type(" with a longer description").key(kKeyTab).type("Vendor").key(kKeyEsc);
    hb.gapTicks(200).key(kKeyEsc).gapTicks(5).key(kKeyEsc);
    EXPECT_FALSE(h.runProgram()) << h.dump();
    EXPECT_GT(frames, 20);
    EXPECT_GT(fallbacks, 0) << "the title and the help pages have no empty row";
    EXPECT_GT(rows.size(), 2u);
    ASSERT_FALSE(whileTyping.empty());
    EXPECT_EQ(std::set<int>(whileTyping.begin(), whileTyping.end()).size(), 1u) << "the view moved while typing";
}

TEST(ShortTerminal, TerminalsTheScreensCannotUseAreRefusedWithOneLine) {
    struct Case {
        const char* term;
        std::vector<const char*> args;
        int status;
        const char* says; // "" : no refusal
    };
    const Case cases[] = {
        {"dumb", {}, 2, "zarvo: the terminal type 'dumb' (TERM) cannot move the cursor; "},
        {"dumb", {"/B"}, 2, "zarvo: the terminal type 'dumb' (TERM) cannot move the cursor; "},
        {"no-such-terminal", {}, 2, "zarvo: the terminal type 'no-such-terminal' (TERM) is not in the terminfo "},
        {nullptr, {}, 2, "zarvo: TERM is not set, so the kind of terminal is not known; "},
        // The commands need no terminal.
        {"dumb", {"--version"}, 0, ""},
        {"dumb", {"stale"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.term ? c.term : "(unset)") << " " << c.args.size());
        TempDir dir;
        const OnTerminal r = runOnTerminal(c.term, c.args);
        EXPECT_EQ(r.status, c.status) << r.out;
        if (*c.says) {
            EXPECT_EQ(r.out.rfind(c.says, 0), 0u) << r.out;
            // One line, and nothing sent to the terminal before it.
            EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
            EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("(zarvo --help)"), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out.find("zarvo: the terminal"), std::string::npos) << r.out;
        }
    }
}
