#include "app/csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/cp437.h"
#include "console/numtext.h"
#include "forms/datenum.h"
#include "storage/fields.h"

std::string fixedText(double v, int decimals) {
    return fixedPointText(v, decimals);
}

std::string fixedSingleText(float v, int decimals) {
    return fixedPointText(v, decimals, true);
}

namespace {

// yyyy-mm-dd into out (room for 24); 0 when it is no date.
size_t isoDateTo(int dayNo, char* out) {
    int y, m, d;
    if (!splitDayNumber(dayNo, y, m, d)) return 0;
    char year[12];
    const size_t n = size_t(std::to_chars(year, year + sizeof year, y).ptr - year);
    char* o = out;
    for (size_t k = n; k < 4; ++k) *o++ = '0';
    std::memcpy(o, year, n);
    o += n;
    *o++ = '-';
    *o++ = char('0' + m / 10);
    *o++ = char('0' + m % 10);
    *o++ = '-';
    *o++ = char('0' + d / 10);
    *o++ = char('0' + d % 10);
    return size_t(o - out);
}

} // namespace

std::string isoDate(int dayNo) {
    char buf[24];
    return std::string(buf, isoDateTo(dayNo, buf));
}

std::string utf8Text(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    std::string out;
    for (size_t i = 0; i < n; ++i) out += cp437Utf8(uint8_t(s[i]));
    return out;
}

std::string padText(const std::string& s, size_t width, bool right) {
    size_t shown = 0;
    for (unsigned char c : s) shown += (c & 0xC0) != 0x80;
    if (shown >= width) return s;
    std::string fill(width - shown, ' ');
    return right ? fill + s : s + fill;
}

std::string tableLine(const std::vector<std::pair<std::string, int>>& columns) {
    std::string s;
    for (const auto& [text, width] : columns)
        s += padText(text, size_t(width < 0 ? -width : width), width > 0);
    s.erase(s.find_last_not_of(' ') + 1);
    return s + "\n";
}

void CsvRow::sep() {
    if (ended_) {
        line.clear();
        ended_ = false;
    }
    if (fields_++) line += ',';
}

CsvRow& CsvRow::text(std::string_view s) {
    sep();
    size_t n = s.size();
    // Empty note lines are all blanks: skip them eight at a time.
    while (n >= 8 && std::memcmp(s.data() + n - 8, "        ", 8) == 0) n -= 8;
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    line += '"';
    for (size_t i = 0; i < n;) {
        // Plain ASCII goes across in runs.
        size_t j = i;
        while (j < n && uint8_t(s[j]) >= 0x20 && uint8_t(s[j]) < 0x7F && s[j] != '"') ++j;
        line.append(s.data() + i, j - i);
        if (j == n) break;
        if (s[j] == '"') line += '"';
        line += cp437Utf8(uint8_t(s[j]));
        i = j + 1;
    }
    line += '"';
    return *this;
}

CsvRow& CsvRow::number(double v, int decimals) {
    sep();
    if (isBlankDouble(v)) return *this;
    char buf[kFixedPointTextMax + 8];
    if (decimals > 8) line += fixedPointText(v, decimals);
    else line.append(buf, fixedPointTextTo(v, decimals, buf));
    return *this;
}

CsvRow& CsvRow::single(float v, int decimals) {
    sep();
    if (isBlankSingle(v)) return *this;
    char buf[kFixedPointTextMax + 8];
    if (decimals > 8) line += fixedPointText(v, decimals, true);
    else line.append(buf, fixedPointTextTo(v, decimals, buf, true));
    return *this;
}

CsvRow& CsvRow::integer(int64_t v) {
    sep();
    char buf[24];
    line.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
    return *this;
}

CsvRow& CsvRow::cents(int64_t v) {
    sep();
    uint64_t a = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", v < 0 ? "-" : "", (unsigned long long)(a / 100),
                  (unsigned long long)(a % 100));
    line += buf;
    return *this;
}

CsvRow& CsvRow::date(int dayNo) {
    sep();
    char buf[24];
    line.append(buf, isoDateTo(dayNo, buf));
    return *this;
}

CsvRow& CsvRow::empty() {
    sep();
    return *this;
}

std::string_view CsvRow::end() {
    line += '\n';
    fields_ = 0;
    ended_ = true;
    return line;
}

std::string csvHeader(std::initializer_list<std::string_view> names) {
    CsvRow r;
    for (auto n : names) r.text(n);
    return std::string(r.end());
}
