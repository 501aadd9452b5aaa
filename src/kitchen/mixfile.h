// Menu mix files (*.MMX): no header, 33-byte entries of description (25),
// quantity (single) and the MENU.DAT record number (int32, 0 = no entry).
// An entry names its menu item only by record number; the description kept
// with it tells when that record has since been reused by another item.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kitchen/records.h"

struct Files;

constexpr std::string_view kMixExtension = ".MMX";
// Stands in for the description of an entry whose record now holds another item.
constexpr std::string_view kConfirmMarker = "****** CONFIRM THIS ITEM!";

using MixList = std::vector<MixEntry>;

// The entries of a mix file that still name a menu item in use, in file
// order: entries without a record number and entries whose menu item is gone
// are dropped; an entry whose description differs from its item's (letter
// case aside) carries the confirm marker. A missing, empty or unreadable
// file gives an empty list; nothing is written.
MixList loadMix(Files& files, std::string_view fileName);
// The same; readable is false when the file is there but could not be read
// whole: its list is empty and the file must not be saved over.
MixList loadMix(Files& files, std::string_view fileName, bool& readable);
// What such a load passed over or mended, by entry (from 1) in the file.
struct MixLoadNotes {
    std::vector<std::pair<int64_t, int32_t>> noItem; // entry, the menu item it names
    std::vector<int64_t> unusableQty;                // a quantity that is no usable number
    std::vector<int64_t> kept;                       // the entry in the file of each one listed
};
MixList loadMix(Files& files, std::string_view fileName, bool& readable, MixLoadNotes* notes);

// Replaces the file with exactly these entries, in order. True once they are
// on disk; on failure the file keeps what it held.
bool saveMix(Files& files, const MixList& mix, std::string_view fileName);

// An entry's description against its menu item's: equal but for letter
// case and trailing blanks.
bool sameMixDescription(std::string_view entry, std::string_view item);

// MENU.DAT exists and holds at least one menu item in use.
bool menuItemsExist(Files& files);

// A name for a new mix file, ".MMX" included: 1 to 64 characters, none below
// "!" nor any of "/[]*?|<>+=;, at most one point and not as the first
// character. A mix always lives in the kitchen's own directory, so a drive or
// directory part (a colon or a backslash) is refused as well.
bool isValidFileName(std::string_view name);
// The file a new mix gets from the name typed for it: trimmed, in capitals
// as the kitchen's other files are named, with ".MMX" added.
std::string newMixFileName(std::string_view typed);
