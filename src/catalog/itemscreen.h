// Pieces every item screen (recipe, menu item) shares: the text of one
// component line, the highlight taken off before a form covers the window,
// a selection list run over its own stored screen, and the whole record
// written at once with a warning when the file refuses it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catalog/listing.h"
#include "console/listbox.h"
#include "console/screencolors.h"

// descr (25), " ", dept (8), " ", qty "####,.##", " ", unit (7), unit cost
// "$$###.####", " ", line cost "$$####,.####". A line whose component is
// missing shows missing (e.g. "Missing ingredient #7") and "*BROKEN*".
std::string componentLineText(std::string_view descr, std::string_view dept, float qty,
                              std::string_view unit, double unitCost, double cost);
std::string brokenLineText(std::string_view missing, float qty);

void unlightListBox(const ListBox& box, const ScreenColors& colors);

// Saves the screen, puts the cursor at row, col (the list frame's corner),
// shows the stored screen, runs pick and restores the screen. Returns what
// pick returned.
bool pickOnScreen(std::string_view screenName, int displayMode, int row, int col,
                  const std::function<bool()>& pick);

// Writes record recordNo; on failure the chirp and failedText (row 11, 90
// ticks) and false.
bool saveItemRecord(const RecordFile& file, int32_t recordNo, const uint8_t* record,
                    std::string_view failedText, const ScreenColors& colors);
