// The command line's one table: every option and every command with its
// words, options, operands, usage texts and the function that runs it. The
// parser, the --help texts and the bash completion are all made from it, so
// a new command is one row and its function.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "app/clicmds.h"

struct CliOption {
    std::string_view name;      // long name: "days" is --days
    char letter;                // short name (-o), 0 for none
    std::string_view valueName; // "N", "FILE"; empty: takes no value
    std::string_view help;      // one line of --help
    // Checks a value; returns what is wrong with it, empty when it is good.
    std::string (*check)(const std::string& value);
};

struct CliCommand {
    std::string_view word;  // "export"
    std::string_view sub;   // "ingredients"; empty for a command of one word
    std::string_view alias; // another spelling of word ("analyze")
    // Operands as usage shows them ("FILE.MMX", "[COMMAND]"), how many it
    // takes, and what is missing when too few are given ("a mix file").
    std::string_view operands;
    int minOperands, maxOperands;
    std::string_view operandNeed;
    std::string_view options; // long names it takes, blank-separated ("lines output")
    // Kitchen files it reads, blank-separated: when none of them is there the
    // directory is no kitchen and the command says so. Empty: not checked.
    std::string_view needs;
    std::string_view summary; // one line for zarvo --help
    std::string_view about;   // its own --help after the usage lines
    // Null for the head of a command of several (export): its about opens
    // the group's --help, and its word alone asks for one of the others.
    void (*run)(Files& files, const Invocation& inv, Output& out, Problems& p);
    // It changes the kitchen's files (unless given --dry-run); every other
    // command only reads them.
    bool writes = false;
    // Options it cannot run without (blank-separated); usage shows them
    // without brackets.
    std::string_view required = {};
    // The file it writes to when not given -o; null: standard output.
    std::string (*defaultOutput)(Files& files) = nullptr;
};

std::span<const CliOption> cliOptions();
std::span<const CliCommand> cliCommands();
const CliOption* findCliOption(std::string_view name);

// The --help texts: of everything, of one command, of a group of several.
std::string cliHelp();
std::string cliCommandHelp(const CliCommand& c);
std::string cliGroupHelp(std::string_view word);
// How usage shows a command: "export recipes [--lines]", and with
// withOutput also "[-o FILE]".
std::string cliSynopsis(const CliCommand& c, bool withOutput);

// A bash completion script for the commands and their options.
std::string bashCompletion();

// Each blank-separated word of a list.
template <class F> void eachWord(std::string_view list, F&& f) {
    while (!list.empty()) {
        size_t end = list.find(' ');
        std::string_view w = list.substr(0, end);
        if (!w.empty()) f(w);
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
}
bool hasWord(std::string_view list, std::string_view word);
