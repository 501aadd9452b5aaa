// The "Define/Edit Ingredient" editor on the form engine.
#pragma once
#include <cstdint>

#include "catalog/context.h"

// The ingredient form: field table, field values and the form state. The
// state lives for the whole run; the table is reloaded on each visit.
struct IngredientForm;
IngredientForm& ingredientForm();
void loadIngredientForm(IngredientForm& form);
// A field was changed during the last visit (saved or not).
bool ingredientFormModified(const IngredientForm& form);

// recordNo -1 opens a new ingredient in the first free slot; on return it
// holds the record the editor used.
void editIngredient(int32_t& recordNo, IngredientForm& form, const CatalogContext& ctx);
