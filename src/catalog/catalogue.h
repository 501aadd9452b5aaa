// The loop behind a main-menu choice for every catalogue: the listing screen
// and its runner, the empty-file question, the keys every listing shares
// (F3 new, F4 delete with its use check, F5 where-used, F10 the print
// screen) and opening the highlighted item, in one of two shapes: edited in
// a form (ingredients), or built on an item screen shown afresh after every
// completed action until Esc (recipes, menu items). A catalogue describes
// itself in one Catalogue value; what differs between them is data there.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "catalog/context.h"
#include "catalog/delete.h"
#include "catalog/listing.h"
#include "catalog/listrun.h"
#include "catalog/whereused.h"
#include "console/screen/msgbox.h"

// How one run of an item screen ended.
enum class ItemScreenEnd {
    Esc,          // left with Esc
    NewAbandoned, // the form of a new item left with Esc: the section is left
    Again,        // any other completed action: show it again
};

// One visit of an item from the listing.
struct ItemVisit {
    int32_t recordNo = 0;   // found on entry for a new item
    int line = 1;           // the highlighted line, kept for the run
    bool isNew = false;     // the first run starts a new item in its form
    bool formSaved = false; // the item's form was saved during the visit
    int runs = 0;           // runs of the item screen so far in this visit
};

// One run of an item screen (its stored screen already shown). A visit
// starts with a fresh one, which keeps what it needs between the runs of
// that visit (the record as read, a line just inserted).
using ItemScreenRun = std::function<ItemScreenEnd(ItemVisit&, const CatalogContext&)>;

struct Catalogue {
    // The listing: its stored screen (the key bar is read from its bottom
    // row), where the box stands, the sort orders with their headings, an
    // entry's line (empty: the fields the order puts first), the F1 page.
    std::string_view listingScreen;
    ListingBox box;
    const SortOrderTable* sorts = nullptr;
    std::function<std::string(const uint8_t* entry, int order)> line;
    std::string_view helpScreen;
    // The records listed and what an entry holds of each.
    RecordFile file;
    ListingFill fill;
    // Show the listing screen again before the listing is rebuilt (else the
    // screen under the box shows while it is built).
    bool showScreenOnRebuild = true;
    // Asked at row 10 when the file holds no item.
    MessageText emptyQuestion = "";

    // F4: the highlighted item deleted after the question and the use check.
    DeleteDesc remove;
    // F5: who uses the highlighted item (no pass: F5 does nothing).
    std::string_view whereUsedScreen;
    std::vector<UsesPass> uses;
    // F10: the print screen for the highlighted entry.
    std::function<void(const CatalogContext&, const Listing&, int position)> print;
    // The catalogue's other keys (F8 the export, F9 the price changes).
    std::function<void(const CatalogContext&, int key, const Listing&, int position)> otherKey;

    // Opening an item (Enter, a double click, F3) in a form: nothing for a
    // new item; true when the listing is to be built again (a field changed).
    std::function<bool(const CatalogContext&, std::optional<int32_t> recordNo)> editInForm;
    // Or on an item screen: the stored screen shown before each run, and a
    // fresh run for each visit. Leaving the visit with Esc goes back to the
    // listing, built again when the item's form was saved (the highlight
    // then follows the item); abandoning a new item's form leaves the section.
    std::string_view itemScreen;
    std::function<ItemScreenRun()> newVisit;

    // Leaving the section (cached selection lists are dropped here).
    std::function<void(const CatalogContext&)> onLeave;
};

// A catalogue listed by department and description (recipes, menu items):
// its listing screen and help page, the narrow box, the sort orders, and the
// entries of the Rec records, description and department as stored.
template <class Rec, auto Descr, auto Dept>
Catalogue catalogueByDept(std::string_view listingScreen, std::string_view helpScreen, const SortOrderTable& sorts) {
    Catalogue cat;
    cat.listingScreen = listingScreen;
    cat.box = kDeptListingBox;
    cat.sorts = &sorts;
    cat.helpScreen = helpScreen;
    cat.file = kRecordFile<Rec>;
    cat.fill = fillDescrDept<Descr, Dept>;
    return cat;
}

// Saves the screen, runs the catalogue until it is left and restores the
// screen. Its place (the highlighted entry and item line) is kept for the
// run under its name (the sort table's) in CatalogMemory.
void runCatalogue(const Catalogue& cat, const CatalogContext& ctx);

// What a key other than the runner's own does on entry position, as the
// listing does it: F3 asks for a new item, F4 deletes (Deleted), F5 shows the
// uses, F10 the print screen, the catalogue's other keys follow.
ListingStep catalogueKey(const Catalogue& cat, int key, const Listing& listing, int position,
                         const CatalogContext& ctx);
