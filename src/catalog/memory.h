// What the catalogues keep between visits for the whole run: each
// catalogue's place (the highlighted entry of its listing, the line last
// worked on in its item screen), the selection lists with their
// highlights, the ingredient form's state, and - while this program holds
// the kitchen - the cost tables (catalog/costs.h).
#pragma once
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <string_view>

#include "catalog/selection.h"
#include "forms/formstate.h"

struct CostTables;

struct CataloguePlace {
    int position = 1; // the listing's highlighted entry
    int line = 1;     // the item screen's highlighted line
};

struct CatalogMemory {
    std::map<std::string, CataloguePlace, std::less<>> places; // by catalogue name
    Selection ingredientSelection; // offered in the recipe and menu item sections
    Selection recipeSelection;     // offered in the menu item section
    FormState ingredientForm;      // the ingredient form's state
    bool keepCosts = false;        // this program holds the kitchen
    std::shared_ptr<CostTables> costs; // kept when it does, made at the first need

    // The place of a catalogue, where it starts on its first visit.
    CataloguePlace& placeOf(std::string_view catalogue) {
        auto at = places.find(catalogue);
        return at != places.end() ? at->second : places[std::string(catalogue)];
    }
};
