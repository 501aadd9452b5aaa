// Terminal input decoder: turns the bytes a terminal sends (keys, escape
// sequences, mouse reports) into input events, as a pure function of the
// bytes and the times they arrived.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/backend.h"

class TermDecoder {
public:
    static constexpr int kDefaultEscDelayMs = 50;

    explicit TermDecoder(int escDelayMs = kDefaultEscDelayMs, bool utf8 = true);

    // Typed text is UTF-8 (true) or a single-byte character set whose bytes
    // 0x80-0xFF are the characters of highBytes (0: none). Characters reach
    // the program in their code page 437 form (cp437FormOf); one with no
    // form comes as an Untypable event.
    void setUtf8(bool utf8) { utf8_ = utf8; }
    void setHighBytes(const std::array<char32_t, 128>& table) { high_ = table; }
    int escDelayMs() const { return delay_; }

    // Bytes that arrived together at timeMs.
    void feed(std::string_view bytes, int64_t timeMs, std::vector<InputEvent>& out);
    // Nothing arrived up to timeMs: a lone Esc becomes the Esc key, a stalled
    // sequence is given up.
    void idle(int64_t timeMs, std::vector<InputEvent>& out);
    // When idle() has something to finish; -1 when nothing waits.
    int64_t deadline() const;

    // Mouse buttons held, as the reports so far tell it.
    int buttons() const { return buttons_; }
    // Forget partial input (after the terminal was away).
    void reset();

private:
    int delay_;
    bool utf8_;
    std::array<char32_t, 128> high_{};
    std::string pend_;  // escape sequence in progress
    int64_t last_ = 0;  // when its last byte came
    std::string tail_;  // a sequence given up on; its late rest is not typed text
    int64_t tailAt_ = 0;
    char32_t utfCp_ = 0; // partial UTF-8 character
    int utfNeed_ = 0;
    int buttons_ = 0;

    void byte(unsigned char b, std::vector<InputEvent>& out);
    void plain(unsigned char b, std::vector<InputEvent>& out);
    void typed(char32_t cp, std::vector<InputEvent>& out);
    void timeout(std::vector<InputEvent>& out);
    void sequence(std::string_view seq, std::vector<InputEvent>& out);
    void mouse(int cb, int col, int row, bool sgr, bool release, std::vector<InputEvent>& out);
};
