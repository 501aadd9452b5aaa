// A vendor's price list into INGRED.DAT: every row matched to one
// ingredient, the new purchase costs written all at once or not at all,
// each change added to the price history, and what the new costs do to the
// recipes and menu items.
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/clicmds.h"
#include "app/clifiles.h"
#include "app/csv.h"
#include "app/importrows.h"
#include "console/platform/files.h"
#include "storage/kitchenlock.h"
#include "storage/dates.h"
#include "kitchen/costing.h"
#include "kitchen/costtables.h"
#include "kitchen/pricelog.h"
#include "storage/bytes.h"
#include "storage/csvin.h"
#include "storage/fields.h"

namespace {

constexpr int64_t kMostCents = 99990; // 999.90, the form's largest purchase cost

enum Field { kNumber, kDescription, kVendor, kPrice, kDate };
const std::vector<std::string> kFields = {"number", "description", "vendor", "price", "date"};

// One ingredient whose record changes.
struct IngredientChange {
    int32_t num = 0;
    double oldCost = 0, newCost = 0;
    int oldDate = 0, newDate = 0;
    int line = 0; // the row it came from
};

struct RecipeChange {
    int32_t num = 0;
    float oldCost = 0, newCost = 0; // per net usable unit
    std::string name;
};

struct ItemChange {
    int32_t num = 0;
    float oldTotal = 0, newTotal = 0;
    MenuFigures oldFig, newFig;
    double price = 0;
    float dgpPrcnt = 0;
    std::string name;
};

std::string storedText(std::string_view field) { return trimRight(field); }

// The same as a CSV field: empty when old is 0.
void putPercent(CsvRow& row, double oldV, double newV) {
    if (oldV == 0 || !std::isfinite(oldV) || !std::isfinite(newV)) row.empty();
    else row.number((newV - oldV) / oldV * 100, 1);
}

struct Plan {
    std::string image; // INGRED.DAT as it is
    std::string next;  // and as it will be
    int32_t count = 0;
    std::vector<IngredientChange> ingredients;
    std::vector<RecipeChange> recipes;
    std::vector<ItemChange> items;
    std::vector<RowFaultNote> faults;
    int rows = 0, unchanged = 0, skipped = 0;
    const uint8_t* rec(const std::string& img, int32_t n) const {
        return reinterpret_cast<const uint8_t*>(img.data()) + size_t(n - 1) * kIngredRecordLen;
    }
};

bool activeIngredient(const Plan& plan, int32_t n) {
    return n >= 1 && n <= plan.count && ownNumberOf<Ingredient>(plan.rec(plan.image, n)) != 0;
}

// The records in use by description and vendor, when the file names
// ingredients by description.
MatchIndex ingredientIndex(const Plan& plan, bool byDescription) {
    MatchIndex index;
    if (!byDescription) return index;
    index.reserve(size_t(plan.count));
    for (int32_t n = 1; n <= plan.count; ++n) {
        const uint8_t* r = plan.rec(plan.image, n);
        if (ownNumberOf<Ingredient>(r) == 0) continue;
        index.add(n, stored<&Ingredient::descr>(r), stored<&Ingredient::vendor>(r));
    }
    return index;
}

// The row's price in cents.
Fault rowPrice(const CsvInRow& row, const std::vector<int>& col, int64_t& cents) {
    const std::string priceText = csvCell(row, col[kPrice]);
    double exact = 0;
    if (priceText.empty()) return bad("no price");
    if (!parseMoney(priceText, cents, exact)) return bad("the price " + quotedCell(priceText) + " is no amount");
    if (exact > 999.9) return bad("the price " + priceText + " is out of range (0 to 999.9)");
    cents = std::min(cents, kMostCents);
    return {};
}

// The row's cost date; day keeps the default when the row has none.
Fault rowDay(const CsvInRow& row, const std::vector<int>& col, int& day) {
    const std::string dateText = csvCell(row, col[kDate]);
    if (dateText.empty()) return {};
    CsvDate d;
    if (!parseCsvDate(dateText, d))
        return bad("the date " + quotedCell(dateText) + " is no date (YYYY-MM-DD or MM-DD-YYYY)");
    day = dayNumber(d.year, d.month, d.day);
    if (day < kFirstCostDay || day > kLastCostDay)
        return bad("the date " + dateText + " is out of range (01-01-1988 to 11-17-2065)");
    return {};
}

// The ingredient the row names: by number when it gives one, else by
// description (and vendor).
Fault rowIngredient(const CsvInRow& row, const std::vector<int>& col, const Plan& plan, const MatchIndex& index,
                    int32_t& num) {
    const MatchTarget target{"an", "ingredient", "ingredients", [&](int32_t n) { return activeIngredient(plan, n); },
                             &index, col[kVendor] >= 0, true};
    return rowRecord(target, csvCell(row, col[kNumber]), csvCell(row, col[kDescription]), csvCell(row, col[kVendor]),
                     num);
}

// Every row to the ingredient it names, with its price and date; faults
// noted with their line.
void matchRows(const CsvInput& in, const std::vector<int>& col, int defaultDay, Plan& plan) {
    const MatchIndex index = ingredientIndex(plan, col[kDescription] >= 0);
    struct Seen {
        int line;
        int64_t cents;
        int day;
    };
    std::unordered_map<int32_t, Seen> seen;
    for (const CsvInRow& row : in.rows) {
        ++plan.rows;
        int64_t cents = 0;
        int day = defaultDay;
        int32_t num = 0;
        Fault fault = rowPrice(row, col, cents);
        if (fault.kind == RowFault::None) fault = rowDay(row, col, day);
        if (fault.kind == RowFault::None) fault = rowIngredient(row, col, plan, index, num);
        if (fault.kind != RowFault::None) {
            plan.faults.push_back({row.line, fault.kind, std::move(fault.why)});
            continue;
        }

        auto [it, first] = seen.try_emplace(num, Seen{row.line, cents, day});
        if (!first) {
            if (it->second.cents != cents || it->second.day != day)
                plan.faults.push_back({row.line, RowFault::Bad,
                                       "ingredient " + std::to_string(num) + " is also on line " +
                                           std::to_string(it->second.line) + " with another price or date"});
            continue;
        }
        const uint8_t* r = plan.rec(plan.image, num);
        IngredientChange c;
        c.num = num;
        c.line = row.line;
        c.oldCost = stored<&Ingredient::purcCost>(r);
        c.oldDate = stored<&Ingredient::costDate>(r);
        // The value the form stores for the same amount typed in.
        c.newCost = std::strtod(centsText(cents).c_str(), nullptr);
        c.newDate = day;
        if (c.newCost == c.oldCost && c.newDate == c.oldDate) {
            ++plan.unchanged;
            continue;
        }
        plan.ingredients.push_back(c);
    }
}

// The new records: purchase cost, cost date and, when the cost changed, the
// unit cost the form would compute. Nothing else is touched.
void applyChanges(Plan& plan) {
    plan.next = plan.image;
    std::vector<uint8_t*> priced;
    for (const auto& c : plan.ingredients) {
        uint8_t* r = reinterpret_cast<uint8_t*>(plan.next.data()) + size_t(c.num - 1) * kIngredRecordLen;
        store<&Ingredient::costDate>(r, int16_t(c.newDate));
        if (c.newCost == c.oldCost) continue;
        store<&Ingredient::purcCost>(r, c.newCost);
        priced.push_back(r);
    }
    for (uint8_t* r : priced)
        store<&Ingredient::unitCost>(r, ingredientUnitCostOf(r));
}

// What the changes reach: one pass over the recipes, summing each with the
// unit costs before and after, then one over the menu items, each item that
// names a changed ingredient or recipe costed both ways from those sums.
void findWhatChanges(Files& files, Plan& plan, Problems& p) {
    std::vector<uint8_t> changed(size_t(plan.count) + 1, 0);
    for (const auto& c : plan.ingredients) changed[size_t(c.num)] = 1;
    auto isChanged = [&](int32_t n) { return n >= 1 && n <= plan.count && changed[size_t(n)]; };
    const size_t whole = size_t(plan.count) * kIngredRecordLen;
    CostTables before, after;
    buildIngredientTable(reinterpret_cast<const uint8_t*>(plan.image.data()), whole, before);
    after.ingredients = before.ingredients;
    after.ingredientsMade = true;
    for (const auto& c : plan.ingredients) setIngredientCost(after, c.num, plan.rec(plan.next, c.num));

    // The names of what is listed are taken as the pass meets them.
    std::vector<std::string> names(size_t(std::max(recordCount(files, kRecipeFile, kRecipeRecordLen), 0)) + 1);
    CostTables* summed[] = {&before, &after};
    buildRecipeTables(files, summed, [&](int32_t recNo, const uint8_t* rec) {
        if (ownNumberOf<Recipe>(rec) == 0) return;
        noteOwnNumber<Recipe>(p, recNo, rec);
        bool uses = false;
        for (int l = 1; l <= kRecipeLines && !uses; ++l) uses = isChanged(stored<&Recipe::ingrNum>(rec, l - 1));
        if (uses && size_t(recNo) < names.size()) names[size_t(recNo)] = storedText(stored<&Recipe::descrip>(rec));
    });
    std::vector<uint8_t> touched(size_t(before.recipeCount()) + 1, 0);
    for (int32_t n = 1; n <= before.recipeCount(); ++n) {
        const RecipeSum &o = before.recipes[size_t(n - 1)], &a = after.recipes[size_t(n - 1)];
        if (o.fault == RecordFault::FreeSlot) continue;
        touched[size_t(n)] = std::bit_cast<uint32_t>(o.batch) != std::bit_cast<uint32_t>(a.batch) ||
                             o.broken != a.broken || o.fault != a.fault;
        const float oldCost = recipeNetUnitCost(o.batch, o.qty, o.yield);
        const float newCost = recipeNetUnitCost(a.batch, a.qty, a.yield);
        if (oldCost != newCost) plan.recipes.push_back({n, oldCost, newCost, std::move(names[size_t(n)])});
    }

    // The menu items a batch at a time, each that names a change costed both ways.
    auto usesChange = [&](const uint8_t* rec) {
        for (int l = 1; l <= kMenuLines; ++l) {
            int32_t num = stored<&MenuItem::lineNum>(rec, l - 1);
            if (num == 0) continue;
            if (stored<&MenuItem::lineSrc>(rec, l - 1) == kLineIngredient ? isChanged(num)
                                                                           : num >= 1 && size_t(num) < touched.size() &&
                                                                                 touched[size_t(num)])
                return true;
        }
        return false;
    };
    const CostTables* both[] = {&before, &after};
    costMenuItemsWith(files, both, usesChange, [&](int32_t recNo, const uint8_t* rec, std::span<const float> totals) {
        noteOwnNumber<MenuItem>(p, recNo, rec);
        if (totals.empty() || totals[0] == totals[1]) return;
        ItemChange c;
        c.num = recNo;
        c.oldTotal = totals[0];
        c.newTotal = totals[1];
        c.oldFig = menuFigures(c.oldTotal, rec);
        c.newFig = menuFigures(c.newTotal, rec);
        c.price = usableOrZero(stored<&MenuItem::currPrc>(rec), StoredNumber::Price);
        c.dgpPrcnt = usableOrZero(stored<&MenuItem::dgpPrcnt>(rec), StoredNumber::DesiredGPPct);
        c.name = storedText(stored<&MenuItem::descrip>(rec));
        plan.items.push_back(std::move(c));
    });
    std::stable_sort(plan.items.begin(), plan.items.end(), [](const ItemChange& a, const ItemChange& b) {
        return a.newFig.foodCostPct - a.oldFig.foodCostPct > b.newFig.foodCostPct - b.oldFig.foodCostPct;
    });
}

void report(const Plan& plan, const PriceImportRequest& r, Output& out) {
    const std::string& img = plan.next;
    if (r.csv) {
        out.put(csvHeader({"Kind", "Number", "Description", "Vendor", "Purchase unit", "Old", "New", "Change %",
                           "Old cost date", "New cost date", "Selling price", "Old food cost %",
                           "New food cost %", "Desired gross profit %", "Required price"}));
        CsvRow row;
        for (const auto& c : plan.ingredients) {
            const uint8_t* rec = plan.rec(img, c.num);
            row.text("ingredient").integer(c.num).text(storedText(stored<&Ingredient::descr>(rec)));
            row.text(storedText(stored<&Ingredient::vendor>(rec)));
            row.text(storedText(stored<&Ingredient::purcUnit>(rec)));
            row.number(c.oldCost, 2).number(c.newCost, 2);
            putPercent(row, c.oldCost, c.newCost);
            row.date(c.oldDate).date(c.newDate);
            row.empty().empty().empty().empty().empty();
            out.put(row.end());
        }
        for (size_t k = 0; k < plan.recipes.size(); ++k) {
            const auto& c = plan.recipes[k];
            row.text("recipe").integer(c.num).text(c.name).empty().empty();
            row.single(c.oldCost, 4).single(c.newCost, 4);
            putPercent(row, c.oldCost, c.newCost);
            row.empty().empty().empty().empty().empty().empty().empty();
            out.put(row.end());
        }
        for (size_t k = 0; k < plan.items.size(); ++k) {
            const auto& c = plan.items[k];
            row.text("menu item").integer(c.num).text(c.name).empty().empty();
            row.single(c.oldTotal, 4).single(c.newTotal, 4);
            putPercent(row, c.oldTotal, c.newTotal);
            row.empty().empty();
            row.number(c.price, 2).number(c.oldFig.foodCostPct, 1).number(c.newFig.foodCostPct, 1);
            row.single(c.dgpPrcnt, 1).number(c.newFig.reqPricePercent, 2);
            out.put(row.end());
        }
        return;
    }

    size_t priced = 0;
    for (const auto& c : plan.ingredients) priced += c.newCost != c.oldCost;
    std::string t = "Prices from " + r.file + ": " + std::to_string(plan.rows) + " rows; " +
                    std::to_string(plan.ingredients.size()) + " ingredients change";
    if (plan.unchanged) t += ", " + std::to_string(plan.unchanged) + " stay as they were";
    if (plan.skipped) t += ", " + std::to_string(plan.skipped) + " rows skipped";
    t += ".\n";
    if (plan.ingredients.empty())
        t += "Nothing to change.\n";
    else if (r.dryRun)
        t += "Dry run: nothing was written.\n";
    else
        t += "INGRED.DAT updated; " + std::to_string(priced) + " price changes added to PRICELOG.CSV.\n";
    if (!plan.ingredients.empty()) {
        t += "\nIngredients\n";
        t += tableLine({{"No.", 5}, {"", 1}, {"Ingredient", -26}, {"Vendor", -11}, {"Unit", -8},
                        {"Old price", 11}, {"New price", 11}, {"Change", 8}, {"", 2}, {"Cost date", -10}});
        for (const auto& c : plan.ingredients) {
            const uint8_t* rec = plan.rec(img, c.num);
            t += tableLine({{std::to_string(c.num), 5},
                            {"", 1},
                            {utf8Text(std::string(stored<&Ingredient::descr>(rec))), -26},
                            {utf8Text(std::string(stored<&Ingredient::vendor>(rec))), -11},
                            {utf8Text(std::string(stored<&Ingredient::purcUnit>(rec))), -8},
                            {fixedText(c.oldCost, 2), 11},
                            {fixedText(c.newCost, 2), 11},
                            {percentChangeText(c.oldCost, c.newCost), 8},
                            {"", 2},
                            {isoDate(c.newDate), -10}});
        }
    }
    if (!plan.recipes.empty()) {
        t += "\nRecipes whose cost per net unit changes: " + std::to_string(plan.recipes.size()) + "\n";
        t += tableLine({{"No.", 5}, {"", 1}, {"Recipe", -26}, {"Old cost", 10}, {"New cost", 10}, {"Change", 8}});
        for (size_t k = 0; k < plan.recipes.size(); ++k) {
            const auto& c = plan.recipes[k];
            t += tableLine({{std::to_string(c.num), 5},
                            {"", 1},
                            {utf8Text(c.name), -26},
                            {fixedSingleText(c.oldCost, 4), 10},
                            {fixedSingleText(c.newCost, 4), 10},
                            {percentChangeText(c.oldCost, c.newCost), 8}});
        }
    }
    if (!plan.items.empty()) {
        t += "\nMenu items whose food cost changes: " + std::to_string(plan.items.size()) +
             ", largest rise in food cost % first\n";
        t += tableLine({{"No.", 5}, {"", 1}, {"Menu item", -26}, {"Price", 8}, {"Old cost", 10}, {"New cost", 10},
                        {"Old FC%", 9}, {"New FC%", 9}, {"GP% wanted", 12}, {"Price for GP%", 15}});
        for (size_t k = 0; k < plan.items.size(); ++k) {
            const auto& c = plan.items[k];
            t += tableLine({{std::to_string(c.num), 5},
                            {"", 1},
                            {utf8Text(c.name), -26},
                            {fixedText(c.price, 2), 8},
                            {fixedSingleText(c.oldTotal, 4), 10},
                            {fixedSingleText(c.newTotal, 4), 10},
                            {fixedText(c.oldFig.foodCostPct, 1), 9},
                            {fixedText(c.newFig.foodCostPct, 1), 9},
                            {fixedSingleText(c.dgpPrcnt, 1), 12},
                            {fixedText(c.newFig.reqPricePercent, 2), 15}});
        }
    }
    out.put(t);
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// INGRED.DAT replaced and the history appended, both or neither.
bool writeChanges(Files& files, const Plan& plan, const PriceImportRequest& r) {
    std::vector<PriceChange> log;
    std::string when = priceLogNow(nullptr), source = "import " + baseName(r.file);
    for (const auto& c : plan.ingredients)
        if (auto ch = priceChangeOf(plan.rec(plan.image, c.num), plan.rec(plan.next, c.num), when, source))
            log.push_back(*ch);
    FileReplacement file;
    if (!beginReplace(files, file, kIngredFile) || !appendReplace(files, file, plan.next)) {
        abandonReplace(files, file);
        return false;
    }
    int64_t logSize = 0;
    if (!appendPriceChanges(files, log, logSize)) {
        abandonReplace(files, file);
        return false;
    }
    if (!commitReplace(files, file)) {
        if (!log.empty()) takeBackPriceChanges(files, logSize);
        return false;
    }
    return true;
}

} // namespace

int importPrices(Files& files, const PriceImportRequest& r, Output& out, std::vector<std::string>& said) {
    Problems p;
    auto fail = [&](const std::string& what) {
        said.push_back(what);
        return 1;
    };
    ImportFile file;
    std::string why;
    if (!readImportFile(files, r.file, kFields, r.columns, {{kPrice}, {kNumber, kDescription}}, file, why))
        return fail(r.file + ": " + why);
    const CsvInput& in = file.in;
    const std::vector<int>& col = file.col;

    // The kitchen is taken before it is read, so that nothing can change it
    // between the reading and the writing.
    CommandKitchen kitchen(files, r.kitchen);
    std::string refusal;
    if (!r.dryRun && !takeKitchen(files, kitchen.lock(), "zarvo import prices", refusal)) {
        said.push_back(refusal + "; nothing imported");
        return 3;
    }
    Plan plan;
    if (!checkDataFile(files, kIngredFile, kIngredRecordLen, p) ||
        !checkDataFile(files, kRecipeFile, kRecipeRecordLen, p) ||
        !checkDataFile(files, kMenuFile, kMenuRecordLen, p) ||
        !readWholeFile(files, kIngredFile, plan.image)) {
        for (auto& n : p.notes) said.push_back(n);
        return fail(std::string("nothing imported: the kitchen's files cannot be read"));
    }
    plan.count = int32_t(plan.image.size() / kIngredRecordLen);
    matchRows(in, col, r.dateGiven ? r.date : r.today, plan);

    if (sayRowFaults(r.file, plan.faults, r.skipUnknown, plan.skipped, said)) return 1;
    applyChanges(plan);
    findWhatChanges(files, plan, p);
    if (!r.dryRun && !plan.ingredients.empty()) {
        DataPass changing(files, true); // readers see the costs and their log lines together
        if (!writeChanges(files, plan, r))
            return fail("INGRED.DAT or PRICELOG.CSV could not be written; nothing imported");
    }
    report(plan, r, out);
    for (auto& n : p.notes) said.push_back(n);
    return p.notes.empty() ? 0 : 1;
}
