#include "recipes/recipuse.h"

#include <string>

#include "catalog/delete.h"
#include "catalog/listing.h"
#include "catalog/whereused.h"
#include "kitchen/records.h"
#include "storage/bytes.h"

namespace {

bool highlighted(std::span<const uint8_t> entries, int position, int32_t& num, std::string& descr) {
    if (position < 1 || size_t(position) > entries.size() / kListingEntryLen) return false;
    const uint8_t* e = entries.data() + size_t(position - 1) * kListingEntryLen;
    num = getI32(e + kListingNumAt);
    descr = getText(e + kListingDescrAt, kListingDescrLen);
    return num > 0;
}

} // namespace

void deleteRecipe(std::span<const uint8_t> entries, int& position, bool& deleted,
                  const CatalogContext& ctx) {
    deleted = false;
    int32_t num = 0;
    std::string descr;
    if (!highlighted(entries, position, num, descr)) return;
    RecipeBytes blank = freeRecord<Recipe>();
    DeleteSpec how;
    how.file = kRecordFile<Recipe>;
    how.freeRecord = blank.data();
    how.question = "Delete this recipe? (Y / N)";
    how.questionRow = 10;
    how.inUse = [num, &ctx] { return recipeInUse(ctx.files, num); };
    how.checkedFiles = {kMenuFile};
    how.unreadableText = {"MENU.DAT could not be read, so the recipe was not deleted.", 40};
    how.neededText = {"This recipe is needed in one or more menu items.  The \"F5=Show Uses\" function will "
                      "list all uses of this recipe.",
                      40};
    how.failedText = {"The recipe could not be deleted: RECIPE.DAT could not be written.", 40};
    if (deleteWithUseCheck(how, num, ctx)) {
        deleted = true;
        --position;
    }
}

void showRecipeUses(std::span<const uint8_t> entries, int position, int displayMode,
                    const CatalogContext& ctx) {
    int32_t num = 0;
    std::string descr;
    if (!highlighted(entries, position, num, descr)) return;
    WhereUsedScreen screen;
    screen.screenName = "recipe-where-used";
    screen.displayMode = displayMode;
    screen.itemDescr = descr;
    UsesPass pass;
    pass.scan = menuItemsUsingRecipe(num);
    pass.noneDefined = "No menu items are defined.";
    pass.notUsed = "Recipe is not used in menu items.";
    showWhereUsed(screen, std::span<const UsesPass>(&pass, 1), ctx);
}
