// The sample kitchen's ingredient text (data/sample/ingredients.txt).
#pragma once
#include <string>
#include <vector>

#include "ingredients/ingrrec.h"

// Reads the text into records numbered from 1, unit costs computed by the
// form's formula. False with a message naming the line on bad input.
bool readSampleIngredients(const std::string& path, std::vector<IngredBytes>& records,
                           std::string& error);
