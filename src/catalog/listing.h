// The listing array every catalogue keeps in memory: one 64-byte entry per
// item in use, the description from byte 0, catalogue fields after it, and
// the item's record number (int32) at byte 60. Built from the record file,
// sorted by the catalogue's stored sort order (catalog/sortorders.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/sortorders.h"
#include "kitchen/layout.h"
#include "storage/randomio.h"

struct Files;

constexpr int kListingEntryLen = 64;
constexpr int kListingDescrAt = 0, kListingDescrLen = 25;
constexpr int kListingNumAt = 60;
// Catalogues listed by department and description (recipes, menu items)
// keep the department after the description.
constexpr int kListingDeptAt = 25, kListingDeptLen = 8;

struct Listing {
    std::vector<uint8_t> bytes; // entry 1 first
    int count() const { return int(bytes.size() / kListingEntryLen); }
    uint8_t* entry(int i) { return bytes.data() + size_t(i - 1) * kListingEntryLen; }
    const uint8_t* entry(int i) const { return bytes.data() + size_t(i - 1) * kListingEntryLen; }
    bool valid(int i) const { return i >= 1 && i <= count(); }
    // The record number of entry i (0 outside the array).
    int32_t recordNo(int i) const;
    // The 25 description characters as stored.
    std::string descr(int i) const;
    // Entries shown: up to the last one whose description is not blank.
    int shownCount() const;
};

// Copies the catalogue's fields of one record into a zeroed entry (the
// builder puts the record number at byte 60 itself).
using ListingFill = std::function<void(uint8_t* entry, const uint8_t* record)>;
// The fill of a listing by department and description: the record's
// description (25 characters) and department (8) as stored.
template <auto Descr, auto Dept> void fillDescrDept(uint8_t* entry, const uint8_t* record) {
    copyStored<Descr>(entry + kListingDescrAt, record);
    copyStored<Dept>(entry + kListingDeptAt, record);
}

// Reads every record in use, in record order, into the listing (replacing
// what it held); then, unless order is 1 or unknown, sorts the entries by
// the order's keys. The record number stored is the slot read, so every
// action reaches the record shown. True when an item in use exists. With
// fillOnAllCores the entries are filled on several threads at once: for a
// fill that reads only its record and what nothing changes meanwhile.
bool buildListing(Files& files, Listing& listing, const RecordFile& file, const ListingFill& fill,
                  const SortOrderTable& sorts, int order, bool fillOnAllCores = false);
// The same with the order stored in SETUP.DAT.
bool buildListing(const CatalogContext& ctx, Listing& listing, const RecordFile& file,
                  const ListingFill& fill, const SortOrderTable& sorts, bool fillOnAllCores = false);
// Sorts entries 1..count() by an order's keys (nothing for file order).
void sortListing(Listing& listing, const SortOrderTable& sorts, int order);
