// The recipe catalogue behind main-menu choice 2: its listing by department
// and description, its keys, and the recipe screen each recipe opens on.
#pragma once
#include "catalog/catalogue.h"

// The 3 sort orders (settings offset 10), shared by the recipe reports and
// the recipe list of the menu item screen.
extern const SortOrderTable kRecipeSorts;

// What the recipe catalogue is.
Catalogue recipeCatalogue();
// Runs it (once the ingredient file holds an ingredient) with the
// highlighted recipe kept for the run.
void runRecipeCatalogue(const CatalogContext& ctx);
