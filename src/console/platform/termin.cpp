#include "console/platform/termin.h"

#include "console/text/cp437.h"
#include "console/platform/keys.h"

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr size_t kMaxSequence = 48;
// How long after a sequence timed out its rest still counts as its rest.
constexpr int64_t kTailWindowMs = 1000;

enum Mod { kShift = 1, kAlt = 2, kCtrl = 4 };

// Keys that come as escape sequences.
enum class Nav { None, Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del, F };

// PC scan codes: plain, with Ctrl, with Alt.
struct NavCodes {
    int plain, ctrl, alt;
};

NavCodes navCodes(Nav k) {
    switch (k) {
    case Nav::Home: return {71, 119, 151};
    case Nav::Up: return {72, 141, 152};
    case Nav::PgUp: return {73, 132, 153};
    case Nav::Left: return {75, 115, 155};
    case Nav::Right: return {77, 116, 157};
    case Nav::End: return {79, 117, 159};
    case Nav::Down: return {80, 145, 160};
    case Nav::PgDn: return {81, 118, 161};
    case Nav::Ins: return {82, 146, 162};
    case Nav::Del: return {83, 147, 163};
    default: return {0, 0, 0};
    }
}

// Input code of a key with modifiers; fn is the function key number for Nav::F.
int pcCode(Nav k, int fn, int mods) {
    if (k == Nav::F) {
        if (fn >= 1 && fn <= 10) {
            int i = fn - 1;
            if (mods & kAlt) return -(104 + i);
            if (mods & kCtrl) return -(94 + i);
            if (mods & kShift) return -(84 + i);
            return -(59 + i);
        }
        if (fn == 11 || fn == 12) {
            int i = fn - 11;
            if (mods & kAlt) return -(139 + i);
            if (mods & kCtrl) return -(137 + i);
            if (mods & kShift) return -(135 + i);
            return -(133 + i);
        }
        return 0;
    }
    NavCodes c = navCodes(k);
    if (c.plain == 0) return 0;
    if (mods & kAlt) return -c.alt;
    if (mods & kCtrl) return -c.ctrl;
    return -c.plain;
}

// Alt with a character key: minus the scan code of the key.
int altCode(unsigned char ch) {
    static constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr int kFirst[] = {16, 30, 44};
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch - 'A' + 'a');
    for (int r = 0; r < 3; ++r)
        for (int i = 0; kRows[r][i]; ++i)
            if (kRows[r][i] == ch) return -(kFirst[r] + i);
    if (ch >= '1' && ch <= '9') return -(120 + (ch - '1'));
    switch (ch) {
    case '0': return -129;
    case '-': return -130;
    case '=': return -131;
    case '[': return -26;
    case ']': return -27;
    case ';': return -39;
    case '\'': return -40;
    case '`': return -41;
    case '\\': return -43;
    case ',': return -51;
    case '.': return -52;
    case '/': return -53;
    case 0x7F:
    case 0x08: return -14;
    case '\r': return -28;
    default: return 0;
    }
}

// Keys numbered in "CSI n ~" sequences (xterm, rxvt, screen, the Linux console).
Nav tildeKey(int n, int& fn) {
    fn = 0;
    switch (n) {
    case 1: case 7: return Nav::Home;
    case 2: return Nav::Ins;
    case 3: return Nav::Del;
    case 4: case 8: return Nav::End;
    case 5: return Nav::PgUp;
    case 6: return Nav::PgDn;
    case 11: case 12: case 13: case 14: case 15: fn = n - 10; return Nav::F;
    case 17: case 18: case 19: case 20: case 21: fn = n - 11; return Nav::F;
    case 23: case 24: fn = n - 12; return Nav::F;
    default: return Nav::None;
    }
}

// Final letters shared by CSI and SS3 forms.
Nav letterKey(unsigned char f, int& fn) {
    fn = 0;
    switch (f) {
    case 'A': return Nav::Up;
    case 'B': return Nav::Down;
    case 'C': return Nav::Right;
    case 'D': return Nav::Left;
    case 'H': return Nav::Home;
    case 'F': return Nav::End;
    case 'P': case 'Q': case 'R': case 'S': fn = f - 'P' + 1; return Nav::F;
    default: return Nav::None;
    }
}

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
int xtermMods(int p) {
    if (p < 2) return 0;
    int v = p - 1, m = 0;
    if (v & 1) m |= kShift;
    if (v & (2 | 8)) m |= kAlt;
    if (v & 4) m |= kCtrl;
    return m;
}

enum class Scan { Incomplete, Complete };

// Length of the escape sequence at the start of s (s[0] is ESC). A sequence
// broken off by a byte that cannot belong to it ends before that byte.
Scan scan(std::string_view s, size_t& len) {
    if (s.size() < 2) return Scan::Incomplete;
    auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c1 = at(1);
    if (c1 == kEsc) {
        if (s.size() < 3) return Scan::Incomplete;
        if (at(2) == '[' || at(2) == 'O') {
            size_t n = 0;
            Scan r = scan(s.substr(1), n);
            len = n + 1;
            return r;
        }
        len = 1; // the first Esc stands alone
        return Scan::Complete;
    }
    if (c1 == '[') {
        if (s.size() < 3) return Scan::Incomplete;
        if (at(2) == '[') { // Linux console F1-F5
            if (s.size() < 4) return Scan::Incomplete;
            len = 4;
            return Scan::Complete;
        }
        if (at(2) == 'M') { // old mouse report: three raw bytes follow
            if (s.size() < 6) return Scan::Incomplete;
            len = 6;
            return Scan::Complete;
        }
        for (size_t i = 2; i < s.size(); ++i) {
            unsigned char c = at(i);
            if (c == '$' || (c >= 0x40 && c <= 0x7E)) { // '$' ends rxvt's shifted keys
                len = i + 1;
                return Scan::Complete;
            }
            if (c >= 0x20 && c <= 0x3F && i < kMaxSequence) continue;
            len = i;
            return Scan::Complete;
        }
        return Scan::Incomplete;
    }
    if (c1 == 'O') {
        for (size_t i = 2; i < s.size(); ++i) {
            unsigned char c = at(i);
            if (c >= 0x40 && c <= 0x7E) {
                len = i + 1;
                return Scan::Complete;
            }
            if (c >= 0x30 && c <= 0x3F && i < kMaxSequence) continue;
            len = i;
            return Scan::Complete;
        }
        return Scan::Incomplete;
    }
    len = 2;
    return Scan::Complete;
}

InputEvent keyEvent(int code) {
    InputEvent ev;
    ev.type = InputEvent::Key;
    ev.key = code;
    return ev;
}

// The key of an SS3 sequence ("ESC O", an optional modifier, a final
// letter); 0 when it is none of ours.
int ss3Code(std::string_view s, int mods) {
    auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char f = at(s.size() - 1);
    if (f < 0x40 || f > 0x7E) return 0; // broken off
    int p = 0;
    for (size_t i = 2; i + 1 < s.size(); ++i)
        if (at(i) >= '0' && at(i) <= '9' && p < 100000) p = p * 10 + (at(i) - '0');
    if (p > 16) return 0; // no modifier is that large: not a key of ours
    mods |= xtermMods(p);
    int fn = 0;
    const Nav k = letterKey(f, fn);
    if (k != Nav::None) return pcCode(k, fn, mods);
    switch (f) {
    case 'a': return pcCode(Nav::Up, 0, mods | kCtrl); // rxvt Ctrl-arrows
    case 'b': return pcCode(Nav::Down, 0, mods | kCtrl);
    case 'c': return pcCode(Nav::Right, 0, mods | kCtrl);
    case 'd': return pcCode(Nav::Left, 0, mods | kCtrl);
    case 'M': return kKeyEnter; // keypad in application mode
    case 'X': return '=';
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    default: return f >= 'p' && f <= 'y' ? '0' + (f - 'p') : 0;
    }
}

// A CSI sequence taken apart: "ESC [", a private marker, up to four
// numbers separated by ";", the final byte.
struct Csi {
    unsigned char marker = 0, final = 0;
    int params[4] = {0, 0, 0, 0};
    int count = 0; // numbers given (an empty one counts)
};

// False for a sequence broken off or with intermediates or sub-parameters,
// none of which is ours.
bool parseCsi(std::string_view s, Csi& c) {
    auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    c.final = at(s.size() - 1);
    if (c.final != '$' && (c.final < 0x40 || c.final > 0x7E)) return false;
    size_t i = 2;
    if (at(i) >= 0x3C && at(i) <= 0x3F) c.marker = at(i++);
    bool any = false;
    for (; i + 1 < s.size(); ++i) {
        const unsigned char b = at(i);
        if (b >= '0' && b <= '9') {
            if (c.count < 4 && c.params[c.count] < 100000) c.params[c.count] = c.params[c.count] * 10 + (b - '0');
        } else if (b == ';') {
            ++c.count;
        } else {
            return false;
        }
        any = true;
    }
    if (any) ++c.count;
    return true;
}

// The key of a CSI sequence without a marker; 0 when it is none of ours.
int csiKeyCode(const Csi& c, int mods) {
    int fn = 0;
    switch (c.final) {
    case '~':
    case '$':
    case '^':
    case '@': {
        if (c.final == '$') mods |= kShift;
        if (c.final == '^') mods |= kCtrl;
        if (c.final == '@') mods |= kCtrl | kShift;
        if (c.count >= 2) mods |= xtermMods(c.params[1]);
        const Nav k = tildeKey(c.params[0], fn);
        return k == Nav::None ? 0 : pcCode(k, fn, mods);
    }
    case 'Z': return kKeyShiftTab;
    case 'a': return pcCode(Nav::Up, 0, mods | kShift); // rxvt Shift-arrows
    case 'b': return pcCode(Nav::Down, 0, mods | kShift);
    case 'c': return pcCode(Nav::Right, 0, mods | kShift);
    case 'd': return pcCode(Nav::Left, 0, mods | kShift);
    default: {
        const Nav k = letterKey(c.final, fn);
        if (k == Nav::None) return 0;
        if (c.count >= 2) mods |= xtermMods(c.params[1]);
        return pcCode(k, fn, mods);
    }
    }
}

} // namespace

TermDecoder::TermDecoder(int escDelayMs, bool utf8) : delay_(escDelayMs < 0 ? 0 : escDelayMs), utf8_(utf8) {
    // Single-byte text defaults to Latin-1.
    for (int i = 0; i < 128; ++i) high_[i] = static_cast<char32_t>(0x80 + i);
}

void TermDecoder::reset() {
    pend_.clear();
    tail_.clear();
    utfNeed_ = 0;
    buttons_ = 0;
}

int64_t TermDecoder::deadline() const { return pend_.empty() ? -1 : last_ + delay_; }

void TermDecoder::idle(int64_t timeMs, std::vector<InputEvent>& out) {
    if (!pend_.empty() && timeMs - last_ >= delay_) timeout(out);
}

void TermDecoder::feed(std::string_view bytes, int64_t timeMs, std::vector<InputEvent>& out) {
    idle(timeMs, out);
    size_t i = 0;
    if (!tail_.empty() && !bytes.empty() && timeMs - tailAt_ <= kTailWindowMs) {
        // The late rest of a sequence that timed out is dropped, not typed:
        // after a lone Esc only an arrival that continues it as a sequence
        // and completes it within this read counts.
        bool onlyEsc = tail_.find_first_not_of('\x1b') == std::string::npos;
        bool continues = !onlyEsc || bytes[0] == '[' || bytes[0] == 'O';
        size_t len = 0;
        std::string joined = tail_ + std::string(bytes);
        if (continues && scan(joined, len) == Scan::Complete && len > tail_.size()) i = len - tail_.size();
    }
    tail_.clear();
    for (; i < bytes.size(); ++i) byte(static_cast<unsigned char>(bytes[i]), out);
    if (!pend_.empty()) last_ = timeMs;
}

void TermDecoder::byte(unsigned char b, std::vector<InputEvent>& out) {
    if (!pend_.empty()) {
        pend_ += static_cast<char>(b);
        size_t len = 0;
        if (scan(pend_, len) == Scan::Incomplete) return;
        std::string seq = pend_.substr(0, len), rest = pend_.substr(len);
        pend_.clear();
        sequence(seq, out);
        for (char r : rest) byte(static_cast<unsigned char>(r), out);
        return;
    }
    if (b == kEsc) {
        utfNeed_ = 0;
        pend_.assign(1, static_cast<char>(kEsc));
        return;
    }
    plain(b, out);
}

void TermDecoder::plain(unsigned char b, std::vector<InputEvent>& out) {
    if (b < 0x80) {
        utfNeed_ = 0; // a cut-off character is dropped
        switch (b) {
        case 0x00: return;
        case 0x7F:
        case 0x08: out.push_back(keyEvent(kKeyBackspace)); return;
        case 0x0A:
        case 0x0D: out.push_back(keyEvent(kKeyEnter)); return;
        default: out.push_back(keyEvent(b)); return;
        }
    }
    if (!utf8_) {
        typed(high_[b - 0x80], out);
        return;
    }
    if ((b & 0xC0) == 0x80) {
        if (utfNeed_ == 0) return; // stray continuation byte
        utfCp_ = (utfCp_ << 6) | (b & 0x3F);
        if (--utfNeed_ == 0) typed(utfCp_, out);
        return;
    }
    if (b >= 0xC2 && b < 0xE0) {
        utfNeed_ = 1;
        utfCp_ = b & 0x1F;
    } else if (b >= 0xE0 && b < 0xF0) {
        utfNeed_ = 2;
        utfCp_ = b & 0x0F;
    } else if (b >= 0xF0 && b < 0xF5) {
        utfNeed_ = 3;
        utfCp_ = b & 0x07;
    } else {
        utfNeed_ = 0;
    }
}

// One key per byte of the character's code page 437 form ("..." for an
// ellipsis); a character without one is not dropped unheard.
void TermDecoder::typed(char32_t cp, std::vector<InputEvent>& out) {
    const Cp437Form f = cp437FormOf(cp);
    if (cp == 0 || !f.found) {
        InputEvent ev;
        ev.type = InputEvent::Untypable;
        out.push_back(ev);
        return;
    }
    for (char c : f.text()) out.push_back(keyEvent(static_cast<unsigned char>(c)));
}

void TermDecoder::timeout(std::vector<InputEvent>& out) {
    std::string p;
    p.swap(pend_);
    tail_ = p;
    tailAt_ = last_;
    size_t k = 0;
    while (k + 1 < p.size() && p[k] == '\x1b' && p[k + 1] == '\x1b') {
        out.push_back(keyEvent(kKeyEsc));
        ++k;
    }
    std::string_view r = std::string_view(p).substr(k);
    if (r == "\x1b") out.push_back(keyEvent(kKeyEsc));
    else if (r == "\x1bO") out.push_back(keyEvent(altCode('o')));
    // anything longer is a sequence that never finished: dropped
}

void TermDecoder::sequence(std::string_view s, std::vector<InputEvent>& out) {
    auto at = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.size() == 1) {
        out.push_back(keyEvent(kKeyEsc));
        return;
    }
    int mods = 0;
    if (at(1) == kEsc) { // Alt with a key that sends a sequence (rxvt)
        mods = kAlt;
        s.remove_prefix(1);
    }
    int code = 0;
    if (s.size() == 2) {
        code = at(1) == '[' ? 0 : altCode(at(1));
    } else if (at(1) == 'O') {
        code = ss3Code(s, mods);
    } else if (at(2) == '[' && s.size() == 4) { // Linux console F1-F5
        if (at(3) >= 'A' && at(3) <= 'E') code = pcCode(Nav::F, at(3) - 'A' + 1, mods);
    } else if (at(2) == 'M' && s.size() == 6) { // the old mouse report
        if (mods == 0) mouse(at(3) - 32, (at(4) - 32) & 0xFF, (at(5) - 32) & 0xFF, false, false, out);
        return;
    } else {
        Csi c;
        if (!parseCsi(s, c)) return;
        const bool report = c.final == 'M' || c.final == 'm';
        if (c.marker == '<') { // SGR mouse report
            if (report && c.count >= 3 && mods == 0) mouse(c.params[0], c.params[1], c.params[2], true, c.final == 'm', out);
            return;
        }
        if (c.marker) return;
        if (c.final == 'M') { // rxvt's decimal mouse report
            if (c.count == 3 && mods == 0) mouse(c.params[0] - 32, c.params[1], c.params[2], false, false, out);
            return;
        }
        code = csiKeyCode(c, mods);
    }
    if (code) out.push_back(keyEvent(code));
}

void TermDecoder::mouse(int cb, int col, int row, bool sgr, bool release, std::vector<InputEvent>& out) {
    if (cb < 0 || (cb & 128)) return; // buttons 8 and up
    if (cb & 64) {
        // The wheel: buttons 4 (up) and 5 (down) pressed, never let go;
        // 6 and 7 (sideways) are left out.
        const int low = cb & 3;
        if (release || (cb & 32) || low > 1) return;
        InputEvent ev;
        ev.type = InputEvent::Wheel;
        ev.row = row < 1 ? 1 : row;
        ev.col = col < 1 ? 1 : col;
        ev.steps = low == 0 ? -1 : 1;
        out.push_back(ev);
        return;
    }
    int low = cb & 3;
    bool motion = (cb & 32) != 0;
    int bit = low == 0 ? kButtonLeft : low == 1 ? kButtonMiddle : low == 2 ? kButtonRight : 0;
    if (sgr && release) {
        buttons_ &= ~bit;
    } else if (!sgr && low == 3 && !motion) {
        buttons_ = 0; // the old encoding does not tell which button went up
    } else if (motion && bit == 0) {
        buttons_ = 0;
    } else {
        buttons_ |= bit;
    }
    InputEvent ev;
    ev.type = InputEvent::Mouse;
    ev.row = row < 1 ? 1 : row;
    ev.col = col < 1 ? 1 : col;
    ev.buttons = buttons_;
    out.push_back(ev);
}
