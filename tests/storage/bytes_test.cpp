// Little-endian fields and blank-padded text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "storage/bytes.h"

namespace {
// Writes the bytes in memory order, two digits each with the high half first, so a little-endian
// field reads from its lowest byte: 0x1234 gives "3412".
std::string hex(const uint8_t* p, int n) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < n; ++i) s += {d[p[i] >> 4], d[p[i] & 15]};
    return s;
}
} // namespace

TEST(Bytes, NumbersAreLittleEndian) {
    uint8_t b[8];
    struct Case {
        const char* what;
        // Each case brings its own writer and reader, so one loop can cover fields of different
        // types and widths.
        void (*put)(uint8_t*);
        int width;
        const char* bytes;
        bool (*back)(const uint8_t*);
    };
    const Case cases[] = {
        {"i16", [](uint8_t* p) { putI16(p, -2); }, 2, "FEFF",
         [](const uint8_t* p) { return getI16(p) == -2; }},
        {"u16", [](uint8_t* p) { putU16(p, 0x1234); }, 2, "3412",
         [](const uint8_t* p) { return getU16(p) == 0x1234; }},
        {"i32", [](uint8_t* p) { putI32(p, -2147483647); }, 4, "01000080",
         [](const uint8_t* p) { return getI32(p) == -2147483647; }},
        {"i64", [](uint8_t* p) { putI64(p, 100); }, 8, "6400000000000000",
         [](const uint8_t* p) { return getI64(p) == 100; }},
        {"f32", [](uint8_t* p) { putF32(p, 1.0f); }, 4, "0000803F",
         [](const uint8_t* p) { return getF32(p) == 1.0f; }},
        {"f64", [](uint8_t* p) { putF64(p, -2.5); }, 8, "00000000000004C0",
         [](const uint8_t* p) { return getF64(p) == -2.5; }},
        // Odd patterns (a blank single, a NaN) come back bit for bit.
        {"f32 blank", [](uint8_t* p) { putF32(p, std::bit_cast<float>(0xFF7FFFFDu)); }, 4,
         "FDFF7FFF",
         [](const uint8_t* p) { return std::bit_cast<uint32_t>(getF32(p)) == 0xFF7FFFFDu; }},
        {"f32 nan", [](uint8_t* p) { putU32(p, 0x7FC00123u); }, 4, "2301C07F",
         [](const uint8_t* p) {
             // A NaN never compares equal, not even to itself, so the bits are compared instead.
             return std::isnan(getF32(p)) && std::bit_cast<uint32_t>(getF32(p)) == 0x7FC00123u;
         }},
    };
    for (const auto& c : cases) {
        // The filler shows a write that runs too far: the byte just after the field must still be
        // 0xAA. An 8-byte field fills the whole buffer and leaves no such byte to look at.
        std::memset(b, 0xAA, sizeof b);
        c.put(b);
        EXPECT_EQ(hex(b, c.width), c.bytes) << c.what;
        EXPECT_TRUE(c.back(b)) << c.what;
        if (c.width < 8) {
            EXPECT_EQ(b[c.width], 0xAA) << c.what;
        }
    }
}

TEST(Bytes, TextIsPaddedAndCut) {
    uint8_t b[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    // The text is padded with blanks to exactly 5 bytes, so the sixth keeps its x.
    putText(b, 5, "ab");
    EXPECT_EQ(getText(b, 6), "ab   x");
    EXPECT_EQ(getTrimmedText(b, 5), "ab");
    // The literal is split because the c would otherwise be read as another digit of the hex
    // escape. Width 3 keeps the first three bytes, and the blanks behind them are left from the
    // earlier write.
    putText(b, 3,
            "\x82"
            "clair");
    EXPECT_EQ(getText(b, 5), "\x82"
                             "cl  ");
    EXPECT_EQ(getText(b, 0), "");
}
