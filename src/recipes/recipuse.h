// Deleting a recipe (F4 of the recipe listing) with its use check, and the
// list of the menu items that use it (F5).
#pragma once
#include <cstdint>
#include <span>

#include "catalog/context.h"

// entries: the recipe listing's 64-byte entries in its current order
// (description at 0, department at 25, record number as int32 at 60);
// position: the highlighted entry (1-based).
//
// Asks, refuses while a menu item uses the recipe, else frees its record in
// RECIPE.DAT. deleted tells whether it was; position is then one less, and
// the listing is to be rebuilt.
void deleteRecipe(std::span<const uint8_t> entries, int& position, bool& deleted,
                  const CatalogContext& ctx);

// The menu items that use the highlighted recipe, 15 a page. The screen is
// as it was on entry afterwards.
void showRecipeUses(std::span<const uint8_t> entries, int position, int displayMode,
                    const CatalogContext& ctx);
