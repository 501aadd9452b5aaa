// The ingredient selection list: the ingredients offered when a line is
// inserted into a recipe or a menu item. Built once per visit of the recipe
// or menu item section, in the ingredient sort order of SETUP.DAT, and kept
// (with its highlight) until that section is left.
#pragma once
#include <cstdint>
#include <optional>

#include "catalog/selection.h"
#include "catalog/context.h"

// 64-byte entries: ITMDESCR at 0, VENDOR 25, DEPT 35, USEDBY 43, UNITCOST
// (double) 50, two blanks 58, the record number (int32) 60.
namespace ingrsel {
constexpr int kDescrAt = 0, kVendorAt = 25, kDeptAt = 35, kUsedByAt = 43, kUnitCostAt = 50,
              kBlanksAt = 58, kNumAt = 60;
}

using IngredientSelection = Selection;

// Reads INGRED.DAT and sorts by the ingredient sort order.
void buildIngredientSelection(const CatalogContext& ctx, IngredientSelection& sel);
// Builds the list unless it was built during this visit, with "Sorting....."
// in the message box at row 11 while it is built.
void prepareIngredientSelection(IngredientSelection& sel, const CatalogContext& ctx);
// Forgets the list (leaving the section); the highlight stays.
void discardIngredientSelection(IngredientSelection& sel);

// The list of the section (CatalogMemory), built first when it is not, run
// over its screen (catalog/selection.h runSelection): the chosen
// ingredient's record number, or nothing.
std::optional<int32_t> pickIngredient(const SelectionPlace& at, const CatalogContext& ctx);
// The same over a given list.
std::optional<int32_t> runIngredientSelection(IngredientSelection& sel, const SelectionPlace& at,
                                              const CatalogContext& ctx);
