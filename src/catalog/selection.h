// Selection lists: the lists a line is picked from when it is inserted into
// an item (ingredients or recipes into a recipe or menu item, menu items into
// a mix). Built on first use in a visit of the section, in the sort order of
// the catalogue they come from, and kept with their highlight until the
// section is left.
#pragma once
#include <cstdint>
#include <functional>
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

// The list window with its frame's top-left corner at the cursor, its heading
// on the row above (or inside the frame), a shadow, and the "Escape" button of row 25 (columns 36
// to 45). True when an entry was chosen (Enter or a double click): num is
// its record number and the highlight stays on it. The box area is restored
// on return.
bool runSelection(Selection& sel, const SelectionView& view, int bottomLimit, int32_t& num,
                  const CatalogContext& ctx);
