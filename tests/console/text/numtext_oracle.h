// The first, string-building number pictures, kept only here as the oracle
// the fast formatter is compared with, output byte for byte. Masks are read
// by NumberPicture, which the mask tables of the picture tests cover.
#pragma once
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "console/text/numtext.h"

namespace oracle {
namespace detail {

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
    auto digitAt = [&](int k) { return k >= 0 && k < n ? d.digits[k] : '0'; };
    std::string whole;
    for (int k = 0; k < d.point; ++k) whole += digitAt(k);
    for (int k = 0; k < decimals; ++k) whole += digitAt(d.point + k);
    if (digitAt(d.point + decimals) >= '5' && incrementDigits(whole)) whole.insert(0, 1, '1');
    return whole;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    for (size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return out;
}

} // namespace detail
using namespace detail;

inline std::string formatPicture(std::string_view valueText, std::string_view mask) {
    // The mask is read by the program's own reader: what is compared is
    // the formatting.
    const NumberPicture pic(mask);
    if (pic.width == 0) return "";
    const int width = static_cast<int>(mask.size());
    Decimal d;
    if (!parseDecimal(valueText, d)) return "%" + std::string(width - 1, ' ');

    std::string whole = roundedDigits(d, pic.decimals);
    const size_t intLen = whole.size() - pic.decimals;
    std::string intDigits = whole.substr(0, intLen);
    const std::string decDigits = whole.substr(intLen);
    intDigits.erase(0, std::min(intDigits.find_first_not_of('0'), intDigits.size()));
    const bool zero = intDigits.empty() && decDigits.find_first_not_of('0') == std::string::npos;

    // A value that rounds to zero shows no minus sign.
    const std::string sign = d.negative && !zero ? "-" : pic.plus ? "+" : "";
    const std::string dollar = pic.dollar ? "$" : "";
    const std::string tail = pic.hasPoint ? "." + decDigits : "";
    const int digitPositions = pic.field - (pic.plus ? 1 : 0) - (pic.dollar ? 1 : 0);
    std::string intText = pic.commas ? groupThousands(intDigits) : intDigits;
    auto fits = [&](const std::string& t) {
        return static_cast<int>(sign.size() + dollar.size() + t.size()) <= pic.field;
    };
    if (intText.empty() && digitPositions > 0) {
        // The leading "0" is dropped sooner than overflowing for it.
        if (fits("0")) intText = "0";
    }
    if (fits(intText)) {
        std::string lead = sign + dollar + intText;
        return std::string(pic.field - lead.size(), pic.stars ? '*' : ' ') + lead + tail;
    }

    // Too wide: "%" first, then the least significant digits. The minus
    // sign stays when there is room for it and a digit, so a negative value
    // never reads as positive; the dollar sign gives way.
    if (pic.field == 0) {
        std::string all = intText + tail;
        return "%" + all.substr(all.size() - (width - 1));
    }
    int room = pic.field - 1;
    std::string lead = "%";
    if (sign == "-" && room >= 2) {
        lead += '-';
        --room;
    }
    return lead + intText.substr(intText.size() - std::min<size_t>(room, intText.size())) + tail;
}

namespace detail {

// Decimal digits (no leading/trailing zeros) and the exponent of the first
// digit, of a finite non-zero value, rounded to at most maxDigits digits.
template <typename T> void shortestDigits(T v, int maxDigits, std::string& digits, int& exponent) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view s(buf, r.ptr - buf);
    auto split = [&](std::string_view t) {
        size_t e = t.find('e');
        digits.clear();
        for (char c : t.substr(0, e))
            if (isDigit(c)) digits += c;
        int x = 0;
        std::from_chars(t.data() + e + (t[e + 1] == '+' ? 2 : 1), t.data() + t.size(), x);
        exponent = x;
    };
    split(s);
    if (static_cast<int>(digits.size()) > maxDigits) {
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, maxDigits - 1);
        split(std::string_view(buf, r.ptr - buf));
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

} // namespace detail
using namespace detail;

inline std::string singleText(float v, bool signBlank = false) {
    std::string digits;
    int e = 0;
    if (std::isfinite(v) && v != 0) shortestDigits(v, 7, digits, e);
    return numberText(v, 7, 'E', signBlank, digits, e);
}

inline std::string doubleText(double v, bool signBlank = false) {
    std::string digits;
    int e = 0;
    if (std::isfinite(v) && v != 0) shortestDigits(v, 16, digits, e);
    return numberText(v, 16, 'D', signBlank, digits, e);
}

inline std::string fixedPointText(double v, int decimals, bool single = false) {
    if (!std::isfinite(v) || (single && !std::isfinite(float(v)))) return "";
    decimals = std::max(decimals, 0);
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
} // namespace oracle
