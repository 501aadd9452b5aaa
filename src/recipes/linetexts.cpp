#include "recipes/linetexts.h"

#include <cmath>

#include "ingredients/usable.h"
#include "storage/bytes.h"

ComponentTexts ingredientLineTexts(int32_t num, bool broken, IngredientReader& ingredients) {
    const uint8_t* in = ingredients.find(num);
    ComponentTexts t;
    if (in)
        t = {getText(in + ingr::kDescrAt, ingr::kDescrLen), getText(in + ingr::kDeptAt, ingr::kDeptLen),
             getText(in + ingr::kUsedByAt, ingr::kUsedByLen)};
    return shownComponent(false, num, broken, in ? &t : nullptr);
}

float shownLineQty(float qty) {
    return usableNumber(qty, StoredNumber::LineQty) ? qty : std::nanf("");
}

ComponentTexts recipeLineTexts(int32_t num, bool broken, RecipeReader& recipes) {
    const uint8_t* r = recipes.find(num);
    ComponentTexts t;
    if (r)
        t = {getText(r + recip::kDescripAt, recip::kDescripLen), getText(r + recip::kDeptAt, recip::kDeptLen),
             getText(r + recip::kUsedByAt, recip::kUsedByLen)};
    return shownComponent(true, num, broken, r ? &t : nullptr);
}
