// The recipe catalogue: its listing, and the loop behind main-menu choice 2
// that runs it, the recipe screen and the empty-file question.
#pragma once
#include <cstdint>
#include <string>

#include "catalog/context.h"

struct Listing;
struct RecordFile;

// 64-byte entries: RDescrip at 0, RDept at 25, the record number at 60.
namespace reclst {
constexpr int kDescrAt = 0, kDeptAt = 25, kNumAt = 60;
}

extern const RecordFile kRecipeRecords;

// Reads RECIPE.DAT and sorts by the recipe sort order; true when a recipe
// in use exists.
bool buildRecipeListing(const CatalogContext& ctx, Listing& listing);
// The text of an entry in the listing box (dept and description, or
// description and dept, by the order).
std::string recipeListingLine(const uint8_t* entry, int order);

// The highlighted recipe, ingredient line and selection entry, kept for the
// whole run, start on entry 1.

// Main-menu choice 2, once the ingredient file holds an ingredient.
void runRecipeCatalogue(const CatalogContext& ctx);
