// The "Recipe Printing" screen behind F10 of the recipe listing: the report
// choice (the highlighted recipe, its department, all recipes), summary or
// detail, the multiplier and the page settings, kept in SETUP.DAT.
#pragma once
#include <cstdint>
#include <span>

#include "catalog/context.h"

// entries: the recipe listing's 64-byte entries in its current order
// (description at 0, department at 25, record number as int32 at 60);
// position: the highlighted entry (1-based), unchanged on return. Several
// reports may be printed in one visit; the screen is as it was on entry
// afterwards.
void printRecipeReport(std::span<const uint8_t> entries, int position,
                       const CatalogContext& ctx);
