// scrc — the screen compiler.
//
//   scrc OUT.cpp SOURCE.scr...
//
// Every fixed screen of the program is written as a readable source file and
// turned here into the stored-image byte stream that the screen decoder reads
// (header top, left, bottom, right; then cells, runs packed with the repeat
// code 7). The images and a table of their names go into OUT.cpp, which is
// linked into the program.
//
// Source format (one screen per file, UTF-8):
//
//   # Comment lines and blank lines are allowed before "art".
//   screen main-menu rows 1-25 cols 1-80 [effect 4]
//   legend b=1F y=1E g=70       (one or more legend lines: key=hex attribute)
//   art
//   ...exactly (bottom - top + 1) lines of text art...
//   attr
//   ...exactly as many lines of attribute keys...
//
// - The name is what the program looks the image up by.
// - "effect N" appends the opening-effect byte (only the title carries one).
// - Art lines hold the characters as their real glyphs: box drawing (═║╔),
//   blocks (█▀▄░▒▓), arrows, accented letters — every glyph of code page 437
//   is understood and converted. A line may be shorter than the rectangle's
//   width (trailing blanks are implied) but never longer. Tabs are refused.
// - Each character of an attribute line is a legend key giving the attribute
//   of the cell above it in the art. A line may stop early: its last key then
//   runs on to the right edge. An empty line repeats the line above. Keys are
//   single printable characters other than the blank.
// - Errors name the file and line and make scrc fail, so a broken screen
//   never reaches the build.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Code page 437 glyphs 0x00-0xFF as Unicode code points (0x00 is unused).
const char32_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct Screen {
    std::string name, file;
    int top = 0, left = 0, bottom = 0, right = 0;
    int effect = -1; // -1: no effect byte
    std::vector<uint8_t> chars, attrs;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
    std::fprintf(stderr, "scrc: %s:%d: %s\n", file.c_str(), line, what.c_str());
    std::exit(1);
}

// Decodes one UTF-8 line into code points; false on malformed input.
bool decodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(cp);
        i += len;
    }
    return true;
}

bool parseRange(const std::string& text, int lo, int hi, int& a, int& b) {
    int n = 0;
    if (std::sscanf(text.c_str(), "%d-%d%n", &a, &b, &n) != 2 || n != static_cast<int>(text.size())) return false;
    return a >= lo && b <= hi && a <= b;
}

Screen parseSource(const std::string& path, const std::map<char32_t, uint8_t>& toCp437) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path, 0, "cannot open");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }

    Screen s;
    s.file = path;
    std::map<char, int> legend;
    size_t i = 0;
    bool haveHeader = false;
    for (; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        int ln = static_cast<int>(i) + 1;
        if (l.empty() || l[0] == '#') continue;
        std::istringstream ws(l);
        std::string word;
        ws >> word;
        if (word == "screen") {
            if (haveHeader) fail(path, ln, "second screen header");
            std::string kw, range;
            if (!(ws >> s.name) || s.name.empty()) fail(path, ln, "screen needs a name");
            while (ws >> kw) {
                if (kw == "rows" && ws >> range) {
                    if (!parseRange(range, 1, 25, s.top, s.bottom)) fail(path, ln, "bad rows " + range);
                } else if (kw == "cols" && ws >> range) {
                    if (!parseRange(range, 1, 80, s.left, s.right)) fail(path, ln, "bad cols " + range);
                } else if (kw == "effect" && ws >> range) {
                    s.effect = std::atoi(range.c_str());
                    if (s.effect < 0 || s.effect > 255 || range.find_first_not_of("0123456789") != std::string::npos)
                        fail(path, ln, "bad effect " + range);
                } else {
                    fail(path, ln, "unknown header word " + kw);
                }
            }
            if (s.top == 0 || s.left == 0) fail(path, ln, "header needs rows and cols");
            haveHeader = true;
        } else if (word == "legend") {
            for (std::string item; ws >> item;) {
                unsigned value = 0;
                int n = 0;
                if (item.size() < 3 || item[1] != '=' || item[0] == ' ' ||
                    std::sscanf(item.c_str() + 2, "%x%n", &value, &n) != 1 ||
                    n != static_cast<int>(item.size()) - 2 || value > 255)
                    fail(path, ln, "bad legend entry " + item + " (want key=hex)");
                if (legend.count(item[0])) fail(path, ln, std::string("legend key ") + item[0] + " given twice");
                legend[item[0]] = static_cast<int>(value);
            }
        } else if (word == "art") {
            break;
        } else {
            fail(path, ln, "unexpected line (want screen, legend or art)");
        }
    }
    if (!haveHeader) fail(path, 1, "no screen header");
    if (i >= lines.size()) fail(path, static_cast<int>(i), "no art block");
    ++i;

    const int rows = s.bottom - s.top + 1, width = s.right - s.left + 1;
    std::vector<char32_t> cps;
    for (int r = 0; r < rows; ++r, ++i) {
        int ln = static_cast<int>(i) + 1;
        if (i >= lines.size()) fail(path, ln, "art block has fewer than " + std::to_string(rows) + " lines");
        if (!decodeUtf8(lines[i], cps)) fail(path, ln, "not valid UTF-8");
        if (static_cast<int>(cps.size()) > width)
            fail(path, ln, "art line is " + std::to_string(cps.size()) + " wide, the screen " + std::to_string(width));
        for (int c = 0; c < width; ++c) {
            char32_t cp = c < static_cast<int>(cps.size()) ? cps[c] : U' ';
            auto it = toCp437.find(cp);
            if (it == toCp437.end())
                fail(path, ln, "column " + std::to_string(c + 1) + ": character U+" + [&] {
                    char b[16];
                    std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(cp));
                    return std::string(b);
                }() + " has no code page 437 form");
            s.chars.push_back(it->second);
        }
    }
    if (i >= lines.size() || lines[i] != "attr") fail(path, static_cast<int>(i) + 1, "want the attr line");
    ++i;
    std::string prev;
    for (int r = 0; r < rows; ++r, ++i) {
        int ln = static_cast<int>(i) + 1;
        if (i >= lines.size()) fail(path, ln, "attr block has fewer than " + std::to_string(rows) + " lines");
        std::string l = lines[i];
        if (l.empty()) {
            if (prev.empty()) fail(path, ln, "first attr line is empty");
            l = prev;
        }
        if (static_cast<int>(l.size()) > width) fail(path, ln, "attr line wider than the screen");
        for (int c = 0; c < width; ++c) {
            char key = c < static_cast<int>(l.size()) ? l[c] : l.back();
            auto it = legend.find(key);
            if (it == legend.end())
                fail(path, ln, std::string("column ") + std::to_string(c + 1) + ": key '" + key + "' not in the legend");
            s.attrs.push_back(static_cast<uint8_t>(it->second));
        }
        prev = l;
    }
    for (; i < lines.size(); ++i)
        if (!lines[i].empty()) fail(path, static_cast<int>(i) + 1, "text after the attr block");
    return s;
}

// Header, then cells; runs of three or more equal cells (and every real
// character 7) become repeat codes, which may run across row ends.
std::vector<uint8_t> encode(const Screen& s) {
    std::vector<uint8_t> out{static_cast<uint8_t>(s.top), static_cast<uint8_t>(s.left),
                             static_cast<uint8_t>(s.bottom), static_cast<uint8_t>(s.right)};
    const size_t n = s.chars.size();
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && run < 256 && s.chars[i + run] == s.chars[i] && s.attrs[i + run] == s.attrs[i]) ++run;
        if (run >= 3 || s.chars[i] == 7) {
            out.insert(out.end(), {7, static_cast<uint8_t>(run - 1), s.chars[i], s.attrs[i]});
            i += run;
        } else {
            out.insert(out.end(), {s.chars[i], s.attrs[i]});
            ++i;
        }
    }
    if (s.effect >= 0) out.push_back(static_cast<uint8_t>(s.effect));
    return out;
}

bool validName(const std::string& n) {
    return !n.empty() && std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: scrc OUT.cpp SOURCE.scr...\n", stderr);
        return 2;
    }
    std::map<char32_t, uint8_t> toCp437;
    for (int b = 1; b < 256; ++b) toCp437.emplace(kCp437[b], static_cast<uint8_t>(b));

    std::vector<Screen> screens;
    for (int a = 2; a < argc; ++a) {
        screens.push_back(parseSource(argv[a], toCp437));
        const Screen& s = screens.back();
        if (!validName(s.name)) fail(s.file, 1, "screen name may hold letters, digits, - and _ only");
        for (size_t k = 0; k + 1 < screens.size(); ++k)
            if (screens[k].name == s.name) fail(s.file, 1, "screen " + s.name + " also in " + screens[k].file);
    }
    std::sort(screens.begin(), screens.end(), [](const Screen& x, const Screen& y) { return x.name < y.name; });

    std::string out;
    out += "// Generated by scrc from the screen sources. Do not edit.\n";
    out += "#include \"console/screen/screendata.h\"\n\nnamespace {\n";
    for (size_t k = 0; k < screens.size(); ++k) {
        std::vector<uint8_t> bytes = encode(screens[k]);
        std::string base = screens[k].file.substr(screens[k].file.find_last_of('/') + 1);
        out += "// " + base + "\nconst uint8_t kImage" + std::to_string(k) + "[] = {";
        for (size_t j = 0; j < bytes.size(); ++j) {
            out += (j % 20 == 0) ? "\n    " : " ";
            out += std::to_string(bytes[j]) + ",";
        }
        out += "\n};\n";
    }
    out += "} // namespace\n\nconst EmbeddedScreen kEmbeddedScreens[] = {\n";
    for (size_t k = 0; k < screens.size(); ++k)
        out += "    {\"" + screens[k].name + "\", kImage" + std::to_string(k) + ", sizeof kImage" +
               std::to_string(k) + "},\n";
    out += "    {nullptr, nullptr, 0},\n};\nconst size_t kEmbeddedScreenCount = " + std::to_string(screens.size()) +
           ";\n";

    FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::fprintf(stderr, "scrc: cannot write %s\n", argv[1]);
        return 1;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "scrc: writing %s failed\n", argv[1]);
    return ok ? 0 : 1;
}
