/*
 * Turns a component's record number into the texts shown for it, and a line's quantity into a
 * printable value. Ingredients and recipes share one template, which looks the record up and hands
 * its texts, or null when none is found, to shownComponent.
 */
#include "recipes/linetexts.h"

#include <cmath>

#include "kitchen/usable.h"

namespace {

// An ingredient's or a recipe's description, department and usage unit.
template <class Rec> ComponentTexts lineTexts(bool recipe, int32_t num, bool broken, ReaderOf<Rec>& reader) {
    const uint8_t* r = reader.find(num);
    ComponentTexts t;
    // Only the description goes through RecordLayout; dept and usedBy must be members of that name
    // in both record types.
    if (r)
        t = {std::string(stored<RecordLayout<Rec>::description>(r)), std::string(stored<&Rec::dept>(r)),
             std::string(stored<&Rec::usedBy>(r))};
    return shownComponent(recipe, num, broken, r ? &t : nullptr);
}

} // namespace

ComponentTexts ingredientLineTexts(int32_t num, bool broken, IngredientReader& ingredients) {
    return lineTexts(false, num, broken, ingredients);
}

ComponentTexts recipeLineTexts(int32_t num, bool broken, RecipeReader& recipes) {
    return lineTexts(true, num, broken, recipes);
}

float shownLineQty(float qty) {
    return usableNumber(qty, StoredNumber::LineQty) ? qty : std::nanf("");
}
