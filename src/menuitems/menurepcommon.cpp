/*
 * Reads fields out of the packed listing entries by 1-based index; the field readers give 0 or
 * blanks of the field's width when the index is out of range.
 */
#include "menuitems/menurepcommon.h"

#include "storage/bytes.h"

int entryCount(std::span<const uint8_t> entries) { return int(entries.size() / kListingEntryLen); }

const uint8_t* entryAt(std::span<const uint8_t> entries, int i) {
    // No range check here: i must be tested first, as the field readers do.
    return entries.data() + size_t(i - 1) * kListingEntryLen;
}

int32_t entryNumber(std::span<const uint8_t> entries, int i) {
    return i >= 1 && i <= entryCount(entries) ? getI32(entryAt(entries, i) + kListingNumAt) : 0;
}

std::string entryDescription(std::span<const uint8_t> entries, int i) {
    return i >= 1 && i <= entryCount(entries) ? getText(entryAt(entries, i) + kListingDescrAt, kListingDescrLen) : std::string(25, ' ');
}

std::string entryDepartment(std::span<const uint8_t> entries, int i) {
    return i >= 1 && i <= entryCount(entries) ? getText(entryAt(entries, i) + kMenuEntryDeptAt, 8) : std::string(8, ' ');
}

int shownEntryCount(std::span<const uint8_t> entries) {
    // Scans from the end, so a blank entry between filled ones still counts; all blank gives 0.
    int n = entryCount(entries);
    while (n > 0 && getTrimmedText(entryAt(entries, n) + kListingDescrAt, kListingDescrLen).empty()) --n;
    return n;
}
