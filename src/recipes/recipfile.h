// Finding and reading recipe records by number.
#pragma once
#include <cstdint>

#include "recipes/reciprec.h"
#include "storage/recreader.h"

struct Files;

// The slot a new recipe takes: the first free record, else count + 1. A
// missing RECIPE.DAT is created empty and the recipe becomes record 1.
int32_t newRecipeSlot(Files& files);
// Recipe num into out when it lies in the file and is in use; otherwise out
// is left as it was and the result says why.
RecordFault readRecipe(Files& files, int32_t num, RecipeBytes& out);
