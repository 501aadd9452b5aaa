// What the catalogues keep between visits for the whole run: the highlighted
// entry of each listing, the line last worked on in an item screen, the
// selection lists with their highlights, and - while this program holds the
// kitchen - the cost tables (catalog/costs.h).
#pragma once
#include <memory>

#include "catalog/selection.h"
#include "forms/formstate.h"

struct CostTables;

struct CatalogMemory {
    int ingredientPosition = 1;
    int recipePosition = 1, recipeLine = 1;
    int menuItemPosition = 1, menuItemLine = 1;
    Selection ingredientSelection; // offered in the recipe and menu item sections
    Selection recipeSelection;     // offered in the menu item section
    FormState ingredientForm;      // the ingredient form's state
    bool keepCosts = false;        // this program holds the kitchen
    std::shared_ptr<CostTables> costs; // kept when it does, made at the first need
};
