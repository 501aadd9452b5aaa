/*
 * Builds encoded ingredient, recipe and menu records, and lists of mix entries, from text files
 * with fields parted by bars. readLines feeds each line to a callback that checks and stores it;
 * recipes and menu items span several lines and go through readItems on top of that. Lines name
 * other records by description, so ingredients must be read first, then recipes, then the menu,
 * then mixes, each call taking the earlier results. The first fault ends a file, with an error
 * that gives its path and line number.
 */
#include "kitchen/sample.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "kitchen/costing.h"
#include "kitchen/mixfile.h"
#include "storage/dates.h"

namespace {

struct SampleLine {
    int lineNo = 0;
    std::vector<std::string> fields; // trimmed
};

// Fields and lines are taken without blanks, tabs and carriage returns
// around them.
std::string trim(std::string_view s) { return trimBoth(s, " \t\r"); }

// An empty field keeps its place: "a||b" gives a, an empty field and b, and a bar at the end of
// the line adds an empty last field.
std::vector<std::string> splitBars(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = line.find('|', start);
        out.push_back(trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

bool readSampleText(const std::string& path, std::vector<SampleLine>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    lines.clear();
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so that an error names the line as
        // an editor shows it.
        ++lineNo;
        const std::string t = trim(line);
        // Judged on the trimmed line, so an indented # starts a comment too; a # further along is
        // data.
        if (t.empty() || t[0] == '#') continue;
        lines.push_back({lineNo, splitBars(line)});
    }
    return true;
}

std::string sampleError(const std::string& path, int lineNo, const std::string& what) {
    return path + ":" + std::to_string(lineNo) + ": " + what;
}

// A plain decimal number within lo..hi.
bool sampleNumber(const std::string& s, double lo, double hi, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole text must be the number: "12 kg" stops strtod at the blank and is refused. NaN
    // fails the range test. out may be changed even on a refusal.
    return !s.empty() && end && *end == '\0' && out >= lo && out <= hi;
}

// mm-dd-yyyy as a day number.
bool sampleDate(const std::string& text, int16_t& out) {
    int d = dateToDay(text);
    // The day turned back into text must match what was typed, so a date in another form is
    // refused even if dateToDay can read it.
    if (d == kUnreadableDate || dayToDate(d) != text) return false;
    out = int16_t(d);
    return true;
}

// The lines of a file, each read by one; read says what is wrong with a
// line ("" when nothing is).
bool readLines(const std::string& path, size_t fields, std::string& error,
               const std::function<std::string(std::vector<std::string>&)>& read) {
    std::vector<SampleLine> lines;
    if (!readSampleText(path, lines, error)) return false;
    for (auto& [lineNo, f] : lines) {
        // Short lines are padded with empty fields and surplus fields dropped, so read may index f
        // up to fields - 1 without checking.
        f.resize(fields);
        const std::string what = read(f);
        if (!what.empty()) {
            // Records taken from earlier lines stay in the caller's list, so that list is complete
            // only after a result of true.
            error = sampleError(path, lineNo, what);
            return false;
        }
    }
    return true;
}

// "\"recipe\", \"note\" or \"line\" expected".
std::string kindsExpected(const std::vector<std::string_view>& kinds) {
    std::string s;
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (k > 0) s += k + 1 == kinds.size() ? " or " : ", ";
        s += "\"" + std::string(kinds[k]) + "\"";
    }
    return s + " expected";
}

// Items of a file of recipes or menu items: a head line starts one, up to
// three note lines (74 wide) and its component lines follow. start(fields)
// begins an item, part(fields) adds a component line (fields[0] its kind),
// each saying what is wrong; finish() ends the item begun.
template <class Item>
bool readItems(const std::string& path, std::string_view head, std::initializer_list<std::string_view> parts,
               size_t fields, Item& item, std::vector<RecordBytes<Item>>& records, std::string& error,
               const std::function<std::string(std::vector<std::string>&)>& start,
               const std::function<std::string(std::vector<std::string>&)>& part) {
    records.clear();
    bool begun = false;
    int notes = 0;
    std::vector<std::string_view> kinds = {head, "note"};
    kinds.insert(kinds.end(), parts.begin(), parts.end());
    auto finish = [&] {
        if (begun) records.push_back(encodeRecord(item));
    };
    const bool ok = readLines(path, fields, error, [&](std::vector<std::string>& f) -> std::string {
        const std::string& kind = f[0];
        if (kind == head) {
            // The previous item is known to be complete only now. It must be stored before item is
            // cleared, and before start runs, since start numbers the new item records.size() + 1
            // and the recipe reader looks for its name among the stored records.
            finish();
            item = Item{};
            notes = 0;
            begun = true;
            return start(f);
        }
        if (!begun) return "\"" + std::string(head) + "\" line expected";
        if (kind == "note") {
            if (notes == 3) return "more than three notes";
            if (f[1].size() > 74) return "note wider than 74";
            (notes == 0 ? item.note1 : notes == 1 ? item.note2 : item.note3) = f[1];
            ++notes;
            return "";
        }
        for (std::string_view p : parts)
            if (kind == p) return part(f);
        return kindsExpected(kinds);
    });
    // No head line follows the last item, so it is stored here; after a fault the item in hand is
    // left out.
    if (ok) finish();
    return ok;
}

} // namespace

bool readSampleIngredients(const std::string& path, std::vector<IngredBytes>& records, std::string& error) {
    records.clear();
    return readLines(path, 14, error, [&](std::vector<std::string>& f) -> std::string {
        // In line order, for f[0] to f[4]: description, vendor, department, purchase unit and pack
        // unit.
        const size_t widths[] = {25, 10, 8, 7, 7};
        for (int i = 0; i < 5; ++i)
            if (f[size_t(i)].size() > widths[i]) return "text wider than its field";
        if (f[6].size() > 7) return "usage unit wider than 7";
        for (int i = 11; i < 14; ++i)
            if (f[size_t(i)].size() > 53) return "note wider than 53";
        double packCnt, cntPerPk, yield, cost;
        if (!sampleNumber(f[5], 0, 9999.99, packCnt)) return "pack count not 0..9999.99";
        if (!sampleNumber(f[7], 0, 9999.99, cntPerPk)) return "count per pack not 0..9999.99";
        if (!sampleNumber(f[8], 0, 100, yield)) return "yield not 0..100";
        if (!sampleNumber(f[9], 0, 999.9, cost)) return "purchase cost not 0..999.9";
        Ingredient r;
        if (!sampleDate(f[10], r.costDate) || r.costDate < kFirstCostDay) return "cost date not mm-dd-yyyy from 1988";
        r.descr = f[0];
        r.vendor = f[1];
        r.dept = f[2];
        r.purcUnit = f[3];
        r.packUnit = f[4];
        r.packCnt = float(packCnt);
        r.usedBy = f[6];
        r.cntPerPk = float(cntPerPk);
        r.yield = float(yield);
        r.purcCost = cost;
        r.note1 = f[11];
        r.note2 = f[12];
        r.note3 = f[13];
        // The number is the place in the list, not the line number: the third ingredient gets 3
        // however many comment lines stand before it.
        r.ingrNum = int32_t(records.size() + 1);
        // Comes after the other fields are set, since it is worked out from the record itself.
        r.unitCost = ingredientUnitCost(r);
        records.push_back(encodeRecord(r));
        return "";
    });
}

bool readSampleRecipes(const std::string& path, const std::vector<IngredBytes>& ingredients,
                       std::vector<RecipeBytes>& records, std::string& error) {
    // One recipe serves the whole file: readItems clears and stores it, while start and line fill
    // it through their captures. count is the number of lines it has so far and must return to 0
    // with each head line.
    Recipe r;
    int count = 0;
    auto start = [&](std::vector<std::string>& f) -> std::string {
        count = 0;
        double qty, yield;
        if (f[1].empty() || f[1].size() > 25) return "description empty or wider than 25";
        if (f[2].size() > 8) return "department wider than 8";
        if (f[3].size() > 7) return "usage unit wider than 7";
        if (!sampleNumber(f[4], 0, 9999.9, qty)) return "gross quantity not 0..9999.9";
        if (!sampleNumber(f[5], 0, 100, yield)) return "yield not 0..100";
        // Menu lines find recipes by name, so two of the same name could not be told apart. The
        // recipe just before this one is already in records and is compared as well.
        if (sampleNumberOf<Recipe>(records, f[1])) return "a second recipe named " + f[1];
        r.descrip = f[1];
        r.dept = f[2];
        r.usedBy = f[3];
        r.qty = float(qty);
        r.yield = float(yield);
        r.recipNum = int32_t(records.size() + 1);
        return "";
    };
    auto line = [&](std::vector<std::string>& f) -> std::string {
        double qty;
        const int32_t num = sampleNumberOf<Ingredient>(ingredients, f[1]);
        if (!num) return "no ingredient named " + f[1];
        if (!sampleNumber(f[2], 0, 9999.99, qty)) return "quantity not 0..9999.99";
        if (count == kRecipeLines) return "more than 30 lines";
        r.ingrNum[size_t(count)] = num;
        r.ingrQty[size_t(count)] = float(qty);
        ++count;
        return "";
    };
    return readItems(path, "recipe", {"line"}, 6, r, records, error, start, line);
}

bool readSampleMenu(const std::string& path, const std::vector<IngredBytes>& ingredients,
                    const std::vector<RecipeBytes>& recipes, std::vector<MenuBytes>& records, std::string& error) {
    MenuItem m;
    int count = 0;
    auto start = [&](std::vector<std::string>& f) -> std::string {
        count = 0;
        double price, dollars, percent;
        if (f[1].empty() || f[1].size() > 25) return "description empty or wider than 25";
        if (f[2].size() > 8) return "department wider than 8";
        if (!sampleNumber(f[3], 0, 9999.99, price)) return "price not 0..9999.99";
        if (!sampleDate(f[4], m.priceDate)) return "price date not mm-dd-yyyy";
        if (!sampleNumber(f[5], 0, 9999.99, dollars)) return "desired gross profit $ not 0..9999.99";
        if (!sampleNumber(f[6], 0, 99, percent)) return "desired gross profit % not 0..99";
        m.descrip = f[1];
        m.dept = f[2];
        m.currPrc = price;
        m.dgpDllar = dollars;
        m.dgpPrcnt = float(percent);
        m.menuNum = int32_t(records.size() + 1);
        return "";
    };
    auto line = [&](std::vector<std::string>& f) -> std::string {
        // The kind picks the list to search and is stored with the line, because numbers repeat
        // between the two files: ingredient 1 and recipe 1 differ only in lineSrc.
        const bool recipe = f[0] == "recipe";
        const int32_t num =
            recipe ? sampleNumberOf<Recipe>(recipes, f[1]) : sampleNumberOf<Ingredient>(ingredients, f[1]);
        double qty;
        if (!num) return "no " + f[0] + " named " + f[1];
        if (!sampleNumber(f[2], 0, 9999.99, qty)) return "quantity not 0..9999.99";
        if (count == kMenuLines) return "more than 30 lines";
        m.lineSrc[size_t(count)] = recipe ? kLineRecipe : kLineIngredient;
        m.lineNum[size_t(count)] = num;
        m.lineQty[size_t(count)] = float(qty);
        ++count;
        return "";
    };
    return readItems(path, "item", {"ingredient", "recipe"}, 7, m, records, error, start, line);
}

bool readSampleMixes(const std::string& path, const std::vector<MenuBytes>& items, std::vector<SampleMix>& mixes,
                     std::string& error) {
    mixes.clear();
    return readLines(path, 3, error, [&](std::vector<std::string>& f) -> std::string {
        if (f[0] == "mix") {
            const std::string name = f[1] + std::string(kMixExtension);
            // The extension is already on, so its four characters count towards the 64 allowed and
            // leave 60 for the name; a point typed in the name would be a second one and is
            // refused.
            if (!isValidFileName(name)) return "not a mix file name: " + f[1];
            mixes.push_back({name, {}});
            return "";
        }
        // Tested before the kind of line, since an entry goes into mixes.back(), which needs a mix
        // to exist.
        if (mixes.empty()) return "\"mix\" line expected";
        if (f[0] != "entry") return kindsExpected({"mix", "entry"});
        const int32_t num = sampleNumberOf<MenuItem>(items, f[1]);
        double qty;
        if (!num) return "no menu item named " + f[1];
        if (!sampleNumber(f[2], 0, 9999.9, qty)) return "quantity not 0..9999.9";
        // The description is kept beside the number so that loadMix can tell later whether the
        // record still holds this item.
        mixes.back().entries.push_back({f[1], float(qty), num});
        return "";
    });
}
