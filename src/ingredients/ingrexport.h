// F8 of the ingredient listing: every ingredient, in the listing's order, to
// the comma-delimited INGRED.TXT in the current directory.
#pragma once
#include <string>

#include "catalog/context.h"
#include "ingredients/ingrlist.h"
#include "kitchen/records.h"

constexpr const char* kExportFile = "INGRED.TXT";

// Asks, writes and reports.
void exportIngredients(const IngredientListing& listing, const CatalogContext& ctx);

// One line of the file, without its CR LF: 15 items, texts quoted whole
// (an inner double quote doubled), numbers in their shortest form.
std::string ingredientExportLine(const Ingredient& in);
// The same appended to line.
void appendIngredientExportLine(std::string& line, const Ingredient& in);

// Writes the entries up to the last one with a description. The file is
// replaced whole, so a failure leaves an earlier INGRED.TXT as it was.
// False on any failure.
bool writeIngredientExport(const CatalogContext& ctx, const IngredientListing& listing);
