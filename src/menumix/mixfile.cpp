/*
 * Keeps a mix as an array of fixed-length records and checks it against the menu item file.
 * loadMix reads the records in one go, drops an entry whose menu item is gone and marks one whose
 * description no longer matches; saveMix encodes the whole list and replaces the file with it.
 * Encoding and decoding share the same offsets and must change together. Two separate checks tell
 * whether there are menu items at all and whether a name can serve as a file name.
 */
#include "menumix/mixfile.h"

#include <cmath>

#include "console/console.h"
#include "menuitems/menurec.h"
#include "storage/bytes.h"
#include "storage/randomio.h"

namespace {

// The quantity's four bytes end at 29, where the menu number begins; with other offsets existing
// files would be misread.
constexpr int kQtyAt = 25, kMenuNumAt = 29;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Fixed-width texts equal but for letter case and trailing padding.
bool sameDescription(const uint8_t* a, const uint8_t* b, int width) {
    std::string x = getTrimmedText(a, width), y = getTrimmedText(b, width);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (upper(x[i]) != upper(y[i])) return false;
    return true;
}

bool blankText(const uint8_t* p, int width) {
    return getTrimmedText(p, width).find_first_not_of(' ') == std::string::npos;
}

} // namespace

void encodeMixEntry(const MixEntry& e, uint8_t* out) {
    putText(out, kMixDescripLen, e.descrip);
    putF32(out + kQtyAt, e.qty);
    putI32(out + kMenuNumAt, e.menuNum);
}

MixEntry decodeMixEntry(const uint8_t* in) {
    MixEntry e;
    e.descrip = getText(in, kMixDescripLen);
    e.qty = getF32(in + kQtyAt);
    // A damaged quantity must not poison the totals.
    if (!std::isfinite(e.qty)) e.qty = 0;
    e.menuNum = getI32(in + kMenuNumAt);
    return e;
}

MixList loadMix(std::string_view fileName) {
    MixList mix;
    if (!fileExists(fileName)) return mix;
    int32_t size = fileSize(fileName);
    // Whole records count; a cut-off last one is ignored.
    int32_t count = size > 0 ? size / kMixRecordLen : 0;
    if (count == 0) return mix;
    int h = openFile(fileName);
    if (h < 0) return mix;
    std::vector<uint8_t> bytes(size_t(count) * kMixRecordLen);
    int got = readAt(h, bytes.data(), 0, int(bytes.size()));
    closeFile(h);
    // A short read lowers the count, so that no entry is decoded from bytes that never came.
    count = got > 0 ? got / kMixRecordLen : 0;

    int menu = fileExists(kMenuFile) ? openFile(kMenuFile) : -1;
    MenuBytes item;
    for (int32_t i = 0; i < count; ++i) {
        MixEntry e = decodeMixEntry(bytes.data() + size_t(i) * kMixRecordLen);
        if (e.menuNum == 0) continue;
        // A record beyond the file's end or a free slot names no menu item.
        if (menu < 0 || !readWholeRecord(menu, item.data(), e.menuNum, kMenuRecordLen)) continue;
        if (menuItemNumber(item.data()) == 0 || blankText(item.data() + menu::kDescripAt, menu::kDescripLen))
            continue;
        const uint8_t* stored = bytes.data() + size_t(i) * kMixRecordLen;
        // The marker replaces the description in the list alone: quantity and menu number stay,
        // and the file is not touched here.
        if (!sameDescription(stored, item.data() + menu::kDescripAt, kMixDescripLen))
            e.descrip = std::string(kConfirmMarker);
        mix.push_back(std::move(e));
    }
    if (menu >= 0) closeFile(menu);
    return mix;
}

bool saveMix(const MixList& mix, std::string_view fileName) {
    std::vector<uint8_t> bytes(mix.size() * kMixRecordLen);
    for (size_t i = 0; i < mix.size(); ++i) encodeMixEntry(mix[i], bytes.data() + i * kMixRecordLen);
    return replaceFile(fileName, bytes.data(), int(bytes.size()));
}

bool menuItemsExist() {
    bool found = false;
    // The first active record settles the answer, so the callback returns false there.
    scanActiveRecords(kMenuFile, kMenuRecordLen, menu::kMenuNumAt, [&](int32_t, const uint8_t*) {
        found = true;
        return false;
    });
    return found;
}

bool isValidFileName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    constexpr std::string_view refused = "\"/[]*?|<>+=;,:\\";
    int points = 0;
    for (char c : name) {
        // Refuses blanks and control characters; the cast keeps bytes above 127 from counting as
        // negative.
        if (uint8_t(c) < '!' || refused.find(c) != std::string_view::npos) return false;
        if (c == '.') ++points;
    }
    // LUNCH.MMX passes; .MMX and A.B.MMX do not.
    return points <= 1 && name.front() != '.';
}
