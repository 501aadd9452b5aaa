// Whether an ingredient is still needed: the check behind its delete.
#pragma once
#include <cstdint>

#include "catalog/context.h"

// Some recipe or menu item (directly) uses ingredient num.
bool ingredientInUse(const CatalogContext& ctx, int32_t num);
