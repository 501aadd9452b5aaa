#include "menuitems/menulst.h"

#include "catalog/memory.h"
#include "catalog/sortorders.h"
#include "console/platform/keys.h"
#include "ingredients/ingrselect.h"
#include "kitchen/records.h"
#include "menuitems/menuedit.h"
#include "menuitems/menuprice.h"
#include "menuitems/menuprint.h"

const RecordFile kMenuItemRecords = kRecordFile<MenuItem>;

namespace {

const MenuBytes kFreeRecord = freeRecord<MenuItem>();

DeleteSpec removal() {
    DeleteSpec how;
    how.file = kMenuItemRecords;
    how.freeRecord = kFreeRecord.data();
    // The box is 57 wide: the question, a blank line and the warning, with
    // the "Y" at row 11, column 49.
    how.question = {"             Delete this menu item? (Y / N)                                    "
                    "                                (This WILL also delete this item from all Menu "
                    "Mix files)",
                    57};
    how.questionRow = 10;
    how.failedText = {"The menu item was NOT deleted: MENU.DAT could not be written.", 40};
    return how;
}

constexpr auto kFill = fillDescrDept<&MenuItem::descrip, &MenuItem::dept>;

} // namespace

bool buildMenuItemListing(const CatalogContext& ctx, Listing& listing) {
    return buildListing(ctx, listing, kMenuItemRecords, kFill, kMenuItemSorts);
}

std::string menuItemListingLine(const uint8_t* entry, int order) {
    return leadingColumns(kMenuItemSorts, order, entry);
}

Catalogue menuItemCatalogue() {
    Catalogue cat;
    cat.listingScreen = "menu-item-listing";
    cat.box = kDeptListingBox;
    cat.sorts = &kMenuItemSorts;
    cat.helpScreen = "menu-item-listing-help";
    cat.file = kMenuItemRecords;
    cat.fill = kFill;
    cat.emptyQuestion = {"There are no menu items in the file.  Would you like to define a new menu item? (Y / N)",
                         31};
    cat.remove = removal();
    cat.print = [](const CatalogContext& ctx, const Listing& listing, int position) {
        printMenuItemReport(listing.bytes, position, ctx);
    };
    cat.otherKey = [](const CatalogContext& ctx, int key, const Listing& listing, int) {
        if (key == kKeyF9) runPriceChanges(listing.bytes, ctx);
    };
    cat.itemScreen = "menu-item";
    cat.newVisit = newMenuItemVisit;
    cat.onLeave = [](const CatalogContext& ctx) {
        discardIngredientSelection(ctx.kept.ingredientSelection);
        discardSelection(ctx.kept.recipeSelection);
    };
    return cat;
}

void runMenuItemCatalogue(const CatalogContext& ctx) {
    ctx.kept.menuItemPosition = runCatalogue(menuItemCatalogue(), ctx.kept.menuItemPosition, ctx);
}
