#include "menuitems/menurepcommon.h"

#include <cstdio>

#include "console/console.h"
#include "forms/datenum.h"
#include "storage/bytes.h"

int entryCount(std::span<const uint8_t> entries) { return int(entries.size() / kListingEntryLen); }

const uint8_t* entryAt(std::span<const uint8_t> entries, int i) {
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
    int n = entryCount(entries);
    while (n > 0 && getTrimmedText(entryAt(entries, n) + kListingDescrAt, kListingDescrLen).empty()) --n;
    return n;
}

std::string reportDateToday() {
    std::tm t = localNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100, (t.tm_year + 1900) % 100);
    return buf;
}

std::string reportDate(int day) {
    std::string t = dayToDate(day); // mm-dd-yyyy
    return t.substr(0, 6) + t.substr(8, 2);
}
