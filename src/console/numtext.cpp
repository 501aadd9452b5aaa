#include "console/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace {

// A decimal number as text: value = 0.digits x 10^point, digits without
// leading or trailing zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads "[blanks][+|-]digits[.digits][E|D[+|-]digits][blanks]".
bool parseDecimal(std::string_view t, Decimal& d) {
    size_t i = 0, n = t.size();
    while (i < n && t[i] == ' ') ++i;
    while (n > i && t[n - 1] == ' ') --n;
    d = Decimal{};
    if (i < n && (t[i] == '+' || t[i] == '-')) d.negative = t[i++] == '-';
    std::string all;
    int intDigits = 0;
    bool seenPoint = false;
    for (; i < n; ++i) {
        if (isDigit(t[i])) {
            all += t[i];
            if (!seenPoint) ++intDigits;
        } else if (t[i] == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (all.empty()) return false;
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
    size_t lead = all.find_first_not_of('0');
    if (lead == std::string::npos) return true; // zero
    size_t last = all.find_last_not_of('0');
    d.digits = all.substr(lead, last - lead + 1);
    d.point = intDigits - static_cast<int>(lead) + static_cast<int>(exponent);
    return true;
}

struct Picture {
    bool plus = false, dollar = false, stars = false, commas = false, hasPoint = false;
    int field = 0;    // positions left of the point, prefix included
    int decimals = 0; // "#" after the point
};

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

// Adds one unit in the last place of a digit string; true when the carry
// ran out of the front.
bool incrementDigits(std::string& s) {
    for (size_t k = s.size(); k-- > 0;) {
        if (s[k] != '9') {
            ++s[k];
            return false;
        }
        s[k] = '0';
    }
    return true;
}

// The integer digits and the decimals of a value rounded half up on its
// decimal digits.
std::string roundedDigits(const Decimal& d, int decimals) {
    const int n = static_cast<int>(d.digits.size());
    const int start = std::min(d.point, 0), end = d.point + decimals;
    std::string whole(static_cast<size_t>(std::max(end - start, 0)), '0');
    const int from = std::max(start, 0), to = std::min(end, n);
    if (from < to)
        whole.replace(size_t(from - start), size_t(to - from), d.digits, size_t(from),
                      size_t(to - from));
    const bool up = end >= 0 && end < n && d.digits[size_t(end)] >= '5';
    if (up && incrementDigits(whole)) whole.insert(0, 1, '1');
    return whole;
}

std::string groupThousands(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return out;
}

// What a value that cannot be read shows.
std::string unreadable(int width) {
    std::string s(size_t(width), ' ');
    s[0] = '%';
    return s;
}

// The picture of a decimal number; width is the mask's.
std::string formatDecimal(const Decimal& d, const Picture& pic, int width) {
    const std::string whole = roundedDigits(d, pic.decimals);
    const size_t intLen = whole.size() - pic.decimals;
    std::string_view intDigits(whole.data(), intLen);
    intDigits.remove_prefix(std::min(intDigits.find_first_not_of('0'), intDigits.size()));
    const std::string_view decDigits(whole.data() + intLen, size_t(pic.decimals));
    const bool zero = intDigits.empty() && decDigits.find_first_not_of('0') == std::string_view::npos;

    // A value that rounds to zero shows no minus sign.
    const std::string sign = d.negative && !zero ? "-" : pic.plus ? "+" : "";
    const size_t dollarLen = pic.dollar ? 1 : 0;
    const int digitPositions = pic.field - (pic.plus ? 1 : 0) - (pic.dollar ? 1 : 0);
    std::string intText = pic.commas ? groupThousands(intDigits) : std::string(intDigits);
    auto fits = [&](size_t digits) { return static_cast<int>(sign.size() + dollarLen + digits) <= pic.field; };
    if (intText.empty() && digitPositions > 0) {
        // The leading "0" is dropped sooner than overflowing for it.
        if (fits(1)) intText.assign(1, '0');
    }
    if (fits(intText.size())) {
        std::string out;
        out.reserve(size_t(width));
        out.append(pic.field - (sign.size() + dollarLen + intText.size()), pic.stars ? '*' : ' ');
        out.append(sign);
        if (pic.dollar) out += '$';
        out.append(intText);
        if (pic.hasPoint) out.append(1, '.').append(decDigits);
        return out;
    }
    std::string tail;
    if (pic.hasPoint) tail.append(1, '.').append(decDigits);

    // Too wide: "%" first, then the least significant digits. The minus
    // sign stays when there is room for it and a digit, so a negative value
    // never reads as positive; the dollar sign gives way.
    if (pic.field == 0) {
        std::string all = intText + tail;
        return std::string(1, '%').append(all, all.size() - size_t(width - 1));
    }
    int room = pic.field - 1;
    std::string lead = "%";
    if (sign == "-" && room >= 2) {
        lead += '-';
        --room;
    }
    return lead + intText.substr(intText.size() - std::min<size_t>(room, intText.size())) + tail;
}

} // namespace

std::string formatPicture(std::string_view valueText, std::string_view mask) {
    Picture pic;
    if (mask.empty() || !parsePicture(mask, pic)) return "";
    const int width = static_cast<int>(mask.size());
    Decimal d;
    if (!parseDecimal(valueText, d)) return unreadable(width);
    return formatDecimal(d, pic, width);
}

namespace {

// Decimal digits (no leading/trailing zeros) and the exponent of the first
// digit, of a finite non-zero value, rounded to at most maxDigits digits.
template <typename T> void shortestDigits(T v, int maxDigits, std::string& digits, int& exponent) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    // "[-]d[.ddd]e[+|-]xx"
    auto split = [&](const char* b, const char* end) {
        if (*b == '-') ++b;
        const char* e = std::find(b, end, 'e');
        digits.assign(1, *b);
        for (const char* d = b + 2; d < e; ++d) digits += *d;
        const char* x = e + 1;
        bool negative = *x == '-';
        int value = 0;
        for (++x; x < end; ++x) value = value * 10 + (*x - '0');
        exponent = negative ? -value : value;
    };
    split(buf, r.ptr);
    if (static_cast<int>(digits.size()) > maxDigits) {
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, maxDigits - 1);
        split(buf, r.ptr);
    }
    digits.erase(digits.find_last_not_of('0') + 1);
}

std::string numberText(double v, int limit, char expLetter, bool signBlank,
                       const std::string& digits, int e) {
    std::string out = std::signbit(v) && v != 0 ? "-" : signBlank ? " " : "";
    if (std::isnan(v)) return out + "NAN";
    if (std::isinf(v)) return out + "INF";
    if (v == 0) return out + "0";
    const int n = static_cast<int>(digits.size());
    // Fixed notation while it needs no more digit places than the limit.
    const bool fixed = e >= 0 ? e < limit : (-e - 1) + n <= limit;
    if (fixed) {
        if (e >= 0) {
            for (int k = 0; k <= e; ++k) out += k < n ? digits[k] : '0';
            if (n > e + 1) out.append(1, '.').append(digits, e + 1);
        } else {
            out.append(1, '.').append(-e - 1, '0').append(digits);
        }
        return out;
    }
    out += digits[0];
    if (n > 1) out.append(1, '.').append(digits, 1);
    out += expLetter;
    out += e < 0 ? '-' : '+';
    std::string ex = std::to_string(e < 0 ? -e : e);
    if (ex.size() < 2) ex.insert(0, 1, '0');
    return out + ex;
}

} // namespace

std::string singleText(float v, bool signBlank) {
    std::string digits;
    int e = 0;
    if (std::isfinite(v) && v != 0) shortestDigits(v, 7, digits, e);
    return numberText(v, 7, 'E', signBlank, digits, e);
}

std::string doubleText(double v, bool signBlank) {
    std::string digits;
    int e = 0;
    if (std::isfinite(v) && v != 0) shortestDigits(v, 16, digits, e);
    return numberText(v, 16, 'D', signBlank, digits, e);
}


namespace {

// The picture of v's shortest decimal text of at most maxDigits digits.
// The digits of v's shortest text of at most maxDigits digits, without
// trailing zeros, into buf (room for 20); returns their count and sets
// exponent (of the first digit).
template <typename T>
int shortestDigitsInto(T v, int maxDigits, char* out, int& exponent) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    auto split = [&](const char* end) {
        int n = 0;
        const char* p = buf;
        for (; p < end && *p != 'e'; ++p)
            if (isDigit(*p) && n < 20) out[n++] = *p;
        int x = 0;
        if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, x);
        exponent = x;
        return n;
    };
    int n = split(r.ptr);
    if (n > maxDigits) {
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, maxDigits - 1);
        n = split(r.ptr);
    }
    while (n > 0 && out[n - 1] == '0') --n;
    return n;
}

// v rounded half up at `decimals` as a whole number of those units, when
// that is sure to be what rounding its shortest text gives: the text lies
// within a few parts in 10^16 (a single's 7 digits: 10^7) of v, so only a
// value that close to a half unit needs the text itself. False then, and
// for values too large to count this way.
template <typename T>
bool roundedUnits(T v, int decimals, uint64_t& units) {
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

// The picture of v's shortest decimal text, written straight into the
// result; values too wide for it, or far from 1, take the general way.
template <typename T>
std::string pictureOf(T v, int maxDigits, std::string_view mask) {
    Picture pic;
    if (mask.empty() || !parsePicture(mask, pic)) return "";
    const int width = static_cast<int>(mask.size());
    if (!std::isfinite(v)) return unreadable(width);
    char digits[20];
    int n = 0, point = 0; // value = 0.digits x 10^point
    uint64_t units = 0;
    if (v == 0) {
    } else if (roundedUnits(v, pic.decimals, units)) {
        char rev[20];
        for (; units > 0; units /= 10) rev[n++] = char('0' + units % 10);
        for (int k = 0; k < n; ++k) digits[k] = rev[n - 1 - k];
        point = n - pic.decimals;
    } else {
        int e = 0;
        n = shortestDigitsInto(v, maxDigits, digits, e);
        point = e + 1;
    }
    auto general = [&] {
        Decimal d;
        d.negative = v < 0;
        d.digits.assign(digits, size_t(n));
        d.point = point;
        return formatDecimal(d, pic, width);
    };
    if (point > 30 || point < -30 || pic.decimals > 30) return general();

    // Integer and decimal digits, rounded half up at the last decimal.
    auto digitAt = [&](int k) { return k >= 0 && k < n ? digits[k] : '0'; };
    const int start = std::min(point, 0);
    const int len = std::max(point, 0) + pic.decimals;
    char whole[64];
    whole[0] = '0'; // room for a carry out of the front
    for (int k = 0; k < len; ++k) whole[k + 1] = digitAt(start + k);
    int first = 1;
    if (digitAt(point + pic.decimals) >= '5') {
        int k = len;
        while (k >= 1 && whole[k] == '9') whole[k--] = '0';
        ++whole[k];
        if (k == 0) first = 0;
    }
    const int intEnd = 1 + len - pic.decimals; // whole[first, intEnd) is the integer part
    int intStart = first;
    while (intStart < intEnd && whole[intStart] == '0') ++intStart;
    bool zero = intStart == intEnd;
    for (int k = intEnd; zero && k < 1 + len; ++k) zero = whole[k] == '0';

    const char sign = v < 0 && !zero ? '-' : pic.plus ? '+' : 0;
    int intDigits = intEnd - intStart;
    const int digitPositions = pic.field - (pic.plus ? 1 : 0) - (pic.dollar ? 1 : 0);
    const bool leadingZero = intDigits == 0 && digitPositions > 0;
    const int intText = (leadingZero ? 1 : intDigits) + (pic.commas && intDigits > 3 ? (intDigits - 1) / 3 : 0);
    const int lead = (sign ? 1 : 0) + (pic.dollar ? 1 : 0);
    if (lead + intText > pic.field) return general();

    std::string out(size_t(width), pic.stars ? '*' : ' ');
    int at = width;
    if (pic.hasPoint) {
        at -= pic.decimals;
        for (int k = 0; k < pic.decimals; ++k) out[size_t(at + k)] = whole[intEnd + k];
        out[size_t(--at)] = '.';
    }
    if (leadingZero) out[size_t(--at)] = '0';
    for (int k = intEnd - 1, c = 0; k >= intStart; --k, ++c) {
        if (pic.commas && c > 0 && c % 3 == 0) out[size_t(--at)] = ',';
        out[size_t(--at)] = whole[k];
    }
    if (pic.dollar) out[size_t(--at)] = '$';
    if (sign) out[size_t(--at)] = sign;
    return out;
}

} // namespace

std::string pictureOfDouble(double v, std::string_view mask) { return pictureOf(v, 16, mask); }
std::string pictureOfSingle(float v, std::string_view mask) { return pictureOf(v, 7, mask); }

double roundToThreeDecimals(double v) {
    if (!std::isfinite(v) || v == 0) return v;
    uint64_t units = 0;
    if (roundedUnits(v, 3, units)) return units == 0 ? 0.0 : (v < 0 ? -double(units) : double(units)) / 1000.0;
    const std::string text = fixedPointText(v, 3);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out == 0 ? 0.0 : out;
}

std::string fixedPointText(double v, int decimals, bool single) {
    if (!std::isfinite(v) || (single && !std::isfinite(float(v)))) return "";
    decimals = std::max(decimals, 0);
    uint64_t units = 0;
    if (single ? roundedUnits(float(v), decimals, units) : roundedUnits(v, decimals, units)) {
        std::string digits = std::to_string(units);
        if (digits.size() <= size_t(decimals)) digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
        if (decimals > 0) digits.insert(digits.size() - size_t(decimals), 1, '.');
        return units != 0 && v < 0 ? "-" + digits : digits;
    }
    Decimal d;
    if (v != 0) {
        int e = 0;
        if (single)
            shortestDigits(float(v), 7, d.digits, e);
        else
            shortestDigits(v, 16, d.digits, e);
        d.negative = v < 0;
        d.point = e + 1;
    }
    std::string whole = roundedDigits(d, decimals);
    const size_t intLen = whole.size() - size_t(decimals);
    size_t lead = std::min(whole.find_first_not_of('0'), intLen);
    const bool zero = whole.find_first_not_of('0') == std::string::npos;
    std::string out = d.negative && !zero ? "-" : "";
    if (lead == intLen) out += '0';
    out.append(whole, lead, intLen - lead);
    if (decimals > 0) out.append(1, '.').append(whole, intLen, std::string::npos);
    return out;
}
