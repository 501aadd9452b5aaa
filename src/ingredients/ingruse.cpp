/*
 * Looks for an ingredient in the active recipes and, only if none uses it, in the active menu
 * items; each scan asks to stop at the first use, which leaves used true.
 */
#include "ingredients/ingruse.h"

#include "menuitems/menurec.h"
#include "recipes/reciprec.h"
#include "storage/randomio.h"

bool ingredientInUse(const CatalogContext& ctx, int32_t num) {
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
