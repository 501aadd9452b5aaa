/*
 * Moves field values between their fixed byte positions in a record and the fixed-width texts
 * shown on screen. Loading decodes the bytes and formats them; storing checks the edited text and
 * then writes through storeNumber, storeBlank or writeText. Both directions find the bytes with
 * fieldOffset, so a field that does not fit in the record loads as blank and is left unwritten.
 * Table rows and texts share one index, and row 0 is passed over. Redrawing reads only the texts,
 * so a changed record must be loaded before it shows.
 */
#include "forms/conversions.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "console/platform/console.h"
#include "console/text/numtext.h"
#include "storage/dates.h"
#include "storage/bytes.h"

namespace {

// Byte offset of a field's n bytes, or -1 when they do not lie inside rec.
long fieldOffset(const std::string& rec, const FieldDef& f, int n) {
    if (f.position < 1 || n <= 0) return -1;
    // Positions count from 1. In an 8-byte record, 4 bytes at position 5 give offset 4 and just
    // fit; at position 6 they would end at 9, which gives -1.
    size_t off = static_cast<size_t>(f.position - 1);
    if (off + static_cast<size_t>(n) > rec.size()) return -1;
    return static_cast<long>(off);
}

bool validRow(int i, const FieldValues& v, const FieldTable& t) {
    return i >= 0 && i < static_cast<int>(t.size()) && i < static_cast<int>(v.text.size());
}

// Caps the row at the shorter of table and texts: 20 asked of 12 rows and 10 texts gives 9. If
// either is empty, the result is below 0 and the callers' loops do not run.
int lastRow(int last, const FieldValues& v, const FieldTable& t) {
    if (last == 0) last = lastFieldIndex(t);
    return std::min({last, static_cast<int>(t.size()) - 1, static_cast<int>(v.text.size()) - 1});
}

std::string numberText(double value, int effType) {
    return effType == kFieldSingle ? singleText(static_cast<float>(value)) : doubleText(value);
}

// Puts the right-trimmed symbol in place of the picture's "$".
void applyCurrencySymbol(const FieldDef& f, std::string& text) {
    const std::string sym = trimRight(f.currencySymbol, " ");
    if (sym.empty() || sym.find('$') != std::string::npos) return;
    size_t dollar = text.find('$');
    if (dollar == std::string::npos) return;
    if (sym.size() == 1) {
        text[dollar] = sym[0];
        return;
    }
    std::string piece = sym + " ";
    // The piece ends on the "$" column and overwrites what stands before it, so the width stays
    // the same: "Kr " with "$" at index 4 starts at 4 - 3 + 1 = 2.
    long start = static_cast<long>(dollar) - static_cast<long>(piece.size()) + 1;
    if (start < 0) start = 0;
    for (size_t i = 0; i < piece.size() && start + i < text.size(); ++i) text[start + i] = piece[i];
}

// Each group is a 1-based column and a length. The digits are used up in order and the characters
// between groups stay, so ten phone digits land in columns 2-4, 7-9 and 11-14.
void placeGroups(std::string& text, const std::string& digits, std::initializer_list<std::pair<int, int>> groups) {
    size_t from = 0;
    for (auto [col, len] : groups) {
        for (int k = 0; k < len; ++k)
            if (col - 1 + k < static_cast<int>(text.size()) && from + k < digits.size())
                text[col - 1 + k] = digits[from + k];
        from += len;
    }
}

// Reverse of placeGroups. Columns past the text's end count as blanks, so the result has a fixed
// length, such as 3 + 3 + 4 = 10 for a phone number.
std::string cutGroups(const std::string& text, std::initializer_list<std::pair<int, int>> groups) {
    std::string out;
    for (auto [col, len] : groups)
        for (int k = 0; k < len; ++k) {
            size_t i = static_cast<size_t>(col - 1 + k);
            out += i < text.size() ? text[i] : ' ';
        }
    return out;
}

// The lists are static because an initializer_list does not own its elements. Types other than
// phone and id number get the zip groups, so callers test isPatternType first.
std::initializer_list<std::pair<int, int>> patternGroups(int t) {
    static const std::initializer_list<std::pair<int, int>> phone = {{2, 3}, {7, 3}, {11, 4}};
    static const std::initializer_list<std::pair<int, int>> id = {{1, 3}, {5, 2}, {8, 4}};
    static const std::initializer_list<std::pair<int, int>> zip = {{1, 5}, {7, 4}};
    return t == kFieldPhone ? phone : t == kFieldIdNumber ? id : zip;
}

void writeText(std::string& rec, const FieldDef& f, std::string_view text) {
    long off = fieldOffset(rec, f, static_cast<int>(text.size()));
    if (off >= 0) rec.replace(static_cast<size_t>(off), text.size(), text);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool allBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

double storedNumber(const std::string& rec, const FieldDef& f, bool& blank) {
    int t = effectiveType(f);
    int n = fixedSize(t);
    long off = isNumberType(t) || isDateType(t) ? fieldOffset(rec, f, n) : -1;
    blank = true;
    if (off < 0) return 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(rec.data()) + off;
    double v = 0;
    switch (t) {
    case kFieldInteger:
        v = getI16(p);
        blank = v == kBlankInt16;
        break;
    case kFieldDate:
    case kFieldDateDayFirst:
        v = getI16(p);
        // For dates every day number below the limit counts as blank, not one special value.
        blank = v < kBlankDateLimit;
        break;
    case kFieldLong:
        v = getI32(p);
        blank = v == kBlankLong;
        break;
    case kFieldSingle: {
        float s = getF32(p);
        v = s;
        blank = s == kBlankSingle;
        break;
    }
    default:
        v = getF64(p);
        blank = v <= kBlankDouble;
        break;
    }
    // The blank marker is not passed on; only the flag tells a blank from a real zero.
    return blank ? 0 : v;
}

void storeNumber(std::string& rec, const FieldDef& f, double value) {
    int t = effectiveType(f);
    int n = fixedSize(t);
    long off = isNumberType(t) || isDateType(t) ? fieldOffset(rec, f, n) : -1;
    if (off < 0) return;
    // Converting NaN to an integer is undefined behaviour, so it is replaced before the casts
    // below.
    if (std::isnan(value)) value = 0;
    uint8_t* p = reinterpret_cast<uint8_t*>(rec.data()) + off;
    switch (t) {
    case kFieldInteger:
    case kFieldDate:
    // The clamp comes before the cast because casting an out-of-range double is undefined. Floor
    // goes down for negatives too: -2.5 is stored as -3, and 40000 as 32767.
    case kFieldDateDayFirst: putI16(p, static_cast<int16_t>(std::clamp(std::floor(value), -32768.0, 32767.0))); break;
    case kFieldLong: putI32(p, static_cast<int32_t>(std::clamp(std::nearbyint(value), -2147483648.0, 2147483647.0))); break;
    case kFieldSingle: putF32(p, static_cast<float>(value)); break;
    default: putF64(p, value); break;
    }
}

void storeBlank(std::string& rec, const FieldDef& f) {
    int t = effectiveType(f);
    int n = fixedSize(t);
    long off = isNumberType(t) || isDateType(t) ? fieldOffset(rec, f, n) : -1;
    if (off < 0) return;
    uint8_t* p = reinterpret_cast<uint8_t*>(rec.data()) + off;
    switch (t) {
    case kFieldLong: putI32(p, kBlankLong); break;
    case kFieldSingle: putF32(p, kBlankSingle); break;
    case kFieldDouble:
    case kFieldCurrency: putF64(p, kBlankDouble); break;
    default: putI16(p, kBlankInt16); break;
    }
}

void formatNumber(double value, const FieldDef& f, std::string& text) {
    int t = effectiveType(f);
    int w = displayWidth(f);
    std::string valueText = numberText(value, t);
    // Negative decimals select the general number form, without picture or currency symbol. A text
    // that is too wide keeps its last w - 1 characters: "1234567" in width 5 becomes "%4567".
    if (f.decimals < 0) {
        // Too wide for the field: the picture convention, "%" and the tail.
        if (static_cast<int>(valueText.size()) > w && w > 0)
            valueText = std::string(1, '%').append(valueText, valueText.size() - static_cast<size_t>(w - 1));
        text = padTo(valueText, w);
        return;
    }
    std::string pic(static_cast<size_t>(w), '#');
    int d = f.decimals;
    if (d > 0) {
        // Leaves d places after the point and puts a comma just before it: w = 8 and d = 2 give p
        // = 5 and "####,.##". With p below 1 there is no room for both, and the picture stays all
        // "#".
        int p = w - d - 1;
        if (p >= 1) {
            pic[p - 1] = ',';
            pic[p] = '.';
        }
    } else if (w >= 1) {
        pic[w - 1] = ',';
    }
    if (t == kFieldCurrency && w >= 2) pic[0] = pic[1] = '$';
    std::string s = formatPicture(valueText, pic);
    if (static_cast<int>(s.size()) != w) {
        // Right-aligned whatever the picture formatter gave.
        if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<size_t>(w) - s.size(), ' ');
        else s = s.substr(s.size() - static_cast<size_t>(w));
    }
    // Comes after the alignment, since the symbol is placed by the column where the "$" ended up.
    if (t == kFieldCurrency) applyCurrencySymbol(f, s);
    text = s;
}

void loadFieldsFromRecord(int first, int last, FieldValues& v, const FieldTable& table) {
    if (v.text.empty()) return;
    last = lastRow(last, v, table);
    const std::string& rec = v.record();
    for (int i = std::max(first, 1); i <= last; ++i) {
        const FieldDef& f = table[i];
        if (isHeaderRow(f)) continue;
        int t = effectiveType(f);
        if (t == kFieldNotes) continue;
        int w = displayWidth(f);
        std::string& text = v.text[i];
        if (static_cast<int>(text.size()) != w) text.assign(static_cast<size_t>(w), ' ');
        if (t == kFieldButton) continue;
        if (isNumberType(t)) {
            bool blank;
            double value = storedNumber(rec, f, blank);
            if (blank) text.assign(static_cast<size_t>(w), ' ');
            else formatNumber(value, f, text);
        } else if (isDateType(t)) {
            bool blank;
            double day = storedNumber(rec, f, blank);
            text = padTo(blank ? std::string(fieldTemplate(t)) : dayToDate(static_cast<int>(day), t == kFieldDateDayFirst), w);
        } else if (isPatternType(t)) {
            // Starts from the template so that its literals are in place; bytes outside the record
            // leave the bare template showing.
            std::string s(fieldTemplate(t));
            long off = fieldOffset(rec, f, fixedSize(t));
            if (off >= 0) placeGroups(s, rec.substr(static_cast<size_t>(off), static_cast<size_t>(fixedSize(t))), patternGroups(t));
            text = padTo(s, w);
        } else {
            long off = fieldOffset(rec, f, f.length);
            text = padTo(off >= 0 ? std::string_view(rec).substr(static_cast<size_t>(off), static_cast<size_t>(f.length)) : "", w);
        }
    }
}

int storeFieldToRecord(int i, FieldValues& v, const FieldTable& table) {
    if (!validRow(i, v, table) || i == 0) return kStoreOk;
    const FieldDef& f = table[i];
    if (isHeaderRow(f)) return kStoreOk;
    int t = effectiveType(f);
    std::string& rec = v.record();
    std::string& text = v.text[i];
    if (isNumberType(t)) {
        // An all-blank text is stored as blank without a range check, so a minimum above 0 does
        // not force an entry.
        if (allBlank(text)) {
            storeBlank(rec, f);
            return kStoreOk;
        }
        bool err = false;
        double value = parseNumber(text, err);
        if (err || value < f.minimum || value > f.maximum) return kStoreRange;
        // The text is rewritten in its display form, but the record gets the parsed value, not the
        // number as displayed.
        formatNumber(value, f, text);
        storeNumber(rec, f, value);
        return kStoreOk;
    }
    if (isDateType(t)) {
        // Has to come first: the template comparison and dateToDay work on the completed
        // 10-character form.
        normaliseDate(text);
        std::string date = text.substr(0, 10);
        text = padTo(text, displayWidth(f));
        if (date == fieldTemplate(t)) {
            storeBlank(rec, f);
            return kStoreOk;
        }
        bool dayFirst = t == kFieldDateDayFirst;
        int day = dateToDay(date, dayFirst);
        int result = kStoreOk;
        // Turning the day number back into text exposes dates that do not exist, such as 30
        // February.
        if (dayToDate(day, dayFirst) != date) result = kStoreBadDate;
        // The range result replaces the bad-date one, so a date that fails both tests is not
        // stored, while one that is only invalid is.
        if (day < f.minimum || day > f.maximum) result = kStoreRange;
        if (result != kStoreRange) storeNumber(rec, f, day);
        return result;
    }
    if (isPatternType(t)) {
        writeText(rec, f, cutGroups(text, patternGroups(t)));
        return kStoreOk;
    }
    switch (t) {
    case kFieldUpper:
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        writeText(rec, f, text);
        return kStoreOk;
    case kFieldCapitalized:
        // Changes only letters at the start or after a blank: "mary o'neil" becomes "Mary O'neil".
        for (size_t k = 0; k < text.size(); ++k)
            if (text[k] >= 'a' && text[k] <= 'z' && (k == 0 || text[k - 1] == ' '))
                text[k] = static_cast<char>(text[k] - 'a' + 'A');
        writeText(rec, f, text);
        return kStoreOk;
    case kFieldNotes:
    case kFieldButton: return kStoreOk;
    default:
        // Padding to the stored length overwrites what a longer earlier value left in the record.
        if (f.length > 0) writeText(rec, f, padTo(text, f.length));
        return kStoreOk;
    }
}

void redisplayFields(Console& con, int first, int last, const FieldValues& v, const FieldTable& table) {
    if (v.text.empty()) return;
    last = lastRow(last, v, table);
    for (int i = std::max(first, 1); i <= last; ++i) {
        const FieldDef& f = table[i];
        int t = effectiveType(f);
        if (isHeaderRow(f) || t == kFieldButton || t == kFieldNotes) continue;
        if (f.row < 1 || f.row > kScreenRows || f.firstColumn < 1 || f.firstColumn > kScreenCols) continue;
        writeAt(con, padTo(v.text[i], displayWidth(f)), f.row, f.firstColumn, 255);
    }
}

void normaliseDate(std::string& text) {
    size_t width = std::max<size_t>(text.size(), 10);
    text.resize(width, ' ');
    for (size_t pos : {size_t{0}, size_t{3}}) {
        std::string g = text.substr(pos, 2);
        size_t a = g.find_first_not_of(' ');
        size_t b = g.find_last_not_of(' ');
        // Only a group with one lone digit changes: "7 " and " 7" both become "07". Groups go by
        // position, not by looking for the "-".
        if (a != std::string::npos && a == b && isDigit(g[a])) {
            text[pos] = '0';
            text[pos + 1] = g[a];
        }
    }
    text[2] = '-';
    text[5] = '-';
    std::string year = text.substr(6);
    size_t a = year.find_first_not_of(' ');
    year = a == std::string::npos ? "" : year.substr(a, year.find_last_not_of(' ') - a + 1);
    // A bare "19" or "20" stays as it is. Other short years get "19" in front: "95" becomes "1995"
    // and an empty year "19", padded so that the text keeps its width.
    if (year.size() < 4 && year != "19" && year != "20") {
        std::string y = "19" + year;
        text = text.substr(0, 6) + padTo(y, static_cast<int>(width - 6));
    }
}
