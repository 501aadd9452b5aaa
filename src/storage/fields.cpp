/*
 * Trims, pads and compares the text of fixed-width fields. The trims and the blank test share one
 * idea of a blank, the space or a character 0, while case is changed for a-z only, so accented
 * letters compare by their exact bytes.
 */
#include "storage/fields.h"

#include <cstdint>
#include <cstring>

namespace {
bool blank(char c) { return c == ' ' || c == '\0'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
} // namespace

std::string trimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && blank(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string trimBoth(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && blank(s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

std::string padTo(std::string_view s, size_t width) {
    std::string r;
    appendPadded(r, s, width);
    return r;
}

std::string& appendPadded(std::string& out, std::string_view s, size_t width) {
    // Cutting first keeps the subtraction below from wrapping. "Flour" at width 8 gets three
    // blanks.
    s = s.substr(0, width);
    return out.append(s).append(width - s.size(), ' ');
}

bool isBlankText(std::string_view s) {
    // Eight at a time: a byte is a blank or 0 exactly when nothing but its
    // 0x20 bit may be set. Reports test every note of every item.
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        // Clearing the 0x20 bit turns a blank into 0, while 'A' (0x41) stays 0x41.
        if ((w & ~uint64_t(0x2020202020202020)) != 0) return false;
    }
    // The last bytes, at most seven, are tested singly.
    for (; i < s.size(); ++i)
        if (!blank(s[i])) return false;
    return true;
}

std::string upperText(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = upper(c);
    return u;
}

bool sameTextNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}
