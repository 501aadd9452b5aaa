#include "app/cli.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/clicmds.h"
#include "app/clioutput.h"
#include "app/clitable.h"
#include "console/platform/files.h"
#include "console/text/localetext.h"
#include "storage/dates.h"
#include "storage/kitchenlock.h"

#ifndef ZARVO_VERSION
#define ZARVO_VERSION "2.0"
#endif

bool Invocation::has(std::string_view name) const {
    return std::any_of(given.begin(), given.end(), [&](const auto& g) { return g.first == name; });
}

std::string Invocation::value(std::string_view name, std::string fallback) const {
    for (auto g = given.rbegin(); g != given.rend(); ++g)
        if (g->first == name) return g->second;
    return fallback;
}

namespace {

// A message on standard error, in the locale's character set.
void say(const std::string& codeset, const std::string& utf8) {
    std::fputs(utf8ForLocale("zarvo: " + utf8 + "\n", codeset).c_str(), stderr);
}

// Finds /B or /b anywhere in the word, not just at its start, so a path like data/beef.mmx matches
// too. Callers therefore skip such words only before the command.
bool monoWord(const std::string& a) {
    for (size_t i = 0; i + 1 < a.size(); ++i)
        if (a[i] == '/' && (a[i + 1] == 'B' || a[i + 1] == 'b')) return true;
    return false;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The program's own files may never be the target of -o.
bool isDataFileName(const std::string& path) {
    std::string base = upper(path.substr(path.find_last_of('/') + 1));
    return base == "INGRED.DAT" || base == "RECIPE.DAT" || base == "MENU.DAT" ||
           base == "SETUP.DAT" || base == "PRICELOG.CSV" || base == "ZARVO.LCK" ||
           (base.size() > 4 && base.compare(base.size() - 4, 4, ".MMX") == 0);
}

int todayNumber() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return dayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// Edits (insert, delete, change, swap two neighbours) from a to b.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// " (did you mean 'export'?)" for the nearest of the words, when one is near.
std::string nearest(const std::string& typed, const std::vector<std::string_view>& words) {
    std::string_view best;
    size_t bestDistance = 3; // further than two edits is another word
    for (std::string_view w : words) {
        size_t dist = editDistance(typed, w);
        if (dist < bestDistance && dist < w.size()) {
            best = w;
            bestDistance = dist;
        }
    }
    return best.empty() ? "" : " (did you mean '" + std::string(best) + "'?)";
}

// "ingredients, recipes, menu or mix"
std::string listed(const std::vector<std::string_view>& words, std::string_view last) {
    std::string s;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) s += i + 1 == words.size() ? " " + std::string(last) + " " : ", ";
        s += words[i];
    }
    return s;
}

struct Request {
    const CliCommand* command = nullptr;
    std::deque<std::string> expanded; // abbreviations written out in full
    Invocation inv;
    std::vector<std::string> dirs; // -C, in the order given
    std::string outFile;           // -o; "-" is standard output
    bool help = false, version = false;
    std::vector<char*> words;  // the arguments that are no options, in order
    std::vector<char*> colour; // the colour switches before the command
    std::string error;        // the first thing wrong (bad usage)
    void fail(const std::string& what) {
        if (error.empty()) error = what;
    }
};

// One option as getopt_long found it.
void takeOption(const CliOption& o, const char* arg, Request& r) {
    const std::string value = arg ? arg : "";
    if (o.check) {
        std::string wrong = o.check(value);
        if (!wrong.empty()) return r.fail(wrong);
    }
    if (o.name == "help") r.help = true;
    else if (o.name == "version") r.version = true;
    else if (o.name == "directory") r.dirs.push_back(value);
    else r.inv.given.emplace_back(o.name, value);
    if (o.name != "output") return;
    if (!r.outFile.empty()) return r.fail("-o given twice");
    r.outFile = value;
}

// What is wrong with an option getopt_long refused, as typed.
std::string refusedOption(const CliOption* o, int letter, const std::string& typed) {
    if (o && typed.starts_with("--")) return "--" + std::string(o->name) + " takes no value";
    if (letter && !o) return "unknown option -" + std::string(1, char(letter));
    const std::string name = typed.substr(2, typed.find('=') - 2);
    std::vector<std::string_view> fits;
    for (const CliOption& c : cliOptions())
        if (typed.starts_with("--") && !name.empty() && c.name.starts_with(name)) fits.push_back(c.name);
    if (fits.size() < 2) return "unknown option " + typed;
    std::string alternatives;
    for (std::string_view f : fits) alternatives += (alternatives.empty() ? "--" : " or --") + std::string(f);
    return typed + " is short for more than one option: " + alternatives;
}

// Reads every option with getopt_long over the table's options; the words
// left (getopt_long moves them to the end) are the command and its operands.
// An abbreviation that fits several options ("--da": --days, --date) is
// the one the command takes, when it takes only one of them: options of
// other commands do not make a command's own options longer to type.
void expandForCommand(std::vector<char*>& args, std::deque<std::string>& keep) {
    const CliCommand* cmd = nullptr;
    for (size_t i = 1; i < args.size() && !cmd; ++i) {
        std::string_view w = args[i];
        for (const CliCommand& c : cliCommands())
            if (c.run && (c.word == w || (!c.alias.empty() && c.alias == w)) &&
                (c.sub.empty() || (i + 1 < args.size() && c.sub == args[i + 1])))
                cmd = &c;
    }
    if (!cmd) return;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i];
        if (a == "--") break;
        if (!a.starts_with("--")) continue;
        const size_t eq = a.find('=');
        const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        if (name.empty() || findCliOption(name)) continue;
        std::vector<std::string_view> fits;
        for (const CliOption& o : cliOptions())
            if (o.name.starts_with(name) &&
                (hasWord(cmd->options, o.name) || o.name == "help" || o.name == "directory"))
                fits.push_back(o.name);
        if (fits.size() != 1) continue;
        keep.push_back("--" + std::string(fits[0]) + (eq == std::string::npos ? "" : a.substr(eq)));
        args[i] = keep.back().data();
    }
}

void readOptions(int argc, char** argv, Request& r) {
    const auto options = cliOptions();
    std::vector<option> longs;
    std::string shorts = ":"; // a missing value is told apart from an unknown option
    for (size_t i = 0; i < options.size(); ++i) {
        const CliOption& o = options[i];
        const int has = o.valueName.empty() ? no_argument : required_argument;
        longs.push_back({o.name.data(), has, nullptr, o.letter ? o.letter : int(256 + i)});
        if (o.letter) shorts += std::string(1, o.letter) + (has ? ":" : "");
    }
    longs.push_back({nullptr, 0, nullptr, 0});
    std::vector<char*> args(argv, argv + argc);
    expandForCommand(args, r.expanded);
    args.push_back(nullptr);
    optind = 0; // a fresh scan, as if never called
    opterr = 0;
    for (int c; (c = getopt_long(argc, args.data(), shorts.c_str(), longs.data(), nullptr)) != -1;) {
        auto known = std::find_if(longs.begin(), longs.end() - 1, [&](const option& l) {
            return l.val == (c == '?' || c == ':' ? optopt : c);
        });
        const CliOption* o = known == longs.end() - 1 ? nullptr : &options[size_t(known - longs.begin())];
        if (c == '?')
            r.fail(refusedOption(o, optopt < 256 ? optopt : 0, args[size_t(optind - 1)]));
        else if (c == ':' && o)
            r.fail(o->check ? o->check("") : "--" + std::string(o->name) + " needs a value");
        else if (o)
            takeOption(*o, optarg, r);
    }
    r.words.assign(args.begin() + optind, args.begin() + argc);
}

std::vector<std::string_view> commandWords() {
    std::vector<std::string_view> words;
    for (const CliCommand& c : cliCommands())
        if (std::find(words.begin(), words.end(), c.word) == words.end()) words.push_back(c.word);
    return words;
}

std::vector<std::string_view> subWords(std::string_view word) {
    std::vector<std::string_view> subs;
    for (const CliCommand& c : cliCommands())
        if (c.word == word && c.run) subs.push_back(c.sub);
    return subs;
}

// The command the words name: its row and its operands.
void findCommand(Request& r) {
    const std::string word = r.words[0];
    const CliCommand* head = nullptr;
    for (const CliCommand& c : cliCommands())
        if (!head && (c.word == word || (!c.alias.empty() && c.alias == word))) head = &c;
    if (!head) return r.fail("unknown command '" + word + "'" + nearest(word, commandWords()));
    r.command = head;
    size_t used = 1;
    if (!head->run) {
        const std::vector<std::string_view> subs = subWords(head->word);
        if (r.words.size() < 2) {
            if (!r.help) r.fail(std::string(head->word) + " needs " + listed(subs, "or"));
            return;
        }
        const std::string sub = r.words[1];
        for (const CliCommand& c : cliCommands())
            if (c.word == head->word && c.run && c.sub == sub) r.command = &c;
        if (r.command == head)
            return r.fail("nothing to " + std::string(head->word) + " called " + sub + nearest(sub, subs));
        used = 2;
    }
    r.inv.operands.assign(r.words.begin() + long(used), r.words.end());
}

// "--lines is for recipes and menu", "--days is for stale".
std::string notFor(const std::string& option, const CliCommand& used) {
    std::vector<std::string> takers;
    bool sameWord = true;
    for (const CliCommand& c : cliCommands()) {
        if (!c.run || !hasWord(c.options, option)) continue;
        sameWord = sameWord && c.word == used.word;
        takers.push_back(std::string(c.word) + (c.sub.empty() ? "" : " " + std::string(c.sub)));
    }
    std::vector<std::string_view> names;
    for (const std::string& t : takers) names.push_back(sameWord ? std::string_view(t).substr(used.word.size() + 1) : t);
    const std::string shown = option == "output" ? "-o" : "--" + option;
    return names.empty() ? shown + " is for no command" : shown + " is for " + listed(names, "and");
}

// What the command was given, against what it takes.
void checkCommand(Request& r) {
    const CliCommand& c = *r.command;
    if (r.help) return;
    for (const auto& [name, value] : r.inv.given)
        if (!hasWord(c.options, name)) return r.fail(notFor(name, c));
    const auto n = r.inv.operands.size();
    std::string what = std::string(c.word) + (c.sub.empty() ? "" : " " + std::string(c.sub));
    if (n < size_t(c.minOperands)) return r.fail(what + " needs " + std::string(c.operandNeed));
    if (n > size_t(c.maxOperands)) return r.fail("unexpected " + r.inv.operands[size_t(c.maxOperands)]);
    eachWord(c.required, [&](std::string_view name) {
        const CliOption* o = findCliOption(name);
        if (o && !r.inv.has(name)) r.fail(what + " needs --" + std::string(name) + " " + std::string(o->valueName));
    });
}

Request parse(int argc, char** argv) {
    Request r;
    readOptions(argc, argv, r);
    // The colour switch may stand before a command, as the full-screen
    // program takes it anywhere.
    while (!r.words.empty() && monoWord(r.words[0])) {
        r.colour.push_back(r.words[0]);
        r.words.erase(r.words.begin());
    }
    if (r.version) {
        if (!r.words.empty()) r.fail(std::string("unexpected ") + r.words[0]);
        else if (r.help || !r.inv.given.empty() || !r.dirs.empty()) r.fail("--version goes alone");
        return r;
    }
    if (!r.words.empty()) {
        findCommand(r);
        if (r.error.empty() && r.command->run) checkCommand(r);
    } else if (!r.help && !r.inv.given.empty()) {
        r.fail("a command is needed");
    }
    return r;
}

bool wantsFullScreen(const Request& r) {
    return r.error.empty() && !r.version && !r.help && r.words.empty() && r.inv.given.empty();
}

int usageError(const Request& r, const std::string& codeset) {
    say(codeset, r.error);
    const std::string word = r.command ? std::string(r.command->word) + " " : "";
    std::fputs(("Try 'zarvo " + word + "--help'.\n").c_str(), stderr);
    return 2;
}

// -C DIR, each relative to the one before, as make and git take it.
bool enterDirectories(const std::vector<std::string>& dirs, const std::string& codeset) {
    for (const std::string& d : dirs)
        if (::chdir(d.c_str()) != 0) {
            say(codeset, d + ": cannot change to this directory (" + std::strerror(errno) + ")");
            return false;
        }
    return true;
}

// A command in a directory that holds none of the files it reads is most
// likely started in the wrong place: it says so instead of printing an
// empty table.
bool kitchenHere(Files& files, const CliCommand& c, const std::string& codeset) {
    if (c.needs.empty()) return true;
    bool any = false;
    std::vector<std::string_view> names;
    eachWord(c.needs, [&](std::string_view f) {
        struct stat st;
        any = any || files.fs.stat(std::string(f).c_str(), &st, true) == 0;
        names.push_back(f);
    });
    if (any) return true;
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    say(codeset, "none of " + listed(names, "and") + " is in " + here +
                     "; start zarvo in the kitchen's directory or give it with -C DIR");
    return false;
}

// The help asked for: of everything, of a group, of one command.
std::string helpText(const Request& r) {
    if (!r.command) return cliHelp();
    if (!r.command->run) return cliGroupHelp(r.command->word);
    return cliCommandHelp(*r.command);
}

int runCommand(Files& files, Request& r, const std::string& codeset) {
    const CliCommand& c = *r.command;
    if (r.outFile.empty() && c.defaultOutput) {
        r.outFile = c.defaultOutput(files);
        r.inv.given.emplace_back("output", r.outFile);
    }
    std::string out = r.outFile == "-" ? "" : r.outFile;
    if (!out.empty() && (isDataFileName(out) || isDataFileName(outputTarget(out)))) {
        r.error = out + ": -o never writes over a data file";
        return usageError(r, codeset);
    }
    if (!kitchenHere(files, c, codeset)) return 1;
    r.inv.today = todayNumber();
    Output o;
    Destination dest;
    dest.path = out;
    if (!dest.open(files.fs, o)) {
        say(codeset, dest.error);
        return 1;
    }
    Problems p;
    // Every read shares the kitchen's data lock, so no record is read half
    // written while the full-screen program saves it.
    KitchenLock lock;
    shareKitchen(files, lock);
    r.inv.kitchen = &lock;
    c.run(files, r.inv, o, p);
    releaseKitchen(files, lock);
    bool written = dest.close(files.fs, o, !p.fatal);
    if (!written) say(codeset, dest.error);
    for (const auto& n : p.notes) say(codeset, n);
    if (p.status >= 0) return !written && p.status == 0 ? 1 : p.status;
    return (!written || !p.notes.empty()) ? 1 : 0;
}

} // namespace

bool isCommandLine(int argc, char** argv) { return !wantsFullScreen(parse(argc, argv)); }

std::optional<int> runCommandLine(Files& files, int& argc, char** argv) {
    const std::string codeset = localeCodeset();
    Request r = parse(argc, argv);
    if (!r.error.empty()) return usageError(r, codeset);
    if (!enterDirectories(r.dirs, codeset)) return 1;
    if (wantsFullScreen(r)) {
        // Only the colour switches are left for the full-screen program.
        argc = 1;
        for (char* w : r.colour) argv[argc++] = w;
        argv[argc] = nullptr;
        return std::nullopt;
    }
    // Only a command that writes, given without --dry-run, may change a file.
    if (!r.command || !r.command->writes || r.help || r.inv.has("dry-run")) readFilesOnly(files);
    if (r.version) {
        std::printf("zarvo (ZARVO II) %s\n", ZARVO_VERSION);
        return 0;
    }
    if (r.help || !r.command) {
        std::fputs(helpText(r).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return runCommand(files, r, codeset);
}
