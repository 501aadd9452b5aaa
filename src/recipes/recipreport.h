// The recipe reports: the summary (two lines a recipe, paged with footers)
// and the detail (every ingredient line, a page a recipe). A multiplier
// scales each recipe as it is read, in a copy of its record only.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/printscreen.h"
#include "console/screen/report.h"
#include "kitchen/records.h"

struct CostTables;
struct Files;

// What a report prints: the highlighted recipe, its department, or all.
enum RecipeReportChoice : int { kRecipeReportOne = 1, kRecipeReportDept, kRecipeReportAll };

// The choice texts for a highlighted entry: its 25-character description,
// "Dept=" and its 8-character department, "All Recipes".
std::vector<std::string> recipeReportChoices(std::span<const uint8_t> entries, int position);

// The summary's four column heading lines.
const std::vector<std::string>& recipeSummaryHeadings();
// Prints the chosen report (choice.choice, choice.detail(), multiplier,
// notes) on a begun run whose margins, page length and headings are set.
// entries: the listing's 64-byte entries in its order; position: the
// highlighted one (1-based), whose recipe a report of one prints and whose
// department (all 8 characters, any case) a department report matches.
// Entries with record number 0 are skipped.
// Lines are costed from the ingredients' cost table when one is given
// (kitchen/costtables.h), which a report of a department or of all recipes
// makes for itself otherwise.
void printRecipes(Files& files, PrintRun& run, std::span<const uint8_t> entries, int position,
                  const PrintChoice& choice, const CostTables* tables = nullptr);
