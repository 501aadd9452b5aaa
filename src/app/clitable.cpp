/*
 * Holds the two tables behind the command line, options and commands, with the checks of option
 * values, the functions that start a command and the usage texts. A parsed Invocation comes in; a
 * run function copies its operands and options into a request, calls the worker and passes status
 * and messages on to Problems. The run functions read operands and dates without testing them
 * again, so the checks in kOptions and the operand counts in kCommands have to be applied first.
 * The usage texts are built from the same two tables, so a new row shows up in them without
 * further code.
 */
#include "app/clitable.h"

#include <algorithm>
#include <cstdlib>

#include "app/clifiles.h"
#include "storage/dates.h"
#include "storage/csvin.h"

namespace {

// As with the other checks here, an empty result accepts the value and any other text is the
// message to show.
std::string daysCheck(const std::string& v) {
    char* end = nullptr;
    // A number too large for long comes back as the largest or smallest long, so the range test
    // below refuses it without looking at errno.
    long n = std::strtol(v.c_str(), &end, 10);
    // The empty text needs its own test: strtol gives 0 for it and leaves end on the terminator,
    // which looks like a valid 0. Anything after the digits is refused through *end, so "90d"
    // fails at the d.
    if (v.empty() || *end || n < 0 || n > 100000)
        return "--days needs a whole number of days from 0 to 100000";
    return {};
}
// Only an empty value is refused. A lone "-" passes, since it stands for standard output.
std::string outputCheck(const std::string& v) { return v.empty() ? "-o needs a file name" : ""; }
std::string directoryCheck(const std::string& v) { return v.empty() ? "-C needs a directory" : ""; }

// A date as the import and the history read it, as a day number;
// kUnreadableDate when it is none.
int dateValue(const std::string& v) {
    CsvDate d;
    if (!parseCsvDate(v, d)) return kUnreadableDate;
    int day = dayNumber(d.year, d.month, d.day);
    // A well-formed date outside kFirstDay to kLastDay gives the same result as text that is no
    // date, so callers have one value to test and cannot tell the two cases apart.
    return day >= kFirstDay && day <= kLastDay ? day : kUnreadableDate;
}
std::string costDateCheck(const std::string& v) {
    int day = dateValue(v);
    // There is no separate test for kUnreadableDate: the check counts on that value lying outside
    // kFirstCostDay to kLastCostDay. Changing either limit or the marker has to keep it so.
    return day < kFirstCostDay || day > kLastCostDay
               ? "--date needs a date from 1988-01-01 to 2065-11-17 (YYYY-MM-DD or MM-DD-YYYY)"
               : "";
}
std::string sinceCheck(const std::string& v) {
    // Any day that dateValue can give is accepted here; the limits of a cost date do not apply to
    // the start of a period.
    return dateValue(v) == kUnreadableDate ? "--since needs a date (YYYY-MM-DD or MM-DD-YYYY)" : "";
}
// The fields of each import's file.
constexpr std::string_view kPriceFields = "number description vendor price date";
// Both lists are blank-separated words read by hasWord and eachWord. They also set the order in
// which importRequest names the fields in its message.
constexpr std::string_view kSalesFields = "number description quantity";
std::string columnCheck(const std::string& v) {
    CsvOverride o;
    if (!parseCsvOverride(v, o)) return "--column needs FIELD=HEADER, e.g. price=\"Case Price\"";
    // A check sees the value alone and not the command, so a field of either import passes. For
    // example, quantity=Sold is accepted here even for import prices, and importRequest refuses it
    // afterwards.
    if (!hasWord(kPriceFields, o.field) && !hasWord(kSalesFields, o.field))
        return "--column: no field called " + o.field + " (number, description, vendor, price, date, quantity)";
    return {};
}
// The value is good when newMixFileFor can make a file name of it; an empty answer is the refusal.
std::string mixCheck(const std::string& v) {
    return newMixFileFor(v).empty() ? "--mix " + v + ": " + std::string(kNoMixName) : "";
}

// What every import takes from the command line; false (bad usage) when a
// --column names a field the import's file has not (one of the other's).
bool importRequest(const Invocation& inv, std::string_view fields, std::string_view command, ImportRequest& r,
                   Problems& p) {
    // Counts on at least one operand being there. Both import rows in kCommands ask for exactly
    // one, and a new caller has to do the same.
    r.file = inv.operands[0];
    r.dryRun = inv.has("dry-run");
    r.skipUnknown = inv.has("skip-unknown");
    r.csv = inv.has("csv");
    r.kitchen = inv.kitchen;
    // Walks all the options given rather than asking for one value, because --column may be given
    // once per field. The overrides reach the request in the order of inv.given.
    for (const auto& [name, value] : inv.given) {
        CsvOverride o;
        // An override that does not parse is passed over without a word here, since columnCheck is
        // the place that reports it.
        if (name != "column" || !parseCsvOverride(value, o)) continue;
        if (!hasWord(fields, o.field)) {
            // Builds the list of the fields this import does have. With quantity given to import
            // prices the message ends in "(number, description, vendor, price, date)".
            std::string list;
            eachWord(fields, [&](std::string_view f) { list += (list.empty() ? "" : ", ") + std::string(f); });
            p.add("--column: " + std::string(command) + " has no field called " + o.field + " (" + list + ")");
            // 2 is the status for bad usage in the text of cliHelp. The caller returns at once on
            // false, so the import itself is not started.
            p.status = 2;
            p.fatal = true;
            return false;
        }
        r.columns.push_back(o);
    }
    return true;
}

// A command with exit statuses of its own: what it said goes to standard
// error, and nothing it refused replaces an -o file.
void ownStatus(int status, std::vector<std::string>& said, const Output& out, Problems& p) {
    // The worker has to be finished before this is called, as out.used is read here.
    p.status = status;
    // Fatal depends on whether output was written, not on the status: a command that ends with
    // status 1 but has put out a report is not fatal.
    p.fatal = !out.used;
    // The messages are moved out, so the caller's list must not be read afterwards.
    for (auto& s : said) p.add(std::move(s));
}

void runImportPrices(Files& files, const Invocation& inv, Output& out, Problems& p) {
    PriceImportRequest r;
    if (!importRequest(inv, kPriceFields, "import prices", r, p)) return;
    // Today goes along as well as --date, because a row's own date comes first, then --date, then
    // today.
    r.today = inv.today;
    if (inv.has("date")) {
        // A flag of its own tells the import that --date was given, so no value of date has to
        // mean "none". costDateCheck has vetted the text, so the result is a day within the cost
        // date limits.
        r.dateGiven = true;
        r.date = dateValue(inv.value("date"));
    }
    std::vector<std::string> said;
    int status = importPrices(files, r, out, said);
    ownStatus(status, said, out, p);
}

void runImportSales(Files& files, const Invocation& inv, Output& out, Problems& p) {
    SalesImportRequest r;
    if (!importRequest(inv, kSalesFields, "import sales", r, p)) return;
    // The row of import sales in kCommands names mix as required, so a value is expected here and
    // no default is given.
    r.mix = inv.value("mix");
    r.add = inv.has("add");
    std::vector<std::string> said;
    int status = importSales(files, r, out, said);
    ownStatus(status, said, out, p);
}

// The part of the price history asked for: one ingredient, --since.
HistoryRequest historyRequest(const Invocation& inv) {
    // Serves both the history command and the report of prices, so the two select the same changes
    // for the same operand and --since. Without an operand, ingredient keeps its default. The
    // report does not list csv among its options.
    HistoryRequest r;
    if (!inv.operands.empty()) r.ingredient = inv.operands[0];
    r.csv = inv.has("csv");
    if (inv.has("since")) {
        r.sinceGiven = true;
        r.since = dateValue(inv.value("since"));
    }
    return r;
}

void runBackup(Files& files, const Invocation& inv, Output& out, Problems& p) {
    const std::string to = inv.value("output", "-");
    std::vector<std::string> said;
    // Only the name handed on differs between a file and standard output; the same out is passed
    // in both cases.
    const int status = backupKitchen(files, to == "-" ? "standard output" : to, out, said);
    ownStatus(status, said, out, p);
    // Has to come after ownStatus, which sets fatal from out.used. If a backup fails with status 1
    // after part of the archive was put out, ownStatus leaves fatal false and this line makes it
    // true.
    p.fatal = status != 0; // a backup cut short is no backup
}

void runRestore(Files& files, const Invocation& inv, Output& out, Problems& p) {
    RestoreRequest r;
    r.file = inv.operands[0];
    r.dryRun = inv.has("dry-run");
    r.kitchen = inv.kitchen;
    std::vector<std::string> said;
    // The messages and the output go in by reference, and the restore is finished before the body
    // of ownStatus runs, so it sees both as the restore left them.
    ownStatus(restoreKitchen(files, r, out, said), said, out, p);
}

void runHistory(Files& files, const Invocation& inv, Output& out, Problems& p) {
    HistoryRequest r = historyRequest(inv);
    std::vector<std::string> said;
    int status = priceHistory(files, r, out, said);
    ownStatus(status, said, out, p);
}

// The long names here are the words used in the option lists of kCommands, so a renamed option has
// to be changed there and in the has and value calls too. An empty value name marks a plain
// switch, and nullptr in the last place means there is no value to check. The order of the rows is
// the order in every usage text.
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
    {"dry-run", 0, "", "show what would change; write nothing", nullptr},
    {"date", 0, "DATE", "the cost date of rows without one (YYYY-MM-DD or MM-DD-YYYY); else today",
     costDateCheck},
    {"column", 0, "FIELD=HEADER",
     "the column headed HEADER holds FIELD (prices: number, description, vendor, price, date; "
     "sales: number, description, quantity); may be given for each field",
     columnCheck},
    {"skip-unknown", 0, "", "list the rows that name nothing in the kitchen and import the rest", nullptr},
    {"mix", 0, "NAME.MMX", "the menu mix to update, or to make when there is none of that name", mixCheck},
    {"add", 0, "", "add the quantities sold to those in the mix instead of replacing them", nullptr},
    {"since", 0, "DATE", "only changes on or after DATE (YYYY-MM-DD or MM-DD-YYYY)", sinceCheck},
    {"help", 'h', "", "this text; after a command, that command's usage", nullptr},
    {"version", 'V', "", "the program's version", nullptr},
};

// Declared ahead because kCommands needs its address, while its body walks kCommands.
void runHelp(Files&, const Invocation& inv, Output& out, Problems&);

// Shared by the commands that cost menu items and by check and backup; a change here reaches all
// of them.
constexpr std::string_view kCostingFiles = "MENU.DAT RECIPE.DAT INGRED.DAT";

// A row whose function is nullptr is a group heading: it cannot be run and only carries the text
// about its subcommands. It has to stand before them, because runHelp takes the first row with the
// word, and "help export" would otherwise show one subcommand alone. Option lists are
// blank-separated names from kOptions; a name not found there is left out of the usage without a
// message.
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
         // daysCheck limits a given value to 0 to 100000, so atoi neither overflows nor meets
         // trailing text. The default is written as text because it takes the same path.
         staleIngredients(files, std::atoi(inv.value("days", "90").c_str()), inv.today,
                          inv.has("csv"), out, p);
     }},
    {"import", "", "", "", 0, 0, "", "", "", "",
     "Reads another program's file into the kitchen's files, a vendor's price list\n"
     "or a till's sales, all rows or none.\n", nullptr},
    {"import", "prices", "", "FILE", 1, 1, "a price list", "dry-run date column skip-unknown csv output",
     "INGRED.DAT", "a vendor's price list into INGRED.DAT, with what it does to the plates",
     "Reads a vendor's price list (CSV with a header row; comma, semicolon or tab\n"
     "separated; UTF-8 or Windows-1252; CRLF or LF) and sets the purchase cost and\n"
     "cost date of every ingredient it names, all rows or none. Columns are found\n"
     "by their headers, letter case and blanks ignored:\n"
     "  number       the ingredient number; else the row is matched by\n"
     "  description  the ingredient's description, and by\n"
     "  vendor       its vendor when given\n"
     "  price        the cost of one purchase unit (0 to 999.9, rounded to cents)\n"
     "  date         the cost date; else --date, else today\n"
     "A row that is wrong, names no ingredient or names more than one stops the\n"
     "import: each is listed with its line, nothing is written and the exit status\n"
     "is 1. Each change of a cost is added to PRICELOG.CSV. Then the changed\n"
     "ingredients, the recipes whose cost per net unit changes and the menu items\n"
     "whose food cost changes, with the price their desired gross profit % asks\n"
     "for, the largest rise in food cost % first. Exit status 3: the kitchen is in\n"
     "use.\n",
     runImportPrices, true},
    {"import", "sales", "", "FILE", 1, 1, "a sales file", "mix add dry-run column skip-unknown csv output",
     "MENU.DAT", "a point of sale's item sales into a menu mix",
     "Reads the item sales a point of sale exports (CSV as for import prices) and\n"
     "sets the quantities of a menu mix from them, all rows or none. Columns:\n"
     "  number       the menu item number; else the row is matched by\n"
     "  description  the menu item's description\n"
     "  quantity     the number sold; the rows of one menu item are added up, to\n"
     "               a total from 0 to 9999.9, rounded to tenths\n"
     "A menu item already in the mix gets the quantity sold (or has it added, with\n"
     "--add); one not yet in it is added at the end; the other entries stay as\n"
     "they were. A new mix holds the items in the order of the file. A row that is\n"
     "wrong, names no menu item or names more than one stops the import: each is\n"
     "listed with its line, nothing is written and the exit status is 1. Then every\n"
     "entry with its old and new quantity, revenue and food cost, and the totals of\n"
     "the mix as its editor shows them. Exit status 3: the kitchen is in use.\n",
     runImportSales, true, "mix"},
    {"history", "", "", "[INGREDIENT]", 0, 1, "", "since csv output", "PRICELOG.CSV INGRED.DAT",
     "price changes, newest first",
     "Every change of a purchase cost kept in PRICELOG.CSV, newest first, with the\n"
     "change in percent and where it came from (the ingredient form or an import);\n"
     "then per ingredient the first and last price of the period and the change\n"
     "between them. INGREDIENT is a number, or a description that names one\n"
     "ingredient.\n",
     runHistory},
    {"report", "", "", "", 0, 0, "", "", "", "",
     "Writes one self-contained HTML page (no script, nothing fetched from\n"
     "elsewhere; it opens offline and prints) with charts and tables.\n",
     nullptr},
    {"report", "mix", "", "FILE.MMX", 1, 1, "a mix file", "output", "",
     "a mix's menu-engineering matrix as an HTML page",
     "The mix's totals; the menu-engineering matrix, every menu item as a dot on\n"
     "its menu mix % against its contribution margin, the high menu mix % and the\n"
     "average margin as lines parting the Stars, Plowhorses, Puzzles and Dogs; the\n"
     "worksheet of analyse with the same figures; a bar chart of each plate's food\n"
     "cost %. The extension .MMX may be left out.\n",
     [](Files& files, const Invocation& inv, Output& out, Problems& p) {
         reportMixHtml(files, inv.operands[0], out, p);
     }},
    {"report", "prices", "", "[INGREDIENT]", 0, 1, "", "since output", "PRICELOG.CSV INGRED.DAT",
     "price changes as an HTML page, with a chart of each cost",
     "The price history of PRICELOG.CSV, of every ingredient or of one (a number,\n"
     "or a description that names one ingredient), since a date when given: the\n"
     "largest rises and falls over the period, and for every ingredient that\n"
     "changed a step chart of its purchase cost at each cost date, with the table\n"
     "of its changes. With no history the page says so.\n",
     [](Files& files, const Invocation& inv, Output& out, Problems& p) {
         std::vector<std::string> said;
         // Uses ownStatus like the history command, so a refusal without any page is fatal and its
         // messages go to Problems.
         ownStatus(reportPricesHtml(files, historyRequest(inv), inv.today, out, said), said, out, p);
     }},
    {"report", "menu", "", "", 0, 0, "", "output", kCostingFiles,
     "each menu item's food cost % against the desired",
     "Every menu item with its total food cost, food cost %, gross profit and the\n"
     "prices its desired gross profits ask for, as a table and as bars against its\n"
     "desired food cost %, highest food cost % first; items above it stand out.\n",
     [](Files& files, const Invocation&, Output& out, Problems& p) { reportMenuHtml(files, out, p); }},
    {"check", "", "", "", 0, 0, "", "csv output", kCostingFiles,
     "every fault of the kitchen's files, one line each",
     "Reads every kitchen file and lists each fault on a line of its own (file,\n"
     "record, field, what is wrong): a size that is no whole number of records, a\n"
     "record whose own number is not its place, a line naming a free or missing\n"
     "ingredient, recipe or menu item, a stored number that is no number or outside\n"
     "its form's range, a date outside the form's range, a control byte in a text,\n"
     "a stored cost per usable unit that its own fields do not give, a mix entry\n"
     "whose menu item is gone or whose description differs, a price history line\n"
     "that cannot be read or is cut short, a file that cannot be read. It changes\n"
     "nothing. Exit status 0 when all is sound, 1 when anything is listed.\n",
     [](Files& files, const Invocation& inv, Output& out, Problems& p) {
         // The count of faults is not a failure of the command: only the status is set, and fatal
         // is left alone so that the list still comes out.
         p.status = checkKitchenFiles(files, inv.has("csv"), out);
     }},
    {"backup", "", "", "", 0, 0, "", "output", kCostingFiles, "every kitchen file into one archive",
     "Writes every kitchen file (INGRED.DAT, RECIPE.DAT, MENU.DAT, SETUP.DAT, the\n"
     "menu mix files, PRICELOG.CSV and INGRED.TXT) into one gzip-compressed tar\n"
     "archive with a MANIFEST of each file's name, size and SHA-256. The files are\n"
     "read at one moment, also while the full-screen program runs. Without -o the\n"
     "archive is zarvo-YYYYMMDD-HHMMSS.tar.gz in the kitchen's directory; it\n"
     "appears only once complete, and tar tzf lists it.\n",
     runBackup, false, {}, defaultBackupName},
    {"restore", "", "", "FILE", 1, 1, "a backup archive", "dry-run", "",
     "a backup's files back into the kitchen",
     "Puts the kitchen's files back as a backup made by zarvo backup holds them.\n"
     "The archive is checked first: every file of its MANIFEST there with its size\n"
     "and SHA-256, record files whole, nothing but kitchen files; a damaged or\n"
     "foreign archive is refused and nothing changes. Then the kitchen is taken,\n"
     "its files as they are are kept in zarvo-YYYYMMDD-HHMMSS-before-restore.tar.gz,\n"
     "and each file is replaced in one step; kitchen files the backup does not\n"
     "hold are removed. Exit status 3: the kitchen is in use.\n",
     runRestore, true},
    {"help", "", "", "[COMMAND]", 0, 2, "", "", "", "this text, or the usage of one command",
     "The usage of every command, or of one.\n", runHelp},
};

void runHelp(Files&, const Invocation& inv, Output& out, Problems&) {
    std::string word = inv.operands.empty() ? "" : inv.operands[0];
    // Three outcomes: a group heading alone gives the group's usage, a matching row gives that
    // command's, and anything else falls through to the general help. "help export mix" passes the
    // heading, whose sub is empty, and stops at the mix row; "help export nothing" matches no row.
    for (const CliCommand& c : kCommands) {
        // The empty word is tested first because most rows have an empty alias, which it would
        // match. An alias works like the word, so "help analyze" finds analyse.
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
        // The 1 is the blank before the word. From column 70 a word of 8 letters still fits (70 +
        // 1 + 8 = 79), one of 9 goes to the next line. The first word is never moved, and a word
        // is never split.
        if (!first && col + 1 + w.size() > 79) {
            out += "\n" + std::string(indent, ' ');
            // col is the function's own copy and counts the columns used on the current line, so
            // it restarts at the indent just written.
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
    // Both forms are four characters wide, so the long names line up whether or not there is a
    // letter.
    left += o.letter ? std::string("-") + o.letter + ", " : std::string("    ");
    left += "--" + std::string(o.name);
    if (!o.valueName.empty()) left += " " + std::string(o.valueName);
    constexpr size_t kColumn = 26;
    // "  -o, --output FILE" is 19 wide and gets 7 blanks. "--column FIELD=HEADER" with its margin
    // is 27 wide, past the column, so two blanks follow and its text starts at 29, while its
    // further lines still begin at 26.
    left += left.size() < kColumn ? std::string(kColumn - left.size(), ' ') : "  ";
    return left + wrapped(o.help, left.size(), kColumn);
}

// "  export ingredients          every ingredient as CSV"
std::string commandLine(std::string_view left, std::string_view summary) {
    constexpr size_t kColumn = 30;
    std::string line = "  " + std::string(left);
    // Keeps at least two blanks between the parts: up to 28 characters the summary stays on the
    // line, beyond that it moves to the next one, indented to the same column. The summary itself
    // is not wrapped.
    if (line.size() + 2 > kColumn) return line + "\n" + std::string(kColumn, ' ') + std::string(summary) + "\n";
    return line + std::string(kColumn - line.size(), ' ') + std::string(summary) + "\n";
}

// The option lines of the options in list (blank-separated), and those
// every command takes.
std::string optionLines(std::string_view list) {
    std::string out = "\nOptions:\n";
    // Walks the table and not the list, so the options keep the table's order and a name that
    // occurs twice in the list is shown once. cliGroupHelp relies on this.
    for (const CliOption& o : kOptions)
        if (hasWord(list, o.name) || o.name == "directory" || o.name == "help") out += optionLine(o);
    return out;
}

} // namespace

std::span<const CliOption> cliOptions() { return kOptions; }
std::span<const CliCommand> cliCommands() { return kCommands; }

// Matches the long name only, not the letter. The pointer leads into kOptions and stays valid for
// the whole run; an unknown name gives nullptr.
const CliOption* findCliOption(std::string_view name) {
    for (const CliOption& o : kOptions)
        if (o.name == name) return &o;
    return nullptr;
}

bool hasWord(std::string_view list, std::string_view word) {
    bool found = false;
    // Compares whole words, so part of a name does not match. The walk goes on after a hit, and
    // found keeps its value.
    eachWord(list, [&](std::string_view w) { found = found || w == word; });
    return found;
}

std::string cliSynopsis(const CliCommand& c, bool withOutput) {
    std::string s(c.word);
    if (!c.sub.empty()) s += " " + std::string(c.sub);
    if (!c.operands.empty()) s += " " + std::string(c.operands);
    // Options appear in the order of the command's own list. For import sales this starts "import
    // sales FILE --mix NAME.MMX [--add] [--dry-run]": mix is required and so has no brackets.
    eachWord(c.options, [&](std::string_view name) {
        const CliOption* o = findCliOption(name);
        // output is held back here and added last in its short form, and only when asked for,
        // which keeps the lines of the general help short.
        if (!o || name == "output") return;
        const bool required = hasWord(c.required, name);
        s += required ? " --" : " [--";
        s += std::string(name);
        if (!o->valueName.empty()) s += " " + std::string(o->valueName);
        if (!required) s += "]";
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
        "They need no terminal; only the imports and restore change data files, and\n"
        "only while no one else holds the kitchen.\n"
        "\n";
    // Group headings are skipped, as they cannot be run; their subcommands have rows of their own.
    for (const CliCommand& c : kCommands)
        if (c.run) s += commandLine(cliSynopsis(c, false), c.summary);
    s += "\nOptions:\n";
    for (const CliOption& o : kOptions) s += optionLine(o);
    s += "\n"
         "Exit status: 0 done; 1 a file could not be read or is damaged, or none of the\n"
         "kitchen files a command reads is there (what could be read is still used, and\n"
         "each fault is named on standard error), or an import or restore refused;\n"
         "2 bad usage; 3 the kitchen is in use (the full-screen program or another\n"
         "command holds it, and is named): nothing was written.\n";
    return s;
}

std::string cliCommandHelp(const CliCommand& c) {
    // The about text has to end in a line end: optionLines starts with one, and together they make
    // the blank line before "Options:".
    return "Usage: zarvo " + cliSynopsis(c, true) + "\n\n" + std::string(c.about) + optionLines(c.options);
}

std::string cliGroupHelp(std::string_view word) {
    std::string usage, about, subs, options;
    for (const CliCommand& c : kCommands) {
        if (c.word != word) continue;
        // The heading gives only its text and no usage line. Its place among the rows does not
        // matter in this loop.
        if (!c.run) {
            about = c.about;
            continue;
        }
        // Both beginnings are 13 characters wide, so the commands of the group stand under each
        // other.
        usage += (usage.empty() ? "Usage: zarvo " : "       zarvo ") + cliSynopsis(c, true) + "\n";
        subs += commandLine(c.sub, c.summary);
        // The blank in front keeps the last name of one list from running into the first of the
        // next. Names shared by several subcommands are repeated here, which optionLines
        // tolerates.
        options += " " + std::string(c.options);
    }
    return usage + "\n" + about + subs + optionLines(options);
}
