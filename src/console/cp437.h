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
