// What the catalogues keep between visits for the whole run: each
// catalogue's place (the highlighted entry of its listing, the line last
// worked on in its item screen), the selection lists with their
// highlights, and the ingredient form's state.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "catalog/selection.h"
#include "forms/formstate.h"

struct CataloguePlace {
    int position = 1; // the listing's highlighted entry
    int line = 1;     // the item screen's highlighted line
};

struct CatalogMemory {
    std::map<std::string, CataloguePlace, std::less<>> places; // by catalogue name
    Selection ingredientSelection; // offered in the recipe and menu item sections
    Selection recipeSelection;     // offered in the menu item section
    FormState ingredientForm;      // the ingredient form's state

    // The place of a catalogue, where it starts on its first visit.
    CataloguePlace& placeOf(std::string_view catalogue) {
        auto at = places.find(catalogue);
        return at != places.end() ? at->second : places[std::string(catalogue)];
    }
};
