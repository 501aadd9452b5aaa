// The sample kitchen's menu (data/sample/menu.txt):
//   item       | description | department | price | price date | desired GP $ | desired GP %
//   note       | a note line (up to three per item)
//   ingredient | ingredient description | quantity in its usage unit
//   recipe     | recipe description | quantity in its usage unit
#pragma once
#include <string>
#include <vector>

#include "kitchen/records.h"

// Records numbered from 1; components named by their descriptions. False
// with a message naming the line on bad input.
bool readSampleMenu(const std::string& path, const std::vector<IngredBytes>& ingredients,
                    const std::vector<RecipeBytes>& recipes, std::vector<MenuBytes>& records,
                    std::string& error);

// Record number of the menu item with that description; 0 when none.
int32_t sampleMenuItemNumber(const std::vector<MenuBytes>& items, const std::string& descr);
