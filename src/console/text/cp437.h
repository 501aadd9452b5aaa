// Code page 437 and the terminal's character sets.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Unicode form of each code page 437 byte, glyphs of 0x01-0x1F and 0x7F
// included. 0x00 shows as a blank.
char32_t cp437ToUnicode(uint8_t ch);
// The code page 437 byte for a Unicode character; -1 when it has none.
int unicodeToCp437(char32_t cp);
// A printable ASCII stand-in for each byte, for terminals without UTF-8.
char cp437ToAscii(uint8_t ch);

// UTF-8 bytes of one character.
void appendUtf8(std::string& out, char32_t cp);
// The UTF-8 bytes of a byte's glyph (1 to 3 bytes).
std::string_view cp437Utf8(uint8_t ch);

// Stored code page 437 text in UTF-8, trailing blanks (and characters 0)
// dropped.
std::string cp437TextToUtf8(std::string_view cp437);
// Converts UTF-8 text to code page 437; characters without a form are dropped.
std::string utf8ToCp437(std::string_view text);

// ---- Text from outside: typed, pasted, or read from a file ----
// The code page 437 form of one character, for text that must end up in the
// data files: its own byte; else a look-alike spelled in code page 437
// (“ → ", – → -, … → ..., € → EUR, œ → oe, À → A, a no-break space → a
// blank); empty for a character that shows nothing
// (zero-width, combining accents); found false when there is none at all.
// Printable characters never become control bytes (the glyphs of 0x01-0x1F
// and 0x7F are not for stored text); ASCII control characters stay as they are.
struct Cp437Form {
    char bytes[3] = {};
    uint8_t size = 0;
    bool found = false;
    std::string_view text() const { return {bytes, size}; }
};
Cp437Form cp437FormOf(char32_t cp);

// UTF-8 text through cp437FormOf. A character with no form, and bytes that
// are no UTF-8, are left out and set *lossy (when given; it is never cleared).
std::string utf8ToCp437Translit(std::string_view utf8, bool* lossy = nullptr);

// Reads one UTF-8 character at text[i] and moves i past it; false (i moved
// one byte) for a byte that starts no whole, shortest-form character.
bool nextUtf8(std::string_view text, size_t& i, char32_t& cp);
