#include "ingredients/ingruse.h"

#include "catalog/delete.h"
#include "catalog/whereused.h"
#include "ingredients/ingrrec.h"
#include "menuitems/menurec.h"
#include "recipes/reciprec.h"
#include "storage/randomio.h"

bool ingredientInUse(const CatalogContext& ctx, const IngredientListing& listing, int position) {
    if (!listing.valid(position)) return false;
    const int32_t num = listing.recordNo(position);
    bool used = false;
    scanActiveRecords(ctx.files, kRecipeFile, kRecipeRecordLen, recip::kRecipNumAt,
                      [&](int32_t, const uint8_t* r) {
                          used = recipeUsesIngredient(r, num);
                          return !used;
                      });
    if (used) return true;
    scanActiveRecords(ctx.files, kMenuFile, kMenuRecordLen, menu::kMenuNumAt, [&](int32_t, const uint8_t* r) {
        used = menuItemUses(r, kLineIngredient, num);
        return !used;
    });
    return used;
}

void deleteIngredient(IngredientListing& listing, int& position, bool& deleted, const CatalogContext& ctx) {
    static const IngredBytes kFree = freeIngredientRecord();
    DeleteSpec how;
    how.file = {kIngredFile, kIngredRecordLen, ingr::kIngrNumAt};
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
        {{kRecipeFile, kRecipeRecordLen, recip::kRecipNumAt},
         recip::kDescripAt,
         recip::kDeptAt,
         [num](const uint8_t* r) { return recipeUsesIngredient(r, num); },
         "",
         24,
         "No recipes are defined.",
         "Ingredient is not used in recipes."},
        {{kMenuFile, kMenuRecordLen, menu::kMenuNumAt},
         menu::kDescripAt,
         menu::kDeptAt,
         [num](const uint8_t* r) { return menuItemUses(r, kLineIngredient, num); },
         "Menu Item Description",
         24,
         "No menu items are defined.",
         "Ingredient is not used in menu items."},
    };
    showWhereUsed(screen, passes, ctx);
}
