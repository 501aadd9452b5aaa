// The recipe screen ("RECIPE"): the ingredient lines with their costs in a
// window, the recipe's figures below. It ends after every completed action
// so that its caller shows it afresh from the file.
#pragma once
#include "catalog/catalogue.h"
#include "kitchen/records.h"

// What a visit keeps between the runs of the recipe screen.
struct RecipeVisit {
    RecipeBytes buffer{};
    bool bufferValid = false;    // the buffer holds the record as stored
    bool freshInsertion = false; // a line inserted, its quantity not yet saved
};

// The caller has shown the stored "RECIPE" screen. A new item starts in the
// form; the highlighted ingredient line is kept for the run (CatalogMemory).
ItemScreenEnd runRecipeScreen(ItemVisit& visit, RecipeVisit& recipe, const CatalogContext& ctx);
// A fresh visit of the recipe screen, reading its recipe afresh.
ItemScreenRun newRecipeVisit();
