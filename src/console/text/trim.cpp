#include "console/text/trim.h"

#include <cstdint>
#include <cstring>

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
} // namespace

std::string_view trimmedRight(std::string_view s, std::string_view padding) {
    size_t n = s.size();
    // Empty note lines are all blanks: they go eight at a time.
    if (padding.find(' ') != std::string_view::npos)
        while (n >= 8 && std::memcmp(s.data() + n - 8, "        ", 8) == 0) n -= 8;
    while (n > 0 && padding.find(s[n - 1]) != std::string_view::npos) --n;
    return s.substr(0, n);
}

std::string trimRight(std::string_view s, std::string_view padding) {
    return std::string(trimmedRight(s, padding));
}

std::string trimBoth(std::string_view s, std::string_view padding) {
    s = trimmedRight(s, padding);
    size_t a = 0;
    while (a < s.size() && padding.find(s[a]) != std::string_view::npos) ++a;
    return std::string(s.substr(a));
}

std::string padTo(std::string_view s, std::ptrdiff_t width) {
    std::string r;
    appendPadded(r, s, width);
    return r;
}

std::string& appendPadded(std::string& out, std::string_view s, std::ptrdiff_t width) {
    const size_t w = width > 0 ? size_t(width) : 0;
    s = s.substr(0, w);
    return out.append(s).append(w - s.size(), ' ');
}

bool isBlankText(std::string_view s) {
    // Eight at a time: a byte is a blank or 0 exactly when nothing but its
    // 0x20 bit may be set. Reports test every note of every item.
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if ((w & ~uint64_t(0x2020202020202020)) != 0) return false;
    }
    for (; i < s.size(); ++i)
        if (s[i] != ' ' && s[i] != '\0') return false;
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
