// Main-menu choice 1: the ingredient catalogue loop.
#pragma once
#include "console/screencolors.h"

void runIngredientCatalogue(const ScreenColors& colors, int displayMode);
