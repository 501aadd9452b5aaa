// The sample kitchen's texts (data/sample/*.txt): readable lines of fields
// separated by "|"; blank lines and lines starting with "#" are skipped.
// Recipes and menu items name their components by description.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kitchen/records.h"

struct SampleLine {
    int lineNo = 0;
    std::vector<std::string> fields; // trimmed
};

// False with a message when the file cannot be read.
bool readSampleText(const std::string& path, std::vector<SampleLine>& lines, std::string& error);
// "path:line: what".
std::string sampleError(const std::string& path, int lineNo, const std::string& what);
// A plain decimal number within lo..hi.
bool sampleNumber(const std::string& text, double lo, double hi, double& out);
// mm-dd-yyyy as a day number.
bool sampleDate(const std::string& text, int16_t& out);

// Reads ingredients.txt into records numbered from 1, unit costs computed by
// the form's formula. False with a message naming the line on bad input.
bool readSampleIngredients(const std::string& path, std::vector<IngredBytes>& records,
                           std::string& error);
