// The commands of the command line, writing into an output and collecting
// what they found wrong with the files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kitchen/menueng.h"
#include "kitchen/pricelog.h"
#include "storage/csvin.h"

struct Files;
class FileSystem;

// Text for standard output or a file: gathered and written in large pieces
// to descriptor fd through fs.
struct Output {
    std::string buf;
    FileSystem* fs = nullptr; // nullptr: everything stays in buf
    int fd = -1;
    bool failed = false;
    bool used = false; // something was put
    void put(std::string_view s) {
        used = true;
        buf += s;
        if (fs && buf.size() >= (1u << 16)) flush();
    }
    void flush();
};

// What a command found wrong: each note names the file and what is wrong.
// Fatal: nothing useful could be read.
struct Problems {
    std::vector<std::string> notes;
    bool fatal = false;
    // A command with exit statuses of its own (an import: 1 refused, 3 the
    // kitchen in use) sets one; -1 leaves it to the notes.
    int status = -1;
    void add(std::string note) { notes.push_back(std::move(note)); }
};

struct KitchenLock;

// What a command was given on the command line.
struct Invocation {
    std::vector<std::string> operands; // the words after the command's own
    // Options by long name with their values ("" for none), in the order given.
    std::vector<std::pair<std::string, std::string>> given;
    int today = 0; // today's day number
    // The kitchen's lock for the run: shared for reading; a command that
    // writes takes the kitchen on it (takeKitchen).
    KitchenLock* kitchen = nullptr;
    bool has(std::string_view name) const;
    // The last value given for an option; fallback when it was not given.
    std::string value(std::string_view name, std::string fallback = {}) const;
};

void exportIngredientsCsv(Files& files, Output& out, Problems& p);
void exportRecipesCsv(Files& files, Output& out, Problems& p, bool lines);
void exportMenuCsv(Files& files, Output& out, Problems& p, bool lines);
void exportMixCsv(Files& files, const std::string& mixFile, Output& out, Problems& p);
void analyseMix(Files& files, const std::string& mixFile, bool csv, Output& out, Problems& p);
// Pages of HTML: a mix's menu-engineering matrix, the menu's food costs.
void reportMixHtml(Files& files, const std::string& mixFile, Output& out, Problems& p);
void reportMenuHtml(Files& files, Output& out, Problems& p);

// The menu-engineering worksheet of a mix file (a name without its
// extension finds the file with it), each entry's figures the mix editor's.
// False when the mix cannot be used; p says why.
struct MixWorksheet {
    std::string file;
    Worksheet sheet;
};
bool loadMixWorksheet(Files& files, const std::string& given, MixWorksheet& mix, Problems& p);

// A worksheet's figures as text, as every command shows them.
struct WorksheetRowTexts {
    std::string sold, mixPct, unitCost, price, cm, foodCost, revenue, totalCm;
    std::string foodCostPct; // "" without revenue
    const char *cmClass, *mmClass, *cls;
};
WorksheetRowTexts worksheetRowTexts(const WorksheetRow& r);
struct WorksheetTotalTexts {
    std::string sold, revenue, foodCost, foodCostPct, cm, averageCm, mmThresholdPct;
};
WorksheetTotalTexts worksheetTotalTexts(const Worksheet& w);
void staleIngredients(Files& files, int days, int today, bool csv, Output& out, Problems& p);

// zarvo import prices FILE: see climport.cpp.
// What every import is given: its file, --dry-run, --skip-unknown, --csv
// and the --column overrides.
struct ImportRequest {
    std::string file;
    bool dryRun = false, skipUnknown = false, csv = false;
    std::vector<CsvOverride> columns;
    KitchenLock* kitchen = nullptr; // the run's; nullptr: one of its own
};
struct PriceImportRequest : ImportRequest {
    bool dateGiven = false;
    int date = 0, today = 0; // day numbers: --date, and today
};
// The exit status: 0 done, 1 refused or a damaged file, 3 the kitchen is in
// use. said gets what goes to standard error, a line each.
int importPrices(Files& files, const PriceImportRequest& r, Output& out, std::vector<std::string>& said);

// zarvo import sales FILE --mix NAME.MMX: see clisales.cpp.
struct SalesImportRequest : ImportRequest {
    std::string mix;
    bool add = false;
};
// Exit statuses as importPrices.
int importSales(Files& files, const SalesImportRequest& r, Output& out, std::vector<std::string>& said);

// zarvo check [--csv]: every fault of the kitchen's files, one line each;
// the exit status, 0 when there is none, 1 when any is listed.
int checkKitchenFiles(Files& files, bool csv, Output& out);

// zarvo backup [-o FILE]: every kitchen file in one archive, written to out;
// said gets what it holds and where it went (shownAs). The exit status.
int backupKitchen(Files& files, const std::string& shownAs, Output& out, std::vector<std::string>& said);
// The archive's name when -o is not given: zarvo-YYYYMMDD-HHMMSS.tar.gz in
// the kitchen's directory, never one that is there already.
std::string defaultBackupName(Files& files);

// zarvo restore FILE: the archive checked whole first, then the kitchen
// taken, its files backed up to an archive of their own and each replaced
// in one step. The exit status: 0 done, 1 refused or failed (nothing
// changed), 3 the kitchen is in use.
struct RestoreRequest {
    std::string file;
    bool dryRun = false;
    KitchenLock* kitchen = nullptr; // the run's; nullptr: one of its own
};
int restoreKitchen(Files& files, const RestoreRequest& r, Output& out, std::vector<std::string>& said);

// zarvo history [INGREDIENT]: every price change, newest first.
struct HistoryRequest {
    std::string ingredient; // a number or a description; empty for all
    bool csv = false, sinceGiven = false;
    int since = 0; // day number
};
int priceHistory(Files& files, const HistoryRequest& r, Output& out, std::vector<std::string>& said);

// The changes of the history a request asks for, newest first, and per
// ingredient (by number) the first and last price of the period. False when
// the log cannot be read or the ingredient named is none; said says why, and
// names the log's unreadable lines.
struct PricePeriod {
    int32_t num = 0;
    std::string descr; // code page 437
    int changes = 0;
    std::optional<double> first, last;
    int firstDate = 0, lastDate = 0;
};
struct PriceSelection {
    int32_t only = 0; // the one ingredient asked for; 0 all
    std::vector<PriceChange> shown;
    std::vector<PricePeriod> periods;
};
bool selectPriceHistory(Files& files, const HistoryRequest& r, PriceSelection& sel,
                        std::vector<std::string>& said);
// The day of a change's time stamp.
int priceLogDay(const std::string& when);

// zarvo report prices [INGREDIENT]: the same history as a page, with the
// largest rises and falls and a chart of each ingredient's cost; today ends
// the charts.
int reportPricesHtml(Files& files, const HistoryRequest& r, int today, Output& out,
                     std::vector<std::string>& said);
