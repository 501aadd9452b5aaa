/*
 * Takes an import from its file to matched records and messages. readImportFile comes first and
 * fills f.col, which gives each field its column; rowRecord then finds the record for one row or
 * returns a Fault; sayRowFaults words the gathered faults and tells how many stop the import.
 * Nothing here changes a record, so "nothing imported" is true only if the caller writes nothing
 * before sayRowFaults has returned 0.
 */
#include "app/importrows.h"

#include <cstdlib>

bool readImportFile(Files& files, const std::string& file, const std::vector<std::string>& fields,
                    const std::vector<CsvOverride>& overrides, const std::vector<std::vector<int>>& needed,
                    ImportFile& f, std::string& why) {
    if (!readCsvFile(files, file, f.in)) {
        why = f.in.error;
        return false;
    }
    if (f.in.header.empty()) {
        why = "is empty; nothing imported";
        return false;
    }
    if (!findCsvColumns(f.in.header, fields, overrides, f.col, why)) return false;
    // The numbers in needed index both fields and f.col. One column found satisfies a set; with
    // {0, 1} for number and description and neither present, why reads: no column is headed
    // "number" or "description" (name one with --column).
    for (const auto& oneOf : needed) {
        bool found = false;
        std::string names;
        for (size_t k = 0; k < oneOf.size(); ++k) {
            found = found || f.col[size_t(oneOf[k])] >= 0;
            names += (k ? " or \"" : "\"") + fields[size_t(oneOf[k])] + "\"";
        }
        if (found) continue;
        why = "no column is headed " + names +
              (oneOf.size() == 1 ? " (name it with --column " + fields[size_t(oneOf[0])] + "=HEADER)"
                                 : " (name one with --column)");
        return false;
    }
    if (f.in.rows.empty()) {
        why = "holds a header and no rows; nothing imported";
        return false;
    }
    return true;
}

namespace {

Fault recordByNumber(const MatchTarget& t, const std::string& numText, int32_t& num) {
    char* end = nullptr;
    const long n = std::strtol(numText.c_str(), &end, 10);
    const std::string noun(t.noun);
    // Anything left after the digits makes *end non-zero, so "12a" is refused, as are 0 and
    // negatives. These are Bad and stop the import; a proper number with no record is Unknown,
    // which sayRowFaults can skip.
    if (*end || n < 1 || n > INT32_MAX) return bad("the " + noun + " number " + quotedCell(numText) + " is no number");
    if (!t.inUse(int32_t(n))) return {RowFault::Unknown, "there is no " + noun + " number " + numText};
    num = int32_t(n);
    return {};
}

Fault recordByDescription(const MatchTarget& t, const std::string& descr, const std::string& vendor, int32_t& num) {
    const std::vector<int32_t> found = t.find(csvTextToCp437(descr), csvTextToCp437(vendor));
    if (found.size() == 1) {
        num = found[0];
        return {};
    }
    const std::string named = quotedCell(descr) + (vendor.empty() ? "" : " from " + quotedCell(vendor));
    if (found.empty()) return {RowFault::Unknown, "no " + std::string(t.noun) + " is " + named};
    // Matches 3, 7 and 12 are listed as "3, 7 and 12".
    std::string nums;
    for (size_t k = 0; k < found.size(); ++k)
        nums += (k ? (k + 1 == found.size() ? " and " : ", ") : "") + std::to_string(found[k]);
    // A vendor column is suggested only where it could help: records have vendors and the file has
    // no such column yet.
    const bool vendorWouldTell = t.vendors && vendor.empty() && !t.vendorColumn;
    return {RowFault::Ambiguous, std::string(t.nouns) + " " + nums + " are all " + named +
                                     (vendorWouldTell ? "; add a vendor column or the number" : "; give the number")};
}

} // namespace

Fault rowRecord(const MatchTarget& t, const std::string& numText, const std::string& descr,
                const std::string& vendor, int32_t& num) {
    // The number decides alone: when it fails, the description is not tried, and num stays as it
    // was.
    if (!numText.empty()) return recordByNumber(t, numText, num);
    if (descr.empty()) return bad("neither " + std::string(t.article) + " " + std::string(t.noun) + " number nor a description");
    return recordByDescription(t, descr, vendor, num);
}

int sayRowFaults(const std::string& file, const std::vector<RowFaultNote>& faults, bool skipUnknown,
                 int& skipped, std::vector<std::string>& said) {
    int stopping = 0;
    for (const auto& f : faults) {
        // With skipUnknown, one Unknown and one Bad row add 1 to skipped and return 1. The count
        // is added to, not cleared, so the caller sets it beforehand.
        bool skip = f.kind == RowFault::Unknown && skipUnknown;
        said.push_back(file + " line " + std::to_string(f.line) + ": " + (skip ? "skipped: " : "") + f.why);
        if (skip) ++skipped;
        else ++stopping;
    }
    if (stopping)
        said.push_back(file + ": nothing imported; " + std::to_string(stopping) +
                       (stopping == 1 ? " row needs" : " rows need") + " attention");
    return stopping;
}
