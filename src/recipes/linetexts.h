// What a component line shows of its ingredient or recipe - description,
// department, usage unit - on the recipe and menu item screens and in their
// detail prints alike (see shownComponent).
#pragma once
#include <cstdint>

#include "catalog/itemscreen.h"
#include "kitchen/records.h"
#include "kitchen/costing.h"

ComponentTexts ingredientLineTexts(int32_t num, bool broken, IngredientReader& ingredients);
// A line's quantity for componentLineText: NaN (a blank column) when it is
// no usable number, so that nothing spills into the next column.
float shownLineQty(float qty);
ComponentTexts recipeLineTexts(int32_t num, bool broken, RecipeReader& recipes);
