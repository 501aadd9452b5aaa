// The catalogues the main menu opens. Each saves the whole screen when it
// starts and restores it when it returns to the menu.
#pragma once
#include "console/screencolors.h"

// At program start: what the catalogues keep for the whole run starts afresh.
void startCatalogues();

void ingredientCatalogue(const ScreenColors& colors);
// Called once the ingredient file holds an active ingredient.
void recipeCatalogue(const ScreenColors& colors);
void menuItemCatalogue(const ScreenColors& colors);
void menuMixFiles(const ScreenColors& colors);
