// Little-endian numbers and blank-padded text inside record buffers. Every
// record codec reads and writes its fields through these, never by copying
// structures, so the file layouts hold on any host.
#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/text/trim.h"

inline uint16_t getU16(const uint8_t* p) {
    return uint16_t(p[0] | unsigned(p[1]) << 8);
}
inline int16_t getI16(const uint8_t* p) {
    return int16_t(getU16(p));
}
inline uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t getI32(const uint8_t* p) {
    return int32_t(getU32(p));
}
inline uint64_t getU64(const uint8_t* p) {
    return uint64_t(getU32(p)) | uint64_t(getU32(p + 4)) << 32;
}
inline int64_t getI64(const uint8_t* p) {
    return int64_t(getU64(p));
}
// Floating fields come back bit for bit, NaNs and all; callers check them.
inline float getF32(const uint8_t* p) {
    return std::bit_cast<float>(getU32(p));
}
inline double getF64(const uint8_t* p) {
    return std::bit_cast<double>(getU64(p));
}

inline void putU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void putI16(uint8_t* p, int16_t v) {
    putU16(p, uint16_t(v));
}
inline void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void putI32(uint8_t* p, int32_t v) {
    putU32(p, uint32_t(v));
}
inline void putU64(uint8_t* p, uint64_t v) {
    putU32(p, uint32_t(v));
    putU32(p + 4, uint32_t(v >> 32));
}
inline void putI64(uint8_t* p, int64_t v) {
    putU64(p, uint64_t(v));
}
inline void putF32(uint8_t* p, float v) {
    putU32(p, std::bit_cast<uint32_t>(v));
}
inline void putF64(uint8_t* p, double v) {
    putU64(p, std::bit_cast<uint64_t>(v));
}

// A fixed-width text field: its bytes as stored (code page 437), padding kept.
inline std::string getText(const uint8_t* p, int width) {
    return width > 0 ? std::string(reinterpret_cast<const char*>(p), size_t(width)) : std::string();
}
// Stores text left-aligned, cut to width or padded with blanks.
inline void putText(uint8_t* p, int width, std::string_view s) {
    for (int i = 0; i < width; ++i)
        p[i] = size_t(i) < s.size() ? uint8_t(s[size_t(i)]) : uint8_t(' ');
}
// The text without the padding at its end (blanks and zero bytes).
inline std::string getTrimmedText(const uint8_t* p, int width) {
    return trimRight(std::string_view(reinterpret_cast<const char*>(p), size_t(width > 0 ? width : 0)));
}
