// The loop behind a main-menu choice for a catalogue whose items are built on
// an item screen (recipes, menu items): the listing screen, the listing
// runner, the empty-file question, and the item screen shown afresh after
// every completed action until it is left.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "catalog/listing.h"
#include "catalog/listrun.h"
#include "catalog/context.h"

// How one run of an item screen ended.
enum class ItemScreenEnd {
    Esc,          // left with Esc
    NewAbandoned, // the form of a new item left with Esc: the section is left
    Again,        // any other completed action: show it again
};

// One visit of an item from the listing.
struct ItemVisit {
    int32_t recordNo = 0; // found on entry for a new item
    bool isNew = false;   // the first run starts a new item in its form
    bool formSaved = false; // the item's form was saved during the visit
    int runs = 0;           // runs of the item screen so far in this visit
};

struct ItemCatalogue {
    std::string_view listingScreen; // stored screen under the listing
    std::string_view itemScreen;    // stored screen shown before every run
    int displayMode = 0;
    ListingScreen listing;          // the runner's configuration
    std::function<bool(Listing&)> build; // true when an item in use exists
    // Asked (line width 31) when the catalogue is empty.
    std::string_view emptyQuestion;
    // One run of the item screen (the stored screen is already shown).
    std::function<ItemScreenEnd(ItemVisit&)> runItem;
    // Leaving the section (cached selection lists are dropped here).
    std::function<void()> onLeave;
};

// Saves the screen, runs the catalogue until it is left and restores the
// screen. position is the highlighted entry, kept by the caller for the run.
// Esc on an item screen goes back to the listing, rebuilt when the item's
// form was saved (the highlight then follows the item).
void runItemCatalogue(const ItemCatalogue& cat, Listing& listing, int& position,
                      const CatalogContext& ctx);
