// Main-menu choice 1: the ingredient catalogue, its listing edited in the
// "Define/Edit Ingredient" form.
#pragma once
#include "catalog/catalogue.h"

// What the ingredient catalogue is: its listing, keys and form.
Catalogue ingredientCatalogue();
// Runs it with the highlighted entry kept for the run.
void runIngredientCatalogue(const CatalogContext& ctx);
