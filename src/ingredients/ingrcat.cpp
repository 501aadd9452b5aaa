#include "ingredients/ingrcat.h"

#include <vector>

#include "catalog/listrun.h"
#include "console/platform/console.h"
#include "catalog/memory.h"
#include "console/screen/scrndisp.h"
#include "ingredients/ingredit.h"
#include "ingredients/ingrlist.h"

void runIngredientCatalogue(const CatalogContext& ctx) {
    const int displayMode = ctx.displayMode;
    IngredientForm form(ctx.kept.ingredientForm);
    loadIngredientForm(form);
    int& position = ctx.kept.ingredientPosition; // the highlighted entry survives visits

    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, "ingredient-listing", displayMode);
    refreshScreen(ctx.con);
    IngredientListing listing;
    bool found = loadIngredientListing(ctx, listing);
    bool rebuild = false;

    for (;;) {
        if (rebuild) {
            refreshScreen(ctx.con); // "Sorting....." shows while the listing builds
            found = loadIngredientListing(ctx, listing);
        }
        rebuild = false;
        if (!found) {
            if (!askDefineFirst({"There are no ingredients in the file.  Would you like to define a new "
                                "ingredient? (Y / N)", 31}, ctx))
                break;
            int32_t recordNo = -1;
            editIngredient(recordNo, form, ctx);
            refreshScreen(ctx.con);
            found = loadIngredientListing(ctx, listing);
            if (!found) break;
            continue;
        }
        locate(ctx.con, 4, 2);
        if (position < 1) position = 1;
        ListingAction action = runIngredientListing(listing, position, 23, ctx);
        if (action == ListingAction::Leave) break;
        if (action == ListingAction::Resort) {
            rebuild = true;
        } else if (action == ListingAction::New) {
            int32_t recordNo = -1;
            editIngredient(recordNo, form, ctx);
            rebuild = ingredientFormModified(form);
        } else if (action == ListingAction::Edit && listing.valid(position)) {
            int32_t recordNo = listing.recordNo(position);
            editIngredient(recordNo, form, ctx);
            rebuild = ingredientFormModified(form);
        }
    }
    listing.bytes.clear();
    locate(ctx.con, 1, 1);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}
