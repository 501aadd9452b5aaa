/*
 * Finds the character set of the user's locale and puts UTF-8 messages into it. utf8ForLocale()
 * returns the text unchanged for a UTF-8 set; otherwise it tries iconv on each character beyond
 * ASCII and falls back to a look-alike by way of code page 437.
 */
#include "console/text/localetext.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cctype>
#include <cstdlib>

#include "console/text/cp437.h"

std::string localeCodeset() {
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (loc) {
        // Copied before freelocale(), since the returned text belongs to the locale.
        std::string cs = nl_langinfo_l(CODESET, loc);
        freelocale(loc);
        return cs;
    }
    // A locale that is named but not installed: go by its name.
    const char* v = nullptr;
    // The first variable that is set and not empty wins, in the order POSIX gives them.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        v = std::getenv(name);
        if (v && *v) break;
    }
    std::string s = v ? v : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos ? "UTF-8"
                                                                                     : "ANSI_X3.4-1968";
}

bool isUtf8Codeset(std::string_view codeset) {
    const std::string cs(codeset);
    return strcasecmp(cs.c_str(), "UTF-8") == 0 || strcasecmp(cs.c_str(), "utf8") == 0;
}

namespace {

// One character through iconv; false when the character set lacks it.
bool convertOne(iconv_t cd, std::string_view ch, std::string& out) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char buf[16];
    char* in = const_cast<char*>(ch.data());
    char* op = buf;
    size_t il = ch.size(), ol = sizeof buf;
    // Puts the converter back in its initial state, so a character that failed cannot affect this
    // one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return false;
    out.append(buf, sizeof buf - ol);
    return true;
}

} // namespace

std::string utf8ForLocale(std::string_view utf8, const std::string& codeset) {
    if (isUtf8Codeset(codeset)) return std::string(utf8);
    iconv_t cd = iconv_open(codeset.c_str(), "UTF-8");
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t at = i;
        char32_t cp = 0;
        if (!nextUtf8(utf8, i, cp) || cp < 0x80) {
            out += utf8[at];
            continue;
        }
        if (convertOne(cd, utf8.substr(at, i - at), out)) continue;
        const int b = unicodeToCp437(cp);
        // Both -1 (no such character) and 0 give "?". This path also takes every character beyond
        // ASCII when iconv_open() failed.
        out += b > 0 ? cp437ToAscii(static_cast<uint8_t>(b)) : '?';
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return out;
}
