/*
 * Converts between code page 437 bytes and Unicode, UTF-8 or plain ASCII. Bytes are looked up
 * directly in fixed tables; the way back is a binary search in a sorted list derived from the same
 * glyph table on first use. Both UTF-8 readers step through their input with one strict decoder.
 * One of them then keeps just the characters that have a byte of their own, while the other also
 * tries look-alike spellings and plain letters and reports what it could not place.
 */
#include "console/text/cp437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// The glyph table of the PC character ROM.
constexpr char16_t kUnicode[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Look-alikes for a plain-ASCII terminal, 16 to a line.
constexpr char kAscii[257] =
    " oo*****#o#*****"
    "><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "::#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><||/~o..vn2# ";
// Spot checks that the rows of kAscii have not slipped: one character too many or too few, easily
// caused by the escaped quotes and backslash, would shift every later byte's look-alike.
static_assert(kAscii[0x41] == 'A' && kAscii[0x7E] == '~' && kAscii[0xC4] == '-' && kAscii[0xFF] == ' ');

struct Tables {
    std::array<std::string, 256> utf8;
    // At most one entry per code point, and byte 0 is never among them.
    std::vector<std::pair<char32_t, uint8_t>> reverse; // sorted by code point
};

// Built on the first call and kept from then on, which is what lets cp437Utf8 hand out views into
// it. Initialisation of a function-local static is thread-safe.
const Tables& tables() {
    static const Tables t = [] {
        Tables t;
        for (int i = 0; i < 256; ++i) {
            appendUtf8(t.utf8[i], kUnicode[i]);
            // Byte 0 shares U+0020 with byte 0x20. Leaving it out means that no lookup yields 0.
            if (i != 0) t.reverse.emplace_back(kUnicode[i], static_cast<uint8_t>(i));
        }
        // Characters people type for the same glyph.
        const std::pair<char32_t, uint8_t> extra[] = {
            {0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}, {0x2211, 0xE4},
            {0x2205, 0xED}, {0x03D5, 0xED}, {0x2208, 0xEE}, {0x2022, 0x07},
        };
        for (const auto& e : extra) t.reverse.push_back(e);
        // Pairs sort by code point and then by byte, so if a code point is listed twice the lower
        // byte comes first and is the one that unique keeps. U+2022, for instance, comes from both
        // the glyph table and the extras.
        std::sort(t.reverse.begin(), t.reverse.end());
        t.reverse.erase(std::unique(t.reverse.begin(), t.reverse.end(),
                                    [](const auto& a, const auto& b) { return a.first == b.first; }),
                        t.reverse.end());
        return t;
    }();
    return t;
}

} // namespace

// Control bytes come back as their glyphs, not as controls: 0x0D gives U+266A. Byte 0 gives a
// plain space, so it does not survive a round trip.
char32_t cp437ToUnicode(uint8_t ch) { return kUnicode[ch]; }

// Returns the byte for cp, or -1 if the code page has none. The result may be a byte below 0x20,
// since glyphs such as U+263A (byte 1) live there, but it is never 0.
int unicodeToCp437(char32_t cp) {
    // 0x7F is left out of the shortcut because that byte is the glyph U+2302; U+007F itself ends
    // up as -1.
    if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
    const auto& r = tables().reverse;
    // With 0 as the byte, the search key sorts no later than any entry for cp, so lower_bound
    // lands on that entry if there is one.
    auto it = std::lower_bound(r.begin(), r.end(), std::pair<char32_t, uint8_t>{cp, 0});
    if (it != r.end() && it->first == cp) return it->second;
    return -1;
}

char cp437ToAscii(uint8_t ch) { return kAscii[ch]; }

std::string_view cp437Utf8(uint8_t ch) { return tables().utf8[ch]; }

// Picks the length by range and does not check cp: surrogates and values above 0x10FFFF are
// encoded as they come. U+2248 gives E2 89 88.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Trailing blanks and NULs are trimmed, as in a padded fixed-width field. A NUL further in becomes
// a space: "AB", NUL, "C", NUL gives "AB C".
std::string cp437TextToUtf8(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    std::string out;
    for (size_t i = 0; i < n; ++i) out += cp437Utf8(uint8_t(s[i]));
    return out;
}

// Decodes the character at i, which must be less than text.size(). Success moves i past the whole
// sequence; failure moves it by one byte, so a loop always advances and a good character after a
// broken lead byte is still read: C3 41 fails once, then yields 'A'. After a failure cp may hold a
// partial value.
bool nextUtf8(std::string_view text, size_t& i, char32_t& cp) {
    auto b = static_cast<unsigned char>(text[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > text.size()) {
        ++i; // stray or cut-off byte
        return false;
    }
    // The mask strips the length bits from the lead byte. For E2 82 AC it leaves 2, and the two
    // following bytes bring that to 0x82 and then 0x20AC.
    cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no characters.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by length: C1 81 decodes to 0x41, which is below 0x80 and so refused as a
    // two-byte form.
    if (cp < kLeast[len] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) {
        ++i;
        return false;
    }
    i += static_cast<size_t>(len);
    return true;
}

// Malformed bytes and characters without a byte of their own are dropped silently.
std::string utf8ToCp437(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        if (!nextUtf8(text, i, cp)) continue;
        // Control characters pass through as they are, because unicodeToCp437 would answer -1 for
        // them. A newline and the glyph U+25D9 therefore both come out as 0x0A.
        int ch = cp < 0x20 ? static_cast<int>(cp) : unicodeToCp437(cp);
        // Drops NUL as well as the -1 of an unknown character.
        if (ch > 0) out += static_cast<char>(ch);
    }
    return out;
}

namespace {

struct Look {
    char32_t cp;
    // Must fit into Cp437Form::bytes, since formOf cuts off the rest without notice.
    const char* text; // in code page 437; "" shows nothing
};

// Look-alikes, sorted by code point. They come before the code page's own
// byte where that byte is a control glyph or would look right but compare
// wrong (a no-break space is not a blank to a search or a trim).
constexpr Look kLooks[] = {
    {0x00A0, " "},   {0x00A6, "|"},   {0x00A8, "\""},
    {0x00A9, "(C)"}, {0x00AD, ""},    {0x00AE, "(R)"}, {0x00AF, "-"},   {0x00B3, "3"},
    {0x00B4, "'"},   {0x00B8, ","},   {0x00B9, "1"},   {0x00BE, "3/4"},
    {0x00DE, "TH"},  {0x00FE, "th"},  {0x0132, "IJ"},  {0x0133, "ij"},  {0x0149, "'n"},
    {0x0152, "OE"},  {0x0153, "oe"},  {0x0218, "S"},   {0x0219, "s"},   {0x021A, "T"},
    {0x021B, "t"},   {0x02B9, "'"},   {0x02BA, "\""},  {0x02BB, "'"},   {0x02BC, "'"},
    {0x02C6, "^"},   {0x02C8, "'"},   {0x02DC, "~"},   {0x2000, " "},   {0x2001, " "},
    {0x2002, " "},   {0x2003, " "},   {0x2004, " "},   {0x2005, " "},   {0x2006, " "},
    {0x2007, " "},   {0x2008, " "},   {0x2009, " "},   {0x200A, " "},   {0x200B, ""},
    {0x200C, ""},    {0x200D, ""},    {0x200E, ""},    {0x200F, ""},    {0x2010, "-"},
    {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},
    {0x2016, "\xBA"}, {0x2017, "_"},  {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"},
    {0x201B, "'"},   {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},  {0x201F, "\""},
    {0x2020, "+"},   {0x2022, "\xF9"}, {0x2024, "."},  {0x2025, ".."},  {0x2026, "..."},
    {0x2027, "\xFA"}, {0x202F, " "},  {0x2030, "%o"},  {0x2032, "'"},   {0x2033, "\""},
    {0x2039, "<"},   {0x203A, ">"},   {0x203C, "!!"},  {0x2044, "/"},   {0x205F, " "},
    {0x2060, ""},    {0x20A4, "\x9C"}, {0x20AC, "EUR"}, {0x2103, "\xF8" "C"}, {0x2109, "\xF8" "F"},
    {0x2116, "No"},  {0x2122, "TM"},  {0x2153, "1/3"}, {0x2154, "2/3"}, {0x2155, "1/5"},
    {0x2156, "2/5"}, {0x2157, "3/5"}, {0x2158, "4/5"}, {0x2159, "1/6"}, {0x215A, "5/6"},
    {0x215B, "1/8"}, {0x215C, "3/8"}, {0x215D, "5/8"}, {0x215E, "7/8"}, {0x2190, "<-"},
    {0x2191, "^"},   {0x2192, "->"},  {0x2193, "v"},   {0x2194, "<->"}, {0x2212, "-"},
    {0x2215, "/"},   {0x2217, "*"},   {0x2223, "|"},   {0x2260, "<>"},  {0x3000, " "},
    {0xFEFF, ""},
};

// The plain letter of each of U+00C0-U+017F (marks left off); where code
// page 437 has the letter itself, or kLooks spells it, this is not used.
constexpr char kPlainLatin[] =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUY?s"  // U+00C0
    "aaaaaaaceeeeiiiidnooooo?ouuuuy?y"  // U+00E0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"  // U+0100
    "GgGgHhHhIiIiIiIiIi??JjKkkLlLlLlL"  // U+0120
    "lLlNnNnNn?NnOoOoOo??RrRrRrSsSsSs"  // U+0140
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"; // U+0160
// Six rows of 32 letters plus the closing NUL, so cp - 0xC0 is a valid index for all of
// U+00C0-U+017F.
static_assert(sizeof kPlainLatin == 0xC0 + 1);
// cp437FormOf searches kLooks by bisection, so an entry added out of order would make lookups
// miss.
static_assert(std::is_sorted(std::begin(kLooks), std::end(kLooks),
                             [](const Look& a, const Look& b) { return a.cp < b.cp; }));

Cp437Form formOf(std::string_view text) {
    Cp437Form f;
    f.found = true;
    f.size = static_cast<uint8_t>(std::min(text.size(), sizeof f.bytes));
    for (size_t k = 0; k < f.size; ++k) f.bytes[k] = text[k];
    return f;
}

// Passes an explicit length of 1, so that even a NUL counts as one byte of content.
Cp437Form formOf(char b) { return formOf(std::string_view(&b, 1)); }

} // namespace

// The order of the steps decides the result: ASCII as it is, then kLooks, the code page's own
// byte, the plain letter, and last the ranges handled by rule. A found form may be empty, meaning
// that the character is meant to show nothing; that differs from the default form returned at the
// end.
Cp437Form cp437FormOf(char32_t cp) {
    if (cp < 0x80) return formOf(static_cast<char>(cp));
    auto look = std::lower_bound(std::begin(kLooks), std::end(kLooks), cp,
                                 [](const Look& l, char32_t c) { return l.cp < c; });
    if (look != std::end(kLooks) && look->cp == cp) return formOf(look->text);
    int own = unicodeToCp437(cp);
    // Refuses -1 and also glyphs whose byte is a control code or 0x7F, so U+263A is not written as
    // byte 1.
    if (own >= 0x80 || (own >= 0x20 && own < 0x7F)) return formOf(static_cast<char>(own));
    // '?' marks a place without a plain letter. U+0101 is index 0x41, the second letter of the
    // U+0100 row: 'a'.
    if (cp >= 0xC0 && cp < 0x180 && kPlainLatin[cp - 0xC0] != '?') return formOf(kPlainLatin[cp - 0xC0]);
    // An 'e' followed by U+0301 thus becomes just "e", and does not count as lossy.
    if (cp >= 0x0300 && cp < 0x0370) return formOf(""); // combining accents
    // U+FF21 less 0xFEE0 is 0x41, 'A'.
    if (cp >= 0xFF01 && cp <= 0xFF5E) return formOf(static_cast<char>(cp - 0xFEE0)); // full-width ASCII
    return {};
}

// lossy may be null. It is only ever set to true, so the caller has to clear it first and can
// gather the result of several calls in one flag.
std::string utf8ToCp437Translit(std::string_view utf8, bool* lossy) {
    std::string out;
    // An estimate, not a limit: the two bytes of U+00AE grow to the three of "(R)".
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        Cp437Form f;
        // A malformed byte leaves f at its default and so counts as lossy, just like a character
        // without a form.
        if (nextUtf8(utf8, i, cp)) f = cp437FormOf(cp);
        if (!f.found && lossy) *lossy = true;
        out.append(f.text());
    }
    return out;
}
