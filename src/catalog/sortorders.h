// What a catalogue's sort orders are: each order's name (the F2 menu's
// text), its keys (offset and width in a 64-byte listing entry), and the
// column layout that leads every line and heading with the fields the order
// names first. The one sort chooser writes the choice to SETUP.DAT.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalog/context.h"
#include "storage/sortkeyed.h"

// The text fields a listing can lead with.
enum class ListField : uint8_t { Descr, Dept, Vendor };

// One column layout: the leading fields in order.
struct ColumnLayout {
    std::array<ListField, 3> fields{};
    int count = 0;
};

struct SortOrder {
    std::string_view name;
    std::array<ListField, 3> keys{}; // the sort keys, most significant first
    int keyCount = 0;                // 0: file order
    int layout = 1;                  // 1-based index into the table's layouts
};

// Where a field sits in this catalogue's 64-byte entries (the selection
// lists use the same offsets as their catalogue's listing).
struct FieldSpan {
    int offset = 0, width = 0;
};

struct SortOrderTable {
    std::string_view catalogue;   // "ingredient", "recipe", "menu item"
    int settingsOffset = 0;       // its 16-bit order in SETUP.DAT
    std::span<const SortOrder> orders;
    std::span<const ColumnLayout> layouts;
    FieldSpan descr, dept, vendor; // vendor.width 0: none
    // Heading of the catalogue listing per layout (row above the box).
    std::span<const std::string_view> listingHeadings;
    // Heading of the selection list built from this catalogue, per layout
    // (ingredients: recipe/menu item insertion; recipes: menu item insertion;
    // menu items: the mix editor's picker).
    std::span<const std::string_view> selectionHeadings;
    // The F2 menu: its top-left corner and text width (bottom limit 24).
    int menuRow = 0, menuCol = 0, menuWidth = 0;
};

// Each catalogue keeps its own table (kIngredientSorts, kRecipeSorts,
// kMenuItemSorts). Those listed by department and description share their
// orders "NO SORTING", "Dept/Description" and "Description/Dept", the two
// layouts and the listing headings.
// The table of such a catalogue: its name, its order's place in SETUP.DAT
// and the headings of the selection list built from it (the F2 menu opens
// at row 10, column 31).
SortOrderTable deptDescrSorts(std::string_view catalogue, int settingsOffset,
                              std::span<const std::string_view> selectionHeadings);

int sortOrderCount(const SortOrderTable& t);
// The order's entry; nullptr outside 1..count.
const SortOrder* sortOrderOf(const SortOrderTable& t, int order);
// Its keys as byte spans of the entry; 0 for file order or an unknown order.
int sortKeysOf(const SortOrderTable& t, int order, SortKey* keys);
// The layout an order uses; layout 1 for an unknown order.
const ColumnLayout& layoutOf(const SortOrderTable& t, int order);
int layoutIndexOf(const SortOrderTable& t, int order);
std::string_view listingHeadingOf(const SortOrderTable& t, int order);
std::string_view selectionHeadingOf(const SortOrderTable& t, int order);

// The leading fields of an entry in the order's layout, each followed by
// two blanks (the rest of a line is the catalogue's own).
std::string leadingColumns(const SortOrderTable& t, int order, const uint8_t* entry);

// The order in effect: SETUP.DAT re-read; 2 when missing or 0. A stored
// value outside the table is returned as it is (the listing stays in file
// order).
int storedSortOrder(const CatalogContext& ctx, const SortOrderTable& t);

// The F2 menu: creates an empty SETUP.DAT when it is missing, offers the
// order names in the vertical menu at the table's place with the current
// order highlighted and, when Enter or a double click picks another order,
// stores and saves it. True when a different order was saved; a failed save
// is reported on screen and counts as unchanged.
bool chooseSortOrder(const SortOrderTable& t, const CatalogContext& ctx);
