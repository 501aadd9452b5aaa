// The recipe screen ("RECIPE"): the ingredient lines with their costs in a
// window, the recipe's figures below. It ends after every completed action
// so that its caller shows it afresh from the file.
#pragma once
#include "catalog/catalogue.h"
#include "catalog/itemscreen.h"
#include "kitchen/records.h"

// The caller has shown the stored "RECIPE" screen. A new recipe starts in
// the form; the window opens on the visit's line.
ItemScreenEnd runRecipeScreen(ItemVisit& visit, ItemRecord<Recipe>& recipe, const CatalogContext& ctx);
// A fresh visit of the recipe screen, reading its recipe afresh.
ItemScreenRun newRecipeVisit();
