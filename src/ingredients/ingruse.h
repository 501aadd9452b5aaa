// Deleting an ingredient (refused while a recipe or menu item uses it) and
// the where-used view.
#pragma once
#include "catalog/context.h"
#include "ingredients/ingrlist.h"

// Some recipe or menu item (directly) uses the entry's ingredient.
bool ingredientInUse(const CatalogContext& ctx, const IngredientListing& listing, int position);
// F4: deleted tells whether it was; position then goes up by one.
void deleteIngredient(IngredientListing& listing, int& position, bool& deleted, const CatalogContext& ctx);
// F5.
void showIngredientUses(const IngredientListing& listing, int position, const CatalogContext& ctx);
