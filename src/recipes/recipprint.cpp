#include "recipes/recipprint.h"

void printRecipeReport(std::span<const uint8_t>, int, int, const ScreenColors&) {}
