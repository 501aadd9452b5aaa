// Entry points of the catalogues. Each is replaced by its catalogue's own
// loop as that catalogue is built; until then the menu simply carries on.
#include "app/catalogs.h"

#include "ingredients/ingrcat.h"
#include "menuitems/menulst.h"
#include "menumix/menumix.h"
#include "recipes/reciplst.h"

void ingredientCatalogue(const CatalogContext& ctx) { runIngredientCatalogue(ctx); }
void recipeCatalogue(const CatalogContext& ctx) { runRecipeCatalogue(ctx); }
void menuItemCatalogue(const CatalogContext& ctx) { runMenuItemCatalogue(ctx); }
void menuMixFiles(const CatalogContext& ctx) { mixFileList(ctx); }
