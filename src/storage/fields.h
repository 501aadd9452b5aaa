// Stored field values shared by every record codec and screen: fixed-width
// text (blank-padded, code page 437) and the reserved values a form stores
// for an empty numeric or date field.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ---- Text --------------------------------------------------------------------
// Without trailing blanks (a character 0 counts as a blank).
std::string trimRight(std::string_view s);
// Without leading and trailing blanks (and characters 0).
std::string trimBoth(std::string_view s);
// Fixed width: cut or blank-padded.
std::string padTo(std::string_view s, size_t width);
// The same appended to out: a line built field by field allocates once.
std::string& appendPadded(std::string& out, std::string_view s, size_t width);
// Nothing but blanks and characters 0.
bool isBlankText(std::string_view s);
// a-z raised to A-Z; nothing else changes.
std::string upperText(std::string_view s);
// Equal when a-z and A-Z are taken as the same (same length required).
bool sameTextNoCase(std::string_view a, std::string_view b);

// ---- Blank values ------------------------------------------------------------
constexpr int16_t kBlankInt16 = -32767;
constexpr int32_t kBlankLong = -2147483647;
constexpr uint32_t kBlankSingleBits = 0xFF7FFFFDu;
constexpr uint64_t kBlankDoubleBits = 0xFFEFFFFFFFFFFFE2ull;
inline float blankSingle() { return std::bit_cast<float>(kBlankSingleBits); }
inline double blankDouble() { return std::bit_cast<double>(kBlankDoubleBits); }
inline bool isBlankSingle(float v) { return std::bit_cast<uint32_t>(v) == kBlankSingleBits || v == blankSingle(); }
inline bool isBlankDouble(double v) { return v <= blankDouble(); } // at or below the blank value
