#include "app/cli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/clicmds.h"
#include "console/console.h"
#include "forms/datenum.h"
#include "storage/csvin.h"

#ifndef ZARVO_VERSION
#define ZARVO_VERSION "2.0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: zarvo [/B]\n"
    "       zarvo COMMAND [OPTIONS] [-o FILE]\n"
    "\n"
    "Without a command, zarvo runs the full-screen program on the kitchen's files in\n"
    "the current directory; /B forces the monochrome colours.\n"
    "\n"
    "Commands read INGRED.DAT, RECIPE.DAT, MENU.DAT and menu mix files in the current\n"
    "directory, cost them as the screens do and write to standard output. They need\n"
    "no terminal; only import changes a data file.\n"
    "\n"
    "  export ingredients          every ingredient as CSV\n"
    "  export recipes [--lines]    every recipe with its costs as CSV\n"
    "  export menu [--lines]       every menu item with its costs and prices as CSV\n"
    "  export mix FILE.MMX         a menu mix with revenue, food cost and profit as CSV\n"
    "  analyse FILE.MMX [--csv]    the menu-engineering worksheet of a mix\n"
    "  stale [--days N] [--csv]    ingredients whose cost is older than N days (90)\n"
    "  import prices FILE.CSV      a vendor's prices into INGRED.DAT, with what they\n"
    "                              do to recipes and menu items (see import --help)\n"
    "  history [INGREDIENT]        price changes, newest first\n"
    "\n"
    "Options:\n"
    "  -o FILE      write to FILE instead of standard output; FILE is replaced only\n"
    "               once the output is complete\n"
    "  --help       this text; after a command, that command's usage\n"
    "  --version    the program's version\n"
    "\n"
    "Exit status: 0 done; 1 a file could not be read or is damaged (what could be\n"
    "read is still used, and each fault is named on standard error), or an import\n"
    "was refused; 2 bad usage; 3 the kitchen is in use.\n";

constexpr const char* kImportUsage =
    "Usage: zarvo import prices FILE [--dry-run] [--date DATE] [--column FIELD=HEADER ...]\n"
    "                              [--skip-unknown] [--csv] [-o FILE]\n"
    "\n"
    "Reads a vendor's price list (CSV with a header row; comma, semicolon or tab\n"
    "separated; UTF-8 or Windows-1252) and sets the purchase cost and cost date of\n"
    "every ingredient it names, all rows or none. Columns are found by their\n"
    "headers, letter case and blanks ignored:\n"
    "  number       the ingredient number; else the row is matched by\n"
    "  description  the ingredient's description, and by\n"
    "  vendor       its vendor when given\n"
    "  price        the cost of one purchase unit (0 to 999.9, rounded to cents)\n"
    "  date         the cost date (YYYY-MM-DD or MM-DD-YYYY); else --date, else today\n"
    "A row that is wrong, names no ingredient or more than one stops the import:\n"
    "each is listed with its line, nothing is written and the exit status is 1.\n"
    "Each change of a cost is added to PRICELOG.CSV. Then the changed ingredients,\n"
    "the recipes whose cost per net unit changes and the menu items whose food cost\n"
    "changes, with the price their desired gross profit % asks for.\n"
    "  --dry-run          show what would change; write nothing\n"
    "  --date DATE        the cost date of rows without one\n"
    "  --column F=HEADER  the column headed HEADER holds field F (e.g. price=\"Case Price\")\n"
    "  --skip-unknown     list rows that name no ingredient and import the rest\n"
    "  --csv              the report as comma-separated values\n";

constexpr const char* kHistoryUsage =
    "Usage: zarvo history [INGREDIENT] [--since DATE] [--csv] [-o FILE]\n"
    "\n"
    "Every change of a purchase cost kept in PRICELOG.CSV, newest first, with the\n"
    "change in percent and its source (the ingredient form or an import); then per\n"
    "ingredient the first and last price of the period and the change between them.\n"
    "  INGREDIENT    only this ingredient: its number, or its description\n"
    "  --since DATE  only changes on or after DATE (YYYY-MM-DD or MM-DD-YYYY)\n"
    "  --csv         the history as comma-separated values\n";

constexpr const char* kExportUsage =
    "Usage: zarvo export ingredients [-o FILE]\n"
    "       zarvo export recipes [--lines] [-o FILE]\n"
    "       zarvo export menu [--lines] [-o FILE]\n"
    "       zarvo export mix FILE.MMX [-o FILE]\n"
    "\n"
    "Writes a catalogue as comma-separated values (a header row, texts in double\n"
    "quotes, UTF-8, dates as yyyy-mm-dd) with the figures the screens show:\n"
    "  ingredients  every stored field and the cost per usable unit\n"
    "  recipes      gross and net quantity, batch cost, cost per net usable unit\n"
    "  menu         total food cost, food cost %, gross profit $ and %, the desired\n"
    "               gross profits and the prices they require, the price date\n"
    "  mix          every entry's quantity, price, revenue, unit and total food cost\n"
    "               and gross profit, then a totals row\n"
    "  --lines      recipes and menu: one row per ingredient or component line\n";

constexpr const char* kAnalyseUsage =
    "Usage: zarvo analyse FILE.MMX [--csv] [-o FILE]\n"
    "\n"
    "The menu-engineering worksheet of a menu mix: for every menu item the number\n"
    "sold, its menu mix %, food cost, selling price and contribution margin (CM),\n"
    "the totals of cost, revenue and CM, and its class: Star (high CM, high MM),\n"
    "Plowhorse (low CM, high MM), Puzzle (high CM, low MM) or Dog (low, low).\n"
    "CM is high at or above the mix's average CM per plate; MM is high at or\n"
    "above 70 % of an equal share (0.7 / number of items). Then the mix's totals.\n"
    "  --csv        the worksheet as comma-separated values\n";

constexpr const char* kStaleUsage =
    "Usage: zarvo stale [--days N] [--csv] [-o FILE]\n"
    "\n"
    "Ingredients whose purchase cost date is more than N days before today (90\n"
    "when not given), oldest first, with how many recipes and menu items use each\n"
    "(menu items directly or through a recipe): refresh those that reach the most\n"
    "plates first. Ingredients without a cost date come first.\n"
    "  --days N     the age in days, 0 or more\n"
    "  --csv        the list as comma-separated values\n";

// The usage text a command's errors point to.
const char* commandOf(const char* usage);

int usageError(const std::string& what, const char* usage = nullptr) {
    std::fprintf(stderr, "zarvo: %s\nTry 'zarvo %s--help'.\n", what.c_str(), commandOf(usage));
    return 2;
}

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
           base == "SETUP.DAT" || base == "PRICELOG.CSV" ||
           (base.size() > 4 && base.compare(base.size() - 4, 4, ".MMX") == 0);
}

// What -o FILE writes: the file a link names, not the link.
std::string outputTarget(const std::string& path) {
    std::error_code ec;
    std::filesystem::path t = std::filesystem::weakly_canonical(path, ec);
    return ec || t.empty() ? path : t.string();
}

int todayNumber() {
    if (hasBackend()) return todayDayNumber();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return dayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

struct Request {
    std::string command, what, mixFile, outFile;
    bool help = false, lines = false, csv = false, daysGiven = false;
    int days = 90;
    PriceImportRequest import;
    HistoryRequest history;
    bool importOption = false; // one of the import's own options was given
    bool sinceGiven = false;
};

// A date given on the command line, as a day number; kUnreadableDate when
// it is none.
int dateOption(const std::string& text) {
    CsvDate d;
    if (!parseCsvDate(text, d)) return kUnreadableDate;
    int day = dayNumber(d.year, d.month, d.day);
    return day >= kFirstDay && day <= kLastDay ? day : kUnreadableDate;
}

const char* usageOf(const std::string& command) {
    if (command == "export") return kExportUsage;
    if (command == "analyse" || command == "analyze") return kAnalyseUsage;
    if (command == "stale") return kStaleUsage;
    if (command == "import") return kImportUsage;
    if (command == "history") return kHistoryUsage;
    return kUsage;
}

const char* commandOf(const char* usage) {
    if (usage == kExportUsage) return "export ";
    if (usage == kAnalyseUsage) return "analyse ";
    if (usage == kStaleUsage) return "stale ";
    if (usage == kImportUsage) return "import ";
    if (usage == kHistoryUsage) return "history ";
    return "";
}

// Writes the output to its destination: standard output, or a temporary
// file beside FILE renamed over it once complete. A device or pipe
// (/dev/null, a named pipe) is written straight: renaming over it would put
// a plain file in its place.
struct Destination {
    std::string path, temp;
    bool straight = false;
    bool open(Output& out) {
        if (path.empty()) {
            out.file = stdout;
            return true;
        }
        std::string target = outputTarget(path);
        struct stat st;
        if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            straight = true;
            if (S_ISDIR(st.st_mode) || !(out.file = std::fopen(target.c_str(), "wb"))) {
                std::fprintf(stderr, "zarvo: %s: cannot be written\n", path.c_str());
                return false;
            }
            return true;
        }
        temp = target + ".XXXXXX";
        int fd = mkstemp(temp.data());
        if (fd < 0 || !(out.file = fdopen(fd, "wb"))) {
            if (fd >= 0) ::close(fd);
            std::fprintf(stderr, "zarvo: %s: cannot be written\n", path.c_str());
            temp.clear();
            return false;
        }
        fchmod(fd, 0644 & ~currentUmask());
        return true;
    }
    static mode_t currentUmask() {
        mode_t m = umask(0);
        umask(m);
        return m;
    }
    // Keep: the output is wanted (false on a fatal problem).
    bool close(Output& out, bool keep) {
        out.flush();
        if (path.empty()) {
            if (std::fflush(stdout) != 0 || out.failed) {
                std::fprintf(stderr, "zarvo: standard output cannot be written\n");
                return false;
            }
            return true;
        }
        if (straight) {
            bool ok = !out.failed && std::fclose(out.file) == 0;
            out.file = nullptr;
            if (keep && !ok) std::fprintf(stderr, "zarvo: %s: cannot be written\n", path.c_str());
            return ok || !keep;
        }
        bool ok = !out.failed && std::fflush(out.file) == 0 && fsync(fileno(out.file)) == 0;
        ok = std::fclose(out.file) == 0 && ok;
        out.file = nullptr;
        if (!keep || !ok || std::rename(temp.c_str(), outputTarget(path).c_str()) != 0) {
            std::remove(temp.c_str());
            if (keep) std::fprintf(stderr, "zarvo: %s: cannot be written\n", path.c_str());
            return !keep;
        }
        return true;
    }
};

int parse(const std::vector<std::string>& args, Request& r) {
    std::vector<std::string> words;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (a == "--help" || a == "-h") {
            r.help = true;
        } else if (a == "--version" || a == "-V") {
            r.command = "--version";
        } else if (a == "-o" || a == "--output") {
            const std::string* v = value();
            if (!v || v->empty()) return usageError("-o needs a file name");
            if (!r.outFile.empty()) return usageError("-o given twice");
            if (isDataFileName(*v) || isDataFileName(outputTarget(*v)))
                return usageError(*v + ": -o never writes over a data file");
            r.outFile = *v;
        } else if (a == "--lines") {
            r.lines = true;
        } else if (a == "--csv") {
            r.csv = true;
        } else if (a == "--days" || a.rfind("--days=", 0) == 0) {
            const std::string* v = a == "--days" ? value() : nullptr;
            std::string text = v ? *v : a.size() > 7 ? a.substr(7) : "";
            char* end = nullptr;
            long n = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end || n < 0 || n > 100000)
                return usageError("--days needs a whole number of days from 0 to 100000",
                                  kStaleUsage);
            r.days = int(n);
            r.daysGiven = true;
        } else if (a == "--dry-run") {
            r.import.dryRun = r.importOption = true;
        } else if (a == "--skip-unknown") {
            r.import.skipUnknown = r.importOption = true;
        } else if (a == "--date" || a.rfind("--date=", 0) == 0) {
            const std::string* v = a == "--date" ? value() : nullptr;
            std::string text = v ? *v : a.size() > 7 ? a.substr(7) : "";
            int day = dateOption(text);
            if (day < 2923 || day > kLastDay)
                return usageError("--date needs a date from 1988-01-01 to 2065-11-17 (YYYY-MM-DD or MM-DD-YYYY)",
                                  kImportUsage);
            r.import.date = day;
            r.import.dateGiven = r.importOption = true;
        } else if (a == "--column" || a.rfind("--column=", 0) == 0) {
            const std::string* v = a == "--column" ? value() : nullptr;
            std::string text = v ? *v : a.size() > 9 ? a.substr(9) : "";
            CsvOverride o;
            if (!parseCsvOverride(text, o))
                return usageError("--column needs FIELD=HEADER, e.g. price=\"Case Price\"", kImportUsage);
            if (o.field != "number" && o.field != "description" && o.field != "vendor" && o.field != "price" &&
                o.field != "date")
                return usageError("--column: no field called " + o.field +
                                      " (number, description, vendor, price, date)",
                                  kImportUsage);
            r.import.columns.push_back(o);
            r.importOption = true;
        } else if (a == "--since" || a.rfind("--since=", 0) == 0) {
            const std::string* v = a == "--since" ? value() : nullptr;
            std::string text = v ? *v : a.size() > 8 ? a.substr(8) : "";
            int day = dateOption(text);
            if (day == kUnreadableDate)
                return usageError("--since needs a date (YYYY-MM-DD or MM-DD-YYYY)", kHistoryUsage);
            r.history.since = day;
            r.history.sinceGiven = r.sinceGiven = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("unknown option " + a);
        } else if (words.empty() && monoWord(a)) {
            // The colour switch before a command, as isCommandLine passes over it.
        } else {
            words.push_back(a);
        }
    }
    if (r.command == "--version") return 0;
    if (words.empty()) {
        if (r.help) return 0;
        return usageError("a command is needed");
    }
    r.command = words[0];
    if (r.command == "help") {
        r.help = true;
        r.command = words.size() > 1 ? words[1] : "";
        return 0;
    }
    if (r.command == "analyze") r.command = "analyse";
    const char* usage = usageOf(r.command);
    if (usage == kUsage) return usageError("unknown command " + r.command);
    if (r.help) return 0;
    if (r.daysGiven && r.command != "stale") return usageError("--days is for stale", usage);
    if (r.importOption && r.command != "import")
        return usageError("--dry-run, --date, --column and --skip-unknown are for import", usage);
    if (r.sinceGiven && r.command != "history") return usageError("--since is for history", usage);
    auto extra = [&](size_t from) {
        return from < words.size() ? usageError("unexpected " + words[from], usage) : 0;
    };
    if (r.command == "export") {
        if (words.size() < 2)
            return usageError("export needs ingredients, recipes, menu or mix", usage);
        r.what = words[1];
        if (r.what == "mix") {
            if (words.size() < 3) return usageError("export mix needs a mix file", usage);
            r.mixFile = words[2];
            if (r.lines) return usageError("--lines is for recipes and menu", usage);
            return extra(3);
        }
        if (r.what != "ingredients" && r.what != "recipes" && r.what != "menu")
            return usageError("nothing to export called " + r.what, usage);
        if (r.lines && r.what == "ingredients")
            return usageError("--lines is for recipes and menu", usage);
        if (r.csv)
            return usageError("exports are always CSV; --csv is for analyse and stale", usage);
        return extra(2);
    }
    if (r.lines) return usageError("--lines is for export recipes and export menu", usage);
    if (r.command == "import") {
        if (words.size() < 2) return usageError("import needs prices and a file", usage);
        if (words[1] != "prices") return usageError("nothing to import called " + words[1], usage);
        if (words.size() < 3) return usageError("import prices needs a file", usage);
        r.import.file = words[2];
        r.import.csv = r.csv;
        return extra(3);
    }
    if (r.command == "history") {
        if (words.size() > 1) r.history.ingredient = words[1];
        r.history.csv = r.csv;
        return extra(2);
    }
    if (r.command == "analyse") {
        if (words.size() < 2) return usageError("analyse needs a mix file", usage);
        r.mixFile = words[1];
        return extra(2);
    }
    return extra(1); // stale
}

} // namespace

bool isCommandLine(int argc, char** argv) {
    // Anything else was always taken by the full-screen program (which
    // looks only for "/B"), so it still is.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (monoWord(a)) continue;
        return a.starts_with('-') || a == "help" || usageOf(a) != kUsage;
    }
    return false;
}

int runCommandLine(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Request r;
    if (int rc = parse(args, r)) {
        readFilesOnly();
        return rc;
    }
    // Only an import that is no dry run may change a data file.
    bool writes = r.command == "import" && !r.help && !r.import.dryRun;
    if (!writes) readFilesOnly();
    if (r.command == "--version") {
        std::printf("zarvo (ZARVO II) %s\n", ZARVO_VERSION);
        return 0;
    }
    if (r.help) {
        std::fputs(usageOf(r.command), stdout);
        return 0;
    }
    Output out;
    Destination dest{r.outFile, {}};
    if (!dest.open(out)) return 1;
    if (r.command == "import" || r.command == "history") {
        std::vector<std::string> said;
        int rc = 0;
        if (r.command == "import") {
            r.import.today = todayNumber();
            rc = importPrices(r.import, out, said);
        } else {
            rc = priceHistory(r.history, out, said);
        }
        bool written = dest.close(out, out.used);
        for (const auto& n : said) std::fprintf(stderr, "zarvo: %s\n", n.c_str());
        return !written && rc == 0 ? 1 : rc;
    }
    Problems p;
    if (r.command == "export") {
        if (r.what == "ingredients")
            exportIngredientsCsv(out, p);
        else if (r.what == "recipes")
            exportRecipesCsv(out, p, r.lines);
        else if (r.what == "menu")
            exportMenuCsv(out, p, r.lines);
        else
            exportMixCsv(r.mixFile, out, p);
    } else if (r.command == "analyse") {
        analyseMix(r.mixFile, r.csv, out, p);
    } else {
        staleIngredients(r.days, todayNumber(), r.csv, out, p);
    }
    bool written = dest.close(out, !p.fatal);
    for (const auto& n : p.notes) std::fprintf(stderr, "zarvo: %s\n", n.c_str());
    return (!written || !p.notes.empty()) ? 1 : 0;
}
