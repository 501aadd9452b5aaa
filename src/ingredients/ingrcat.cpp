#include "ingredients/ingrcat.h"

#include <vector>

#include "catalog/listrun.h"
#include "console/console.h"
#include "console/scrndisp.h"
#include "ingredients/ingredit.h"
#include "ingredients/ingrlist.h"

namespace {
// Kept for the whole run: the highlighted entry survives visits.
int gPosition = 1;
} // namespace

void runIngredientCatalogue(const CatalogContext& ctx) {
    const int displayMode = ctx.displayMode;
    IngredientForm& form = ingredientForm();
    loadIngredientForm(form);

    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, "ingredient-listing", displayMode);
    refreshScreen(ctx.con);
    IngredientListing listing;
    bool found = loadIngredientListing(listing);
    bool rebuild = false;

    for (;;) {
        if (rebuild) {
            refreshScreen(ctx.con); // "Sorting....." shows while the listing builds
            found = loadIngredientListing(listing);
        }
        rebuild = false;
        if (!found) {
            if (!askDefineFirst("There are no ingredients in the file.  Would you like to define a new "
                                "ingredient? (Y / N)",
                                31, ctx))
                break;
            int32_t recordNo = -1;
            editIngredient(recordNo, form, ctx);
            refreshScreen(ctx.con);
            found = loadIngredientListing(listing);
            if (!found) break;
            continue;
        }
        locate(ctx.con, 4, 2);
        if (gPosition < 1) gPosition = 1;
        ListingAction action = runIngredientListing(listing, gPosition, 23, ctx);
        if (action == ListingAction::Leave) break;
        if (action == ListingAction::Resort) {
            rebuild = true;
        } else if (action == ListingAction::New) {
            int32_t recordNo = -1;
            editIngredient(recordNo, form, ctx);
            rebuild = ingredientFormModified(form);
        } else if (action == ListingAction::Edit && listing.valid(gPosition)) {
            int32_t recordNo = listing.recordNo(gPosition);
            editIngredient(recordNo, form, ctx);
            rebuild = ingredientFormModified(form);
        }
    }
    listing.bytes.clear();
    locate(ctx.con, 1, 1);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}
