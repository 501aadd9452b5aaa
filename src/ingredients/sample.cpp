// The sample kitchen: ingredients as readable text, one per line, fields
// separated by "|", turned into INGRED.DAT records.
#include "ingredients/sample.h"
#include "ingredients/ingrcost.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "forms/datenum.h"
#include "kitchen/records.h"

namespace {

std::string trim(const std::string& s) {
    // The carriage return is trimmed too, so a file with CR LF line ends reads the same where only
    // the LF is taken off.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Gives one field more than there are bars: "a||b" yields three with an empty middle one, and a
// bar at the end adds an empty field.
std::vector<std::string> splitBars(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = line.find('|', start);
        out.push_back(
            trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

} // namespace

bool sampleDate(const std::string& text, int16_t& out) {
    int d = dateToDay(text);
    // Written back and compared, so only the exact form dayToDate produces is accepted. out is
    // left alone on failure.
    if (d == kUnreadableDate || dayToDate(d) != text) return false;
    out = int16_t(d);
    return true;
}

bool sampleNumber(const std::string& s, double lo, double hi, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole text must be a number: "12x" stops at the x and fails. The limits are included,
    // and a NaN fails both comparisons. out is overwritten even when the result is false.
    return !s.empty() && end && *end == '\0' && out >= lo && out <= hi;
}

std::string sampleError(const std::string& path, int lineNo, const std::string& what) {
    return path + ":" + std::to_string(lineNo) + ": " + what;
}

bool readSampleText(const std::string& path, std::vector<SampleLine>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    lines.clear();
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted as well, so an error names the line's real place in
        // the file.
        ++lineNo;
        if (trim(line).empty() || trim(line)[0] == '#') continue;
        lines.push_back({lineNo, splitBars(line)});
    }
    return true;
}

bool readSampleIngredients(const std::string& path, std::vector<IngredBytes>& records,
                           std::string& error) {
    std::vector<SampleLine> lines;
    if (!readSampleText(path, lines, error)) return false;
    // Cleared only once the text has been read. If a line is then refused, records holds the
    // ingredients before it.
    records.clear();
    for (auto& [lineNo, f] : lines) {
        // Missing fields at the end become empty, so notes may be left out, while a missing number
        // or date is refused below. Fields beyond the 14th are dropped.
        f.resize(14);
        auto bad = [&, lineNo = lineNo](const char* what) {
            error = sampleError(path, lineNo, what);
            return false;
        };
        // Widths of the first five texts in the record, checked here so that no text is too long
        // for its field when encoded.
        const size_t widths[] = {25, 10, 8, 7, 7};
        for (int i = 0; i < 5; ++i)
            if (f[size_t(i)].size() > widths[i]) return bad("text wider than its field");
        if (f[6].size() > 7) return bad("usage unit wider than 7");
        for (int i = 11; i < 14; ++i)
            if (f[size_t(i)].size() > 53) return bad("note wider than 53");
        double packCnt, cntPerPk, yield, cost;
        if (!sampleNumber(f[5], 0, 9999.99, packCnt)) return bad("pack count not 0..9999.99");
        if (!sampleNumber(f[7], 0, 9999.99, cntPerPk)) return bad("count per pack not 0..9999.99");
        if (!sampleNumber(f[8], 0, 100, yield)) return bad("yield not 0..100");
        if (!sampleNumber(f[9], 0, 999.9, cost)) return bad("purchase cost not 0..999.9");
        Ingredient r;
        // The day is compared only after sampleDate has succeeded and set it.
        if (!sampleDate(f[10], r.costDate) || r.costDate < kFirstCostDay)
            return bad("cost date not mm-dd-yyyy from 1988");
        r.descr = f[0];
        r.vendor = f[1];
        r.dept = f[2];
        r.purcUnit = f[3];
        r.packUnit = f[4];
        r.packCnt = float(packCnt);
        r.usedBy = f[6];
        r.cntPerPk = float(cntPerPk);
        r.yield = float(yield);
        r.purcCost = cost;
        r.note1 = f[11];
        r.note2 = f[12];
        r.note3 = f[13];
        // Numbers follow the records from 1, matching their slots; 0 would mark a free one.
        r.ingrNum = int32_t(records.size() + 1);
        // Worked out from the fields as stored, with the counts and yield already narrowed to
        // single.
        r.unitCost = ingredientUnitCost(r.purcCost, r.packCnt, r.cntPerPk, r.yield);
        records.push_back(encodeRecord(r));
    }
    return true;
}
