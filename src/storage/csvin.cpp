/*
 * Reads CSV text into a header and rows, and turns its cells into matched records, amounts and
 * dates. parseCsv settles the encoding, then the separator, then feeds libcsv, whose callbacks
 * fill CsvInput through a Collect. findCsvColumns maps wanted fields to column indexes, and
 * csvCell fetches a cell's trimmed text by such an index. MatchQueries works in phases: add the
 * searches, pass the records through offer, then collect results with find; a search added late
 * misses the records offered before it. Its texts are in code page 437, while the parsers take
 * UTF-8.
 */
#include "storage/csvin.h"

#include "storage/dates.h"

#include <csv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/platform/files.h"
#include "console/text/cp437.h"
#include "storage/randomio.h"

namespace {

// ---- Encodings -----------------------------------------------------------------

// Structurally sound UTF-8 (no stray, cut-off or overlong lead bytes).
bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only begin overlong forms, and F5 upward lies past U+10FFFF, so they get
        // length 0 and fail, as does a stray continuation byte. The length is checked against the
        // end before any further byte is read.
        int len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + size_t(k)]) & 0xC0) != 0x80) return false;
        i += size_t(len);
    }
    return true;
}

// Windows-1252's characters at 0x80-0x9F; the five it leaves undefined keep
// their C1 code points.
constexpr char16_t kWin1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string win1252ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char c : s) {
        auto b = static_cast<unsigned char>(c);
        // From A0 upward a Windows-1252 byte equals its Unicode code point, so only 80 to 9F need
        // the table: byte 80 becomes U+20AC.
        if (b < 0x80)
            out += c;
        else
            appendUtf8(out, b < 0xA0 ? char32_t(kWin1252High[b - 0x80]) : char32_t(b));
    }
    return out;
}

bool isBlankLine(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// The separator the header row uses most: comma, then semicolon, then tab
// on a tie; comma when the header has none (a single column).
char findSeparator(std::string_view text) {
    int comma = 0, semi = 0, tab = 0;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote inside a quoted heading flips the flag twice and so changes nothing. The
        // header a;b;"c,d" counts two semicolons and no comma, which gives the semicolon.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        comma += c == ',';
        semi += c == ';';
        tab += c == '\t';
    }
    if (semi > comma && semi >= tab) return ';';
    if (tab > comma && tab > semi) return '\t';
    return ',';
}

// Blanks libcsv may drop around a field: never the separator itself.
int spaceOnly(unsigned char c) { return c == ' '; }
int spaceOrTab(unsigned char c) { return c == ' ' || c == '\t'; }

// State shared by parseCsv and the two libcsv callbacks. rowLine is 0 between rows and is set only
// then, so a row with a line break inside quotes keeps the line it began on. header stays true
// until a row with text has been taken as the header.
struct Collect {
    CsvInput* in = nullptr;
    std::vector<std::string> fields;
    int rowLine = 0;
    bool header = true;
};

void onField(void* s, size_t len, void* data) {
    auto* c = static_cast<Collect*>(data);
    c->fields.emplace_back(s ? static_cast<const char*>(s) : "", s ? len : 0);
}

void onRow(int, void* data) {
    auto* c = static_cast<Collect*>(data);
    // A row of nothing but separators and blanks is dropped, so it can't become the header either.
    bool empty = true;
    for (const auto& f : c->fields)
        if (!isBlankLine(f)) empty = false;
    if (!empty) {
        if (c->header)
            c->in->header = std::move(c->fields);
        else
            c->in->rows.push_back({c->rowLine, std::move(c->fields)});
        c->header = false;
    }
    // Clearing also puts the vector back into a known state after its contents were moved out.
    c->fields.clear();
    c->rowLine = 0;
}

// Drops blanks inside the text as well as around it and lowers ASCII letters, so "Unit Price" and
// "unitprice" are the same heading.
std::string normalHeader(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '\t') continue;
        out += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return out;
}

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

// Takes off blanks and no-break spaces in any mixture. The result points into the caller's text
// and must not outlive it.
std::string_view trimmed(std::string_view s) {
    // Blanks, and the no-break space spreadsheets put in numbers.
    for (;;) {
        if (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        else if (s.starts_with("\xC2\xA0")) s.remove_prefix(2);
        else break;
    }
    for (;;) {
        if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        else if (s.ends_with("\xC2\xA0")) s.remove_suffix(2);
        else break;
    }
    return s;
}

// Digits in groups of three after the first when "," separates them, then
// an optional "." and decimals. whole and frac are the digits without
// separators.
bool splitAmount(std::string_view s, std::string& whole, std::string& frac) {
    whole.clear();
    frac.clear();
    size_t dot = s.find('.');
    std::string_view w = s.substr(0, dot);
    std::string_view f = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    size_t group = 0;
    bool grouped = false;
    for (size_t i = 0; i < w.size(); ++i) {
        char c = w[i];
        if (c == ',') {
            // One to three digits must stand before the first comma and exactly three between
            // later ones: 1,234,567 passes, while 1234,567 and ,123 fail.
            if (i == 0 || (grouped && group != 3) || (!grouped && group > 3)) return false;
            grouped = true;
            group = 0;
            continue;
        }
        if (!isDigitChar(c)) return false;
        whole += c;
        ++group;
    }
    // The last group needs its three digits too, so 1,5 is refused rather than read as 15.
    if (grouped && group != 3) return false;
    for (char c : f)
        if (!isDigitChar(c)) return false;
    frac = f;
    // Either side of the point may be missing, so "5." and ".5" pass, but a lone point or an empty
    // text fails.
    return !whole.empty() || !frac.empty();
}

std::string decimalText(const std::string& whole, const std::string& frac) {
    return (whole.empty() ? "0" : whole) + (frac.empty() ? "" : "." + frac);
}

bool stripCurrency(std::string_view& s) {
    // Dollar, euro, pound and yen as UTF-8 bytes. One sign is taken from one end; a second one
    // stays and makes splitAmount fail.
    static constexpr std::string_view kSigns[] = {"$", "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5"};
    for (std::string_view sign : kSigns) {
        if (s.starts_with(sign)) {
            s = trimmed(s.substr(sign.size()));
            return true;
        }
        if (s.ends_with(sign)) {
            s = trimmed(s.substr(0, s.size() - sign.size()));
            return true;
        }
    }
    return false;
}

// A run of 1..maxDigits digits read as a number; false when the run is
// longer, shorter or absent.
bool digitsAt(std::string_view s, size_t& p, int minDigits, int maxDigits, int& value) {
    value = 0;
    int n = 0;
    while (p < s.size() && isDigitChar(s[p]) && n < maxDigits) {
        value = value * 10 + (s[p++] - '0');
        ++n;
    }
    // A digit right after the run means it was too long: with maxDigits 2, "123" stops after 12
    // and fails. p has moved even then.
    return n >= minDigits && (p == s.size() || !isDigitChar(s[p]));
}

// A letter whose capital the code page lacks, such as e grave, falls to the default and matches
// only itself.
constexpr uint8_t upperCp437(uint8_t c) {
    if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 'A');
    switch (c) { // the accented letters code page 437 has in both cases
    case 0x87: return 0x80; // c cedilla
    case 0x81: return 0x9A; // u umlaut
    case 0x82: return 0x90; // e acute
    case 0x84: return 0x8E; // a umlaut
    case 0x86: return 0x8F; // a ring
    case 0x91: return 0x92; // ae
    case 0x94: return 0x99; // o umlaut
    case 0xA4: return 0xA5; // n tilde
    default: return c;
    }
}

// Zero counts as a blank, so no match key can hold a zero byte; the divider in MatchQueries relies
// on that. FF is the code page's no-break space.
constexpr bool blankCp437(uint8_t c) { return c == ' ' || c == '\t' || c == 0 || c == 0xFF; }

} // namespace

bool parseCsv(std::string_view bytes, CsvInput& out, bool dropTornTail) {
    out = CsvInput{};
    // UTF-16 text with plain Latin letters holds zero bytes, so it is refused here instead of
    // being read as Windows-1252.
    if (bytes.find('\0') != std::string_view::npos) {
        out.error = "holds bytes that are no text; it is not a CSV file";
        return false;
    }
    std::string text;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        out.encoding = CsvEncoding::Utf8Bom;
        bytes.remove_prefix(3);
    }
    // Plain ASCII passes as UTF-8 too; Windows-1252 is the fallback for bytes that can't be UTF-8.
    if (out.encoding == CsvEncoding::Utf8Bom || validUtf8(bytes)) {
        text.assign(bytes);
    } else {
        out.encoding = CsvEncoding::Windows1252;
        text = win1252ToUtf8(bytes);
    }
    // A last line without its line end was cut short while it was written:
    // the row it begins or ends is dropped, however its quotes stand.
    size_t lastEnd = text.find_last_of("\r\n");
    bool torn = dropTornTail && !isBlankLine(text.substr(lastEnd == std::string::npos ? 0 : lastEnd + 1));
    out.tornTail = torn;
    out.separator = findSeparator(text);

    csv_parser p;
    // CSV_STRICT_FINI makes csv_fini refuse a quote left open at the end. A torn last line may
    // leave one, so the flag is left out for it.
    if (csv_init(&p, torn ? CSV_STRICT : CSV_STRICT | CSV_STRICT_FINI) != 0) {
        out.error = "cannot be read: out of memory";
        return false;
    }
    csv_set_delim(&p, static_cast<unsigned char>(out.separator));
    csv_set_space_func(&p, out.separator == '\t' ? spaceOnly : spaceOrTab);
    Collect c;
    c.in = &out;
    // Fed one line at a time, so that each row knows the line it starts on:
    // the first line with text after the previous row ended.
    int line = 0;
    size_t at = 0;
    bool ok = true;
    size_t rowsBefore = 0; // rows ended before the line being read
    while (ok && at < text.size()) {
        // A CR LF pair is taken as one line end, so it does not count as two lines.
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') end += 2;
        else ++end;
        ++line;
        std::string_view chunk(text.data() + at, end - at);
        rowsBefore = out.rows.size();
        if (c.rowLine == 0 && !isBlankLine(chunk)) c.rowLine = line;
        // libcsv stops early at a malformed quote and returns fewer bytes than it was given.
        ok = csv_parse(&p, chunk.data(), chunk.size(), onField, onRow, &c) == chunk.size();
        at = end;
    }
    // csv_fini may still deliver the last field and row, so it runs before the parser is freed and
    // before the torn row is cut.
    if (ok) ok = csv_fini(&p, onField, onRow, &c) == 0;
    csv_free(&p);
    // The last line fed is the torn one, so rowsBefore counts the rows ended ahead of it. A row
    // finished by that line or by csv_fini lies past the count and goes, even when it began lines
    // earlier inside quotes.
    if (ok && torn) out.rows.resize(std::min(out.rows.size(), rowsBefore));
    if (!ok) {
        out.error = "is not a CSV file: the quotes on line " + std::to_string(line) +
                    " do not pair up";
        out.rows.clear();
        return false;
    }
    return true;
}

bool readCsvFile(Files& files, std::string_view name, CsvInput& out, bool dropTornTail) {
    out = CsvInput{};
    if (!isRegularFile(files, name)) {
        out.error = fileExists(files, name) ? "is not a plain file" : "no such file";
        return false;
    }
    std::string bytes;
    if (!readWholeFile(files, name, bytes)) {
        out.error = "cannot be read";
        return false;
    }
    return parseCsv(bytes, out, dropTornTail);
}

std::string csvHeaderKey(std::string_view header) {
    return normalHeader(header);
}

bool parseCsvOverride(std::string_view text, CsvOverride& out) {
    // Splits at the first "=", so the heading may hold others. "Price = Unit Cost" gives field
    // "price" and header "Unit Cost", whose spelling is kept for messages.
    size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    out.field = normalHeader(text.substr(0, eq));
    out.header = std::string(trimmed(text.substr(eq + 1)));
    return !out.field.empty() && !out.header.empty();
}

bool findCsvColumns(const std::vector<std::string>& header, const std::vector<std::string>& fields,
                    const std::vector<CsvOverride>& overrides, std::vector<int>& columns,
                    std::string& error) {
    // -1 marks a field without a column, which is an error only for an overridden field. The names
    // in fields must already have csvHeaderKey's form, since they are compared as they stand.
    columns.assign(fields.size(), -1);
    std::vector<std::string> names;
    for (const auto& h : header) names.push_back(normalHeader(h));
    std::vector<bool> claimed(names.size(), false);
    // col must be -1 on entry. The search goes on after a hit, because a second column with the
    // same heading makes the choice ambiguous.
    auto lookFor = [&](const std::string& want, const std::string& shown, int& col) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] != want || claimed[i]) continue;
            if (col >= 0) {
                error = "two columns are headed \"" + shown + "\"";
                return false;
            }
            col = int(i);
        }
        return true;
    };
    // Overrides go first, so that a column claimed by one is hidden from the plain lookups below.
    // A heading "Price" given to another field then can't serve the field "price" as well.
    for (const auto& o : overrides) {
        size_t f = 0;
        while (f < fields.size() && fields[f] != o.field) ++f;
        if (f == fields.size()) {
            error = "there is no field called " + o.field;
            return false;
        }
        columns[f] = -1;
        if (!lookFor(normalHeader(o.header), o.header, columns[f])) return false;
        if (columns[f] < 0) {
            error = "no column is headed \"" + o.header + "\"";
            return false;
        }
        claimed[size_t(columns[f])] = true;
    }
    for (size_t f = 0; f < fields.size(); ++f) {
        bool overridden = false;
        for (const auto& o : overrides) overridden |= o.field == fields[f];
        if (!overridden && !lookFor(fields[f], fields[f], columns[f])) return false;
    }
    return true;
}

std::string csvCell(const CsvInRow& row, int column) {
    // Covers both a field without a column and a row with fewer cells than the header.
    if (column < 0 || size_t(column) >= row.fields.size()) return {};
    return std::string(trimmed(row.fields[size_t(column)]));
}

std::string csvTextToCp437(std::string_view utf8) {
    // Characters the code page lacks become their look-alikes, as typed ones do.
    return utf8ToCp437Translit(utf8);
}

namespace {

// What a stored text's letters are compared by: blanks none (0), letters
// their capitals, the rest themselves.
struct KeyFold {
    // Filled at compile time, so folding a character costs one lookup.
    uint8_t of[256];
    constexpr KeyFold() : of() {
        for (int c = 0; c < 256; ++c) of[c] = blankCp437(uint8_t(c)) ? 0 : upperCp437(uint8_t(c));
    }
};
constexpr KeyFold kKeyFold;

// The characters of a text's match key one after the other: its words in
// capitals, one blank between them.
template <class Put> void eachKeyChar(std::string_view cp437, Put&& put) {
    // A blank only sets gap, and the next character puts out the single blank. Blanks at either
    // end therefore leave no trace: "  Egg   wash " gives EGG WASH.
    bool gap = false, any = false;
    for (char ch : cp437) {
        const uint8_t c = kKeyFold.of[uint8_t(ch)];
        if (c == 0) {
            gap = any;
            continue;
        }
        if (gap) put(uint8_t(' '));
        gap = false;
        any = true;
        put(c);
    }
}

// A hash of a text's match key, made without building the key: its
// characters eight at a time.
uint64_t keyHash(std::string_view cp437) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    uint64_t h = 0x243F6A8885A308D3ull, word = 0;
    int held = 0;
    eachKeyChar(cp437, [&](uint8_t c) {
        word = word << 8 | c;
        if (++held == 8) {
            h = (h ^ word) * kMul;
            h ^= h >> 31;
            word = 0;
            held = 0;
        }
    });
    // held is 0 to 7 here, so the leftover characters fill at most 56 bits and the count, placed
    // from bit 60 up, does not touch them.
    h = (h ^ word ^ uint64_t(held) << 60) * kMul;
    return h ^ h >> 29;
}

// matchKey(cp437) == key, without building it.
bool keyIs(std::string_view cp437, std::string_view key) {
    size_t i = 0;
    // eachKeyChar can't be stopped, so same stays false after a mismatch. The length test at the
    // end rejects a text that is only the beginning of the key.
    bool same = true;
    eachKeyChar(cp437, [&](uint8_t c) {
        same = same && i < key.size() && uint8_t(key[i]) == c;
        ++i;
    });
    return same && i == key.size();
}

} // namespace

std::string matchKey(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    eachKeyChar(cp437, [&](uint8_t c) { out += char(c); });
    return out;
}

void MatchQueries::add(std::string_view descrCp437, std::string_view vendorCp437) {
    std::string key = matchKey(descrCp437), vendor = matchKey(vendorCp437);
    // The zero byte keeps EGG from vendor WASH apart from EGG WASH without a vendor. A pair that
    // is already known adds no second query.
    std::string both = key + '\0' + vendor;
    if (byTexts_.count(both)) return;
    byTexts_.emplace(std::move(both), uint32_t(queries_.size()));
    // The hash covers the description alone, so searches for it with different vendors, or with
    // none, share one chain.
    queries_.push_back({keyHash(descrCp437), std::move(key), std::move(vendor), {}, 0});
    // Kept at most half full, made again as it grows.
    if (slots_.size() < 2 * queries_.size()) {
        // n stays a power of two, which slotOf's mask needs. At the ninth query 16 slots are fewer
        // than 18, so n doubles to 64, the first such size not below 36.
        size_t n = 16;
        while (n < 4 * queries_.size()) n *= 2;
        slots_.assign(n, 0);
        // Slots and next hold a query's index plus one, with 0 for none. The old links are cleared
        // because every chain is built anew.
        for (Query& q : queries_) q.next = 0;
        for (uint32_t i = 0; i < queries_.size(); ++i) {
            uint32_t& s = slots_[slotOf(queries_[i].hash)];
            queries_[i].next = s;
            s = i + 1;
        }
        return;
    }
    // The new query becomes the head of its hash's chain, or starts one in an empty slot.
    uint32_t& s = slots_[slotOf(queries_.back().hash)];
    queries_.back().next = s;
    s = uint32_t(queries_.size());
}

uint32_t MatchQueries::slotOf(uint64_t hash) const {
    // Gives the slot that holds this hash, or the empty one where it belongs. slots_ must not be
    // empty, and the probe ends only because the table keeps free slots.
    const size_t mask = slots_.size() - 1;
    size_t i = size_t(hash) & mask;
    while (slots_[i] != 0 && queries_[slots_[i] - 1].hash != hash) i = (i + 1) & mask;
    return uint32_t(i);
}

bool MatchQueries::offer(int32_t recNo, std::string_view descrCp437, std::string_view vendorCp437) {
    // Before the first add slots_ has no elements, and slotOf could not index it.
    if (queries_.empty()) return false;
    const uint64_t h = keyHash(descrCp437);
    uint32_t q = slots_[slotOf(h)];
    if (q == 0) return false;
    bool first = false;
    for (; q != 0; q = queries_[q - 1].next) {
        Query& query = queries_[q - 1];
        // Equal hashes don't prove equal texts, so the key itself is compared. A query without a
        // vendor accepts every vendor, so one record can go to several queries.
        if (!keyIs(descrCp437, query.key) || (!query.vendor.empty() && !keyIs(vendorCp437, query.vendor))) continue;
        // Tested before the record is added: the result is true when at least one query had found
        // nothing until now.
        first = first || query.found.empty();
        query.found.push_back(recNo);
    }
    return first;
}

std::vector<int32_t> MatchQueries::find(std::string_view descrCp437, std::string_view vendorCp437) const {
    // Builds the same pair as add. The records come back as a copy, in the order offered; a pair
    // never added looks the same as one without finds.
    auto it = byTexts_.find(matchKey(descrCp437) + '\0' + matchKey(vendorCp437));
    return it == byTexts_.end() ? std::vector<int32_t>{} : queries_[it->second].found;
}

namespace {

// The digits in units of 10^-places, rounded half up (whole: at most 18 -
// places digits).
int64_t roundedUnits(const std::string& whole, const std::string& frac, int places) {
    // Works on the digits, as a binary fraction could fall just under a half: 1.005 at two places
    // goes 1, 10, 100, and the next digit 5 makes it 101.
    int64_t u = whole.empty() ? 0 : std::strtoll(whole.c_str(), nullptr, 10);
    for (int k = 0; k < places; ++k) u = u * 10 + (size_t(k) < frac.size() ? frac[size_t(k)] - '0' : 0);
    if (frac.size() > size_t(places) && frac[size_t(places)] >= '5') u += 1;
    return u;
}

} // namespace

bool parseMoney(std::string_view text, int64_t& cents, double& exact) {
    std::string_view s = trimmed(text);
    stripCurrency(s);
    std::string whole, frac;
    // Fifteen whole digits and two places stay within 64 bits. A minus sign is no digit, so
    // negative amounts fail. "$1,234.565" gives 123457 cents, while exact keeps the third decimal.
    if (!splitAmount(s, whole, frac) || whole.size() > 15) return false;
    cents = roundedUnits(whole, frac, 2);
    exact = std::strtod(decimalText(whole, frac).c_str(), nullptr);
    return true;
}

std::string centsText(int64_t cents) {
    // Expects zero or more cents. 1205 leaves 5 here, which gets its leading zero to make 12.05.
    std::string frac = std::to_string(cents % 100);
    return std::to_string(cents / 100) + "." + (frac.size() < 2 ? "0" : "") + frac;
}

bool parseQuantity(std::string_view text, int places, int64_t& units) {
    std::string_view s = trimmed(text);
    const bool negative = s.starts_with('-');
    if (negative) s.remove_prefix(1);
    std::string whole, frac;
    if (places < 0 || places > 6 || !splitAmount(s, whole, frac)) return false;
    while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
    int64_t scale = 1;
    for (int k = 0; k < places; ++k) scale *= 10;
    // Past 12 whole digits the number is not converted but set to 10^12 times the scale, at most
    // 10^18, which still fits. No converted value is larger, so a caller's upper limit can catch
    // it. Leading zeros are gone by now and don't count.
    units = whole.size() > 12 ? scale * 1000000000000 : roundedUnits(whole, frac, places);
    // The sign comes after the rounding, so halves move away from zero: -1.25 at one place gives
    // -13.
    if (negative) units = -units;
    return true;
}

bool parseCsvDate(std::string_view text, CsvDate& out) {
    std::string_view s = trimmed(text);
    // p moves from one number to the next and must finish at the end of the text, so anything
    // after the date, such as a time, makes it fail.
    size_t p = 0;
    int a = 0, b = 0, c = 0;
    bool yearFirst = s.size() > 4 && s[4] == '-';
    if (yearFirst) {
        if (!digitsAt(s, p, 4, 4, a) || p >= s.size() || s[p++] != '-' || !digitsAt(s, p, 1, 2, b) ||
            p >= s.size() || s[p++] != '-' || !digitsAt(s, p, 1, 2, c) || p != s.size())
            return false;
        out = {a, b, c};
    } else {
        if (!digitsAt(s, p, 1, 2, a) || p >= s.size() || s[p++] != '-' || !digitsAt(s, p, 1, 2, b) ||
            p >= s.size() || s[p++] != '-' || !digitsAt(s, p, 4, 4, c) || p != s.size())
            return false;
        // Month first: 03-09-2024 becomes year 2024, month 3, day 9.
        out = {c, a, b};
    }
    // The month is checked first, so daysInMonth is asked only about 1 to 12. out is already
    // filled when this gives false.
    return out.month >= 1 && out.month <= 12 && out.day >= 1 && out.day <= daysInMonth(out.year, out.month);
}
