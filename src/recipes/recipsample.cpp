/*
 * Turns the sample recipe text into encoded records and finds records by description.
 * readSampleRecipes builds one Recipe at a time: a recipe line stores the previous one and starts
 * the next, note and line entries add to it, and the end of the text stores the last. Ingredient
 * names become 1-based record numbers through sampleIngredientNumber, so the ingredient records
 * must exist beforehand. The first bad line ends the read with its message in error.
 */
#include "recipes/recipsample.h"

#include "ingredients/sample.h"
#include "storage/bytes.h"

int32_t sampleIngredientNumber(const std::vector<IngredBytes>& ingredients,
                               const std::string& descr) {
    for (size_t i = 0; i < ingredients.size(); ++i)
        if (storedTrimmed<&Ingredient::descr>(ingredients[i].data()) == descr)
            return int32_t(i + 1);
    return 0;
}

int32_t sampleRecipeNumber(const std::vector<RecipeBytes>& recipes, const std::string& descr) {
    for (size_t i = 0; i < recipes.size(); ++i)
        if (storedTrimmed<&Recipe::descrip>(recipes[i].data()) == descr)
            return int32_t(i + 1);
    return 0;
}

bool readSampleRecipes(const std::string& path, const std::vector<IngredBytes>& ingredients,
                       std::vector<RecipeBytes>& records, std::string& error) {
    std::vector<SampleLine> lines;
    if (!readSampleText(path, lines, error)) return false;
    records.clear();
    Recipe r;
    int notes = 0, count = 0;
    // recipNum also tells whether a recipe is in progress: it is 0 before the first recipe line,
    // so finish adds nothing then.
    auto finish = [&] {
        if (r.recipNum) records.push_back(encodeRecord(r));
    };
    for (auto& [lineNo, f] : lines) {
        auto bad = [&, lineNo = lineNo](const std::string& what) {
            error = sampleError(path, lineNo, what);
            return false;
        };
        // Missing fields at the end become empty strings, so f[1] to f[5] can be read without a
        // size check; fields past the sixth are dropped.
        f.resize(6);
        const std::string& kind = f[0];
        if (kind == "recipe") {
            finish();
            r = Recipe{};
            notes = count = 0;
            double qty, yield;
            if (f[1].empty() || f[1].size() > 25) return bad("description empty or wider than 25");
            if (f[2].size() > 8) return bad("department wider than 8");
            if (f[3].size() > 7) return bad("usage unit wider than 7");
            if (!sampleNumber(f[4], 0, 9999.9, qty)) return bad("gross quantity not 0..9999.9");
            if (!sampleNumber(f[5], 0, 100, yield)) return bad("yield not 0..100");
            // finish() has already stored the previous recipe, so its name is compared too.
            if (sampleRecipeNumber(records, f[1])) return bad("a second recipe named " + f[1]);
            r.descrip = f[1];
            r.dept = f[2];
            r.usedBy = f[3];
            r.qty = float(qty);
            r.yield = float(yield);
            // Set only after every field has passed; with two recipes stored, this one becomes 3.
            r.recipNum = int32_t(records.size() + 1);
        } else if (!r.recipNum) {
            return bad("\"recipe\" line expected");
        } else if (kind == "note") {
            if (notes == 3) return bad("more than three notes");
            if (f[1].size() > 74) return bad("note wider than 74");
            (notes == 0 ? r.note1 : notes == 1 ? r.note2 : r.note3) = f[1];
            ++notes;
        } else if (kind == "line") {
            double qty;
            int32_t num = sampleIngredientNumber(ingredients, f[1]);
            if (!num) return bad("no ingredient named " + f[1]);
            if (!sampleNumber(f[2], 0, 9999.99, qty)) return bad("quantity not 0..9999.99");
            if (count == kRecipeLines) return bad("more than 30 lines");
            r.ingrNum[size_t(count)] = num;
            r.ingrQty[size_t(count)] = float(qty);
            ++count;
        } else {
            return bad("\"recipe\", \"note\" or \"line\" expected");
        }
    }
    finish();
    return true;
}
