// Entry points of the catalogues. Each is replaced by its catalogue's own
// loop as that catalogue is built; until then the menu simply carries on.
#include "app/catalogs.h"

#include "app/zarvo.h"
#include "ingredients/ingrcat.h"
#include "menuitems/menulst.h"
#include "menumix/menumix.h"
#include "recipes/reciplst.h"

void startCatalogues() {
    startRecipeCatalogue();
    startMenuItemCatalogue();
}

void ingredientCatalogue(const ScreenColors& colors) { runIngredientCatalogue(colors, runSettings().displayMode); }
void recipeCatalogue(const ScreenColors& colors) { runRecipeCatalogue(colors, runSettings().displayMode); }
void menuItemCatalogue(const ScreenColors& colors) { runMenuItemCatalogue(colors, runSettings().displayMode); }
void menuMixFiles(const ScreenColors& colors) { mixFileList(colors, runSettings().displayMode); }
