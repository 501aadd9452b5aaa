// The "Define/Edit Ingredient" editor on the form engine.
#pragma once
#include <cstdint>
#include <optional>

#include "catalog/context.h"
#include "forms/formstate.h"

// The ingredient form: field table and field values, reloaded on each
// visit, and the form state, which lives for the whole run (CatalogMemory).
struct IngredientForm {
    explicit IngredientForm(FormState& s) : state(s) {}
    FieldTable table;
    FieldValues values;
    FormState& state;
};
void loadIngredientForm(IngredientForm& form);
// A field was changed during the last visit (saved or not).
bool ingredientFormModified(const IngredientForm& form);

// Edits record recordNo, or a new ingredient in the first free slot.
void editIngredient(std::optional<int32_t> recordNo, IngredientForm& form, const CatalogContext& ctx);
