// The catalogues the main menu opens. Each saves the whole screen when it
// starts and restores it when it returns to the menu.
#pragma once
#include "catalog/context.h"

void ingredientCatalogue(const CatalogContext& ctx);
// Called once the ingredient file holds an active ingredient.
void recipeCatalogue(const CatalogContext& ctx);
void menuItemCatalogue(const CatalogContext& ctx);
void menuMixFiles(const CatalogContext& ctx);
