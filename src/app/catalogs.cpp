// Entry points of the catalogues. Each is replaced by its catalogue's own
// loop as that catalogue is built; until then the menu simply carries on.
#include "app/catalogs.h"

void ingredientCatalogue(const ScreenColors&) {}
void recipeCatalogue(const ScreenColors&) {}
void menuItemCatalogue(const ScreenColors&) {}
void menuMixFiles(const ScreenColors&) {}
