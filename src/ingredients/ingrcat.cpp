// Main-menu choice 1: the ingredient catalogue loop.
#include <vector>

#include "console/console.h"
#include "console/msgbox.h"
#include "ingredients/ingrcommon.h"
#include "ingredients/ingredit.h"
#include "ingredients/ingrlist.h"

namespace {
// Kept for the whole run: the highlighted entry, and the editor's state.
int gPosition = 1;
} // namespace

void runIngredientCatalogue(const ScreenColors& colors, int displayMode) {
    setIngredientDisplayMode(displayMode);
    IngredientForm& form = ingredientForm();
    loadIngredientForm(form);

    std::vector<Cell> saved;
    saveRect(1, 1, kScreenRows, kScreenCols, saved);
    showIngredientScreen(IngredientScreen::Listing);
    refreshScreen();
    IngredientListing listing;
    bool found = loadIngredientListing(listing);
    bool rebuild = false;

    for (;;) {
        if (rebuild) {
            refreshScreen(); // "Sorting....." shows while the listing builds
            found = loadIngredientListing(listing);
        }
        rebuild = false;
        if (!found) {
            chirp();
            locate(10, 1);
            messageBox("There are no ingredients in the file.  Would you like to define a new "
                       "ingredient? (Y / N)",
                       31, colors);
            int row = 0, col = 0;
            int k = waitKeyOrClick(row, col);
            bool yes = k == 'Y' || k == 'y' || (k == kClickLeft && row == 13 && col == 44);
            messageBox("", 0, colors);
            if (!yes) break;
            int32_t recordNo = -1;
            editIngredient(recordNo, form, colors);
            refreshScreen();
            found = loadIngredientListing(listing);
            if (!found) break;
            continue;
        }
        locate(4, 2);
        if (gPosition < 1) gPosition = 1;
        ListingAction action = runIngredientListing(listing, gPosition, 23, colors);
        if (action == ListingAction::Leave) break;
        if (action == ListingAction::Resort) {
            rebuild = true;
        } else if (action == ListingAction::New) {
            int32_t recordNo = -1;
            editIngredient(recordNo, form, colors);
            rebuild = ingredientFormModified(form);
        } else if (action == ListingAction::Edit && gPosition >= 1 &&
                   gPosition <= listing.count()) {
            int32_t recordNo = listing.ingrNum(gPosition);
            editIngredient(recordNo, form, colors);
            rebuild = ingredientFormModified(form);
        }
    }
    listing.bytes.clear();
    locate(1, 1);
    restoreRect(1, 1, kScreenRows, kScreenCols, saved);
}
