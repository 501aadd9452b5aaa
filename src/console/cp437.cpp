/*
 * Translates between code page 437 bytes and Unicode, UTF-8 or plain ASCII. Two constant tables,
 * indexed by the byte, answer the outward direction. A third structure, built from the first on
 * first use and constant afterwards, holds ready-made UTF-8 for each byte and a sorted list for
 * the way back. The two text functions at the end apply these single-character conversions along a
 * string. They are not exact inverses, since trailing blanks are trimmed one way and characters
 * without a glyph are dropped the other way.
 */
#include "console/cp437.h"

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
// A literal that is too short would still compile, padded with zeros, so these spot checks catch a
// missing or shifted character; the one at 0xFF proves the table is filled to its end.
static_assert(kAscii[0x41] == 'A' && kAscii[0x7E] == '~' && kAscii[0xC4] == '-' && kAscii[0xFF] == ' ');

struct Tables {
    // Indexed by byte. cp437Utf8 hands out views into these strings, so they must not change once
    // built.
    std::array<std::string, 256> utf8;
    std::vector<std::pair<char32_t, uint8_t>> reverse; // sorted by code point
};

const Tables& tables() {
    static const Tables t = [] {
        Tables t;
        for (int i = 0; i < 256; ++i) {
            appendUtf8(t.utf8[i], kUnicode[i]);
            // Byte 0 shows as a blank, U+0020, like byte 0x20. Entered here it would sort first
            // and win the duplicate removal below; skipped, it leaves no entry that yields 0.
            if (i != 0) t.reverse.emplace_back(kUnicode[i], static_cast<uint8_t>(i));
        }
        // Characters people type for the same glyph.
        const std::pair<char32_t, uint8_t> extra[] = {
            {0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}, {0x2211, 0xE4},
            {0x2205, 0xED}, {0x03D5, 0xED}, {0x2208, 0xEE}, {0x2022, 0x07},
        };
        for (const auto& e : extra) t.reverse.push_back(e);
        // Pairs sort by code point, then byte, so where a code point occurs twice the removal
        // below keeps the lowest byte. The binary search in unicodeToCp437 relies on this order.
        std::sort(t.reverse.begin(), t.reverse.end());
        t.reverse.erase(std::unique(t.reverse.begin(), t.reverse.end(),
                                    [](const auto& a, const auto& b) { return a.first == b.first; }),
                        t.reverse.end());
        return t;
    }();
    return t;
}

} // namespace

char32_t cp437ToUnicode(uint8_t ch) { return kUnicode[ch]; }

// Returns -1 when the code page has no glyph for cp. That includes control codes and 0x7F, because
// those bytes stand for pictures here: byte 0x7F is found under U+2302.
int unicodeToCp437(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
    const auto& r = tables().reverse;
    // Pairing cp with 0, the smallest byte, makes the search land on the entry for cp itself if
    // there is one.
    auto it = std::lower_bound(r.begin(), r.end(), std::pair<char32_t, uint8_t>{cp, 0});
    if (it != r.end() && it->first == cp) return it->second;
    return -1;
}

char cp437ToAscii(uint8_t ch) { return kAscii[ch]; }

std::string_view cp437Utf8(uint8_t ch) { return tables().utf8[ch]; }

// Example for three bytes: U+2502 splits into 2, 0x14 and 0x02, giving E2 94 82.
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

std::string cp437TextToUtf8(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    std::string out;
    // A NUL inside the text comes out as a space; only those at the end were trimmed.
    for (size_t i = 0; i < n; ++i) out += cp437Utf8(uint8_t(s[i]));
    return out;
}

std::string utf8ToCp437(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a continuation byte or an
        // impossible lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) {
            ++i; // stray or cut-off byte
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. So C3
        // A9 gives 3, then 3 * 64 + 0x29 = 0xE9, which becomes byte 0x82.
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so a good character right behind it survives: C3 41
            // still yields "A".
            ++i;
            continue;
        }
        i += len;
        // Control codes such as tab and newline pass through unchanged, as the lookup would reject
        // them. NUL and characters without a glyph fail the test below and are left out.
        int ch = cp < 0x20 ? static_cast<int>(cp) : unicodeToCp437(cp);
        if (ch > 0) out += static_cast<char>(ch);
    }
    return out;
}
