/*
 * Passes each active menu record to menuItemUses with the recipe's number; the callback returns
 * false to end the scan on a match.
 */
#include "recipes/recipuse.h"

#include "menuitems/menurec.h"
#include "storage/randomio.h"

bool recipeUsedByMenuItem(const CatalogContext& ctx, int32_t recipNum) {
    if (recipNum <= 0) return false; // 0 names no recipe on a line
    bool used = false;
    scanActiveRecords(ctx.files, kMenuFile, kMenuRecordLen, menu::kMenuNumAt, [&](int32_t, const uint8_t* r) {
        used = menuItemUses(r, kLineRecipe, recipNum);
        return !used;
    });
    return used;
}
