// Stored field values shared by every record codec and screen: fixed-width
// text (blank-padded, code page 437; trimmed and padded by
// console/text/trim.h) and the reserved values a form stores for an empty
// numeric or date field.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/text/trim.h"

// ---- Blank values ------------------------------------------------------------
constexpr int16_t kBlankInt16 = -32767;
constexpr int32_t kBlankLong = -2147483647;
constexpr uint32_t kBlankSingleBits = 0xFF7FFFFDu;
constexpr uint64_t kBlankDoubleBits = 0xFFEFFFFFFFFFFFE2ull;
inline float blankSingle() { return std::bit_cast<float>(kBlankSingleBits); }
inline double blankDouble() { return std::bit_cast<double>(kBlankDoubleBits); }
inline bool isBlankSingle(float v) { return std::bit_cast<uint32_t>(v) == kBlankSingleBits || v == blankSingle(); }
inline bool isBlankDouble(double v) { return v <= blankDouble(); } // at or below the blank value
