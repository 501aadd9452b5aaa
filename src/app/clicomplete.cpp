// The bash completion script, written from the command table so that it
// always offers what the parser takes.
#include <string>
#include <vector>

#include "app/clitable.h"

namespace {

// "-o --output" for an option as the shell types it.
std::string spellings(const CliOption& o) {
    // The trailing space belongs to the letter, so an option without one gives just "--name". Both
    // spellings become separate words for compgen -W.
    std::string s = o.letter ? std::string("-") + o.letter + " " : "";
    return s + "--" + std::string(o.name);
}

// The options a command takes, and those every command takes.
std::string optionsOf(const CliCommand& c) {
    std::string s;
    // The directory and help options are let through by name, because a command's own option list
    // need not mention them. The words come out in the option table's order.
    for (const CliOption& o : cliOptions())
        if (hasWord(c.options, o.name) || o.name == "directory" || o.name == "help")
            s += (s.empty() ? "" : " ") + spellings(o);
    return s;
}

std::string topWords() {
    std::string s;
    // A group and its subcommands are separate rows with the same word, so words already taken are
    // remembered and offered once, in the order of their first row.
    std::vector<std::string_view> seen;
    for (const CliCommand& c : cliCommands()) {
        bool again = false;
        for (std::string_view w : seen) again = again || w == c.word;
        if (again) continue;
        seen.push_back(c.word);
        s += (s.empty() ? "" : " ") + std::string(c.word);
    }
    return s;
}

// One arm of the case over the command typed so far.
std::string arm(const CliCommand& c, std::string_view word) {
    // The word is passed in rather than read from the command, so that an alias gets an arm of its
    // own with the same contents. The key must match the script's "$cmd${sub:+ $sub}", such as
    // "import prices".
    std::string key(word);
    if (!c.sub.empty()) key += " " + std::string(c.sub);
    std::string s = "    \"" + key + "\") opts=\"" + optionsOf(c) + "\"";
    // A row that cannot run is a group: its arm offers the subcommands as words and leaves max at
    // 0, so no file names are offered in their place.
    if (!c.run) {
        std::string subs;
        for (const CliCommand& d : cliCommands())
            if (d.word == c.word && d.run) subs += (subs.empty() ? "" : " ") + std::string(d.sub);
        s += " words=\"" + subs + "\"";
    } else if (c.operands == "[COMMAND]") {
        // Tested before the general case, which would otherwise offer file names where a command's
        // name belongs.
        s += " max=1 kind=command";
    } else if (!c.operands.empty()) {
        // Operands that mention .MMX anywhere complete to mix files, others to any file. A command
        // with one plain operand gets " max=1 kind=file"; one without operands keeps the script's
        // max=0.
        const bool mix = c.operands.find(".MMX") != std::string_view::npos;
        s += " max=" + std::to_string(c.maxOperands) + (mix ? " kind=mix" : " kind=file");
    }
    return s + ";;\n";
}

// The case arm that completes an option's value: a file, a directory, or
// nothing to offer.
std::string valueArm(const CliOption& o) {
    // Makes a shell case pattern such as "-o|--output", or "--output" alone when there is no
    // letter.
    std::string pattern = o.letter ? std::string("-") + o.letter + "|" : "";
    pattern += "--" + std::string(o.name);
    // A value of another sort, such as a number, offers nothing, but its arm still returns so that
    // no operands are suggested in its place. For mixes, -X with "!" drops the names that do not
    // match the pattern.
    const char* offer = o.valueName == "FILE" ? "COMPREPLY=($(compgen -f -- \"$cur\")); "
                        : o.valueName == "DIR" ? "COMPREPLY=($(compgen -d -- \"$cur\")); "
                        : o.valueName.ends_with(".MMX")
                            ? "COMPREPLY=($(compgen -f -X '!*.[Mm][Mm][Xx]' -- \"$cur\")); "
                            : "";
    return "    " + pattern + ") " + offer + "return;;\n";
}

} // namespace

// Turns the tables into the parts of the script that vary, then sets them into fixed shell text. A
// new option or command needs no change here unless its value or operand is of a new kind.
std::string bashCompletion() {
    std::string valued, groups, valueArms;
    for (const CliOption& o : cliOptions()) {
        if (o.valueName.empty()) continue;
        // The spellings are joined with "|" into one case pattern. The script's word loop uses it
        // to step over an option's value, which would otherwise be taken for a command or counted
        // as an operand.
        if (o.letter) valued += std::string(valued.empty() ? "" : "|") + "-" + o.letter;
        valued += std::string(valued.empty() ? "" : "|") + "--" + std::string(o.name);
        valueArms += valueArm(o);
    }
    std::string arms;
    for (const CliCommand& c : cliCommands()) {
        // Each group is put in with a space before it and the script adds one at the end, so its
        // test for " $cmd " matches whole words only.
        if (!c.run) groups += " " + std::string(c.word);
        arms += arm(c, c.word);
        if (!c.alias.empty()) arms += arm(c, c.alias);
    }
    // What can be offered before a command is typed; the command's arm then replaces this list.
    std::string top = "--help --version";
    for (const CliOption& o : cliOptions())
        if (o.name == "directory") top += " " + spellings(o);
    // The script first completes the value of an option just before the cursor. Otherwise it walks
    // the earlier words to find cmd, sub and n, the operands so far. After "zarvo import prices
    // a.csv " these are import, prices and 1, so with max=1 no further file is offered. The arms
    // must come after the defaults for opts, words and max, since they override them.
    return "# bash completion for zarvo, made from its command table\n"
           "_zarvo() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
           "    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    COMPREPLY=()\n"
           "    case $prev in\n" + valueArms +
           "    esac\n"
           "    local groups=\"" + groups + " \" i w cmd= sub= n=0\n"
           "    for (( i = 1; i < COMP_CWORD; i++ )); do\n"
           "        w=${COMP_WORDS[i]}\n"
           "        case $w in\n"
           "        " + valued + ") (( i++ ));;\n"
           "        -*) ;;\n"
           "        *)  if [[ -z $cmd ]]; then\n"
           "                [[ $w == */[Bb]* ]] || cmd=$w # the colour switch is no command\n"
           "            elif [[ -z $sub && $groups == *\" $cmd \"* ]]; then\n"
           "                sub=$w\n"
           "            else\n"
           "                (( n++ ))\n"
           "            fi;;\n"
           "        esac\n"
           "    done\n"
           "    local opts=\"" + top + "\" words=\"" + topWords() + "\" max=0 kind=\n"
           "    [[ -n $cmd ]] && words=\n"
           "    case \"$cmd${sub:+ $sub}\" in\n"
           "    \"\") ;;\n" + arms +
           "    *) return;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
           "    elif [[ -n $words ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
           "    elif (( n < max )); then\n"
           "        case $kind in\n"
           "        command) COMPREPLY=($(compgen -W \"" + topWords() + "\" -- \"$cur\"));;\n"
           "        mix) COMPREPLY=($(compgen -f -X '!*.[Mm][Mm][Xx]' -- \"$cur\") $(compgen -d -- \"$cur\"));;\n"
           "        *) COMPREPLY=($(compgen -f -- \"$cur\"));;\n"
           "        esac\n"
           "    fi\n"
           "}\n"
           "complete -F _zarvo zarvo\n";
}
