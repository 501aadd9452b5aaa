// The commands of the command line, writing into an output and collecting
// what they found wrong with the files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/csvin.h"

// Text for standard output or a file: gathered and written in large pieces.
struct Output {
    std::string buf;
    std::FILE* file = nullptr; // nullptr: everything stays in buf
    bool failed = false;
    bool used = false; // something was put
    void put(std::string_view s) {
        used = true;
        buf += s;
        if (file && buf.size() >= (1u << 16)) flush();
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

// What a command was given on the command line.
struct Invocation {
    std::vector<std::string> operands; // the words after the command's own
    // Options by long name with their values ("" for none), in the order given.
    std::vector<std::pair<std::string, std::string>> given;
    int today = 0; // today's day number
    bool has(std::string_view name) const;
    // The last value given for an option; fallback when it was not given.
    std::string value(std::string_view name, std::string fallback = {}) const;
};

void exportIngredientsCsv(Output& out, Problems& p);
void exportRecipesCsv(Output& out, Problems& p, bool lines);
void exportMenuCsv(Output& out, Problems& p, bool lines);
void exportMixCsv(const std::string& mixFile, Output& out, Problems& p);
void analyseMix(const std::string& mixFile, bool csv, Output& out, Problems& p);
void staleIngredients(int days, int today, bool csv, Output& out, Problems& p);

// zarvo import prices FILE: see climport.cpp.
struct PriceImportRequest {
    std::string file;
    bool dryRun = false, skipUnknown = false, csv = false, dateGiven = false;
    int date = 0, today = 0; // day numbers: --date, and today
    std::vector<CsvOverride> columns;
};
// The exit status: 0 done, 1 refused or a damaged file, 3 the kitchen is in
// use. said gets what goes to standard error, a line each.
int importPrices(const PriceImportRequest& r, Output& out, std::vector<std::string>& said);

// zarvo import sales FILE --mix NAME.MMX: see clisales.cpp.
struct SalesImportRequest {
    std::string file, mix;
    bool add = false, dryRun = false, skipUnknown = false, csv = false;
    std::vector<CsvOverride> columns;
};
// Exit statuses as importPrices.
int importSales(const SalesImportRequest& r, Output& out, std::vector<std::string>& said);

// zarvo history [INGREDIENT]: every price change, newest first.
struct HistoryRequest {
    std::string ingredient; // a number or a description; empty for all
    bool csv = false, sinceGiven = false;
    int since = 0; // day number
};
int priceHistory(const HistoryRequest& r, Output& out, std::vector<std::string>& said);
