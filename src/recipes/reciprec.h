// The recipe record of RECIPE.DAT: 514 bytes, up to 30 ingredient lines.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr int kRecipeRecordLen = 514;
constexpr int kRecipeLines = 30;
constexpr const char* kRecipeFile = "RECIPE.DAT";

using RecipeBytes = std::array<uint8_t, kRecipeRecordLen>;

namespace recip {
constexpr int kDescripAt = 0, kDescripLen = 25;
constexpr int kDeptAt = 25, kDeptLen = 8;
constexpr int kUsedByAt = 33, kUsedByLen = 7;
constexpr int kQtyAt = 40;
constexpr int kYieldAt = 44;
constexpr int kNote1At = 48, kNote2At = 122, kNote3At = 196, kNoteLen = 74;
constexpr int kRecipNumAt = 270;
constexpr int kIngrNumAt = 274; // 30 x int32
constexpr int kIngrQtyAt = 394; // 30 x single
} // namespace recip

struct Recipe {
    std::string descrip, dept, usedBy;
    float qty = 0, yield = 0;
    std::string note1, note2, note3;
    int32_t recipNum = 0;
    std::array<int32_t, kRecipeLines> ingrNum{};
    std::array<float, kRecipeLines> ingrQty{};
};

RecipeBytes encodeRecipe(const Recipe& r);
Recipe decodeRecipe(const uint8_t* bytes);
inline Recipe decodeRecipe(const RecipeBytes& b) {
    return decodeRecipe(b.data());
}
RecipeBytes freeRecipeRecord();

// Straight from the bytes, for scans over the whole file.
int32_t recipeNumber(const uint8_t* bytes);
int32_t recipeLineIngredient(const uint8_t* bytes, int line); // line 1..30
// True when the recipe is in use and one of its lines names the ingredient.
bool recipeUsesIngredient(const uint8_t* bytes, int32_t ingrNum);
