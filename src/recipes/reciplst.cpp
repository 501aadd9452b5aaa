#include "recipes/reciplst.h"

#include "catalog/memory.h"
#include "catalog/sortorders.h"
#include "ingredients/ingrselect.h"
#include "menuitems/menurec.h"
#include "recipes/recipprint.h"
#include "recipes/recipscreen.h"
#include "recipes/recipuse.h"

using namespace recip;

const RecordFile kRecipeRecords{kRecipeFile, kRecipeRecordLen, kRecipNumAt};

namespace {

const RecipeBytes kFreeRecord = freeRecipeRecord();

DeleteSpec removal() {
    DeleteSpec how;
    how.file = kRecipeRecords;
    how.freeRecord = kFreeRecord.data();
    how.question = "Delete this recipe? (Y / N)";
    how.questionRow = 10;
    how.inUse = recipeUsedByMenuItem;
    how.checkedFiles = {kMenuFile};
    how.unreadableText = {"MENU.DAT could not be read, so the recipe was not deleted.", 40};
    how.neededText = {"This recipe is needed in one or more menu items.  The \"F5=Show Uses\" function will "
                      "list all uses of this recipe.",
                      40};
    how.failedText = {"The recipe could not be deleted: RECIPE.DAT could not be written.", 40};
    return how;
}

UsesPass menuItemsUsing() {
    UsesPass pass;
    pass.file = {kMenuFile, kMenuRecordLen, menu::kMenuNumAt};
    pass.descrAt = menu::kDescripAt;
    pass.deptAt = menu::kDeptAt;
    pass.uses = [](const uint8_t* r, int32_t num) { return menuItemUses(r, kLineRecipe, num); };
    pass.noneDefined = "No menu items are defined.";
    pass.notUsed = "Recipe is not used in menu items.";
    return pass;
}

} // namespace

Catalogue recipeCatalogue() {
    Catalogue cat;
    cat.listingScreen = "recipe-listing";
    cat.box = kDeptListingBox;
    cat.sorts = &kRecipeSorts;
    cat.helpScreen = "recipe-listing-help";
    cat.file = kRecipeRecords;
    cat.fill = descrDeptFill(kDescripAt, kDeptAt);
    cat.emptyQuestion = {"There are no recipies in the file.  Would you like to define a new recipe? (Y / N)", 31};
    cat.remove = removal();
    cat.whereUsedScreen = "recipe-where-used";
    cat.uses = {menuItemsUsing()};
    cat.print = [](const CatalogContext& ctx, const Listing& listing, int position) {
        printRecipeReport(listing.bytes, position, ctx.displayMode, ctx);
    };
    cat.itemScreen = "recipe";
    cat.newVisit = newRecipeVisit;
    cat.onLeave = [](const CatalogContext& ctx) { discardIngredientSelection(ctx.kept.ingredientSelection); };
    return cat;
}

void runRecipeCatalogue(const CatalogContext& ctx) {
    ctx.kept.recipePosition = runCatalogue(recipeCatalogue(), ctx.kept.recipePosition, ctx);
}
