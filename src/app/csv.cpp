/*
 * Turns numbers, dates and stored text into output lines: CsvRow builds comma-separated rows,
 * TableLine builds padded columns, and the free functions give single texts. Both builders work
 * the same way: a call reserves room at the end of the buffer, writes its bytes straight there,
 * then moves len_ past them in done or pad. Their end adds the LF and sets ended_ but leaves the
 * bytes in place, so the returned view holds until the next call, which starts again at 0. The
 * buffers never shrink, so one object reused for many lines soon stops allocating.
 */
#include "app/csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/text/cp437.h"
#include "console/text/numtext.h"
#include "storage/dates.h"
#include "storage/fields.h"

std::string fixedText(double v, int decimals) {
    return fixedPointText(v, decimals);
}

// Passes true where fixedText does not, as TableLine::fixedSingle and CsvRow::single also do, so
// that a float reads the same in texts, tables and CSV.
std::string fixedSingleText(float v, int decimals) {
    return fixedPointText(v, decimals, true);
}

std::string moneyText(int64_t cents) {
    return fixedText(double(cents) / 100.0, 2);
}

std::string tenthsText(int64_t tenths) {
    return fixedText(double(tenths) / 10.0, 1);
}

// Runs the value through a TableLine of its own at width 0, so that single texts and reports
// agree, then cuts off the LF that end adds. A change with no percentage leaves just the LF, which
// gives "".
std::string percentChangeText(double from, double to) {
    TableLine line;
    std::string_view t = line.percentChange(from, to, 0).end();
    return std::string(t.substr(0, t.size() - 1));
}

std::string utf8Text(std::string_view s) {
    return cp437TextToUtf8(s);
}

std::string padText(const std::string& s, size_t width, bool right) {
    size_t shown = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "é" is two bytes
    // but one character, so at width 3 it gets two blanks.
    for (unsigned char c : s) shown += (c & 0xC0) != 0x80;
    if (shown >= width) return s;
    std::string fill(width - shown, ' ');
    return right ? fill + s : s + fill;
}

std::string tableLine(const std::vector<std::pair<std::string, int>>& columns) {
    TableLine line;
    for (const auto& [text, width] : columns) line.text(text, width);
    return std::string(line.end());
}

// The cell is not part of the line until pad moves len_. Growing may move the buffer, so the
// returned pointer holds only until the next call.
char* TableLine::cell(size_t most) {
    if (ended_) {
        len_ = 0;
        ended_ = false;
    }
    // The cell, and blanks to pad it with before or after.
    const size_t need = len_ + 2 * most + 256;
    if (buf_.size() < need) buf_.resize(std::max(2 * buf_.size(), need));
    return buf_.data() + len_;
}

void TableLine::pad(char* start, char* end, size_t chars, int width) {
    const size_t w = size_t(width < 0 ? -width : width);
    const size_t n = size_t(end - start);
    if (chars < w) {
        const size_t fill = w - chars;
        if (width > 0) {
            // The old and new places can overlap, hence memmove: "ab" at width 5 moves three bytes
            // right and blanks take its place, while at -5 the blanks follow it.
            std::memmove(start + fill, start, n);
            std::memset(start, ' ', fill);
        } else {
            std::memset(end, ' ', fill);
        }
        end += fill;
    }
    len_ = size_t(end - buf_.data());
}

TableLine& TableLine::text(std::string_view s, int width) {
    char* o = cell(s.size() + size_t(std::abs(width)));
    size_t chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
    std::memcpy(o, s.data(), s.size());
    pad(o, o + s.size(), chars, width);
    return *this;
}

TableLine& TableLine::cp437(std::string_view s, int width) {
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    // A byte gives at most three bytes of UTF-8.
    char* const start = cell(3 * n + size_t(std::abs(width)));
    char* o = start;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = uint8_t(s[i]);
        if (b >= 0x20 && b < 0x7F) {
            *o++ = char(b);
            continue;
        }
        const std::string_view u = cp437Utf8(b);
        std::memcpy(o, u.data(), u.size());
        o += u.size();
    }
    // Each stored byte is one character, so n is the count to pad by even where the UTF-8 is
    // longer.
    pad(start, o, n, width);
    return *this;
}

TableLine& TableLine::integer(int64_t v, int width) {
    char* o = cell(24 + size_t(std::abs(width)));
    char* e = std::to_chars(o, o + 24, v).ptr;
    pad(o, e, size_t(e - o), width);
    return *this;
}

TableLine& TableLine::fixed(double v, int decimals, int width) {
    char* o = cell(kFixedPointTextMax + size_t(std::max(decimals, 0)) + size_t(std::abs(width)));
    const size_t n = fixedPointTextTo(v, decimals, o);
    pad(o, o + n, n, width);
    return *this;
}

TableLine& TableLine::fixedSingle(float v, int decimals, int width) {
    char* o = cell(kFixedPointTextMax + size_t(std::max(decimals, 0)) + size_t(std::abs(width)));
    const size_t n = fixedPointTextTo(v, decimals, o, true);
    pad(o, o + n, n, width);
    return *this;
}

TableLine& TableLine::percentChange(double from, double to, int width) {
    char* const start = cell(kFixedPointTextMax + 3 + size_t(std::abs(width)));
    char* o = start;
    if (from != 0 && std::isfinite(from) && std::isfinite(to)) {
        const double pct = (to - from) / from * 100;
        // A rise below 0.05 rounds to 0.0 and takes no plus: 200 to 212 gives "+6.0%", 10000 to
        // 10004 gives "0.0%".
        if (pct >= 0.05) *o++ = '+';
        o += fixedPointTextTo(pct, 1, o);
        *o++ = '%';
    }
    pad(start, o, size_t(o - start), width);
    return *this;
}

std::string_view TableLine::end() {
    if (ended_) len_ = 0; // a line of no cells
    while (len_ > 0 && buf_[len_ - 1] == ' ') --len_;
    char* o = cell(1);
    *o = '\n';
    ++len_;
    ended_ = true;
    return {buf_.data(), len_};
}

char* CsvRow::room(size_t most) {
    if (buf_.size() < len_ + most) buf_.resize(std::max(2 * buf_.size(), len_ + most));
    return buf_.data() + len_;
}

char* CsvRow::field(size_t most) {
    if (ended_) {
        len_ = 0;
        ended_ = false;
    }
    // The extra byte is for the comma. It is written now but counts only once done moves len_ past
    // the field, so each call of field needs its done.
    char* o = room(most + 1);
    if (fields_++) *o++ = ',';
    return o;
}

CsvRow& CsvRow::text(std::string_view s) {
    const size_t n = trimmedRight(s).size();
    // A byte gives at most three bytes of UTF-8; a quote gives two.
    char* o = field(3 * n + 2);
    *o++ = '"';
    for (size_t i = 0; i < n;) {
        // Plain ASCII goes across in runs.
        size_t j = i;
        while (j < n && uint8_t(s[j]) >= 0x20 && uint8_t(s[j]) < 0x7F && s[j] != '"') ++j;
        std::memcpy(o, s.data() + i, j - i);
        o += j - i;
        if (j == n) break;
        // A quote ends the plain run too: one is written here and its own conversion below writes
        // the second, so 5" pan becomes "5"" pan".
        if (s[j] == '"') *o++ = '"';
        const std::string_view u = cp437Utf8(uint8_t(s[j]));
        for (char c : u) *o++ = c;
        i = j + 1;
    }
    *o++ = '"';
    done(o);
    return *this;
}

CsvRow& CsvRow::number(double v, int decimals) {
    char* o = field(kFixedPointTextMax + size_t(std::max(decimals, 0)));
    // A blank value writes no digits but still ends its field, so the columns after it do not
    // shift.
    if (!isBlankDouble(v)) o += fixedPointTextTo(v, decimals, o);
    done(o);
    return *this;
}

CsvRow& CsvRow::single(float v, int decimals) {
    char* o = field(kFixedPointTextMax + size_t(std::max(decimals, 0)));
    if (!isBlankSingle(v)) o += fixedPointTextTo(v, decimals, o, true);
    done(o);
    return *this;
}

CsvRow& CsvRow::integer(int64_t v) {
    char* o = field(24);
    done(std::to_chars(o, o + 24, v).ptr);
    return *this;
}

CsvRow& CsvRow::cents(int64_t v) {
    // Negating as unsigned also works for the lowest int64_t, whose positive has no signed form.
    // The sign is printed apart because -5 cents has 0 whole units and must still read "-0.05".
    uint64_t a = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    char* o = field(32);
    const int n = std::snprintf(o, 32, "%s%llu.%02llu", v < 0 ? "-" : "", (unsigned long long)(a / 100),
                                (unsigned long long)(a % 100));
    done(o + n);
    return *this;
}

CsvRow& CsvRow::date(int dayNo) {
    char* o = field(24);
    done(o + isoDateTo(dayNo, o));
    return *this;
}

CsvRow& CsvRow::empty() {
    done(field(0));
    return *this;
}

std::string_view CsvRow::end() {
    // Unlike TableLine's cell, room does not look at ended_, so without this a second end would
    // add another LF to the old row.
    if (ended_) len_ = 0; // a row of no fields
    char* o = room(1);
    *o++ = '\n';
    done(o);
    fields_ = 0;
    ended_ = true;
    return std::string_view(buf_.data(), len_);
}

std::string csvHeader(std::initializer_list<std::string_view> names) {
    CsvRow r;
    for (auto n : names) r.text(n);
    return std::string(r.end());
}
