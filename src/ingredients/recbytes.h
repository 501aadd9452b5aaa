// Little-endian field access inside record buffers, shared by the
// ingredient, recipe and menu item records.
#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace recbytes {

// Bytes are combined one at a time, so p needs no alignment and the host's byte order does not
// matter. Widening before the shift keeps a high top byte out of the sign bit of an int.
inline uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
// The bytes FF FF give 65535, which becomes -1 as int16_t.
inline int16_t getI16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
inline void putI16(uint8_t* p, int16_t v) {
    p[0] = uint8_t(uint16_t(v));
    p[1] = uint8_t(uint16_t(v) >> 8);
}
inline int32_t getI32(const uint8_t* p) { return int32_t(getU32(p)); }
inline void putI32(uint8_t* p, int32_t v) { putU32(p, uint32_t(v)); }
inline float getF32(const uint8_t* p) { return std::bit_cast<float>(getU32(p)); }
inline void putF32(uint8_t* p, float v) { putU32(p, std::bit_cast<uint32_t>(v)); }
// The low four bytes come first, and the bits are reinterpreted, not converted.
inline double getF64(const uint8_t* p) {
    uint64_t v = uint64_t(getU32(p)) | uint64_t(getU32(p + 4)) << 32;
    return std::bit_cast<double>(v);
}
inline void putF64(uint8_t* p, double d) {
    uint64_t v = std::bit_cast<uint64_t>(d);
    putU32(p, uint32_t(v));
    putU32(p + 4, uint32_t(v >> 32));
}
// Returns exactly len characters, trailing blanks included.
inline std::string getText(const uint8_t* p, int len) { return std::string(reinterpret_cast<const char*>(p), size_t(len)); }
// Pads with blanks and cuts what does not fit: "AB" in 4 bytes becomes "AB" and two blanks.
inline void putText(uint8_t* p, int len, std::string_view s) {
    for (int i = 0; i < len; ++i) p[i] = i < int(s.size()) ? uint8_t(s[size_t(i)]) : uint8_t(' ');
}

} // namespace recbytes
