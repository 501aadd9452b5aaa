// What the catalogues keep between visits for the whole run: the highlighted
// entry of each listing, the line last worked on in an item screen, and the
// selection lists with their highlights.
#pragma once
#include "catalog/selection.h"
#include "forms/formstate.h"

struct CatalogMemory {
    int ingredientPosition = 1;
    int recipePosition = 1, recipeLine = 1;
    int menuItemPosition = 1, menuItemLine = 1;
    Selection ingredientSelection; // offered in the recipe and menu item sections
    Selection recipeSelection;     // offered in the menu item section
    FormState ingredientForm;      // the ingredient form's state
};
