/*
 * Builds the sorted menu item listing from the menu item file and describes the catalogue that
 * runs on it. Both builds fill an entry through the same kFill and sort by kMenuItemSorts, so
 * their entries and order agree. The catalogue reaches printing, price changes and the item screen
 * through callbacks, and the first two work on the bytes of the current listing.
 */
#include "menuitems/menulst.h"

#include "catalog/memory.h"
#include "catalog/sortorders.h"
#include "console/platform/keys.h"
#include "ingredients/ingrselect.h"
#include "kitchen/records.h"
#include "menuitems/menuedit.h"
#include "menuitems/menuprice.h"
#include "menuitems/menuprint.h"
#include "storage/settings.h"

namespace {

// The mix editor's menu item picker.
constexpr std::string_view kSelectionHeadings[] = {
    "    DEPT           DESCRIPTION            UNIT COST  ",
    "         DESCRIPTION           DEPT       UNIT COST  ",
};

// The box is 57 wide: the question, a blank line and the warning, with the
// "Y" at row 11, column 49.
DeleteDesc removal() {
    return deleteOf<MenuItem>({"             Delete this menu item? (Y / N)                                    "
                               "                                (This WILL also delete this item from all "
                               "Menu Mix files)",
                               57},
                              10, {"The menu item was NOT deleted: MENU.DAT could not be written.", 40});
}

constexpr auto kFill = fillDescrDept<&MenuItem::descrip, &MenuItem::dept>;

} // namespace

const SortOrderTable kMenuItemSorts = deptDescrSorts("menu item", kMenuItemSortOffset, kSelectionHeadings);

bool buildMenuItemListing(const CatalogContext& ctx, Listing& listing) {
    return buildListing(ctx, listing, kRecordFile<MenuItem>, kFill, kMenuItemSorts);
}

bool buildMenuItemListing(const CatalogContext& ctx, Listing& listing, const ListingFill& more) {
    // The description and department go in first, so more runs on an entry that already holds them
    // and must leave them intact for the sort.
    auto fill = [&](uint8_t* e, const uint8_t* r) {
        kFill(e, r);
        more(e, r);
    };
    return buildListing(ctx, listing, kRecordFile<MenuItem>, fill, kMenuItemSorts, true);
}

std::string menuItemListingLine(const uint8_t* entry, int order) {
    return leadingColumns(kMenuItemSorts, order, entry);
}

Catalogue menuItemCatalogue() {
    Catalogue cat = catalogueByDept<MenuItem, &MenuItem::descrip, &MenuItem::dept>(
        "menu-item-listing", "menu-item-listing-help", kMenuItemSorts);
    cat.emptyQuestion = {"There are no menu items in the file.  Would you like to define a new menu item? (Y / N)",
                         31};
    cat.remove = removal();
    cat.print = [](const CatalogContext& ctx, const Listing& listing, int position) {
        printMenuItemReport(listing.bytes, position, ctx);
    };
    // F9 is the one extra key; another key that arrives here does nothing.
    cat.otherKey = [](const CatalogContext& ctx, int key, const Listing& listing, int) {
        if (key == kKeyF9) runPriceChanges(listing.bytes, ctx);
    };
    cat.itemScreen = "menu-item";
    cat.newVisit = newMenuItemVisit;
    // The ingredient and recipe selections are kept in ctx.kept across the visits to single items,
    // so they are dropped here, when the catalogue as a whole is left.
    cat.onLeave = [](const CatalogContext& ctx) {
        discardIngredientSelection(ctx.kept.ingredientSelection);
        discardSelection(ctx.kept.recipeSelection);
    };
    return cat;
}

void runMenuItemCatalogue(const CatalogContext& ctx) {
    runCatalogue(menuItemCatalogue(), ctx);
}
