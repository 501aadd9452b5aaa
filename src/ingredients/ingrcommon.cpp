/*
 * Keeps the display mode shared by the ingredient screens, turns day numbers into date text, and
 * looks up the sort order, calling loadSettings before each lookup.
 */
#include "ingredients/ingrcommon.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "storage/settings.h"
#include "console/console.h"
#include "forms/datenum.h"

namespace {
int gDisplayMode = 0;
}

void setIngredientDisplayMode(int mode) {
    gDisplayMode = mode;
}
int ingredientDisplayMode() {
    return gDisplayMode;
}

std::string listingDateText(int16_t day) {
    return dayToDate(day);
}

int storedIngredientSortOrder() {
    loadSettings();
    return ingredientSortOrder(settings());
}
