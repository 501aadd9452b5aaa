/*
 * Turns the lines of a sample menu text into encoded menu item records. An "item" line opens an
 * item, the note and component lines after it fill it in, and it is stored only when the next
 * "item" line or the end of the text is reached. Components are looked up by name in the
 * ingredient and recipe records passed in, so those have to be built first. The first bad line
 * ends the reading with false, leaving the items finished before it in records.
 */
#include "menuitems/menusample.h"

#include "ingredients/sample.h"
#include "recipes/recipsample.h"
#include "storage/bytes.h"

bool readSampleMenu(const std::string& path, const std::vector<IngredBytes>& ingredients,
                    const std::vector<RecipeBytes>& recipes, std::vector<MenuBytes>& records,
                    std::string& error) {
    std::vector<SampleLine> lines;
    if (!readSampleText(path, lines, error)) return false;
    // Cleared only once the text was read, so a failed read leaves the caller's records as they
    // were.
    records.clear();
    MenuItem m;
    int notes = 0, count = 0;
    // A menuNum of 0 means no item was begun, so the first "item" line stores nothing.
    auto finish = [&] {
        if (m.menuNum) records.push_back(encodeRecord(m));
    };
    for (auto& [lineNo, f] : lines) {
        auto bad = [&, lineNo = lineNo](const std::string& what) {
            error = sampleError(path, lineNo, what);
            return false;
        };
        // Missing trailing fields become empty strings, so f[1] to f[6] can be read on every kind
        // of line.
        f.resize(7);
        const std::string& kind = f[0];
        if (kind == "item") {
            finish();
            m = MenuItem{};
            notes = count = 0;
            double price, dollars, percent;
            if (f[1].empty() || f[1].size() > 25) return bad("description empty or wider than 25");
            if (f[2].size() > 8) return bad("department wider than 8");
            if (!sampleNumber(f[3], 0, 9999.99, price)) return bad("price not 0..9999.99");
            if (!sampleDate(f[4], m.priceDate)) return bad("price date not mm-dd-yyyy");
            if (!sampleNumber(f[5], 0, 9999.99, dollars))
                return bad("desired gross profit $ not 0..9999.99");
            if (!sampleNumber(f[6], 0, 99, percent)) return bad("desired gross profit % not 0..99");
            m.descrip = f[1];
            m.dept = f[2];
            m.currPrc = price;
            m.dgpDllar = dollars;
            m.dgpPrcnt = float(percent);
            // finish() has already stored the item before, so this is the place the new one will
            // take: with two records stored it gets 3.
            m.menuNum = int32_t(records.size() + 1);
        } else if (!m.menuNum) {
            return bad("\"item\" line expected");
        } else if (kind == "note") {
            if (notes == 3) return bad("more than three notes");
            if (f[1].size() > 74) return bad("note wider than 74");
            (notes == 0 ? m.note1 : notes == 1 ? m.note2 : m.note3) = f[1];
            ++notes;
        } else if (kind == "ingredient" || kind == "recipe") {
            bool recipe = kind == "recipe";
            int32_t num = recipe ? sampleRecipeNumber(recipes, f[1])
                                 : sampleIngredientNumber(ingredients, f[1]);
            double qty;
            if (!num) return bad("no " + kind + " named " + f[1]);
            if (!sampleNumber(f[2], 0, 9999.99, qty)) return bad("quantity not 0..9999.99");
            // Tested before the line is stored, which keeps the index count within 0 to 29.
            if (count == kMenuLines) return bad("more than 30 lines");
            m.lineSrc[size_t(count)] = recipe ? kLineRecipe : kLineIngredient;
            m.lineNum[size_t(count)] = num;
            m.lineQty[size_t(count)] = float(qty);
            ++count;
        } else {
            return bad("\"item\", \"note\", \"ingredient\" or \"recipe\" expected");
        }
    }
    finish();
    return true;
}

// Compares in record order, so the first of two equal descriptions wins.
int32_t sampleMenuItemNumber(const std::vector<MenuBytes>& items, const std::string& descr) {
    for (size_t i = 0; i < items.size(); ++i)
        if (storedTrimmed<&MenuItem::descrip>(items[i].data()) == descr)
            return int32_t(i + 1);
    return 0;
}
