#include "app/clitable.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::string daysCheck(const std::string& v) {
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end || n < 0 || n > 100000)
        return "--days needs a whole number of days from 0 to 100000";
    return {};
}
std::string outputCheck(const std::string& v) { return v.empty() ? "-o needs a file name" : ""; }
std::string directoryCheck(const std::string& v) { return v.empty() ? "-C needs a directory" : ""; }

constexpr CliOption kOptions[] = {
    {"output", 'o', "FILE",
     "write to FILE instead of standard output (- is standard output); FILE is "
     "replaced only once the output is complete",
     outputCheck},
    {"directory", 'C', "DIR", "run in DIR, the kitchen's directory, as if started there",
     directoryCheck},
    {"lines", 0, "", "one row per ingredient or component line", nullptr},
    {"csv", 0, "", "comma-separated values instead of a text table", nullptr},
    {"days", 0, "N", "the age in days, 0 or more (90 when not given)", daysCheck},
    {"help", 'h', "", "this text; after a command, that command's usage", nullptr},
    {"version", 'V', "", "the program's version", nullptr},
};

void runHelp(Files&, const Invocation& inv, Output& out, Problems&);

constexpr std::string_view kCostingFiles = "MENU.DAT RECIPE.DAT INGRED.DAT";

constexpr CliCommand kCommands[] = {
    {"export", "", "", "", 0, 0, "", "", "", "",
     "Writes a catalogue as comma-separated values (a header row, texts in double\n"
     "quotes, UTF-8, LF line ends, dates as yyyy-mm-dd) with the figures the\n"
     "screens show.\n",
     nullptr},
    {"export", "ingredients", "", "", 0, 0, "", "output", "INGRED.DAT",
     "every ingredient as CSV",
     "Every stored field of every ingredient and its cost per usable unit.\n",
     [](Files& files, const Invocation&, Output& out, Problems& p) { exportIngredientsCsv(files, out, p); }},
    {"export", "recipes", "", "", 0, 0, "", "lines output", "RECIPE.DAT INGRED.DAT",
     "every recipe with its costs as CSV",
     "Every recipe's gross and net quantity, batch cost and cost per net usable\n"
     "unit; with --lines one row per ingredient line.\n",
     [](Files& files, const Invocation& inv, Output& out, Problems& p) {
         exportRecipesCsv(files, out, p, inv.has("lines"));
     }},
    {"export", "menu", "", "", 0, 0, "", "lines output", kCostingFiles,
     "every menu item with its costs and prices as CSV",
     "Every menu item's total food cost, food cost %, gross profit $ and %, the\n"
     "desired gross profits and the prices they require, and its price date; with\n"
     "--lines one row per ingredient or recipe line.\n",
     [](Files& files, const Invocation& inv, Output& out, Problems& p) {
         exportMenuCsv(files, out, p, inv.has("lines"));
     }},
    {"export", "mix", "", "FILE.MMX", 1, 1, "a mix file", "output", "",
     "a menu mix with revenue, food cost and profit as CSV",
     "Every entry's quantity, price, revenue, unit and total food cost and gross\n"
     "profit, then a totals row; the figures of the mix editor. The extension\n"
     ".MMX may be left out.\n",
     [](Files& files, const Invocation& inv, Output& out, Problems& p) {
         exportMixCsv(files, inv.operands[0], out, p);
     }},
    {"analyse", "", "analyze", "FILE.MMX", 1, 1, "a mix file", "csv output", "",
     "the menu-engineering worksheet of a mix",
     "The menu-engineering worksheet of a menu mix: for every menu item the number\n"
     "sold, its menu mix %, food cost, selling price and contribution margin (CM),\n"
     "the totals of cost, revenue and CM, and its class: Star (high CM, high MM),\n"
     "Plowhorse (low CM, high MM), Puzzle (high CM, low MM) or Dog (low, low).\n"
     "CM is high at or above the mix's average CM per plate; MM is high at or\n"
     "above 70 % of an equal share (0.7 / number of items). Then the mix's totals.\n",
     [](Files& files, const Invocation& inv, Output& out, Problems& p) {
         analyseMix(files, inv.operands[0], inv.has("csv"), out, p);
     }},
    {"stale", "", "", "", 0, 0, "", "days csv output", "INGRED.DAT",
     "ingredients whose cost is older than N days (90)",
     "Ingredients whose purchase cost date is more than N days before today (90\n"
     "when not given), oldest first, with how many recipes and menu items use each\n"
     "(menu items directly or through a recipe): refresh those that reach the most\n"
     "plates first. Ingredients without a cost date come first.\n",
     [](Files& files, const Invocation& inv, Output& out, Problems& p) {
         staleIngredients(files, std::atoi(inv.value("days", "90").c_str()), inv.today,
                          inv.has("csv"), out, p);
     }},
    {"help", "", "", "[COMMAND]", 0, 2, "", "", "", "this text, or the usage of one command",
     "The usage of every command, or of one.\n", runHelp},
};

void runHelp(Files&, const Invocation& inv, Output& out, Problems&) {
    std::string word = inv.operands.empty() ? "" : inv.operands[0];
    for (const CliCommand& c : kCommands) {
        if (word.empty() || (c.word != word && c.alias != word)) continue;
        const bool sub = inv.operands.size() > 1;
        if (c.run == nullptr && !sub) {
            out.put(cliGroupHelp(c.word));
            return;
        }
        if (!sub || c.sub == inv.operands[1]) {
            out.put(cliCommandHelp(c));
            return;
        }
    }
    out.put(cliHelp());
}

// Text set in lines of at most 79 columns from column col on, each line
// after the first indented by `indent`.
std::string wrapped(std::string_view text, size_t col, size_t indent) {
    std::string out;
    bool first = true;
    eachWord(text, [&](std::string_view w) {
        if (!first && col + 1 + w.size() > 79) {
            out += "\n" + std::string(indent, ' ');
            col = indent;
        } else if (!first) {
            out += ' ';
            ++col;
        }
        out += w;
        col += w.size();
        first = false;
    });
    return out + "\n";
}

// "  -o, --output FILE     write to ..."
std::string optionLine(const CliOption& o) {
    std::string left = "  ";
    left += o.letter ? std::string("-") + o.letter + ", " : std::string("    ");
    left += "--" + std::string(o.name);
    if (!o.valueName.empty()) left += " " + std::string(o.valueName);
    constexpr size_t kColumn = 26;
    left += left.size() < kColumn ? std::string(kColumn - left.size(), ' ') : "  ";
    return left + wrapped(o.help, left.size(), kColumn);
}

// "  export ingredients          every ingredient as CSV"
std::string commandLine(std::string_view left, std::string_view summary) {
    constexpr size_t kColumn = 30;
    std::string line = "  " + std::string(left);
    if (line.size() + 2 > kColumn) return line + "\n" + std::string(kColumn, ' ') + std::string(summary) + "\n";
    return line + std::string(kColumn - line.size(), ' ') + std::string(summary) + "\n";
}

// The option lines of the options in list (blank-separated), and those
// every command takes.
std::string optionLines(std::string_view list) {
    std::string out = "\nOptions:\n";
    for (const CliOption& o : kOptions)
        if (hasWord(list, o.name) || o.name == "directory" || o.name == "help") out += optionLine(o);
    return out;
}

} // namespace

std::span<const CliOption> cliOptions() { return kOptions; }
std::span<const CliCommand> cliCommands() { return kCommands; }

const CliOption* findCliOption(std::string_view name) {
    for (const CliOption& o : kOptions)
        if (o.name == name) return &o;
    return nullptr;
}

bool hasWord(std::string_view list, std::string_view word) {
    bool found = false;
    eachWord(list, [&](std::string_view w) { found = found || w == word; });
    return found;
}

std::string cliSynopsis(const CliCommand& c, bool withOutput) {
    std::string s(c.word);
    if (!c.sub.empty()) s += " " + std::string(c.sub);
    if (!c.operands.empty()) s += " " + std::string(c.operands);
    eachWord(c.options, [&](std::string_view name) {
        const CliOption* o = findCliOption(name);
        if (!o || name == "output") return;
        s += " [--" + std::string(name);
        if (!o->valueName.empty()) s += " " + std::string(o->valueName);
        s += "]";
    });
    if (withOutput && hasWord(c.options, "output")) s += " [-o FILE]";
    return s;
}

std::string cliHelp() {
    std::string s =
        "Usage: zarvo [-C DIR] [/B]\n"
        "       zarvo [-C DIR] COMMAND [OPTIONS] [-o FILE]\n"
        "\n"
        "Without a command, zarvo runs the full-screen program on the kitchen's files in\n"
        "the current directory, or in DIR; /B forces the monochrome colours.\n"
        "\n"
        "Commands read INGRED.DAT, RECIPE.DAT, MENU.DAT and menu mix files in the\n"
        "kitchen's directory, cost them as the screens do and write to standard output.\n"
        "They need no terminal and never change a data file.\n"
        "\n";
    for (const CliCommand& c : kCommands)
        if (c.run) s += commandLine(cliSynopsis(c, false), c.summary);
    s += "\nOptions:\n";
    for (const CliOption& o : kOptions) s += optionLine(o);
    s += "\n"
         "Exit status: 0 done; 1 a file could not be read or is damaged, or none of the\n"
         "kitchen files a command reads is there (what could be read is still used, and\n"
         "each fault is named on standard error); 2 bad usage.\n";
    return s;
}

std::string cliCommandHelp(const CliCommand& c) {
    return "Usage: zarvo " + cliSynopsis(c, true) + "\n\n" + std::string(c.about) + optionLines(c.options);
}

std::string cliGroupHelp(std::string_view word) {
    std::string usage, about, subs, options;
    for (const CliCommand& c : kCommands) {
        if (c.word != word) continue;
        if (!c.run) {
            about = c.about;
            continue;
        }
        usage += (usage.empty() ? "Usage: zarvo " : "       zarvo ") + cliSynopsis(c, true) + "\n";
        subs += commandLine(c.sub, c.summary);
        options += " " + std::string(c.options);
    }
    return usage + "\n" + about + subs + optionLines(options);
}
