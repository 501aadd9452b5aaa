// Main-menu choice 1: the ingredient catalogue loop.
#pragma once
#include "catalog/context.h"

void runIngredientCatalogue(const CatalogContext& ctx);
