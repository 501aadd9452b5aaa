// Whether a recipe is still needed: the check behind its delete.
#pragma once
#include <cstdint>

#include "catalog/context.h"

// True when a menu item in use has a recipe line (source 2) naming recipNum.
// A missing MENU.DAT means no use. The scan stops at the first use.
bool recipeUsedByMenuItem(const CatalogContext& ctx, int32_t recipNum);
