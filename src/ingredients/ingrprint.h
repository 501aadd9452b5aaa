// Ingredient reports: the "Ingredient Printing" screen behind F10 of the
// listing, and the report it prints over the listing in its current order.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/report.h"
#include "catalog/context.h"
#include "catalog/printscreen.h"
#include "ingredients/ingrlist.h"
#include "kitchen/records.h"

// F10 of the listing; position is the highlighted entry (1-based).
void printIngredientReport(const IngredientListing& listing, int position, const CatalogContext& ctx);

// ---- Pieces of the report ----------------------------------------------------

// The report choices for the highlighted entry: its description, its
// department, its vendor, both, all, all with a zero unit cost.
enum IngredientReportChoice : int { kReportOne = 1, kReportDept, kReportVendor, kReportDeptVendor, kReportAll, kReportZeroCost };
std::array<std::string, 6> ingredientReportChoices(const IngredientListing& listing, int position);
// Which choice a field text names (compared without trailing blanks); 0 for none.
int ingredientReportChoiceOf(std::string_view text, const std::array<std::string, 6>& choices);

std::vector<std::string> ingredientColumnHeadings();
// The lines of one ingredient's block, its closing blank line included.
std::vector<std::string> ingredientBlock(const Ingredient& in, bool notes);

// Whether any listed ingredient has a unit cost of exactly 0.
bool anyZeroCostIngredient(const CatalogContext& ctx, const IngredientListing& listing);

// Prints the chosen report on a begun run (margins, page length and
// headings already set in run). selection is the choice field's text.
void printIngredients(Files& files, PrintRun& run, const IngredientListing& listing, int position, int choice,
                      std::string_view selection, bool notes);
