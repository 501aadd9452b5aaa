// Small INGRED.DAT, RECIPE.DAT and MENU.DAT files for costing tests.
#pragma once
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kitchen/records.h"
#include "kitchen/mixfile.h"
#include "support/harness.h"

// A unit cost of NAN makes a free slot.
inline std::string costedIngredientFile(const std::vector<double>& unitCosts) {
    std::string s;
    for (size_t i = 0; i < unitCosts.size(); ++i) {
        Ingredient in;
        // NAN is not equal even to itself, so only isnan can find the free slots.
        if (!std::isnan(unitCosts[i])) {
            in.descr = "Ingredient " + std::to_string(i + 1);
            in.usedBy = "ounce";
            in.ingrNum = int32_t(i + 1);
            in.unitCost = unitCosts[i];
        }
        // A skipped ingredient keeps its number at 0, which picks the free record here. Costs of
        // {1.5, NAN, 2} give ingredient 1, a free slot and ingredient 3, so numbers still match
        // slots.
        IngredBytes b = in.ingrNum ? encodeRecord(in) : freeRecord<Ingredient>();
        s.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return s;
}

struct RecipeShape {
    int32_t num = 0; // 0: a free slot
    float qty = 0, yield = 0;
    std::vector<std::pair<int32_t, float>> lines; // by slot from 1; number 0 leaves a gap
};

inline Recipe makeRecipe(const RecipeShape& r) {
    Recipe rec;
    // A free slot is a Recipe with nothing set, and recipeFile encodes it like any other.
    if (r.num == 0) return rec;
    rec.descrip = "Recipe " + std::to_string(r.num);
    rec.usedBy = "portion";
    rec.qty = r.qty;
    rec.yield = r.yield;
    rec.recipNum = r.num;
    // Lines past kRecipeLines are dropped without a word, so a longer list does not overrun the
    // arrays.
    for (size_t i = 0; i < r.lines.size() && i < size_t(kRecipeLines); ++i) {
        rec.ingrNum[i] = r.lines[i].first;
        rec.ingrQty[i] = r.lines[i].second;
    }
    return rec;
}

inline std::string recipeFile(const std::vector<RecipeShape>& recipes) {
    std::string s;
    // Records go out in the order given and num is not checked against it: the caller has to put
    // recipe 3 third if its number is to match its slot.
    for (const auto& r : recipes) {
        RecipeBytes b = encodeRecord(makeRecipe(r));
        s.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return s;
}

// One line of a menu item; source says which kind of thing num counts, and writePlatesKitchen uses
// 1 for an ingredient.
struct MenuLineShape {
    int16_t source;
    int32_t num;
    float qty;
};

inline MenuItem makeMenuItem(int32_t num, const std::vector<MenuLineShape>& lines,
                             double price = 0) {
    MenuItem m;
    m.descrip = "Item " + std::to_string(num);
    m.currPrc = price;
    m.menuNum = num;
    // As with recipes, lines past kMenuLines are left out.
    for (size_t i = 0; i < lines.size() && i < size_t(kMenuLines); ++i) {
        m.lineSrc[i] = lines[i].source;
        m.lineNum[i] = lines[i].num;
        m.lineQty[i] = lines[i].qty;
    }
    return m;
}

// One ingredient record of a usage unit costing unitCost.
inline std::string ingredientRecord(int num, const std::string& descr, double unitCost,
                                    int costDate) {
    Ingredient in;
    in.descr = descr;
    in.vendor = "Sysco";
    in.dept = "Grocery";
    in.usedBy = "ounce";
    // One pack of one unit at full yield makes the purchase cost and the unit cost the same
    // amount, so the record agrees with itself.
    in.packCnt = 1;
    in.cntPerPk = 1;
    in.yield = 100;
    in.purcCost = unitCost;
    // The record keeps the date in 16 bits, so costDate has to fit in them.
    in.costDate = int16_t(costDate);
    in.ingrNum = num;
    in.unitCost = unitCost;
    IngredBytes b = encodeRecord(in);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

inline std::string menuFile(const std::vector<MenuItem>& items) {
    std::string s;
    for (const auto& m : items) {
        // An item numbered 0 becomes a free slot and still takes up its place, which keeps later
        // items in their slots.
        MenuBytes b = m.menuNum ? encodeRecord(m) : freeRecord<MenuItem>();
        s.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return s;
}

// A plate of a mix: one menu item of one ingredient costing `cost`.
struct Plate {
    std::string name; // code page 437
    double cost, price;
    float sold;
};

// Ingredient, menu item and mix entry i + 1 for each plate, the mix WEEK.MMX.
inline void writePlatesKitchen(const TempDir& dir, const std::vector<Plate>& plates,
                               int costDate) {
    std::string ingredients, mix;
    std::vector<MenuItem> items;
    for (size_t k = 0; k < plates.size(); ++k) {
        const int i = int(k);
        ingredients += ingredientRecord(i + 1, plates[k].name, plates[k].cost, costDate);
        // A single line of quantity 1 makes the plate cost just what its ingredient does: the
        // first plate uses 1 of ingredient 1.
        MenuItem m = makeMenuItem(i + 1, {{1, i + 1, 1}}, plates[k].price);
        // This replaces the "Item 1" style of name from makeMenuItem, so that the item and its mix
        // entry carry the same name.
        m.descrip = plates[k].name;
        items.push_back(m);
        uint8_t e[kMixRecordLen];
        encodeRecordInto(MixEntry{plates[k].name, plates[k].sold, i + 1}, e);
        mix.append(reinterpret_cast<const char*>(e), kMixRecordLen);
    }
    dir.write(kIngredFile, ingredients);
    dir.write(kMenuFile, menuFile(items));
    dir.write("WEEK.MMX", mix);
}
