// The recipe selection list: the recipes offered when a recipe line is
// inserted into a menu item, each with its cost per net usable unit from the
// current ingredient records, in the recipe sort order of SETUP.DAT.
#pragma once
#include <cstdint>
#include <optional>

#include "catalog/selection.h"
#include "catalog/context.h"

// 64-byte entries: description at 0, department 25, usage unit 33, recipe
// unit cost (double) 40, 12 blanks 48, the record number (int32) 60.
namespace recsel {
constexpr int kDescrAt = 0, kDeptAt = 25, kUsedByAt = 33, kUnitCostAt = 40, kBlanksAt = 48,
              kNumAt = 60;
}

// Reads RECIPE.DAT, costs every recipe in use and sorts by the recipe sort
// order. True when a recipe exists.
bool buildRecipeSelection(const CatalogContext& ctx, Listing& list);
// Builds the list unless it was built during this visit, with "Calculating
// and Sorting ....." at row 11 while it is built. True when it holds a recipe.
bool prepareRecipeSelection(Selection& sel, const CatalogContext& ctx);

// The list over its screen ("Select recipe to insert"), its frame at row 14,
// column 10, text 57 columns wide: the chosen recipe's record number, or
// nothing.
std::optional<int32_t> runRecipeSelection(Selection& sel, const CatalogContext& ctx);
