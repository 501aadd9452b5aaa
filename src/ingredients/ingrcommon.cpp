#include "ingredients/ingrcommon.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "forms/datenum.h"

namespace {
int gDisplayMode = 0;
}

void setIngredientDisplayMode(int mode) { gDisplayMode = mode; }
int ingredientDisplayMode() { return gDisplayMode; }

// Provisional until the shared keyed sort lands.
namespace {
int foldedCompare(const uint8_t* a, const uint8_t* b, int n) {
    for (int i = 0; i < n; ++i) {
        int x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}
using Entry = std::array<uint8_t, 64>;
void sortRange(Entry* first, Entry* last, const ListingKey* keys, int k) {
    if (k == 0 || last - first < 2) return;
    const ListingKey key = keys[0];
    std::sort(first, last, [&](const Entry& a, const Entry& b) {
        return foldedCompare(a.data() + key.offset, b.data() + key.offset, key.length) < 0;
    });
    if (k == 1) return;
    for (Entry* run = first; run < last;) {
        Entry* end = run + 1;
        while (end < last && std::memcmp(end->data() + key.offset, run->data() + key.offset, size_t(key.length)) == 0)
            ++end;
        sortRange(run, end, keys + 1, k - 1);
        run = end;
    }
}
} // namespace

void sortListing(uint8_t* entries, int entrySize, int32_t count, const ListingKey* keys, int keyCount) {
    if (entrySize != 64 || count < 2) return;
    Entry* e = reinterpret_cast<Entry*>(entries);
    sortRange(e, e + count, keys, keyCount);
}

std::string listingDateText(int16_t day) { return dayToDate(day); }

// SETUP.DAT holds the ingredient sort order at offset 0.
namespace {
constexpr int kSetupLen = 54;
}

int storedIngredientSortOrder() {
    uint8_t rec[kSetupLen] = {};
    if (fileExists("SETUP.DAT")) {
        int h = openFile("SETUP.DAT");
        if (h >= 0) {
            readRecord(h, rec, 1, kSetupLen);
            closeFile(h);
        }
    }
    int order = int16_t(rec[0] | rec[1] << 8);
    return order == 0 ? 2 : order;
}

bool saveIngredientSortOrder(int order) {
    uint8_t rec[kSetupLen] = {};
    int h = openFile("SETUP.DAT");
    if (h < 0) return false;
    readRecord(h, rec, 1, kSetupLen);
    rec[0] = uint8_t(order);
    rec[1] = uint8_t(order >> 8);
    bool ok = writeRecord(h, rec, 1, kSetupLen) && flushFile(h);
    return closeFile(h) && ok;
}
