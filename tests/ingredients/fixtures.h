// Data files for the ingredient tests, made with the record encoders.
#pragma once
#include <string>
#include <vector>

#include "console/screen/screencolors.h"
#include "ingredients/ingrcat.h"
#include "ingredients/ingrlist.h"
#include "kitchen/records.h"
#include "kitchen/costing.h"
#include "support/harness.h"

inline const ScreenColors kColors = colourScreenColors(7);

// Runs the catalogue until the script is used up (the screen then shows
// where it waits); true when the catalogue was left instead.
inline bool runCatalogue(Headless& h) {
    resetMouse(h.con);
    return h.run([&] { runIngredientCatalogue(h.ctx(kColors, 0)); });
}

// Whether a text showed in any presented frame.
struct Seen {
    std::string all;
    explicit Seen(Headless& h) {
        h.hb.onPresent = [this](const Grid& g) {
            for (int r = 1; r <= 25; ++r) {
                for (int c = 1; c <= 80; ++c) all += char(g.at(r, c).ch);
                all += '\n';
            }
        };
    }
    bool has(const std::string& t) const { return all.find(t) != std::string::npos; }
};

// Counts the frames in which "Sorting....." shows: the listing is being built.
struct SortingFrames {
    int n = 0;
    explicit SortingFrames(Headless& h) {
        h.hb.onPresent = [this](const Grid& g) {
            std::string row;
            for (int c = 1; c <= 80; ++c) row += char(g.at(4, c).ch);
            if (row.find("Sorting.....") != std::string::npos) ++n;
        };
    }
};

// The listing row painted as the highlight, 0 when none.
inline int litRow(const Headless& h) {
    for (int r = 5; r <= 22; ++r)
        if (h.attr(r, 3) == kColors.screenAttr && h.attr(r, 78) == kColors.screenAttr) return r;
    return 0;
}

inline Ingredient sampleIngredient(int num, const std::string& descr,
                                   const std::string& dept = "Grocery",
                                   const std::string& vendor = "Sysco") {
    Ingredient in;
    in.descr = descr;
    in.vendor = vendor;
    in.dept = dept;
    in.purcUnit = "Case";
    in.packUnit = "pound";
    in.packCnt = 10;
    in.usedBy = "ounce";
    in.cntPerPk = 16;
    in.yield = 100;
    in.purcCost = 20;
    in.costDate = 16000;
    in.ingrNum = num;
    in.unitCost = ingredientUnitCost(in.purcCost, in.packCnt, in.cntPerPk, in.yield);
    return in;
}

template <class Bytes> std::string fileOf(const std::vector<Bytes>& recs) {
    std::string s;
    for (const auto& r : recs) s.append(reinterpret_cast<const char*>(r.data()), r.size());
    return s;
}

// Ingredients 1..n named "Item 01".., or as given.
inline std::string ingredientFile(const std::vector<Ingredient>& list) {
    std::vector<IngredBytes> recs;
    for (const auto& in : list) recs.push_back(encodeRecord(in));
    return fileOf(recs);
}

inline std::string numbered(int i) {
    return (i < 10 ? "Item 0" : "Item ") + std::to_string(i);
}

// Ingredients 1..n for the large-catalogue tests: each a copy of one
// sample that vary(in, r) changes by r, a fresh pseudo-random number.
template <class Vary> std::vector<Ingredient> variedIngredients(int n, uint32_t seed, Vary vary) {
    const Ingredient base = sampleIngredient(1, "");
    std::vector<Ingredient> list;
    list.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        seed = seed * 1103515245u + 12345u;
        Ingredient in = base;
        in.ingrNum = i;
        vary(in, seed);
        list.push_back(std::move(in));
    }
    return list;
}

// The same ingredients in another order than the file's, as a sort by
// anything but number leaves them.
inline std::vector<Ingredient> outOfFileOrder(std::vector<Ingredient> list) {
    for (size_t i = list.size() - 1; i > 0; --i) std::swap(list[i], list[(i * 7919) % i]);
    return list;
}

inline std::string ingredientFileOf(int n) {
    std::vector<Ingredient> list;
    for (int i = 1; i <= n; ++i) list.push_back(sampleIngredient(i, numbered(i)));
    return ingredientFile(list);
}

inline RecipeBytes recipeUsing(int num, const std::string& descr,
                               std::vector<int32_t> ingredients) {
    Recipe r;
    r.descrip = descr;
    r.dept = "Sauces";
    r.recipNum = num;
    for (size_t i = 0; i < ingredients.size() && i < 30; ++i) {
        r.ingrNum[i] = ingredients[i];
        r.ingrQty[i] = 1;
    }
    return encodeRecord(r);
}

inline MenuBytes menuItemUsing(int num, const std::string& descr, int16_t src, int32_t line) {
    MenuItem m;
    m.descrip = descr;
    m.dept = "Entree";
    m.menuNum = num;
    m.lineSrc[0] = src;
    m.lineNum[0] = line;
    m.lineQty[0] = 1;
    return encodeRecord(m);
}
