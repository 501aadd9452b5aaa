// Terminal input decoding: key and mouse sequences of each terminal family,
// split at every byte, with gaps either side of the Esc timeout.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "console/platform/keys.h"
#include "console/platform/termin.h"

namespace {

constexpr int kDelay = TermDecoder::kDefaultEscDelayMs;

// Events as text: "k-72" for a key, "m5,10,1" for a mouse report (row, col,
// buttons), "w5,10,1" for the wheel (row, col, notches down), "b" for a
// character that has no form (the beep).
std::string describe(const std::vector<InputEvent>& evs) {
    std::ostringstream s;
    for (const auto& e : evs) {
        if (!s.str().empty()) s << ' ';
        if (e.type == InputEvent::Key) s << 'k' << e.key;
        else if (e.type == InputEvent::Mouse) s << 'm' << e.row << ',' << e.col << ',' << e.buttons;
        else if (e.type == InputEvent::Untypable) s << 'b';
        else if (e.type == InputEvent::Wheel) s << 'w' << e.row << ',' << e.col << ',' << e.steps;
        else s << 'r';
    }
    return s.str();
}

std::string keys(std::initializer_list<int> codes) {
    std::vector<InputEvent> evs;
    for (int c : codes) {
        InputEvent e;
        e.key = c;
        evs.push_back(e);
    }
    return describe(evs);
}

// Feeds the pieces at the given times, then lets the Esc timeout pass.
std::string decode(const std::vector<std::pair<std::string, int64_t>>& pieces, TermDecoder d = TermDecoder()) {
    std::vector<InputEvent> out;
    int64_t t = 0;
    for (const auto& [bytes, at] : pieces) {
        d.feed(bytes, at, out);
        t = at;
    }
    d.idle(t + 10 * kDelay, out);
    return describe(out);
}

std::string decode(const std::string& bytes) { return decode({{bytes, 0}}); }

std::string legacyMouse(int cb, int col, int row) {
    std::string s = "\x1b[M";
    s += static_cast<char>(32 + cb);
    s += static_cast<char>(32 + col);
    s += static_cast<char>(32 + row);
    return s;
}

struct Case {
    const char* family;
    std::string bytes;
    std::string expect;
    std::string alsoWhenLate = {}; // may also come out when the parts come apart
};

const std::vector<Case>& cases() {
    static const std::vector<Case> c = {
        // xterm
        {"xterm", "\x1bOP", keys({kKeyF1})},
        {"xterm", "\x1bOQ", keys({kKeyF2})},
        {"xterm", "\x1bOR", keys({kKeyF3})},
        {"xterm", "\x1bOS", keys({kKeyF4})},
        {"xterm", "\x1b[15~", keys({kKeyF5})},
        {"xterm", "\x1b[17~", keys({kKeyF6})},
        {"xterm", "\x1b[18~", keys({kKeyF7})},
        {"xterm", "\x1b[19~", keys({kKeyF8})},
        {"xterm", "\x1b[20~", keys({kKeyF9})},
        {"xterm", "\x1b[21~", keys({kKeyF10})},
        {"xterm", "\x1b[A", keys({kKeyUp})},
        {"xterm", "\x1b[B", keys({kKeyDown})},
        {"xterm", "\x1b[C", keys({kKeyRight})},
        {"xterm", "\x1b[D", keys({kKeyLeft})},
        {"xterm", "\x1bOA", keys({kKeyUp})},
        {"xterm", "\x1bOD", keys({kKeyLeft})},
        {"xterm", "\x1b[H", keys({kKeyHome})},
        {"xterm", "\x1b[F", keys({kKeyEnd})},
        {"xterm", "\x1bOH", keys({kKeyHome})},
        {"xterm", "\x1bOF", keys({kKeyEnd})},
        {"xterm", "\x1b[5~", keys({kKeyPgUp})},
        {"xterm", "\x1b[6~", keys({kKeyPgDn})},
        {"xterm", "\x1b[2~", keys({kKeyIns})},
        {"xterm", "\x1b[3~", keys({kKeyDel})},
        {"xterm", "\x1b[Z", keys({kKeyShiftTab})},
        {"xterm", "\x1b[1;5H", keys({kKeyCtrlHome})},
        {"xterm", "\x1b[1;5F", keys({kKeyCtrlEnd})},
        {"xterm", "\x1b[1;2A", keys({kKeyUp})},
        {"xterm", "\x1b[1;2P", keys({-84})},   // Shift-F1
        {"xterm", "\x1b[21;5~", keys({-103})}, // Ctrl-F10
        {"xterm", "\x1b[1;3B", keys({-160})},  // Alt-Down
        {"xterm", "\x1bx", keys({-45}), keys({'x'})},      // Alt-X; apart, Esc and x
        {"xterm", "\x1bQ", keys({-16}), keys({'Q'})},      // Alt-Q
        {"xterm", "\x1b" "5", keys({-124}), keys({'5'})},  // Alt-5
        // screen and tmux
        {"screen", "\x1b[1~", keys({kKeyHome})},
        {"screen", "\x1b[4~", keys({kKeyEnd})},
        {"screen", "\x1bOP", keys({kKeyF1})},
        {"screen", "\x1b[1;5H", keys({kKeyCtrlHome})},
        {"screen", "\x1b[1;5F", keys({kKeyCtrlEnd})},
        {"screen", "\x1bOB", keys({kKeyDown})},
        // rxvt
        {"rxvt", "\x1b[11~", keys({kKeyF1})},
        {"rxvt", "\x1b[14~", keys({kKeyF4})},
        {"rxvt", "\x1b[7~", keys({kKeyHome})},
        {"rxvt", "\x1b[8~", keys({kKeyEnd})},
        {"rxvt", "\x1b[7^", keys({kKeyCtrlHome})},
        {"rxvt", "\x1b[8^", keys({kKeyCtrlEnd})},
        {"rxvt", "\x1b[2$", keys({kKeyIns})},
        {"rxvt", "\x1b[a", keys({kKeyUp})},
        {"rxvt", "\x1bOd", keys({-115})}, // Ctrl-Left
        {"rxvt", "\x1b\x1b[A", keys({-152}), keys({kKeyUp})}, // Alt-Up; apart, Esc and Up
        // the Linux console
        {"linux", "\x1b[[A", keys({kKeyF1})},
        {"linux", "\x1b[[B", keys({kKeyF2})},
        {"linux", "\x1b[[E", keys({kKeyF5})},
        {"linux", "\x1b[17~", keys({kKeyF6})},
        {"linux", "\x1b[1~", keys({kKeyHome})},
        {"linux", "\x1b[4~", keys({kKeyEnd})},
        {"linux", "\x1b[3~", keys({kKeyDel})},
        // ordinary keys
        {"any", "\x7f", keys({kKeyBackspace})},
        {"any", "\b", keys({kKeyBackspace})},
        {"any", "\r", keys({kKeyEnter})},
        {"any", "\n", keys({kKeyEnter})},
        {"any", "\t", keys({kKeyTab})},
        {"any", "\x03", keys({3})}, // Ctrl-C is only a key
        {"any", "Az~", keys({'A', 'z', '~'})},
        {"any", "ab\x1b[Acd", keys({'a', 'b', kKeyUp, 'c', 'd'})},
        {"utf8", "\xc3\xa9", keys({0x82})},      // e acute
        {"utf8", "\xe2\x94\x80", keys({0xC4})},  // box drawing horizontal
        {"utf8", "\xc2\xbd", keys({0xAB})},      // one half
        // typed or pasted characters outside code page 437: a look-alike, or the beep
        {"utf8", "\xe2\x80\x9c" "a\xe2\x80\x9d", keys({'"', 'a', '"'})},
        {"utf8", "\xe2\x80\x98\xe2\x80\x99", keys({'\'', '\''})},
        {"utf8", "\xe2\x80\x93\xe2\x80\x94", keys({'-', '-'})},
        {"utf8", "\xe2\x80\xa6", keys({'.', '.', '.'})},
        {"utf8", "\xe2\x82\xac" "5", keys({'E', 'U', 'R', '5'})},
        {"utf8", "\xc5\x93\xc3\x80", keys({'o', 'e', 'A'})},
        {"utf8", "\xc2\xa0", keys({' '})},                  // no-break space
        {"utf8", "e\xcc\x81", keys({'e'})},                   // a combining accent shows nothing
        {"utf8", "\xe2\x98\x83" "x", "b " + keys({'x'})},   // a snowman has no form
        {"utf8", "\xf0\x9f\x98\x80", "b"},                   // nor a face
        {"utf8", "\xe2\x80\xa2", keys({0xF9})},              // a bullet, not the control glyph 07
        // unknown or foreign sequences are dropped
        {"any", "\x1b[99~", ""},
        {"any", "\x1b[200~", ""},
        {"any", "\x1b[?1;2c", ""},
        {"any", "\x1b[1;5E", ""},
        {"any", "\x1bO" + std::string(40, '9') + "P", ""}, // a number too long for any modifier
        {"xterm", "\x1bO5P", keys({-94})},                // Ctrl-F1 in the short form
        {"any", "\x1b[>1;2c", ""},        // a reply with a private marker
        {"any", "\x1b[1 q", ""},          // an intermediate byte
        {"any", "\x1b[1:2A", ""},         // a sub-parameter
        {"any", "\x1b[?25M", ""},         // a marker before a mouse-like final
        {"any", "\x1b[1;2;3;4;5H", keys({kKeyHome})}, // numbers past the fourth are dropped
        {"any", "\x1bOz", ""},            // an SS3 letter of no key
        // the keypad in application mode
        {"xterm", "\x1bOM", keys({kKeyEnter})},
        {"xterm", "\x1bOX", keys({'='})},
        {"xterm", "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo", keys({'*', '+', ',', '-', '.', '/'})},
        {"xterm", "\x1bOp\x1bOy", keys({'0', '9'})},
        // rxvt's shifted and controlled keys
        {"rxvt", "\x1b[b\x1b[c\x1b[d", keys({kKeyDown, kKeyRight, kKeyLeft})},
        {"rxvt", "\x1bOa\x1bOb\x1bOc", keys({-141, -145, -116})}, // Ctrl-Up, Ctrl-Down, Ctrl-Right
        {"rxvt", "\x1b[7@", keys({kKeyCtrlHome})},                     // Ctrl-Shift-Home
        {"rxvt", "\x1b[3$", keys({kKeyDel})},
        {"rxvt", "\x1b\x1b[15~", keys({-108}), keys({kKeyF5})},        // Alt-F5
        {"rxvt", "\x1b[32;10;5;1M", ""},                               // a decimal report of four numbers
        // mouse, SGR coordinates
        {"sgr", "\x1b[<0;10;5M", "m5,10,1"},
        {"sgr", "\x1b[<0;10;5M\x1b[<0;10;5m", "m5,10,1 m5,10,0"},
        {"sgr", "\x1b[<2;300;230M", "m230,300,2"},
        {"sgr", "\x1b[<1;96;24M", "m24,96,4"},
        {"sgr", "\x1b[<0;10;5M\x1b[<2;11;5M\x1b[<2;11;5m", "m5,10,1 m5,11,3 m5,11,1"},
        {"sgr", "\x1b[<0;10;5M\x1b[<32;12;6M\x1b[<0;12;6m", "m5,10,1 m6,12,1 m6,12,0"},
        // the wheel: up, down; sideways and a release are none of ours
        {"sgr", "\x1b[<64;10;5M\x1b[<65;10;5M", "w5,10,-1 w5,10,1"},
        {"sgr", "\x1b[<66;10;5M\x1b[<67;10;5M\x1b[<65;10;5m\x1b[<128;10;5M", ""},
        {"sgr", "\x1b[<0;10;5M\x1b[<65;12;6M\x1b[<0;12;6m", "m5,10,1 w6,12,1 m6,12,0"}, // held while turning
        {"x10", legacyMouse(64, 10, 5) + legacyMouse(65, 10, 5), "w5,10,-1 w5,10,1"},
        {"rxvt", "\x1b[97;10;5M", "w5,10,1"},
        // mouse, the older encoding (raw bytes, also above 95 and up to 223)
        {"x10", legacyMouse(0, 10, 5), "m5,10,1"},
        {"x10", legacyMouse(0, 10, 5) + legacyMouse(3, 10, 5), "m5,10,1 m5,10,0"},
        {"x10", legacyMouse(0, 100, 20), "m20,100,1"},
        {"x10", legacyMouse(2, 223, 200), "m200,223,2"},
        {"x10", legacyMouse(0, 4, 4) + legacyMouse(32, 5, 6) + legacyMouse(3, 5, 6), "m4,4,1 m6,5,1 m6,5,0"},
        {"rxvt", "\x1b[32;10;5M", "m5,10,1"},
    };
    return c;
}

} // namespace

TEST(TermInput, SequencesWholeAndSplitAtEveryByte) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(std::string(c.family) + " " + testing::PrintToString(c.bytes));
        EXPECT_EQ(decode(c.bytes), c.expect);
        std::istringstream in(c.expect + " " + c.alsoWhenLate);
        std::set<std::string> allowed{std::istream_iterator<std::string>(in), {}};
        allowed.insert(keys({kKeyEsc}));
        allowed.insert(keys({-24})); // Esc O alone is Alt-O
        for (size_t k = 1; k < c.bytes.size(); ++k) {
            std::string a = c.bytes.substr(0, k), b = c.bytes.substr(k);
            EXPECT_EQ(decode({{a, 1000}, {b, 1000 + kDelay - 1}}), c.expect) << "split at " << k;
            // Over the timeout the first part may count as Esc, but the rest
            // never comes out as typed text or as another key.
            TermDecoder d;
            std::vector<InputEvent> out;
            d.feed(a, 1000, out);
            d.feed(b, 1000 + kDelay + 1, out);
            d.idle(5000, out);
            std::istringstream got(describe(out));
            for (std::string tok; got >> tok;) {
                // A dropped mouse report changes the masks of later ones.
                if (tok[0] == 'm' && c.expect[0] == 'm') continue;
                EXPECT_TRUE(allowed.count(tok)) << "split at " << k << ": " << tok;
            }
            out.clear();
            d.feed("z", 9000, out);
            EXPECT_EQ(describe(out), keys({'z'})) << "split at " << k;
        }
    }
}

TEST(TermInput, EscTimingAndBrokenSequences) {
    struct Step {
        std::string bytes; // empty: only time passes
        int64_t at;
    };
    struct Timed {
        const char* what;
        std::vector<Step> steps;
        std::string expect;
        int delay = kDelay;
    };
    const Timed cases[] = {
        {"lone Esc waits", {{"\x1b", 0}, {"", kDelay - 1}}, ""},
        {"lone Esc after the delay", {{"\x1b", 0}, {"", kDelay}}, keys({kKeyEsc})},
        {"ESCDELAY longer", {{"\x1b", 0}, {"", 150}}, "", 200},
        {"ESCDELAY longer, passed", {{"\x1b", 0}, {"", 200}}, keys({kKeyEsc}), 200},
        {"ESCDELAY zero", {{"\x1b", 0}, {"", 0}}, keys({kKeyEsc}), 0},
        {"Esc Esc", {{"\x1b\x1b", 0}, {"", 100}}, keys({kKeyEsc, kKeyEsc})},
        {"Esc Esc typed apart", {{"\x1b", 0}, {"\x1b", 300}, {"", 400}}, keys({kKeyEsc, kKeyEsc})},
        {"Esc + letter", {{"\x1b" "a", 0}}, keys({-30})},
        {"Esc, then a letter later", {{"\x1b", 0}, {"a", 80}}, keys({kKeyEsc, 'a'})},
        {"Esc, then a late rest", {{"\x1b", 0}, {"[A", 80}}, keys({kKeyEsc})},
        {"Esc, then [ typed", {{"\x1b", 0}, {"[", 300}}, keys({kKeyEsc, '['})},
        {"ESC [ never finished", {{"\x1b[", 0}, {"", 1000}}, ""},
        {"ESC [ never finished, then typing", {{"\x1b[", 0}, {"", 100}, {"x", 3000}}, keys({'x'})},
        {"ESC [ 1 ; then a new key", {{"\x1b[1;", 0}, {"\x1b[B", 10}}, keys({kKeyDown})},
        {"sequence broken by Enter", {{"\x1b[1\r", 0}}, keys({kKeyEnter})},
        {"half a UTF-8 character", {{"\xc3", 0}, {"a", 10}}, keys({'a'})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TermDecoder d(c.delay);
        std::vector<InputEvent> out;
        for (const auto& s : c.steps) {
            if (s.bytes.empty()) d.idle(s.at, out);
            else d.feed(s.bytes, s.at, out);
        }
        EXPECT_EQ(describe(out), c.expect);
    }
}

TEST(TermInput, DeadlineFollowsAPendingEsc) {
    TermDecoder d;
    std::vector<InputEvent> out;
    EXPECT_EQ(d.deadline(), -1);
    d.feed("\x1b", 500, out);
    EXPECT_EQ(d.deadline(), 500 + kDelay);
    d.feed("[", 520, out);
    EXPECT_EQ(d.deadline(), 520 + kDelay);
    d.feed("B", 530, out);
    EXPECT_EQ(d.deadline(), -1);
    EXPECT_EQ(describe(out), keys({kKeyDown}));
}

TEST(TermInput, SingleByteCharacterSet) {
    TermDecoder d(kDelay, false);
    std::vector<InputEvent> out;
    d.feed("\xe9\xbd\xa0", 0, out); // Latin-1 e acute, one half, no-break space
    EXPECT_EQ(describe(out), keys({0x82, 0xAB, ' '}));
    std::array<char32_t, 128> cp1252{};
    cp1252[0x80 - 0x80] = 0x20AC;
    cp1252[0x93 - 0x80] = 0x201C;
    d.setHighBytes(cp1252);
    out.clear();
    d.feed("\x80\x93\x81", 0, out); // the euro sign, a quote, a byte that is no character
    EXPECT_EQ(describe(out), keys({'E', 'U', 'R', '"'}) + " b");
}
