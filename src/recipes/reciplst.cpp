/*
 * Describes the recipe catalogue as settings and callbacks for the shared catalogue runner.
 * recipeCatalogue starts from a listing by department and description, then adds the deletion
 * rules from removal, the where-used search, printing and the recipe screen. runRecipeCatalogue
 * builds that description afresh and runs it.
 */
#include "recipes/reciplst.h"

#include "catalog/memory.h"
#include "catalog/sortorders.h"
#include "ingredients/ingrselect.h"
#include "kitchen/records.h"
#include "kitchen/whereused.h"
#include "recipes/recipprint.h"
#include "recipes/recipscreen.h"
#include "storage/settings.h"

namespace {

// Menu item insertion's recipe list.
constexpr std::string_view kSelectionHeadings[] = {
    "    DEPT           DESCRIPTION          UNIT      UNIT COST  ",
    "         DESCRIPTION           DEPT     UNIT      UNIT COST  ",
};

// Deletion depends on a use check against the menu file. An unreadable file refuses the deletion
// just as a found use does, so that no menu item is left naming a deleted recipe.
DeleteDesc removal() {
    DeleteDesc how = deleteOf<Recipe>("Delete this recipe? (Y / N)", 10,
                                      {"The recipe could not be deleted: RECIPE.DAT could not be written.", 40});
    how.uses = {recipeInUse,
                {kMenuFile},
                {"MENU.DAT could not be read, so the recipe was not deleted.", 40},
                {"This recipe is needed in one or more menu items.  The \"F5=Show Uses\" function will list all "
                 "uses of this recipe.",
                 40}};
    return how;
}

} // namespace

const SortOrderTable kRecipeSorts = deptDescrSorts("recipe", kRecipeSortOffset, kSelectionHeadings);

Catalogue recipeCatalogue() {
    Catalogue cat = catalogueByDept<Recipe, &Recipe::descrip, &Recipe::dept>("recipe-listing", "recipe-listing-help",
                                                                             kRecipeSorts);
    cat.emptyQuestion = {"There are no recipies in the file.  Would you like to define a new recipe? (Y / N)", 31};
    cat.remove = removal();
    cat.whereUsedScreen = "recipe-where-used";
    cat.uses = {{menuItemsUsingRecipe, "", 24, "No menu items are defined.", "Recipe is not used in menu items."}};
    // The report gets the listing's entries as they stand, so it follows the order on the screen.
    cat.print = [](const CatalogContext& ctx, const Listing& listing, int position) {
        printRecipeReport(listing.bytes, position, ctx);
    };
    cat.itemScreen = "recipe";
    cat.newVisit = newRecipeVisit;
    // The ingredient selection is kept in the context, which outlives the catalogue, so it is
    // dropped on leaving.
    cat.onLeave = [](const CatalogContext& ctx) { discardIngredientSelection(ctx.kept.ingredientSelection); };
    return cat;
}

void runRecipeCatalogue(const CatalogContext& ctx) {
    runCatalogue(recipeCatalogue(), ctx);
}
