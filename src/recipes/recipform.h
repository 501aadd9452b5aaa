// "Define/Edit Recipe": the fields of a recipe that are not ingredient lines,
// with the batch cost and the figures derived from it shown as the user types.
#pragma once
#include <cstdint>

#include "catalog/context.h"
#include "kitchen/records.h"

enum class RecipeFormEnd {
    Saved, // the record is on disk; the buffer must be read again
    Left,  // Esc: nothing written
};

// Saves the screen, shows the form over it and runs it until a save or Esc,
// then restores the screen. batchCost is the recipe's batch cost as the
// recipe screen computed it (0 for a new recipe); it stays fixed while the
// form runs. For a new recipe the buffer's lines are cleared first.
RecipeFormEnd runRecipeForm(RecipeBytes& buffer, float batchCost, int32_t recordNo, bool isNew,
                            int displayMode, const CatalogContext& ctx);
