#include "ingredients/ingruse.h"

#include "catalog/delete.h"
#include "catalog/whereused.h"
#include "kitchen/records.h"
#include "kitchen/whereused.h"

bool ingredientInUse(const CatalogContext& ctx, const IngredientListing& listing, int position) {
    return listing.valid(position) && ingredientInUse(ctx.files, listing.recordNo(position));
}

void deleteIngredient(IngredientListing& listing, int& position, bool& deleted, const CatalogContext& ctx) {
    const IngredBytes kFree = freeRecord<Ingredient>();
    DeleteSpec how;
    how.file = kRecordFile<Ingredient>;
    how.freeRecord = kFree.data();
    how.question = "Delete this ingredient? (Y / N)";
    how.questionRow = 11;
    how.inUse = [&] { return ingredientInUse(ctx, listing, position); };
    how.checkedFiles = {kRecipeFile, kMenuFile};
    how.unreadableText = {"RECIPE.DAT or MENU.DAT could not be read, so the ingredient was not deleted.", 40};
    how.neededText = {"This ingredient is needed in recipe(s) and or menu item(s).  The \"F5=Used\" function "
                      "will list all uses of this ingredient.",
                      61};
    how.failedText = {"The ingredient could not be deleted: INGRED.DAT could not be written.", 40};
    deleted = deleteListed(how, listing, position, ctx);
}

void showIngredientUses(const IngredientListing& listing, int position, const CatalogContext& ctx) {
    if (!listing.valid(position)) return;
    const int32_t num = listing.recordNo(position);
    WhereUsedScreen screen;
    screen.screenName = "ingredient-where-used";
    screen.displayMode = ctx.displayMode;
    screen.itemDescr = listing.descr(position);
    const UsesPass passes[] = {
        {recipesUsingIngredient(num),
         "",
         24,
         "No recipes are defined.",
         "Ingredient is not used in recipes."},
        {menuItemsUsingIngredient(num),
         "Menu Item Description",
         24,
         "No menu items are defined.",
         "Ingredient is not used in menu items."},
    };
    showWhereUsed(screen, passes, ctx);
}
