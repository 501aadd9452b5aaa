// Pieces every item screen (recipe, menu item) shares: the text of one
// component line, the highlight taken off before a form covers the window,
// a selection list run over its own stored screen, and the whole record
// written at once with a warning when the file refuses it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/complines.h"
#include "catalog/listing.h"
#include "console/screen/listbox.h"
#include "catalog/context.h"

// descr (25), " ", dept (8), " ", qty "####,.##", " ", unit (7), unit cost
// "$$###.####", " ", line cost "$$####,.####", with the texts shownComponent
// gives; a quantity that is no number leaves its column blank. singles: the two costs are singles (a recipe line), shown from their
// single-precision text.
std::string componentLineText(std::string_view descr, std::string_view dept, float qty,
                              std::string_view unit, double unitCost, double cost,
                              bool singles = false);
// What a line names when its record is missing: "Missing ingredient #7",
// "Missing recipe #7".
std::string missingComponentText(bool recipe, int32_t num);
// The mark of a line that cannot be costed, in its department column.
constexpr std::string_view kBrokenMark = "*BROKEN*";

// What a component line shows of its component, on screen and on paper
// alike: the record's description, department and usage unit; for a record
// that is missing (found is nullptr) "Missing ingredient #7" and no unit;
// and "*BROKEN*" for the department of any line that cannot be costed.
struct ComponentTexts {
    std::string descr, dept, unit;
};
ComponentTexts shownComponent(bool recipe, int32_t num, bool broken, const ComponentTexts* found);

// Closes the gaps a file changed elsewhere may hold: the lines whose number
// is not 0 move up in order, in every array given, and the rest is zeroed.
template <class... Arrays>
void packLineSlots(std::array<int32_t, kComponentSlots>& numbers, Arrays&... others) {
    int to = 0;
    for (int i = 0; i < kComponentSlots; ++i) {
        if (numbers[size_t(i)] == 0) continue;
        numbers[size_t(to)] = numbers[size_t(i)];
        ((others[size_t(to)] = others[size_t(i)]), ...);
        ++to;
    }
    for (int i = to; i < kComponentSlots; ++i) {
        numbers[size_t(i)] = 0;
        ((others[size_t(i)] = {}), ...);
    }
}

void unlightListBox(const ListBox& box, const CatalogContext& ctx);

// Saves the screen, puts the cursor at row, col (the list frame's corner),
// shows the stored screen, runs pick and restores the screen. Returns what
// pick returned.
bool pickOnScreen(const CatalogContext& ctx, std::string_view screenName, int displayMode, int row, int col,
                  const std::function<bool()>& pick);

// Writes record recordNo; on failure the chirp and failedText (row 11, 90
// ticks) and false.
bool saveItemRecord(const RecordFile& file, int32_t recordNo, const uint8_t* record,
                    std::string_view failedText, const CatalogContext& ctx);

// The component window of an item screen and its common keys: a list box
// from row 3 with the "Press <Enter> or click to edit QTY" caption and the
// key bar of row 25. Enter (or a double click) edits the highlighted line's
// quantity, F4 asks and deletes it, F1 shows the help page, Esc (or the
// right button) closes the window; other keys go to onKey.
struct ComponentScreen {
    int left = 1, width = 76, bottomLimit = 10; // top row 3
    int count = 0;                              // present lines
    std::function<std::string(int line)> rowText;
    std::vector<KeyBarButton> keyBar;
    std::string_view helpScreen;
    int displayMode = 0;
    // Enter and F4 with no lines: chirp and these for 54 ticks at row 11.
    std::string_view noLinesEnter, noLinesDelete;
    // F4: the question at row 13 (its "Y" answers yes too).
    std::string_view deleteQuestion;
    std::function<void(int line)> editLine;   // Enter on a line
    std::function<void(int line)> removeLine; // F4 answered yes: remove and write
    // Other keys: true ends the screen (to be shown afresh). The window is
    // still open; line is the highlighted line.
    std::function<bool(int key, int line, ListBox& box)> onKey;
};

enum class ComponentEnd {
    Esc,   // left with Esc
    Again, // an action completed: the screen is shown afresh
};

// lineIndex (in/out): the highlighted line, 1 when outside 1..count.
ComponentEnd runComponentScreen(const ComponentScreen& screen, int& lineIndex,
                                const CatalogContext& ctx);
