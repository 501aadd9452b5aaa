// The sample kitchen's recipes (data/sample/recipes.txt):
//   recipe | description | department | usage unit | gross quantity | yield %
//   note   | a note line (up to three per recipe)
//   line   | ingredient description | quantity in its usage unit
#pragma once
#include <string>
#include <vector>

#include "kitchen/records.h"

// Records numbered from 1, ingredients named by their descriptions in the
// given ingredient records. False with a message naming the line on bad input.
bool readSampleRecipes(const std::string& path, const std::vector<IngredBytes>& ingredients,
                       std::vector<RecipeBytes>& records, std::string& error);

// The number of the first record whose description is the text (trailing
// blanks ignored); 0 when none.
int32_t sampleIngredientNumber(const std::vector<IngredBytes>& ingredients,
                               const std::string& descr);
int32_t sampleRecipeNumber(const std::vector<RecipeBytes>& recipes, const std::string& descr);
