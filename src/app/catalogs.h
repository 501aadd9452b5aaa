// The catalogues the main menu opens. Each saves the whole screen when it
// starts and restores it when it returns to the menu.
#pragma once
#include "console/screencolors.h"

void ingredientCatalogue(const ScreenColors& colors);
// Called once the ingredient file holds an active ingredient.
void recipeCatalogue(const ScreenColors& colors);
void menuItemCatalogue(const ScreenColors& colors);
void menuMixFiles(const ScreenColors& colors);
