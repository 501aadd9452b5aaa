// In-place sort of fixed-size byte records by up to three text keys.
//
// Order on one key: byte values, with a-z taken as A-Z and nothing else
// folded; the first differing byte decides. A later key only orders elements
// whose earlier keys hold identical bytes (case counts there), so "apple" and
// "APPLE" sort as equal yet form separate groups for the next key.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

struct SortKey {
    int16_t offset; // byte offset of the text field inside an element
    int16_t length; // its width in bytes
};

constexpr int kMaxSortKeys = 3;

// Sorts count elements of elementSize bytes each, stored contiguously at
// elements. Needs no memory beyond one element. False (and nothing moved)
// when the arguments do not describe keys inside the element.
bool sortKeyed(void* elements, int elementSize, int32_t count, const SortKey* keys, int keyCount);

namespace sortkeyed_detail {

struct FoldTable {
    uint8_t v[256];
    constexpr FoldTable() : v() {
        for (int i = 0; i < 256; ++i) v[i] = uint8_t(i >= 'a' && i <= 'z' ? i - 32 : i);
    }
};
inline constexpr FoldTable kFold{};

inline uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace sortkeyed_detail

// One key: <0, 0 or >0 in the folded order. With exactTie, texts that are
// equal folded but not byte for byte are ordered by their bytes, which keeps
// each group of identical keys together.
inline int compareKeyText(const uint8_t* a, const uint8_t* b, int n, bool exactTie = false) {
    using namespace sortkeyed_detail;
    int i = 0;
    // Identical stretches are skipped eight bytes at a time; folding only
    // matters from the first byte that differs.
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= n; i += 8) {
            uint64_t x = load64(a + i), y = load64(b + i);
            if (x != y) {
                i += std::countr_zero(x ^ y) / 8;
                goto differ;
            }
        }
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) goto differ;
    return 0;
differ : {
    int exact = a[i] < b[i] ? -1 : 1;
    for (; i < n; ++i) {
        int fa = kFold.v[a[i]], fb = kFold.v[b[i]];
        if (fa != fb) return fa < fb ? -1 : 1;
    }
    return exactTie ? exact : 0;
}
}

// The whole order of sortKeyed: each key folded, and between keys the exact
// bytes of the earlier key, so later keys only sort groups of identical ones.
inline int compareKeyed(const uint8_t* a, const uint8_t* b, const SortKey* keys, int keyCount) {
    for (int k = 0; k < keyCount; ++k) {
        int c = compareKeyText(a + keys[k].offset, b + keys[k].offset, keys[k].length,
                               k + 1 < keyCount);
        if (c != 0) return c;
    }
    return 0;
}
