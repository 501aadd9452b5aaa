// What the menu item reports share: the listing entries they walk, the
// menu item file read by number.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "catalog/listing.h"
#include "menuitems/menurec.h"
#include "storage/recreader.h"

struct Files;

// The listing's entries (catalog/listing.h); a menu item entry holds its
// department at 25.
constexpr int kMenuEntryDeptAt = 25;
int entryCount(std::span<const uint8_t> entries);
const uint8_t* entryAt(std::span<const uint8_t> entries, int i); // 1-based
int32_t entryNumber(std::span<const uint8_t> entries, int i);
std::string entryDescription(std::span<const uint8_t> entries, int i); // 25 characters
std::string entryDepartment(std::span<const uint8_t> entries, int i);  // 8 characters
// Up to the last entry whose description is not blank.
int shownEntryCount(std::span<const uint8_t> entries);

// MENU.DAT read by menu item number.
struct MenuReader : RecordReader {
    explicit MenuReader(Files& files)
        : RecordReader(files, kMenuFile, kMenuRecordLen, menu::kMenuNumAt) {}
};
