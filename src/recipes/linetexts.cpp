#include "recipes/linetexts.h"

#include <cmath>

#include "kitchen/usable.h"
#include "storage/bytes.h"

ComponentTexts ingredientLineTexts(int32_t num, bool broken, IngredientReader& ingredients) {
    const uint8_t* in = ingredients.find(num);
    ComponentTexts t;
    if (in)
        t = {std::string(stored<&Ingredient::descr>(in)), std::string(stored<&Ingredient::dept>(in)),
             std::string(stored<&Ingredient::usedBy>(in))};
    return shownComponent(false, num, broken, in ? &t : nullptr);
}

float shownLineQty(float qty) {
    return usableNumber(qty, StoredNumber::LineQty) ? qty : std::nanf("");
}

ComponentTexts recipeLineTexts(int32_t num, bool broken, RecipeReader& recipes) {
    const uint8_t* r = recipes.find(num);
    ComponentTexts t;
    if (r)
        t = {std::string(stored<&Recipe::descrip>(r)), std::string(stored<&Recipe::dept>(r)),
             std::string(stored<&Recipe::usedBy>(r))};
    return shownComponent(true, num, broken, r ? &t : nullptr);
}
