/*
 * Turns a form's text into its field table and values. The text is first split into one flat list,
 * which is then read by position: 17 values for each row, then a help text for each row, then a
 * formula for each row. Everything is built in local tables and moved to the caller at the end, so
 * a failed load leaves both of the caller's tables empty.
 */
#include "forms/formload.h"

#include <cmath>
#include <string>
#include <vector>

#include "forms/conversions.h"
#include "forms/qscalc.h"

namespace {

struct Value {
    std::string text;
    bool quoted = false;
};

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Values are separated by commas or line ends; blank lines separate nothing.
bool readValues(std::string_view s, std::vector<Value>& out) {
    size_t i = 0, n = s.size();
    for (;;) {
        while (i < n && (isSpace(s[i]) || isLineEnd(s[i]))) ++i;
        if (i >= n) return true;
        Value v;
        if (s[i] == '"') {
            size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            v.text = s.substr(i + 1, close - i - 1);
            v.quoted = true;
            i = close + 1;
            while (i < n && isSpace(s[i])) ++i;
            if (i < n && s[i] != ',' && !isLineEnd(s[i])) return false;
        } else {
            size_t j = i;
            while (j < n && s[j] != ',' && !isLineEnd(s[j])) ++j;
            std::string_view t = s.substr(i, j - i);
            while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
            v.text = t;
            i = j;
        }
        out.push_back(std::move(v));
        if (i < n && s[i] == ',') ++i;
    }
}

// An empty value counts as 0, but quoted digits are refused, and so is text with anything left
// after the number.
bool number(const Value& v, double& d) {
    if (v.quoted) return false;
    if (v.text.empty()) {
        d = 0;
        return true;
    }
    bool err = false;
    size_t used = 0;
    d = readLeadingNumber(v.text, err, &used);
    return !err && used == v.text.size();
}

bool int16Value(const Value& v, int16_t& out) {
    double d;
    if (!number(v, d)) return false;
    // Rounding comes before the range check, so 32767.4 still fits.
    double r = std::nearbyint(d);
    if (r < -32768 || r > 32767) return false;
    out = static_cast<int16_t>(r);
    return true;
}

std::string text8(const Value& v) { return v.text.substr(0, 8); }

// A quoted value ends at the next double quote, so texts write a single quote where they mean a
// double one.
std::string withDoubleQuotes(std::string s) {
    for (char& c : s)
        if (c == '\'') c = '"';
    return s;
}

// The caller must make sure that 17 values follow v. After a failure f is only partly filled.
bool readRow(const Value* v, FieldDef& f) {
    bool ok = int16Value(v[0], f.position) && int16Value(v[1], f.row) && int16Value(v[2], f.firstColumn) &&
              int16Value(v[3], f.lastColumn) && int16Value(v[4], f.length) && int16Value(v[5], f.type) &&
              int16Value(v[7], f.reserved1) && int16Value(v[8], f.reserved2) && int16Value(v[10], f.decimals) &&
              int16Value(v[11], f.fileNumber) && int16Value(v[12], f.noEntry) && int16Value(v[13], f.extra) &&
              number(v[14], f.minimum) && number(v[15], f.maximum);
    f.choices = text8(v[6]);
    f.name = text8(v[9]);
    f.currencySymbol = text8(v[16]);
    return ok;
}

} // namespace

bool loadForm(std::string_view text, FieldTable& table, FieldValues& values) {
    table.clear();
    values = FieldValues{};
    std::vector<Value> v;
    double first;
    if (!readValues(text, v) || v.empty() || !number(v[0], first)) return false;
    // The first value is both row 0's position and the number of the last row. With 12 there are
    // 13 rows and at least 247 values; help starts at index 221 and formulas at 234.
    if (first != std::floor(first) || first < 0 || first > kMaxFormFields) return false;
    size_t rows = static_cast<size_t>(first) + 1;
    if (v.size() < rows * 19) return false;

    FieldTable t(rows);
    FieldValues vals;
    vals.resize(rows);
    for (size_t r = 0; r < rows; ++r)
        if (!readRow(&v[r * 17], t[r])) return false;
    for (size_t r = 0; r < rows; ++r) {
        vals.help[r] = withDoubleQuotes(v[rows * 17 + r].text);
        vals.formula[r] = withDoubleQuotes(v[rows * 18 + r].text);
    }
    // Formulas wait until all rows are read, because the tokenizer is given the whole table.
    for (size_t r = 0; r < rows; ++r)
        if (!vals.formula[r].empty()) tokenizeFormula(vals.formula[r], t);
    // Row 0 is skipped because its text is the record buffer, which openFormFile sizes.
    for (size_t r = 1; r < rows; ++r)
        if (!isHeaderRow(t[r]) && effectiveType(t[r]) != kFieldNotes)
            vals.text[r].assign(static_cast<size_t>(displayWidth(t[r])), ' ');
    table = std::move(t);
    values = std::move(vals);
    return true;
}
