#include "recipes/recipuse.h"

bool recipeUsedByMenuItem(int32_t) { return false; }
void deleteRecipe(std::span<const uint8_t>, int&, bool& deleted, const ScreenColors&) { deleted = false; }
void showRecipeUses(std::span<const uint8_t>, int, int, const ScreenColors&) {}
