// Selection lists: the lists a line is picked from when it is inserted into
// an item (ingredients or recipes into a recipe or menu item, menu items into
// a mix). Built on first use in a visit of the section, in the sort order of
// the catalogue they come from, and kept with their highlight until the
// section is left.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/listing.h"
#include "catalog/sortorders.h"
#include "catalog/context.h"

struct Selection {
    Listing list;
    bool built = false;
    int highlight = 1; // lives for the whole run
};

// How a list is shown: its catalogue's sort table (heading and order), its
// text width, and the text of an entry for the order in effect.
struct SelectionView {
    const SortOrderTable* sorts = nullptr;
    int width = 0;
    std::function<std::string(const uint8_t* entry, int order)> line;
    bool headingInFrame = false; // the heading is the window's first row, a rule under it
    bool shadowFromTop = false;  // the shadow beside the frame from its top row
};

// Builds the list unless it was built during this visit, with notice in the
// message box at row 11 while it is built.
void prepareSelection(Selection& sel, std::string_view notice,
                      const std::function<void(Listing&)>& build, const CatalogContext& ctx);
// Forgets the list (leaving the section); the highlight stays.
void discardSelection(Selection& sel);

// Where a list is run: the stored screen it is shown over (saved and
// restored around it; its bottom row holds the "Escape" button), the top-left
// corner of the list's frame and the lowest row the list may use.
struct SelectionPlace {
    std::string_view screenName;
    int top = 1, left = 1;
    int bottomLimit = 23;
};

// Shows the place's screen, the list window with its heading on the row above
// the frame (or inside it) and a shadow, and runs it. The record number of
// the entry chosen (Enter or a double click; the highlight stays on it), or
// nothing for Esc, the right button or the "Escape" button. The screen comes
// back as it was.
std::optional<int32_t> runSelection(Selection& sel, const SelectionView& view, const SelectionPlace& at,
                                    const CatalogContext& ctx);
