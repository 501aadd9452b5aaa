// "Define/Edit Recipe": the fields of a recipe that are not ingredient lines,
// with the batch cost and the figures derived from it shown as the user types.
#pragma once
#include <cstdint>

#include "catalog/context.h"
#include "kitchen/records.h"

// Saves the screen, shows the form over it and runs it until a save or Esc,
// then restores the screen. batchCost is the recipe's batch cost as the
// recipe screen computed it (0 for a new recipe); it stays fixed while the
// form runs. True when the record is on disk (and in buffer); Esc writes
// nothing.
bool runRecipeForm(RecipeBytes& buffer, float batchCost, int32_t recordNo, bool isNew, const CatalogContext& ctx);
