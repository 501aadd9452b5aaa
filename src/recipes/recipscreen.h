// The recipe screen ("RECIPE"): the ingredient lines with their costs in a
// window, the recipe's figures below. It ends after every completed action
// so that its caller shows it afresh from the file.
#pragma once
#include <cstdint>
#include <string>

#include "catalog/context.h"
#include "kitchen/records.h"

// One visit of a recipe from the listing.
struct RecipeVisit {
    int32_t recordNo = 0;  // found on entry for a new recipe
    RecipeBytes buffer{};
    bool bufferValid = false;    // the buffer holds the record as stored
    bool formSaved = false;      // the form was saved during the visit
    bool freshInsertion = false; // a line inserted, its quantity not yet saved
};

enum class RecipeScreenEnd {
    Esc,          // left with Esc
    NewAbandoned, // the form of a new recipe left with Esc
    Again,        // any other completed action: show it again
};

// The caller has shown the stored "RECIPE" screen. isNew starts a new recipe
// in the form. lineIndex is the highlighted ingredient line (in/out).
RecipeScreenEnd runRecipeScreen(RecipeVisit& visit, bool isNew, int& lineIndex, int displayMode,
                                const CatalogContext& ctx);
