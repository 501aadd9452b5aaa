// A large kitchen for costing benchmarks: ingredients, recipes of 30 lines
// spread over the whole ingredient file, and menu items of 30 recipe lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "storage/randomio.h"
#include "support/benchdir.h"
#include "support/screen.h"

inline int32_t spread(uint32_t i, int32_t n) {
    return int32_t((i * 2654435761u) % uint32_t(n)) + 1;
}

// Menu items have itemLines lines; with mixed every other one is an ingredient.
inline void makeKitchen(int32_t ingredients, int32_t recipes, int32_t items,
                        int itemLines = kMenuLines, bool mixed = false) {
    std::vector<IngredBytes> in;
    for (int32_t i = 1; i <= ingredients; ++i) {
        Ingredient g;
        g.descr = "Ingredient " + std::to_string(i);
        g.usedBy = "ounce";
        g.ingrNum = i;
        g.unitCost = 0.01 * double(i % 997);
        in.push_back(encodeRecord(g));
    }
    writeAll(kIngredFile, in);
    std::vector<RecipeBytes> rs;
    for (int32_t r = 1; r <= recipes; ++r) {
        Recipe rec;
        rec.descrip = "Recipe " + std::to_string(r);
        rec.qty = 40;
        rec.yield = 90;
        rec.recipNum = r;
        for (int l = 0; l < kRecipeLines; ++l) {
            rec.ingrNum[size_t(l)] = spread(uint32_t(r * 31 + l), ingredients);
            rec.ingrQty[size_t(l)] = 1.5f + float(l);
        }
        rs.push_back(encodeRecord(rec));
    }
    writeAll(kRecipeFile, rs);
    std::vector<MenuBytes> ms;
    for (int32_t m = 1; m <= items; ++m) {
        MenuItem it;
        it.descrip = "Item " + std::to_string(m);
        it.currPrc = 12.5;
        it.menuNum = m;
        for (int l = 0; l < itemLines; ++l) {
            bool ingredient = mixed && l % 2 == 0;
            it.lineSrc[size_t(l)] = ingredient ? kLineIngredient : kLineRecipe;
            it.lineNum[size_t(l)] =
                spread(uint32_t(m * 29 + l), ingredient ? ingredients : recipes);
            it.lineQty[size_t(l)] = 2;
        }
        ms.push_back(encodeRecord(it));
    }
    writeAll(kMenuFile, ms);
}

// Ingredient i bought as a case, with the cost per usable unit the
// ingredient form works out from its fields.
inline Ingredient costedIngredient(int32_t i) {
    Ingredient g;
    g.descr = "Ingredient " + std::to_string(i);
    g.vendor = "Sysco";
    g.purcUnit = "Case";
    g.packCnt = 6;
    g.usedBy = "ounce";
    g.cntPerPk = 12;
    g.yield = 90;
    g.purcCost = 10 + i % 500;
    g.costDate = 16000;
    g.ingrNum = i;
    g.unitCost = ingredientUnitCost(g.purcCost, g.packCnt, g.cntPerPk, g.yield);
    return g;
}

// INGRED.DAT of such ingredients.
inline void writeCostedIngredients(int32_t ingredients) {
    std::vector<IngredBytes> in;
    in.reserve(size_t(ingredients));
    for (int32_t i = 1; i <= ingredients; ++i) {
        in.push_back(encodeRecord(costedIngredient(i)));
    }
    writeAll(kIngredFile, in);
}

// Every record of INGRED.DAT, RECIPE.DAT and MENU.DAT read once: what the
// commands' work is measured against.
inline int64_t readEveryRecordOnce(Files& files) {
    int64_t sum = 0;
    auto add = [&](int32_t, const uint8_t* rec) { sum += rec[0]; };
    scanRecords(files, kIngredFile, kIngredRecordLen, add);
    scanRecords(files, kRecipeFile, kRecipeRecordLen, add);
    scanRecords(files, kMenuFile, kMenuRecordLen, add);
    return sum;
}

inline double costWholeMenu(Files& files) {
    CostingFiles costing(files);
    costing.remember();
    double sum = 0;
    scanActiveRecords(files, kMenuFile, kMenuRecordLen, kField<&MenuItem::menuNum>.at,
                      [&](int32_t, const uint8_t* rec) { sum += costMenuItem(rec, costing).total; });
    return sum;
}
