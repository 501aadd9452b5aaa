#include "app/csv.h"

#include <cmath>
#include <cstdio>

#include "console/cp437.h"
#include "console/numtext.h"
#include "forms/datenum.h"

namespace {

std::string rounded(const std::string& shortest, int decimals) {
    // Room for every digit a double can have before the point.
    std::string mask(20, '#');
    if (decimals > 0) mask += '.' + std::string(size_t(decimals), '#');
    std::string t = formatPicture(shortest, mask);
    size_t a = t.find_first_not_of(' ');
    if (t.empty() || a == std::string::npos || t[a] == '%') return "";
    t.erase(0, a);
    if (t[0] == '.') t.insert(0, "0");
    if (t.size() > 1 && t[0] == '-' && t[1] == '.') t.insert(1, "0");
    return t;
}

} // namespace

std::string fixedText(double v, int decimals) {
    if (!std::isfinite(v)) return "";
    return rounded(doubleText(v), decimals);
}

std::string fixedSingleText(float v, int decimals) {
    if (!std::isfinite(v)) return "";
    return rounded(singleText(v), decimals);
}

std::string isoDate(int dayNo) {
    int y, m, d;
    if (!splitDayNumber(dayNo, y, m, d)) return "";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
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
    if (fields_++) line += ',';
}

CsvRow& CsvRow::text(std::string_view s) {
    sep();
    line += '"';
    for (char c : utf8Text(s)) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
    return *this;
}

CsvRow& CsvRow::number(double v, int decimals) {
    sep();
    line += fixedText(v, decimals);
    return *this;
}

CsvRow& CsvRow::single(float v, int decimals) {
    sep();
    line += fixedSingleText(v, decimals);
    return *this;
}

CsvRow& CsvRow::integer(int64_t v) {
    sep();
    line += std::to_string(v);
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
    line += isoDate(dayNo);
    return *this;
}

CsvRow& CsvRow::empty() {
    sep();
    return *this;
}

std::string CsvRow::end() {
    std::string s = std::move(line);
    line.clear();
    fields_ = 0;
    return s + '\n';
}

std::string csvHeader(std::initializer_list<std::string_view> names) {
    CsvRow r;
    for (auto n : names) r.text(n);
    return r.end();
}
