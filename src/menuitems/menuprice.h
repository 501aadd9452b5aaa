// Price changes: F9 of the menu item listing. A criteria form takes the two
// smallest changes worth showing (kept in SETUP.DAT), then the menu items
// whose selling price lies that far from what their desired gross profit
// calls for are shown on screen (F6) or printed (F10).
#pragma once
#include <cstdint>
#include <span>

#include "console/screencolors.h"

// entries: the menu item listing's 64-byte entries in its current order
// (description at 0, department at 25, record number as int32 at 60).
// Returns to the listing with the screen as it was on entry.
void runPriceChanges(std::span<const uint8_t> entries, int displayMode, const ScreenColors& colors);
