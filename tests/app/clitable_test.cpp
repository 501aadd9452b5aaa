// What is made from the command table, or has to agree with it: the bash
// completion, run in bash, and the manual page.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/clitable.h"
#include "support/harness.h"

namespace {

// Standard output and exit status of a shell command.
std::string shell(const std::string& command, int* status = nullptr) {
    // When popen fails the result is empty and *status keeps what the caller put there.
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    // Reading goes on until fread returns 0, so output longer than the buffer arrives whole.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int st = pclose(p);
    // A command ended by a signal gives -1, which no exit status from 0 to 255 can equal.
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// The lookup's own output is thrown away, so "yes" appears only when the shell finds the program.
// The name goes in unquoted and must be a plain word.
bool haveProgram(const char* name) {
    return shell(std::string("command -v ") + name + " >/dev/null 2>&1 && echo yes") == "yes\n";
}

// A file that cannot be opened reads as an empty string, so callers have to check for that.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Stands in for bash's completion: each case sources the script, sets COMP_WORDS and COMP_CWORD by
// hand, calls _zarvo and reads back COMPREPLY.
TEST(BashCompletion, OffersTheCommandsAndOptionsOfTheTable) {
    if (!haveProgram("bash")) GTEST_SKIP() << "no bash here";
    TempDir dir;
    dir.write("zarvo.bash", bashCompletion());
    // One mix, one other file and one directory let the cases tell apart arguments that take
    // mixes, directories or files of any kind.
    dir.write("WEEK.MMX", "");
    dir.write("notes.txt", "");
    ASSERT_EQ(mkdir("sub", 0755), 0);
    struct Case {
        std::vector<std::string> words; // the last is the word being completed
        const char* offered;
    };
    // Options ahead of the command must not be taken for it: in -o x.csv export r the command is
    // still export, so r completes to recipes.
    const Case cases[] = {
        {{""}, "export analyse stale import history report check backup restore help"},
        {{"restore", "--"}, "--directory --dry-run --help"},
        {{"backup", "--"}, "--output --directory --help"},
        {{"import", ""}, "prices sales"},
        {{"import", "prices", "--s"}, "--skip-unknown"},
        {{"import", "sales", "--m"}, "--mix"},
        {{"import", "sales", "pos.csv", "--mix", ""}, "WEEK.MMX"},
        {{"import", "sales", "--mix", "WEEK.MMX", ""}, "WEEK.MMX notes.txt sub zarvo.bash"},
        {{"report", ""}, "mix prices menu"},
        {{"report", "prices", "--"}, "--output --directory --since --help"},
        {{"report", "mix", "W"}, "WEEK.MMX"},
        {{"report", "menu", "--"}, "--output --directory --help"},
        {{"ex"}, "export"},
        {{"/B", "st"}, "stale"},
        {{"-o", "x.csv", "export", "r"}, "recipes"},
        {{"export", ""}, "ingredients recipes menu mix"},
        {{"export", "menu", "--"}, "--output --directory --lines --help"},
        {{"stale", "--d"}, "--directory --days"},
        {{"stale", "--days", ""}, ""},
        {{"analyse", ""}, "WEEK.MMX sub"},
        {{"analyze", "W"}, "WEEK.MMX"},
        {{"analyse", "WEEK.MMX", ""}, ""},
        {{"export", "mix", "WEEK.MMX", "-o", "n"}, "notes.txt"},
        {{"-C", ""}, "sub"},
        {{"help", "a"}, "analyse"},
        {{"--"}, "--help --version --directory"},
        {{"cook", ""}, ""},
    };
    for (const auto& c : cases) {
        std::string words = "zarvo";
        // These quotes close and reopen the ones around the bash -c script, so bash sees the words
        // bare: they must hold no spaces or shell characters. An empty last word disappears, and
        // its place in COMP_WORDS reads as empty.
        for (const auto& w : c.words) words += " '" + w + "'";
        // zarvo is word 0, so the last word's index equals the number of words: import prices --s
        // gives 3. Errors from bash join the output and fail the comparison.
        std::string got = shell("cd '" + dir.path() + "' && bash --norc -c '. ./zarvo.bash; COMP_WORDS=(" +
                                words + "); COMP_CWORD=" + std::to_string(c.words.size()) +
                                "; _zarvo; echo ${COMPREPLY[@]}' 2>&1");
        // Files come in the shell's order: compare as sets of words.
        auto sorted = [](const std::string& s) {
            // Duplicates are kept, so a word offered twice fails the case.
            std::istringstream in(s);
            std::vector<std::string> v{std::istream_iterator<std::string>(in), {}};
            std::sort(v.begin(), v.end());
            return v;
        };
        EXPECT_EQ(sorted(got), sorted(c.offered)) << words;
    }
}

// The manual page documents every command and option the table holds, and
// groff finds nothing to warn about in it.
TEST(ManualPage, NamesEveryCommandAndOptionAndFormatsCleanly) {
    std::string page = slurp(std::string(ZARVO_SOURCE_DIR) + "/zarvo.1");
    ASSERT_FALSE(page.empty());
    std::string plain;
    // Turns "\-\-days" into "--days" so the names can be searched for as typed; other escapes stay
    // as they are.
    for (size_t i = 0; i < page.size(); ++i) {
        if (page.compare(i, 2, "\\-") == 0) ++i; // "\-" is a hyphen
        plain += page[i];
    }
    for (const CliCommand& c : cliCommands()) {
        std::string words(c.word);
        // The command and its subcommand must stand together in the page, one space apart.
        if (!c.sub.empty()) words += " " + std::string(c.sub);
        EXPECT_NE(plain.find(words), std::string::npos) << words;
        if (!c.alias.empty()) {
            EXPECT_NE(plain.find(std::string(c.alias)), std::string::npos) << c.alias;
        }
    }
    for (const CliOption& o : cliOptions()) {
        EXPECT_NE(plain.find("--" + std::string(o.name)), std::string::npos) << o.name;
        // A letter of 0 means the option has only its long name.
        if (o.letter) {
            EXPECT_NE(plain.find(std::string("-") + o.letter), std::string::npos) << o.letter;
        }
    }
    // Searched in the raw page, where headings are still .SH lines; the newline makes the whole
    // heading match.
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS", "KEYS",
                                "ENVIRONMENT", "FILES", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
        EXPECT_NE(page.find(std::string(".SH ") + section + "\n"), std::string::npos) << section;
    for (const char* name : {"TERM", "NO_COLOR", "LC_ALL", "LANG", "ZARVO_LPT1", "ZARVO_LPT1_TEXT"})
        EXPECT_NE(page.find(name), std::string::npos) << name;

    // Skipping only here lets the checks above run without groff.
    if (!haveProgram("groff")) GTEST_SKIP() << "no groff here";
    // -z holds back the formatted page and -ww turns on all warnings, so whatever is captured is a
    // complaint.
    for (const char* device : {"", " -Tutf8"}) {
        int status = -1;
        std::string said = shell(std::string("groff -man -ww -z") + device + " '" + ZARVO_SOURCE_DIR +
                                 "/zarvo.1' 2>&1", &status);
        EXPECT_EQ(said, "") << device;
        EXPECT_EQ(status, 0) << device;
    }
}

} // namespace
