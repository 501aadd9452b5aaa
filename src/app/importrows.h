// What the imports share: the file read and its columns found by their
// headers, each row matched to one record by number or by description, and
// every row that stops an import listed at once with its line, so that the
// user mends the file and runs it again.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/csvin.h"

struct ImportFile {
    CsvInput in;
    std::vector<int> col; // per field, -1 when the file has no such column
};

// Reads file and finds the columns of fields. needed: what a row needs, each
// a set of fields of which one will do ({price}, {number, description}).
// False with why (for "FILE: why") when the file cannot be read, is no CSV,
// is empty, lacks a needed column or holds no rows.
bool readImportFile(Files& files, const std::string& file, const std::vector<std::string>& fields,
                    const std::vector<CsvOverride>& overrides, const std::vector<std::vector<int>>& needed,
                    ImportFile& f, std::string& why);

enum class RowFault { None, Bad, Unknown, Ambiguous };
struct RowFaultNote {
    int line;
    RowFault kind;
    std::string why;
};

// What is wrong with a row; kind None when nothing is.
struct Fault {
    RowFault kind = RowFault::None;
    std::string why;
};
inline Fault bad(std::string why) { return {RowFault::Bad, std::move(why)}; }

// What the rows of a file name: "an ingredient", by number or description.
struct MatchTarget {
    std::string_view article, noun, nouns; // "an", "ingredient", "ingredients"
    std::function<bool(int32_t)> inUse;    // record n holds one
    // The records in use whose description (and vendor, when not blank)
    // match, by record number: a MatchQueries' find.
    std::function<std::vector<int32_t>(std::string_view descrCp437, std::string_view vendorCp437)> find;
    bool vendorColumn = false;             // the file has a vendor column
    bool vendors = false;                  // records have vendors to tell them apart
};

// The record a row names: by its number when numText is not empty, else by
// its description (and vendor, when given): one that is in use, and only one.
Fault rowRecord(const MatchTarget& t, const std::string& numText, const std::string& descr,
                const std::string& vendor, int32_t& num);

// Each fault to said as "FILE line N: why"; with skipUnknown the rows that
// name no record are passed over ("skipped: ") and counted in skipped.
// Returns how many rows stop the import; when some do, said ends with
// "FILE: nothing imported; N rows need attention".
int sayRowFaults(const std::string& file, const std::vector<RowFaultNote>& faults, bool skipUnknown,
                 int& skipped, std::vector<std::string>& said);

// A text from the file in double quotes, for a message.
inline std::string quotedCell(const std::string& utf8) { return "\"" + utf8 + "\""; }
