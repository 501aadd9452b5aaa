// Where an item is used. A recipe's lines name ingredients; a menu item's
// lines name ingredients (source 1) or recipes (any other source, as
// costing takes them). Only records in use count. The delete of an
// ingredient or recipe asks here first, and the where-used views list what
// these scans find.
#pragma once
#include <cstdint>
#include <string_view>

#include "kitchen/records.h"

struct Files;

// The recipe (in use) has a line naming the ingredient.
bool recipeUsesIngredient(const uint8_t* recipe, int32_t ingrNum);
// The menu item (in use) has a line of that source naming number. Any
// present line whose source is not 1 counts as a recipe line, so a recipe
// an odd line still costs from is never deleted.
bool menuItemUses(const uint8_t* item, int16_t source, int32_t number);

// The records of one file that use an item.
struct UseScan {
    RecordFile file;
    int32_t item = 0; // the ingredient or recipe looked for
    bool (*uses)(const uint8_t* record, int32_t item) = nullptr;
    std::string_view (*descr)(const uint8_t* record) = nullptr; // 25 characters as stored
    std::string_view (*dept)(const uint8_t* record) = nullptr;  // 8
    bool usedIn(const uint8_t* record) const { return uses(record, item); }
};
UseScan recipesUsingIngredient(int32_t ingrNum);
UseScan menuItemsUsingIngredient(int32_t ingrNum);
UseScan menuItemsUsingRecipe(int32_t recipNum);

// Some record the scan reads uses its item.
bool anyUse(Files& files, const UseScan& scan);
// An ingredient a recipe or menu item uses; a recipe a menu item uses.
bool ingredientInUse(Files& files, int32_t ingrNum);
bool recipeInUse(Files& files, int32_t recipNum);
