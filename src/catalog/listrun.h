// The listing runner every catalogue's home screen is: the sort order's
// heading above a list box, the entries in their layout, F1 help page, F2
// sort chooser, letter search on the description, key bar clicks with the
// flash; every other key is handed to the catalogue while the list stays.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/listing.h"
#include "catalog/sortorders.h"
#include "console/screen/listbox.h"
#include "console/screen/msgbox.h"
#include "catalog/context.h"

enum class ListingAction { Resort, New, Edit, Leave };

// What a catalogue key did: keep the listing running, or end it. Deleted:
// the highlighted item is gone; the highlight moves up one and the listing
// is built again.
enum class ListingStep { Stay, Resort, New, Deleted };

// Where a listing's box stands: its top-left corner, text width and bottom
// limit. The heading goes on the row above from the box's column; the runner
// saves rows top..24 from the box's column to 80 and restores them on every
// return.
struct ListingBox {
    int top = 4, left = 2, width = 74, bottomLimit = 23;
    // Where a letter search scrolls the found entry (the ingredient listing
    // puts it on top; the recipe and menu item listings scroll the least).
    Reveal searchReveal = Reveal::Top;
    // Mouse timing: the ingredient listing counts in seconds, the recipe
    // listing in clock ticks like the pick lists.
    ListTiming timing = listingTiming();
};

// The box of the listings by department and description (recipes, menu
// items): a letter scrolls the least that shows the match, and clicks are
// timed in clock ticks as in the pick lists.
constexpr ListingBox kDeptListingBox{4, 22, 35, 23, Reveal::Nearest, ListTiming{}};

struct ListingScreen {
    const SortOrderTable* sorts = nullptr;
    ListingBox box;
    // Line of an entry (from the text column) for the order in effect.
    std::function<std::string(const uint8_t* entry, int order)> line;
    std::vector<KeyBarButton> keyBar;
    // F1: the stored help page shown over the whole screen ("" none).
    std::string_view helpScreen;
    // Catalogue keys (F3, F4, ...) on the highlighted entry. Keys it does
    // not want return Stay.
    std::function<ListingStep(int key, int position)> onKey;
};

// How a run of the listing ended, and the entry highlighted then.
struct ListingEnd {
    ListingAction action = ListingAction::Leave;
    int position = 1;
};

// Shows and drives the listing from the screen's place. position is the
// highlighted entry: outside 1..n it becomes 1; the window starts at it when
// it lies beyond the first boxful. Enter and a double click give Edit, Esc
// and the right button Leave, F2 with a changed order Resort; the
// catalogue's keys what onKey says. An empty listing leaves at once.
ListingEnd runListing(const ListingScreen& screen, const Listing& listing, int position,
                      const CatalogContext& ctx);

// A stored page over the whole screen until a key or click; pending mouse
// presses are discarded and the screen comes back.
void showHelpPage(const CatalogContext& ctx, std::string_view screenName);

// The question an empty catalogue asks: the chirp, then the message box at
// row 10; "Y", "y" or a click on its "Y" is yes.
bool askDefineFirst(MessageText question, const CatalogContext& ctx);
