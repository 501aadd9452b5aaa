/*
 * Turns changes of an ingredient's cost into CSV lines and reads such lines back. priceChangeOf
 * compares two stored records and yields a change only when the cost differs; appendPriceChanges
 * has priceLogLines format a batch and adds it to the log. The sizeBefore it hands out must be
 * kept until the companion write has succeeded, as takeBackPriceChanges needs it to undo the
 * append. readPriceLog collects the good lines and notes the numbers of the bad ones.
 */
#include "kitchen/pricelog.h"

#include <csv.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <climits>
#include <cstdlib>

#include "console/platform/console.h"
#include "console/text/cp437.h"
#include "console/text/trim.h"
#include "storage/dates.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "storage/csvin.h"
#include "storage/fields.h"
#include "storage/kitchenfiles.h"

namespace {

// The order matters twice: priceLogLines writes its fields in this order, and readPriceLog picks
// cells by index into this list, so a column moved here must move in both.
const std::vector<std::string> kColumns = {"Time",     "Number",   "Description",
                                           "Vendor",   "Purchase unit", "Old cost",
                                           "New cost", "Old cost date", "New cost date",
                                           "Source"};

// A text field, quoted by libcsv, written at the line's end.
void putText(std::string& line, std::string_view utf8) {
    // At worst each byte is a quote that gets doubled, plus the two enclosing quotes: 3 bytes need
    // up to 8. The second resize drops the room csv_write did not use.
    const size_t at = line.size(), room = utf8.size() * 2 + 2;
    line.resize(at + room);
    line.resize(at + csv_write(line.data() + at, room, utf8.data(), utf8.size()));
}

// Stored text as UTF-8 (scratch holds it), quoted.
void putStoredText(std::string& line, std::string_view cp437, std::string& scratch) {
    scratch.clear();
    for (char c : trimmedRight(cp437)) scratch += cp437Utf8(uint8_t(c));
    putText(line, scratch);
}

// Cents with two decimals; a cost typed with more keeps them all.
void putCost(std::string& line, const std::optional<double>& v) {
    if (!v || !std::isfinite(*v)) return;
    char buf[40];
    // The shortest digits that read back as the same double: 12 ends up as 12.00, 12.5 as 12.50,
    // and 12.345 stays. A value that comes out with an exponent, such as 100000 as 1e+05, is left
    // alone, since zeros added behind it would spoil the number.
    const auto r = std::to_chars(buf, buf + sizeof buf, *v);
    const std::string_view s(buf, size_t(r.ptr - buf));
    line += s;
    if (s.find_first_of("eE") != std::string_view::npos) return;
    const size_t dot = s.find('.');
    if (dot == std::string_view::npos) line += ".00";
    else if (s.size() - dot == 2) line += '0';
}

void putDate(std::string& line, int dayNo) {
    char buf[24];
    line.append(buf, isoDateTo(dayNo, buf));
}

bool usableCost(double v) { return std::isfinite(v) && !isBlankDouble(v); }

} // namespace

std::string priceLogTime(const std::tm& local) {
    std::string s = timeText(local, "%Y-%m-%dT%H:%M:%S%z");
    // "+0100" as "+01:00", the form that goes with the extended time.
    size_t n = s.size();
    // n - 5 is where the sign of an offset like +0100 stands; a text without one is returned
    // unchanged.
    if (n < 5 || (s[n - 5] != '+' && s[n - 5] != '-')) return s;
    std::string out = s.substr(0, n - 2);
    out += ':';
    out += s.substr(n - 2);
    return out;
}

std::string priceLogNow(Console* con) {
    if (con) return priceLogTime(localNow(*con));
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return priceLogTime(tm);
}

std::optional<PriceChange> priceChangeOf(const uint8_t* oldRecord, const uint8_t* newRecord,
                                         const std::string& when, const std::string& source) {
    PriceChange c;
    double now = stored<&Ingredient::purcCost>(newRecord);
    if (usableCost(now)) c.newCost = now;
    // A free slot is treated like a missing old record: whatever bytes it still holds are no
    // former cost.
    if (oldRecord && ownNumberOf<Ingredient>(oldRecord) != 0) {
        double was = stored<&Ingredient::purcCost>(oldRecord);
        if (usableCost(was)) c.oldCost = was;
        c.oldDate = stored<&Ingredient::costDate>(oldRecord);
    } else {
        c.oldDate = kBlankInt16;
    }
    // Two missing costs are equal, so a new ingredient without a cost logs nothing, while a cost
    // gained or lost does count. usableCost has kept NaN out, which would differ even from itself.
    if (c.oldCost == c.newCost) return std::nullopt;
    c.when = when;
    c.num = ownNumberOf<Ingredient>(newRecord);
    c.descr = storedTrimmed<&Ingredient::descr>(newRecord);
    c.vendor = storedTrimmed<&Ingredient::vendor>(newRecord);
    c.purcUnit = storedTrimmed<&Ingredient::purcUnit>(newRecord);
    c.newDate = stored<&Ingredient::costDate>(newRecord);
    c.source = source;
    return c;
}

std::string priceLogLines(const std::vector<PriceChange>& changes, bool withHeader) {
    std::string out;
    if (withHeader) {
        for (size_t i = 0; i < kColumns.size(); ++i) {
            if (i) out += ',';
            putText(out, kColumns[i]);
        }
        out += '\n';
    }
    std::string scratch;
    for (const auto& c : changes) {
        out += c.when;
        char num[16];
        out += ',';
        out.append(num, size_t(std::to_chars(num, num + sizeof num, c.num).ptr - num));
        out += ',';
        putStoredText(out, c.descr, scratch);
        out += ',';
        putStoredText(out, c.vendor, scratch);
        out += ',';
        putStoredText(out, c.purcUnit, scratch);
        out += ',';
        putCost(out, c.oldCost);
        out += ',';
        putCost(out, c.newCost);
        out += ',';
        putDate(out, c.oldDate);
        out += ',';
        putDate(out, c.newDate);
        out += ',';
        putText(out, c.source);
        out += '\n';
    }
    return out;
}

bool appendPriceChanges(Files& files, const std::vector<PriceChange>& changes, int64_t& sizeBefore) {
    // A negative answer from fileSize is taken as 0, and size 0 is what puts the header before the
    // first change.
    sizeBefore = std::max<int64_t>(fileSize(files, kPriceLogFile), 0);
    if (changes.empty()) return true;
    return appendToFile(files, kPriceLogFile, priceLogLines(changes, sizeBefore == 0), &sizeBefore);
}

bool takeBackPriceChanges(Files& files, int64_t sizeBefore) {
    // Size 0 means the append began the log, so the file goes altogether; one that is already gone
    // counts as success.
    if (sizeBefore == 0) return deleteFile(files, kPriceLogFile) || !fileExists(files, kPriceLogFile);
    return cutFileBack(files, kPriceLogFile, sizeBefore);
}

bool readPriceLog(Files& files, PriceLog& log) {
    log = PriceLog{};
    if (!fileExists(files, kPriceLogFile)) return true;
    CsvInput in;
    if (!readCsvFile(files, kPriceLogFile, in, true)) {
        log.error = in.error;
        return false;
    }
    log.tornTail = in.tornTail;
    std::vector<int> col;
    std::string why;
    std::vector<std::string> fields;
    for (const auto& name : kColumns) fields.push_back(csvHeaderKey(name));
    if (!findCsvColumns(in.header, fields, {}, col, why) || col[0] < 0 || col[1] < 0 || col[6] < 0) {
        log.error = "is not a price history (its header is not the history's)";
        return false;
    }
    for (const auto& row : in.rows) {
        PriceChange c;
        c.when = csvCell(row, col[0]);
        std::string num = csvCell(row, col[1]);
        char* end = nullptr;
        long n = std::strtol(num.c_str(), &end, 10);
        auto cost = [&](int k) -> std::optional<double> {
            std::string t = csvCell(row, col[size_t(k)]);
            char* e = nullptr;
            double v = std::strtod(t.c_str(), &e);
            // An empty cell, which is what putCost leaves for a missing cost, becomes none again,
            // and so does a number with other text behind it.
            if (t.empty() || *e) return std::nullopt;
            return v;
        };
        auto date = [&](int k) {
            CsvDate d;
            if (!parseCsvDate(csvCell(row, col[size_t(k)]), d)) return int(kBlankInt16);
            return dayNumber(d.year, d.month, d.day);
        };
        // The number must be whole and a positive int32, and the time at least as long as a plain
        // date (2026-03-16 has 10 characters). A line that fails is noted and reading goes on.
        if (num.empty() || *end || n <= 0 || n > INT32_MAX || c.when.size() < 10) {
            log.badLines.push_back(row.line);
            continue;
        }
        c.num = int32_t(n);
        // The stored texts return to code page 437; source is kept as read, because it was written
        // without conversion.
        c.descr = csvTextToCp437(csvCell(row, col[2]));
        c.vendor = csvTextToCp437(csvCell(row, col[3]));
        c.purcUnit = csvTextToCp437(csvCell(row, col[4]));
        c.oldCost = cost(5);
        c.newCost = cost(6);
        c.oldDate = date(7);
        c.newDate = date(8);
        c.source = csvCell(row, col[9]);
        log.changes.push_back(std::move(c));
    }
    return true;
}
