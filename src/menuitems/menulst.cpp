#include "menuitems/menulst.h"

#include <cstring>
#include <span>

#include "catalog/memory.h"
#include "catalog/delete.h"
#include "catalog/itemcat.h"
#include "catalog/listing.h"
#include "catalog/sortorders.h"
#include "console/platform/keys.h"
#include "ingredients/ingrselect.h"
#include "menuitems/menuedit.h"
#include "menuitems/menuprice.h"
#include "menuitems/menuprint.h"
#include "menuitems/recipselect.h"

const RecordFile kMenuItemRecords = kRecordFile<MenuItem>;

namespace {

void fillEntry(uint8_t* e, const uint8_t* r) {
    copyStored<&MenuItem::descrip>(e + menulst::kDescrAt, r);
    copyStored<&MenuItem::dept>(e + menulst::kDeptAt, r);
}

} // namespace

bool buildMenuItemListing(const CatalogContext& ctx, Listing& listing) {
    return buildListing(ctx, listing, kMenuItemRecords, fillEntry, kMenuItemSorts);
}

std::string menuItemListingLine(const uint8_t* entry, int order) {
    return leadingColumns(kMenuItemSorts, order, entry);
}

bool deleteMenuItem(const Listing& listing, int& position, const CatalogContext& ctx) {
    static const MenuBytes kFree = freeRecord<MenuItem>();
    DeleteSpec how;
    how.file = kMenuItemRecords;
    how.freeRecord = kFree.data();
    // The box is 57 wide: the question, a blank line and the warning, with
    // the "Y" at row 11, column 49.
    how.question = {"             Delete this menu item? (Y / N)                                    "
                    "                                (This WILL also delete this item from all Menu "
                    "Mix files)",
                    57};
    how.questionRow = 10;
    how.failedText = {"The menu item was NOT deleted: MENU.DAT could not be written.", 40};
    return deleteListed(how, listing, position, ctx);
}

void runMenuItemCatalogue(const CatalogContext& ctx) {
    const int displayMode = ctx.displayMode;
    Listing listing;
    MenuItemVisit item;

    ItemCatalogue cat;
    cat.listingScreen = "menu-item-listing";
    cat.itemScreen = "menu-item";
    cat.displayMode = displayMode;
    cat.build = [&](Listing& l) { return buildMenuItemListing(ctx, l); };
    cat.emptyQuestion = "There are no menu items in the file.  Would you like to define a new menu "
                        "item? (Y / N)";
    cat.runItem = [&](ItemVisit& v) {
        if (v.runs == 0) item = MenuItemVisit{}; // each visit reads its item afresh
        return runMenuItemScreen(v, item, ctx.kept.menuItemLine, displayMode, ctx);
    };
    cat.onLeave = [&] {
        discardIngredientSelection(ctx.kept.ingredientSelection);
        discardSelection(ctx.kept.recipeSelection);
    };

    ListingScreen& screen = cat.listing;
    screen.sorts = &kMenuItemSorts;
    screen.top = 4;
    screen.left = 22;
    screen.width = 35;
    screen.bottomLimit = 23;
    screen.searchReveal = Reveal::Nearest;
    screen.timing = ListTiming{}; // clicks are timed in clock ticks, as in the pick lists
    screen.line = menuItemListingLine;
    screen.keyBar = keyBarOf("menu-item-listing");
    screen.helpScreen = "menu-item-listing-help";
    screen.displayMode = displayMode;
    screen.onKey = [&](int key, int& position) {
        std::span<const uint8_t> entries = listing.bytes;
        switch (key) {
        case kKeyF3: return ListingStep::New;
        case kKeyF4: return deleteMenuItem(listing, position, ctx) ? ListingStep::Resort : ListingStep::Stay;
        case kKeyF9: runPriceChanges(entries, displayMode, ctx); break;
        case kKeyF10: printMenuItemReport(entries, position, displayMode, ctx); break;
        default: break;
        }
        return ListingStep::Stay;
    };
    runItemCatalogue(cat, listing, ctx.kept.menuItemPosition, ctx);
}
