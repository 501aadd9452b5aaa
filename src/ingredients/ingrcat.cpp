/*
 * Describes the ingredient listing as data for the shared catalogue runner. ingredientCatalogue
 * fills one Catalogue value with screens, sort orders, text builders and callbacks, and
 * runIngredientCatalogue hands it to runCatalogue. The callbacks get the CatalogContext as an
 * argument and capture nothing, so the description holds no state of its own between runs.
 */
#include "ingredients/ingrcat.h"

#include "catalog/memory.h"
#include "console/platform/keys.h"
#include "ingredients/ingredit.h"
#include "ingredients/ingrexport.h"
#include "ingredients/ingrlist.h"
#include "ingredients/ingrprint.h"
#include "kitchen/records.h"
#include "kitchen/whereused.h"

namespace {

DeleteDesc removal() {
    DeleteDesc how = deleteOf<Ingredient>("Delete this ingredient? (Y / N)", 11,
                                          {"The ingredient could not be deleted: INGRED.DAT could not be written.", 40});
    // The in-use check comes with the two files it depends on and two separate refusals: one for
    // when those files cannot be read, one for when the ingredient is still needed.
    how.uses = {ingredientInUse,
                {kRecipeFile, kMenuFile},
                {"RECIPE.DAT or MENU.DAT could not be read, so the ingredient was not deleted.", 40},
                {"This ingredient is needed in recipe(s) and or menu item(s).  The \"F5=Used\" function will list "
                 "all uses of this ingredient.",
                 61}};
    return how;
}

std::vector<UsesPass> uses() {
    return {
        {recipesUsingIngredient, "", 24, "No recipes are defined.", "Ingredient is not used in recipes."},
        {menuItemsUsingIngredient, "Menu Item Description", 24, "No menu items are defined.",
         "Ingredient is not used in menu items."},
    };
}

} // namespace

Catalogue ingredientCatalogue() {
    Catalogue cat;
    cat.listingScreen = "ingredient-listing";
    cat.box = {4, 2, 74, 23, Reveal::Top, listingTiming()};
    cat.sorts = &kIngredientSorts;
    cat.line = ingredientLine;
    cat.helpScreen = "ingredient-help";
    cat.file = kRecordFile<Ingredient>;
    cat.fill = fillIngredientEntry;
    // The frame's area is restored over "Sorting....." before a rebuild.
    cat.showScreenOnRebuild = false;
    cat.emptyQuestion = {"There are no ingredients in the file.  Would you like to define a new ingredient? (Y / N)",
                         31};
    cat.remove = removal();
    cat.whereUsedScreen = "ingredient-where-used";
    cat.uses = uses();
    cat.print = [](const CatalogContext& ctx, const Listing& listing, int position) {
        printIngredientReport(listing, position, ctx);
    };
    // Only F8 has an effect here; other keys passed in are ignored.
    cat.otherKey = [](const CatalogContext& ctx, int key, const Listing& listing, int) {
        if (key == kKeyF8) exportIngredients(listing, ctx);
    };
    // The form must be loaded before editing, because editIngredient indexes its field table at
    // once. An empty recordNo means a new ingredient. The result is the modified flag as
    // editIngredient leaves it on Esc.
    cat.editInForm = [](const CatalogContext& ctx, std::optional<int32_t> recordNo) {
        IngredientForm form(ctx.kept.ingredientForm);
        loadIngredientForm(form);
        editIngredient(recordNo, form, ctx);
        return ingredientFormModified(form);
    };
    return cat;
}

void runIngredientCatalogue(const CatalogContext& ctx) {
    runCatalogue(ingredientCatalogue(), ctx);
}
