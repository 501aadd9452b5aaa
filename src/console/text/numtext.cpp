#include "console/text/numtext.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "console/text/trim.h"

// Reports format these for every line, so nothing here allocates or goes
// through streams unless a value is absurdly long: digits are read where
// they stand and the result is written into the caller's buffer.

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The significant digits of a decimal number, read where they stand: value
// = 0.d(0)d(1)...d(count-1) x 10^point. A point among the digits is skipped.
struct Digits {
    const char* base = nullptr; // the first digit character of the text
    int dotAt = INT_MAX;        // digits before the point, when there is one
    int lead = 0;               // leading zeros skipped
    int count = 0;              // significant digits, 0 for zero
    int point = 0;
    bool negative = false;

    char at(int k) const {
        if (k < 0 || k >= count) return '0';
        int j = lead + k;
        return base[j < dotAt ? j : j + 1];
    }
};

// Reads "[blanks][+|-]digits[.digits][E|D[+|-]digits][blanks]".
bool parseDecimal(std::string_view t, Digits& d) {
    size_t i = 0, n = t.size();
    while (i < n && t[i] == ' ') ++i;
    while (n > i && t[n - 1] == ' ') --n;
    d = Digits{};
    if (i < n && (t[i] == '+' || t[i] == '-')) d.negative = t[i++] == '-';
    const size_t start = i;
    int all = 0, intDigits = 0, first = -1, last = -1;
    bool seenPoint = false;
    for (; i < n; ++i) {
        if (isDigit(t[i])) {
            if (t[i] != '0') {
                if (first < 0) first = all;
                last = all;
            }
            ++all;
            if (!seenPoint) ++intDigits;
        } else if (t[i] == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (all == 0) return false;
    long exponent = 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        ++i;
        bool expNegative = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
        if (i >= n || !isDigit(t[i])) return false;
        // Far beyond any picture; the cap only keeps the texts finite.
        for (; i < n && isDigit(t[i]); ++i)
            if (exponent < 10000) exponent = exponent * 10 + (t[i] - '0');
        if (expNegative) exponent = -exponent;
    }
    if (i != n) return false;
    if (first < 0) return true; // zero
    d.base = t.data() + start;
    d.dotAt = seenPoint ? intDigits : INT_MAX;
    d.lead = first;
    d.count = last - first + 1;
    d.point = intDigits - first + static_cast<int>(exponent);
    return true;
}

// Room for digits: on the stack, on the heap only for absurd exponents.
class Scratch {
public:
    char* get(size_t n) {
        if (n <= sizeof local_) return local_;
        heap_.reset(new char[n]);
        return heap_.get();
    }

private:
    char local_[128];
    std::unique_ptr<char[]> heap_;
};

// The integer digits (perhaps with leading zeros) then `decimals` decimals
// of the value rounded half up on its decimal digits. Returns where they
// start; len gets their count.
const char* roundedDigits(const Digits& d, int decimals, Scratch& room, size_t& len) {
    const int intLen = std::max(d.point, 0);
    char* buf = room.get(size_t(intLen) + size_t(decimals) + 1);
    char* whole = buf + 1; // buf[0] takes a carry out of the front
    for (int k = 0; k < intLen; ++k) whole[k] = d.at(k);
    for (int k = 0; k < decimals; ++k) whole[intLen + k] = d.at(d.point + k);
    len = size_t(intLen) + size_t(decimals);
    if (d.at(d.point + decimals) < '5') return whole;
    for (size_t k = len; k-- > 0;) {
        if (whole[k] != '9') {
            ++whole[k];
            return whole;
        }
        whole[k] = '0';
    }
    buf[0] = '1';
    ++len;
    return buf;
}

using Picture = NumberPicture;

// The mask grammar: [+] [$$ | ** | **$] {# ,} [. {#}]
bool parsePicture(std::string_view m, Picture& p) {
    size_t i = 0;
    if (i < m.size() && m[i] == '+') {
        p.plus = true;
        ++i;
    }
    std::string_view rest = m.substr(i);
    if (rest.starts_with("**$")) {
        p.stars = p.dollar = true;
        i += 3;
    } else if (rest.starts_with("**")) {
        p.stars = true;
        i += 2;
    } else if (rest.starts_with("$$")) {
        p.dollar = true;
        i += 2;
    }
    for (; i < m.size() && (m[i] == '#' || m[i] == ','); ++i)
        if (m[i] == ',') p.commas = true;
    p.field = static_cast<int>(i);
    if (i < m.size() && m[i] == '.') {
        p.hasPoint = true;
        for (++i; i < m.size() && m[i] == '#'; ++i) ++p.decimals;
    }
    return i == m.size();
}

// Digits with a comma before every group of three from the right.
size_t groupThousands(const char* digits, size_t n, char* out) {
    size_t o = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k > 0 && (n - k) % 3 == 0) out[o++] = ',';
        out[o++] = digits[k];
    }
    return o;
}

char* put(char* o, const char* s, size_t n) {
    std::memcpy(o, s, n);
    return o + n;
}

// What a value that cannot be read shows.
size_t unreadable(size_t width, char* out) {
    out[0] = '%';
    std::memset(out + 1, ' ', width - 1);
    return width;
}

// The picture, width the mask's, of a value given as its rounded digits:
// whole[0..wholeLen) holds the integer digits (perhaps with leading zeros)
// then the mask's decimals. Into out; returns the length.
size_t pictureOfWhole(const char* whole, size_t wholeLen, bool negative, const Picture& pic, size_t width,
                      char* out) {
    Scratch groupRoom;
    const size_t decimals = size_t(pic.decimals);
    const char* decDigits = whole + (wholeLen - decimals);
    const char* intDigits = whole;
    size_t intLen = wholeLen - decimals;
    while (intLen > 0 && *intDigits == '0') ++intDigits, --intLen;
    const bool zero = intLen == 0 && std::all_of(decDigits, decDigits + decimals, [](char c) { return c == '0'; });

    // A value that rounds to zero shows no minus sign.
    const char sign = negative && !zero ? '-' : pic.plus ? '+' : 0;
    const size_t prefix = (sign ? 1 : 0) + (pic.dollar ? 1 : 0);
    const int digitPositions = pic.field - (pic.plus ? 1 : 0) - (pic.dollar ? 1 : 0);
    const size_t field = size_t(pic.field);
    const char* intText = intDigits;
    size_t intTextLen = intLen;
    if (pic.commas && intLen > 0) {
        char* grouped = groupRoom.get(intLen + intLen / 3);
        intTextLen = groupThousands(intDigits, intLen, grouped);
        intText = grouped;
    }
    auto fits = [&](size_t len) { return prefix + len <= field; };
    auto putTail = [&](char* o) {
        if (!pic.hasPoint) return o;
        *o++ = '.';
        return put(o, decDigits, decimals);
    };
    // The leading "0" is dropped sooner than overflowing for it.
    if (intTextLen == 0 && digitPositions > 0 && fits(1)) {
        intText = "0";
        intTextLen = 1;
    }
    char* o = out;
    if (fits(intTextLen)) {
        const size_t fill = field - prefix - intTextLen;
        std::memset(o, pic.stars ? '*' : ' ', fill);
        o += fill;
        if (sign) *o++ = sign;
        if (pic.dollar) *o++ = '$';
        o = putTail(put(o, intText, intTextLen));
        return size_t(o - out);
    }

    // Too wide: "%" first, then the least significant digits. The minus
    // sign stays when there is room for it and a digit, so a negative value
    // never reads as positive; the dollar sign gives way.
    *o++ = '%';
    if (field == 0) {
        // The last width-1 characters of the digits and the tail.
        const size_t tailLen = pic.hasPoint ? decimals + 1 : 0;
        const size_t skip = intTextLen + tailLen - (width - 1);
        if (skip < intTextLen) return size_t(putTail(put(o, intText + skip, intTextLen - skip)) - out);
        size_t from = skip - intTextLen; // into "." + decimals
        if (from == 0) o = put(o, ".", 1), from = 1;
        o = put(o, decDigits + (from - 1), decimals - (from - 1));
        return size_t(o - out);
    }
    size_t room = field - 1;
    if (sign == '-' && room >= 2) {
        *o++ = '-';
        --room;
    }
    const size_t take = std::min(room, intTextLen);
    o = putTail(put(o, intText + intTextLen - take, take));
    return size_t(o - out);
}

// The picture of a number, width the mask's, into out; returns the length.
size_t pictureOfDigits(const Digits& d, const Picture& pic, size_t width, char* out) {
    Scratch wholeRoom;
    size_t wholeLen = 0;
    const char* whole = roundedDigits(d, pic.decimals, wholeRoom, wholeLen);
    return pictureOfWhole(whole, wholeLen, d.negative, pic, width, out);
}

} // namespace

NumberPicture::NumberPicture(std::string_view mask) {
    if (mask.empty() || !parsePicture(mask, *this)) {
        *this = NumberPicture{};
        return;
    }
    width = mask.size();
}

size_t formatPictureTo(std::string_view valueText, const NumberPicture& pic, char* out) {
    if (pic.width == 0) return 0;
    Digits d;
    if (!parseDecimal(valueText, d)) return unreadable(pic.width, out);
    return pictureOfDigits(d, pic, pic.width, out);
}

std::string formatPicture(std::string_view valueText, const NumberPicture& pic) {
    std::string out(pic.width, ' ');
    out.resize(formatPictureTo(valueText, pic, out.data()));
    return out;
}

namespace {

// Decimal digits (no trailing zeros) and the exponent of the first digit,
// of a finite non-zero value, rounded to at most maxDigits digits. Returns
// their count.
template <typename T> int shortestDigits(T v, int maxDigits, char* digits, int& exponent) {
    // A whole number of at most maxDigits digits that the type holds exactly
    // is its own shortest text: counts, yields and prices in whole dollars
    // need no search.
    constexpr double kExact = std::is_same_v<T, float> ? 16777216.0 : 9007199254740992.0;
    const double a = std::fabs(double(v));
    if (a < kExact && a < (maxDigits >= 16 ? 1e16 : 1e7) && std::trunc(a) == a) {
        int n = int(std::to_chars(digits, digits + 20, uint64_t(a)).ptr - digits);
        exponent = n - 1;
        while (n > 0 && digits[n - 1] == '0') --n;
        return n;
    }
    if constexpr (std::is_same_v<T, double>) {
        // A price in cents or a cost to a few decimals: the first decimal
        // of up to six places that reads back as v exactly is its shortest
        // text. Below 1E9 such decimals lie further apart than v's
        // neighbours, so only one can read back as v.
        if (a < 1e9) {
            double scale = 1;
            for (int k = 1; k <= 6; ++k) {
                scale *= 10;
                const double r = std::nearbyint(a * scale);
                if (r / scale != a) continue;
                int n = int(std::to_chars(digits, digits + 20, uint64_t(r)).ptr - digits);
                exponent = n - 1 - k;
                while (n > 0 && digits[n - 1] == '0') --n;
                return n;
            }
        }
    }
    if constexpr (std::is_same_v<T, float>) {
        // A single's text is its exact value rounded to 7 digits (half to
        // even, as the search rounds) whenever the singles lie closer
        // together than units of the 7th digit: the shortest text within
        // half a single's step is then that rounding itself. From 1E-6 to
        // 1E7 the value times 10^k (k <= 12) is exact in a double.
        static constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
        if (maxDigits == 7 && a < 1e7) {
            int k = 12;
            while (k > 0 && a * kPow10[k] >= 1e7) --k;
            const double scaled = a * kPow10[k]; // 1E6 <= scaled < 1E7: 7 digits before the point
            const float fa = std::fabs(v);
            if (scaled >= 1e6 && (double(std::nextafter(fa, INFINITY)) - double(fa)) * kPow10[k] < 1) {
                const double r = std::nearbyint(scaled);
                int n = int(std::to_chars(digits, digits + 20, uint64_t(r)).ptr - digits);
                exponent = 6 - k + (n - 7);
                while (n > 0 && digits[n - 1] == '0') --n;
                return n;
            }
        }
    }
    char buf[64];
    auto split = [&](const char* end) {
        int n = 0;
        const char* p = buf;
        for (; *p != 'e'; ++p)
            if (isDigit(*p)) digits[n++] = *p;
        ++p;
        std::from_chars(p + (*p == '+' ? 1 : 0), end, exponent);
        return n;
    };
    int n = split(std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr);
    if (n > maxDigits) n = split(std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, maxDigits - 1).ptr);
    while (n > 0 && digits[n - 1] == '0') --n;
    return n;
}

size_t numberText(double v, int limit, char expLetter, bool signBlank, const char* digits, int n, int e,
                  char* out) {
    char* o = out;
    if (std::signbit(v) && v != 0) *o++ = '-';
    else if (signBlank) *o++ = ' ';
    if (std::isnan(v)) return size_t(put(o, "NAN", 3) - out);
    if (std::isinf(v)) return size_t(put(o, "INF", 3) - out);
    if (v == 0) {
        *o++ = '0';
        return size_t(o - out);
    }
    // Fixed notation while it needs no more digit places than the limit.
    const bool fixed = e >= 0 ? e < limit : (-e - 1) + n <= limit;
    if (fixed) {
        if (e >= 0) {
            for (int k = 0; k <= e; ++k) *o++ = k < n ? digits[k] : '0';
            if (n > e + 1) {
                *o++ = '.';
                o = put(o, digits + e + 1, size_t(n - e - 1));
            }
        } else {
            *o++ = '.';
            std::memset(o, '0', size_t(-e - 1));
            o = put(o + (-e - 1), digits, size_t(n));
        }
        return size_t(o - out);
    }
    *o++ = digits[0];
    if (n > 1) {
        *o++ = '.';
        o = put(o, digits + 1, size_t(n - 1));
    }
    *o++ = expLetter;
    *o++ = e < 0 ? '-' : '+';
    const int x = e < 0 ? -e : e;
    if (x < 10) *o++ = '0';
    return size_t(std::to_chars(o, out + kNumberTextMax, x).ptr - out);
}

template <typename T> size_t textOf(T v, int limit, char expLetter, bool signBlank, char* out) {
    char digits[32];
    int n = 0, e = 0;
    if (std::isfinite(v) && v != 0) n = shortestDigits(v, limit, digits, e);
    return numberText(v, limit, expLetter, signBlank, digits, n, e, out);
}

} // namespace

size_t singleTextTo(float v, char* out, bool signBlank) {
    return textOf(v, 7, 'E', signBlank, out);
}

size_t doubleTextTo(double v, char* out, bool signBlank) {
    return textOf(v, 16, 'D', signBlank, out);
}

std::string singleText(float v, bool signBlank) {
    char buf[kNumberTextMax];
    return std::string(buf, singleTextTo(v, buf, signBlank));
}

std::string doubleText(double v, bool signBlank) {
    char buf[kNumberTextMax];
    return std::string(buf, doubleTextTo(v, buf, signBlank));
}

namespace {

// v rounded half up at `decimals` as a whole number of those units, when
// that is sure to be what rounding its shortest text gives: the text lies
// within a few parts in 10^16 (a single's 7 digits: 10^7) of v, so only a
// value that close to a half unit needs the text itself. False then, and
// for values too large to count this way.
template <typename T> bool roundedUnits(T v, int decimals, uint64_t& units) {
    static constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    constexpr bool single = std::is_same_v<T, float>;
    const double a = std::fabs(double(v));
    if (decimals > 6 || !(a < (single ? 1e6 : 1e8))) return false;
    const double scaled = a * kPow10[decimals];
    const double whole = std::floor(scaled);
    const double frac = scaled - whole;
    if (std::fabs(frac - 0.5) <= scaled * (single ? 6e-7 : 2e-15) + 1e-9) return false;
    units = uint64_t(whole) + (frac > 0.5 ? 1 : 0);
    return true;
}

} // namespace

size_t fixedPointTextTo(double v, int decimals, char* out, bool single) {
    if (!std::isfinite(v) || (single && !std::isfinite(float(v)))) return 0;
    decimals = std::max(decimals, 0);
    const bool negative = v < 0;
    char* o = out;
    uint64_t units = 0;
    // The usual case: the rounded whole units are sure, so their digits are
    // the text, split at the point.
    if ((v == 0 && decimals <= 6) ||
        (v != 0 && (single ? roundedUnits(float(v), decimals, units) : roundedUnits(v, decimals, units)))) {
        // Written from the last decimal back, straight into out: the units
        // are few (roundedUnits keeps them below 10^15), so no library calls.
        if (negative && units != 0) *o++ = '-';
        int places = 1; // digits of units, at least decimals + 1 with a "0" before the point
        for (uint64_t p = 10; p <= units; p *= 10) ++places;
        places = std::max(places, decimals + 1);
        char* const end = o + places + (decimals > 0 ? 1 : 0);
        char* t = end;
        for (int k = 0; k < decimals; ++k) {
            *--t = char('0' + units % 10);
            units /= 10;
        }
        if (decimals > 0) *--t = '.';
        while (t > o) {
            *--t = char('0' + units % 10);
            units /= 10;
        }
        o = end;
        return size_t(o - out);
    }
    char digits[32];
    Digits d;
    if (v != 0) {
        int e = 0;
        d.count = single ? shortestDigits(float(v), 7, digits, e) : shortestDigits(v, 16, digits, e);
        d.point = e + 1;
    }
    d.base = digits;
    d.negative = negative;
    Scratch room;
    size_t len = 0;
    const char* whole = roundedDigits(d, decimals, room, len);
    const size_t intLen = len - size_t(decimals);
    size_t lead = 0;
    while (lead < intLen && whole[lead] == '0') ++lead;
    const bool zero = std::all_of(whole, whole + len, [](char c) { return c == '0'; });
    if (negative && !zero) *o++ = '-';
    if (lead == intLen) *o++ = '0';
    std::memcpy(o, whole + lead, intLen - lead);
    o += intLen - lead;
    if (decimals > 0) {
        *o++ = '.';
        std::memcpy(o, whole + intLen, size_t(decimals));
        o += decimals;
    }
    return size_t(o - out);
}

std::string fixedPointText(double v, int decimals, bool single) {
    if (decimals <= 8) {
        char buf[kFixedPointTextMax + 8];
        return std::string(buf, fixedPointTextTo(v, decimals, buf, single));
    }
    std::string out(kFixedPointTextMax + size_t(decimals), '\0');
    out.resize(fixedPointTextTo(v, decimals, out.data(), single));
    return out;
}

namespace {

// The decimal digits of u ("0" for 0) ending at end, two at a time: each
// step waits on the one before, so fewer steps are faster. Returns where
// they start.
char* digitsBack(uint64_t u, char* end) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    while (u >= 100) {
        const uint64_t q = u / 100;
        const size_t r = size_t(u - q * 100);
        end -= 2;
        end[0] = kPairs[2 * r];
        end[1] = kPairs[2 * r + 1];
        u = q;
    }
    if (u >= 10) {
        end -= 2;
        end[0] = kPairs[2 * u];
        end[1] = kPairs[2 * u + 1];
    } else {
        *--end = char('0' + u);
    }
    return end;
}

// The usual picture of whole units (v rounded at the picture's decimals),
// laid out from its last character back, one character at a time: the
// decimals, the point, the integer digits with their commas, the signs, the
// fill. Library copies cost more than the few characters they would move.
// False when the integer part does not fit (out is then scratch).
inline bool unitsPicture(uint64_t units, bool negative, const Picture& pic, char* out) {
    char digitRoom[24];
    char* const digitsEnd = digitRoom + sizeof digitRoom;
    const char* p = digitsEnd;
    int left = int(digitsEnd - digitsBack(units, digitsEnd)); // digits not yet placed
    char* t = out + pic.width;
    // Zeros in front up to the decimals (at most 6, so the room suffices).
    for (int k = 0; k < pic.decimals; ++k) *--t = left > 0 ? (--left, *--p) : '0';
    if (pic.hasPoint) *--t = '.';
    if (units == 0) left = 0; // a zero has no integer digits
    // A value that rounds to zero shows no minus sign; the leading "0" is
    // dropped sooner than overflowing for it.
    const char sign = negative && units != 0 ? '-' : pic.plus ? '+' : 0;
    const int prefix = (sign ? 1 : 0) + (pic.dollar ? 1 : 0);
    int room = pic.field - prefix; // places left for the integer part
    if (left == 0) {
        if (pic.field - (pic.plus ? 1 : 0) - (pic.dollar ? 1 : 0) > 0 && room >= 1) {
            *--t = '0';
            --room;
        }
    }
    for (int k = 0; left > 0; ++k) {
        const int need = pic.commas && k > 0 && k % 3 == 0 ? 2 : 1;
        if (room < need) return false;
        if (need == 2) *--t = ',';
        *--t = *--p;
        --left;
        room -= need;
    }
    if (room < 0) return false;
    if (pic.dollar) *--t = '$';
    if (sign) *--t = sign;
    const char fill = pic.stars ? '*' : ' ';
    while (t > out) *--t = fill;
    return true;
}

// The picture of whole units too wide for the usual layout.
size_t wideUnitsPicture(uint64_t units, bool negative, const Picture& pic, char* out) {
    char wholeRoom[40];
    char* whole = wholeRoom + 8;
    size_t n = size_t(std::to_chars(whole, wholeRoom + sizeof wholeRoom, units).ptr - whole);
    for (; n < size_t(pic.decimals); ++n) *--whole = '0';
    return pictureOfWhole(whole, n, negative, pic, pic.width, out);
}

// The picture of v's shortest decimal text without writing that text: the
// digits come from the rounded units when they are sure, else from the
// shortest digits themselves.
template <typename T> size_t pictureOfTo(T v, int maxDigits, const Picture& pic, char* out) {
    if (pic.width == 0) return 0;
    if (!std::isfinite(v)) return unreadable(pic.width, out);
    uint64_t units = 0;
    if (roundedUnits(v, pic.decimals, units)) {
        if (unitsPicture(units, v < 0, pic, out)) return pic.width;
        return wideUnitsPicture(units, v < 0, pic, out);
    }
    char digits[32];
    Digits d;
    if (v != 0) {
        int e = 0;
        d.count = shortestDigits(v, maxDigits, digits, e);
        d.point = e + 1;
    }
    d.base = digits;
    d.negative = v < 0;
    return pictureOfDigits(d, pic, pic.width, out);
}

template <typename T> std::string pictureOf(T v, int maxDigits, const Picture& pic) {
    std::string out(pic.width, ' ');
    out.resize(pictureOfTo(v, maxDigits, pic, out.data()));
    return out;
}

template <typename T> std::string& appendPictureOf(std::string& line, T v, int maxDigits, const Picture& pic) {
    const size_t at = line.size();
    line.resize(at + pic.width);
    line.resize(at + pictureOfTo(v, maxDigits, pic, line.data() + at));
    return line;
}

} // namespace

std::string picture(double v, const NumberPicture& pic) { return pictureOf(v, 16, pic); }
std::string picture(float v, const NumberPicture& pic) { return pictureOf(v, 7, pic); }
std::string& appendPicture(std::string& line, double v, const NumberPicture& pic) {
    return appendPictureOf(line, v, 16, pic);
}
std::string& appendPicture(std::string& line, float v, const NumberPicture& pic) {
    return appendPictureOf(line, v, 7, pic);
}
size_t pictureTo(char* out, double v, const NumberPicture& pic) { return pictureOfTo(v, 16, pic, out); }
size_t pictureTo(char* out, float v, const NumberPicture& pic) { return pictureOfTo(v, 7, pic, out); }

double roundToThreeDecimals(double v) {
    if (!std::isfinite(v) || v == 0) return v;
    uint64_t units = 0;
    if (roundedUnits(v, 3, units)) return units == 0 ? 0.0 : (v < 0 ? -double(units) : double(units)) / 1000.0;
    const std::string text = fixedPointText(v, 3);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out == 0 ? 0.0 : out;
}

namespace {

// A shortest decimal text read exactly: digits x 10^exp.
struct ShownDecimal {
    unsigned __int128 digits = 0;
    int exp = 0;
    bool negative = false;
};

bool readShown(const char* s, size_t n, ShownDecimal& d) {
    size_t i = 0;
    if (i < n && s[i] == '-') {
        d.negative = true;
        ++i;
    }
    bool any = false, point = false;
    for (; i < n; ++i) {
        if (s[i] == '.' && !point) {
            point = true;
        } else if (s[i] >= '0' && s[i] <= '9') {
            d.digits = d.digits * 10 + unsigned(s[i] - '0');
            if (point) --d.exp;
            any = true;
        } else {
            break;
        }
    }
    if (i < n && (s[i] == 'E' || s[i] == 'D')) {
        int sign = 1, e = 0;
        if (++i < n && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) e = e * 10 + (s[i] - '0');
        d.exp += sign * e;
    }
    return any && i == n;
}

bool shownOf(double v, bool single, ShownDecimal& d) {
    if (!std::isfinite(v)) return false;
    char buf[kNumberTextMax];
    const size_t n = single ? singleTextTo(float(v), buf) : doubleTextTo(v, buf);
    return readShown(buf, n, d);
}

// Half up on the digits, as the pictures round.
bool unitsOf(const ShownDecimal& d, int decimals, int64_t& units) {
    if (decimals < 0 || decimals > 6) return false;
    constexpr unsigned __int128 kLimit = 1'000'000'000'000'000ULL; // 10^15
    unsigned __int128 u = d.digits;
    int shift = d.exp + decimals;
    for (; shift > 0; --shift) {
        if (u >= kLimit) return false;
        u *= 10;
    }
    if (shift < -40) {
        u = 0; // far below half a unit: the digits are fewer than 40
    } else if (shift < 0) {
        unsigned __int128 p = 1;
        for (; shift < 0; ++shift) p *= 10;
        const unsigned __int128 r = u % p;
        u = u / p + (r * 2 >= p ? 1 : 0);
    }
    if (u >= kLimit) return false;
    units = d.negative ? -int64_t(u) : int64_t(u);
    return true;
}

bool productUnits(double a, bool aSingle, double b, bool bSingle, int decimals, int64_t& units) {
    ShownDecimal x, y;
    if (!shownOf(a, aSingle, x) || !shownOf(b, bSingle, y)) return false;
    // At most 16 and 16 digits: the product fits.
    ShownDecimal p{x.digits * y.digits, x.exp + y.exp, x.negative != y.negative};
    return unitsOf(p, decimals, units);
}

} // namespace

bool shownUnits(double v, int decimals, int64_t& units) {
    ShownDecimal d;
    return shownOf(v, false, d) && unitsOf(d, decimals, units);
}

bool shownUnits(float v, int decimals, int64_t& units) {
    ShownDecimal d;
    return shownOf(v, true, d) && unitsOf(d, decimals, units);
}

bool shownProductUnits(float a, double b, int decimals, int64_t& units) {
    return productUnits(a, true, b, false, decimals, units);
}

bool shownProductUnits(float a, float b, int decimals, int64_t& units) {
    return productUnits(a, true, b, true, decimals, units);
}

// ---- Reading numbers ---------------------------------------------------------

namespace {

bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

} // namespace

double parseNumber(std::string_view in, bool& error) {
    error = false;
    std::string s(trimmedRight(in, " "));
    // Clean from the left; a third sign, a second point or a second exponent
    // letter stops the cleaning and leaves the rest as it is.
    std::string out;
    int signs = 0, points = 0, exps = 0;
    bool digitSeen = false;
    size_t i = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        const bool isExp = isExponentLetter(c);
        if (c == ' ' || !(isDigit(c) || c == '+' || c == '-' || c == '.' || isExp)) continue;
        if (isExp && !digitSeen) continue;
        if ((c == '+' || c == '-') && ++signs == 3) break;
        if (c == '.' && ++points == 2) break;
        if (isExp && ++exps == 2) break;
        if (isDigit(c)) digitSeen = true;
        out += c;
    }
    out.append(s, i, std::string::npos);

    // More integer digits than any double has.
    size_t p = out.empty() || (out[0] != '+' && out[0] != '-') ? 0 : 1;
    size_t intDigits = 0;
    while (p < out.size() && isDigit(out[p])) ++p, ++intDigits;
    if (intDigits > 308) {
        error = true;
        return 0;
    }
    return readLeadingNumber(out, error);
}

namespace {

// Whether a number too large or too small for a double lies beyond the
// doubles (an error) or is only too close to 0 to tell from it: the decimal
// magnitude of its first significant digit plus its exponent decides.
bool beyondDoubles(std::string_view num) {
    long magnitude = 0;
    size_t k = num[0] == '-' ? 1 : 0;
    while (k < num.size() && num[k] == '0') ++k;
    if (k < num.size() && isDigit(num[k])) {
        while (k < num.size() && isDigit(num[k])) ++k, ++magnitude;
    } else if (k < num.size() && num[k] == '.') {
        ++k;
        while (k < num.size() && num[k] == '0') ++k, --magnitude;
    }
    long exp10 = 0;
    const size_t e = num.find('e');
    if (e != std::string_view::npos) {
        k = e + 1;
        const bool neg = k < num.size() && num[k] == '-';
        if (k < num.size() && (num[k] == '+' || num[k] == '-')) ++k;
        for (; k < num.size(); ++k) exp10 = std::min(exp10 * 10 + (num[k] - '0'), 100000L);
        if (neg) exp10 = -exp10;
    }
    return exp10 + magnitude > 0;
}

} // namespace

size_t leadingNumberLength(std::string_view s) {
    size_t p = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    size_t digits = 0;
    while (p < s.size() && isDigit(s[p])) ++p, ++digits;
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && isDigit(s[p])) ++p, ++digits;
    }
    if (digits == 0) return 0;
    if (p < s.size() && isExponentLetter(s[p])) {
        size_t q = p + 1;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
        if (q < s.size() && isDigit(s[q])) {
            while (q < s.size() && isDigit(s[q])) ++q;
            p = q;
        }
    }
    return p;
}

double readLeadingNumber(std::string_view s, bool& error, size_t* used) {
    error = false;
    const size_t end = leadingNumberLength(s);
    if (used) *used = end;
    if (end == 0) return 0;
    const size_t from = s[0] == '+' ? 1 : 0;
    std::string num(s.substr(from, end - from));
    for (char& c : num) // one exponent letter for the reader and for the range check
        if (isExponentLetter(c)) c = 'e';
    double value = 0;
    auto r = std::from_chars(num.data(), num.data() + num.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        error = beyondDoubles(num); // tiny numbers read as 0
        return 0;
    }
    if (r.ec != std::errc() || !std::isfinite(value)) {
        error = true;
        return 0;
    }
    return value;
}
