#include "kitchen/mixfile.h"

#include <cmath>

#include "console/platform/files.h"
#include "kitchen/usable.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/randomio.h"
#include "storage/recreader.h"

bool sameMixDescription(std::string_view a, std::string_view b) {
    return sameTextNoCase(trimRight(a), trimRight(b));
}

MixList loadMix(Files& files, std::string_view fileName) {
    bool readable = true;
    return loadMix(files, fileName, readable);
}

MixList loadMix(Files& files, std::string_view fileName, bool& readable) {
    return loadMix(files, fileName, readable, nullptr);
}

MixList loadMix(Files& files, std::string_view fileName, bool& readable, MixLoadNotes* notes) {
    MixList mix;
    readable = true;
    if (!fileExists(files, fileName)) return mix;
    // A device or pipe holds no entries and is never saved over.
    if (!isRegularFile(files, fileName)) {
        readable = false;
        return mix;
    }
    int64_t size = fileSize(files, fileName);
    int64_t count = size > 0 ? size / kMixRecordLen : 0;
    // Beyond one read's reach is no mix this program wrote. An empty file
    // is opened as well: one the user may not read is never saved over.
    readable = count * kMixRecordLen <= INT32_MAX;
    int h = readable ? openFile(files, fileName) : -1;
    if (h < 0) {
        readable = false;
        return mix;
    }
    if (count == 0) {
        closeFile(files, h);
        return mix;
    }
    std::vector<uint8_t> bytes(size_t(count) * kMixRecordLen);
    int got = readAt(files, h, bytes.data(), 0, int(bytes.size()));
    closeFile(files, h);
    if (got != int(bytes.size())) {
        readable = false;
        return mix;
    }

    // A record beyond the file's end or a free slot names no menu item.
    MenuReader items(files);
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes.data() + size_t(i) * kMixRecordLen;
        // As stored: a quantity that is no usable number makes a broken line,
        // and saving the mix keeps it as it was.
        MixEntry e = decodeRecord<MixEntry>(entry);
        if (e.menuNum == 0) continue;
        if (notes && !usableNumber(e.qty, StoredNumber::MixQty)) notes->unusableQty.push_back(i + 1);
        const uint8_t* item = items.find(e.menuNum);
        const std::string_view current = item ? stored<&MenuItem::descrip>(item) : std::string_view();
        if (isBlankText(current)) {
            if (notes) notes->noItem.emplace_back(i + 1, e.menuNum);
            continue;
        }
        if (!sameMixDescription(e.descrip, current)) e.descrip = std::string(kConfirmMarker);
        mix.push_back(std::move(e));
        if (notes) notes->kept.push_back(i + 1);
    }
    return mix;
}

bool saveMix(Files& files, const MixList& mix, std::string_view fileName) {
    std::vector<uint8_t> bytes(mix.size() * kMixRecordLen);
    for (size_t i = 0; i < mix.size(); ++i) encodeRecordInto(mix[i], bytes.data() + i * kMixRecordLen);
    return replaceFile(files, fileName, bytes.data(), int(bytes.size()));
}

bool menuItemsExist(Files& files) { return anyRecordInUse<MenuItem>(files); }

bool isValidFileName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    constexpr std::string_view refused = "\"/[]*?|<>+=;,:\\";
    int points = 0;
    for (char c : name) {
        if (uint8_t(c) < '!' || refused.find(c) != std::string_view::npos) return false;
        if (c == '.') ++points;
    }
    return points <= 1 && name.front() != '.';
}

std::string newMixFileName(std::string_view typed) {
    return upperText(trimBoth(typed)) + std::string(kMixExtension);
}
