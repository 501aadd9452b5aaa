// Menu item reports: the "Menu Item Printing" screen behind F10 of the menu
// item listing, and the summary and detail reports it prints over the
// listing in its current order.
#pragma once
#include <cstdint>
#include <span>

#include "console/screencolors.h"

// entries: the menu item listing's 64-byte entries in its current order
// (description at 0, department at 25, record number as int32 at 60);
// position: the highlighted entry (1-based). While a report prints, position
// follows the item being printed; it is put back before returning. Returns
// to the listing with the screen as it was on entry.
void printMenuItemReport(std::span<const uint8_t> entries, int& position, int displayMode,
                         const ScreenColors& colors);
