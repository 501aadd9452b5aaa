// A vendor's price list into INGRED.DAT: every row matched to one
// ingredient, the new purchase costs written all at once or not at all,
// each change added to the price history, and what the new costs do to the
// recipes and menu items.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <string>
#include <tuple>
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
#include "storage/randomio.h"
#include "console/text/trim.h"

namespace {

constexpr int64_t kMostCents = 99990; // 999.90, the form's largest purchase cost

enum Field { kNumber, kDescription, kVendor, kPrice, kDate };
const std::vector<std::string> kFields = {"number", "description", "vendor", "price", "date"};

// One ingredient whose record changes.
struct IngredientChange {
    int32_t num = 0;
    double oldCost = 0, newCost = 0;
    int oldDate = 0, newDate = 0;
    int line = 0;        // the row it came from
    const uint8_t* was = nullptr; // its record as it is (in the plan's kept records)
    size_t next = 0;     // and as it will be, at this place in the plan's next
};

struct RecipeChange {
    int32_t num = 0;
    float oldCost = 0, newCost = 0;   // per net usable unit
    uint32_t nameAt = 0, nameLen = 0; // in the plan's pool
};

// Held for every item whose food cost changes: what the figures are worked
// out from, kept small.
struct ItemChange {
    int32_t num = 0;
    float oldTotal = 0, newTotal = 0;
    float dgpPrcnt = 0;               // usable, else 0
    double price = 0;                 // usable, else 0
    uint32_t nameAt = 0, nameLen = 0; // in the plan's pool
    MenuFigures figures(float total) const { return menuFigures(total, price, 0, dgpPrcnt); }
};

// The same as a CSV field: empty when old is 0.
void putPercent(CsvRow& row, double oldV, double newV) {
    if (oldV == 0 || !std::isfinite(oldV) || !std::isfinite(newV)) row.empty();
    else row.number((newV - oldV) / oldV * 100, 1);
}

// The records of INGRED.DAT a row may name, copied as the pass meets them.
struct KeptRecords {
    std::unordered_map<int32_t, size_t> at; // record number: its place in bytes
    std::string bytes;
    void keep(int32_t n, const uint8_t* rec) {
        if (at.try_emplace(n, bytes.size()).second) bytes.append(reinterpret_cast<const char*>(rec), kIngredRecordLen);
    }
    const uint8_t* find(int32_t n) const {
        auto it = at.find(n);
        return it == at.end() ? nullptr : reinterpret_cast<const uint8_t*>(bytes.data()) + it->second;
    }
};

// What a row names, its cells read once.
struct RowNames {
    std::string number, descr, vendor;
};

struct Plan {
    int32_t count = 0;  // whole records in INGRED.DAT
    CostTables costs;   // every ingredient's unit cost as it is
    KeptRecords kept;
    MatchQueries queries; // the descriptions the rows name
    std::string next;   // the changed records as they will be, one after the other
    std::vector<IngredientChange> ingredients;
    std::vector<RecipeChange> recipes;
    std::vector<ItemChange> items; // in file order
    std::vector<uint32_t> itemOrder; // the report's: places in items
    std::string pool;   // the names of the recipes and items listed
    std::vector<RowFaultNote> faults;
    int rows = 0, unchanged = 0, skipped = 0;
    const uint8_t* after(const IngredientChange& c) const {
        return reinterpret_cast<const uint8_t*>(next.data()) + c.next;
    }
};

bool activeIngredient(const Plan& plan, int32_t n) {
    return n >= 1 && n <= plan.costs.ingredientCount() &&
           plan.costs.ingredients[size_t(n - 1)].fault != RecordFault::FreeSlot;
}

// INGRED.DAT written this many records at a time.
constexpr size_t kIngredPiece = 4096 * size_t(kIngredRecordLen);

// The one pass over INGRED.DAT before the rows are matched: every
// ingredient's unit cost, the records the rows name by number or by
// description, the records of each description. False when it cannot be read.
bool readIngredients(Files& files, const std::vector<RowNames>& names, Plan& plan) {
    const int32_t expected = std::max(recordCount(files, kIngredFile, kIngredRecordLen), 0);
    // The numbers named, met in order as the pass goes.
    std::vector<int32_t> wanted;
    for (const RowNames& n : names) {
        if (n.number.empty()) {
            if (!n.descr.empty()) plan.queries.add(csvTextToCp437(n.descr), csvTextToCp437(n.vendor));
            continue;
        }
        char* end = nullptr;
        const long num = std::strtol(n.number.c_str(), &end, 10);
        if (!*end && num >= 1 && num <= INT32_MAX) wanted.push_back(int32_t(num));
    }
    std::sort(wanted.begin(), wanted.end());
    size_t next = 0;
    const bool byDescription = !plan.queries.empty();
    buildCostTables(files, plan.costs, false, [&](int32_t num, const uint8_t* r) {
        if (ownNumberOf<Ingredient>(r) == 0) return;
        while (next < wanted.size() && wanted[next] < num) ++next;
        bool keep = next < wanted.size() && wanted[next] == num;
        if (byDescription && plan.queries.offer(num, stored<&Ingredient::descr>(r), stored<&Ingredient::vendor>(r)))
            keep = true;
        if (keep) plan.kept.keep(num, r);
    });
    plan.count = plan.costs.ingredientCount();
    // A pass cut short by a failed read.
    const bool ok = plan.count == expected;
    return ok;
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

std::vector<RowNames> rowNames(const CsvInput& in, const std::vector<int>& col) {
    std::vector<RowNames> names;
    names.reserve(in.rows.size());
    for (const CsvInRow& row : in.rows)
        names.push_back({csvCell(row, col[kNumber]), csvCell(row, col[kDescription]), csvCell(row, col[kVendor])});
    return names;
}

// Every row to the ingredient it names (by number when it gives one, else
// by description and vendor), with its price and date; faults noted with
// their line.
void matchRows(const CsvInput& in, const std::vector<int>& col, const std::vector<RowNames>& names, int defaultDay,
               Plan& plan) {
    const MatchTarget target{"an",
                             "ingredient",
                             "ingredients",
                             [&](int32_t n) { return activeIngredient(plan, n); },
                             [&](std::string_view d, std::string_view v) { return plan.queries.find(d, v); },
                             col[kVendor] >= 0,
                             true};
    struct Seen {
        int line;
        int64_t cents;
        int day;
    };
    std::unordered_map<int32_t, Seen> seen;
    for (size_t k = 0; k < in.rows.size(); ++k) {
        const CsvInRow& row = in.rows[k];
        ++plan.rows;
        int64_t cents = 0;
        int day = defaultDay;
        int32_t num = 0;
        Fault fault = rowPrice(row, col, cents);
        if (fault.kind == RowFault::None) fault = rowDay(row, col, day);
        if (fault.kind == RowFault::None) fault = rowRecord(target, names[k].number, names[k].descr, names[k].vendor, num);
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
        IngredientChange c;
        c.num = num;
        c.line = row.line;
        c.was = plan.kept.find(num);
        c.oldCost = stored<&Ingredient::purcCost>(c.was);
        c.oldDate = stored<&Ingredient::costDate>(c.was);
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
    plan.next.resize(plan.ingredients.size() * kIngredRecordLen);
    std::vector<uint8_t*> priced;
    for (size_t k = 0; k < plan.ingredients.size(); ++k) {
        IngredientChange& c = plan.ingredients[k];
        c.next = k * kIngredRecordLen;
        uint8_t* r = reinterpret_cast<uint8_t*>(plan.next.data()) + c.next;
        std::copy(c.was, c.was + kIngredRecordLen, r);
        store<&Ingredient::costDate>(r, int16_t(c.newDate));
        if (c.newCost == c.oldCost) continue;
        store<&Ingredient::purcCost>(r, c.newCost);
        priced.push_back(r);
    }
    storeIngredientUnitCosts(priced);
}

// A stored name into the pool, trailing blanks dropped.
std::pair<uint32_t, uint32_t> pooled(std::string& pool, std::string_view field) {
    const std::string_view t = trimmedRight(field);
    const auto at = uint32_t(pool.size());
    pool.append(t);
    return {at, uint32_t(t.size())};
}

// What the changes reach, from the one cost table and the new costs beside
// it: one pass over the recipes sums each with the costs as they are and
// those that use a change with the new ones as well; one pass over the menu
// items costs those that name a change both ways.
void findWhatChanges(Files& files, Plan& plan, Problems& p) {
    std::vector<uint8_t> changed(size_t(plan.count) + 1, 0);
    for (const auto& c : plan.ingredients) changed[size_t(c.num)] = 1;
    auto isChanged = [&](int32_t n) { return n >= 1 && n <= plan.count && changed[size_t(n)]; };
    CostTables& t = plan.costs;
    CostOverlay after;
    {
        std::vector<std::pair<int32_t, const uint8_t*>> records;
        records.reserve(plan.ingredients.size());
        for (const auto& c : plan.ingredients) records.push_back({c.num, plan.after(c)});
        setOverlayIngredients(after, records);
    }

    // The recipes that use a change, with their names, in file order: the
    // same as the overlay's recipes, one for one.
    struct Using {
        int32_t num;
        uint32_t nameAt, nameLen;
    };
    std::vector<Using> using_;
    auto usesIngredient = [&](const uint8_t* rec) {
        if (ownNumberOf<Recipe>(rec) == 0) return false;
        for (int l = 1; l <= kRecipeLines; ++l)
            if (isChanged(stored<&Recipe::ingrNum>(rec, l - 1))) return true;
        return false;
    };
    buildRecipeTable(
        files, t,
        [&](int32_t recNo, const uint8_t* rec) {
            if (ownNumberOf<Recipe>(rec) == 0) return;
            noteOwnNumber<Recipe>(p, recNo, rec);
            if (after.recipes.empty() || after.recipes.back().first != recNo) return;
            const auto [at, len] = pooled(plan.pool, stored<&Recipe::descrip>(rec));
            using_.push_back({recNo, at, len});
        },
        &after, usesIngredient);

    // A recipe whose sum moved makes the items that use it cost anew.
    std::vector<uint8_t> touched(size_t(t.recipeCount()) + 1, 0);
    for (size_t k = 0; k < after.recipes.size(); ++k) {
        const Using& u = using_[k];
        const RecipeSum &o = t.recipes[size_t(u.num - 1)], &a = after.recipes[k].second;
        touched[size_t(u.num)] = std::bit_cast<uint32_t>(o.batch) != std::bit_cast<uint32_t>(a.batch) ||
                                 o.broken != a.broken || o.fault != a.fault;
        const float oldCost = recipeNetUnitCost(o.batch, o.qty, o.yield);
        const float newCost = recipeNetUnitCost(a.batch, a.qty, a.yield);
        if (oldCost != newCost) plan.recipes.push_back({u.num, oldCost, newCost, u.nameAt, u.nameLen});
    }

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
    // Room for every item at once: what is never filled is never in memory,
    // and nothing is held twice while it grows.
    const size_t items = size_t(std::max(recordCount(files, kMenuFile, kMenuRecordLen), 0));
    plan.items.reserve(items);
    plan.pool.reserve(plan.pool.size() + items * size_t(kField<&MenuItem::descrip>.width));
    const CostSource costs[] = {{&t, nullptr}, {&t, &after}};
    costMenuItemsWith(files, costs, usesChange, [&](int32_t recNo, const uint8_t* rec, std::span<const float> totals) {
        noteOwnNumber<MenuItem>(p, recNo, rec);
        if (totals.empty() || totals[0] == totals[1]) return;
        ItemChange c;
        c.num = recNo;
        c.oldTotal = totals[0];
        c.newTotal = totals[1];
        c.price = usableOrZero(stored<&MenuItem::currPrc>(rec), StoredNumber::Price);
        c.dgpPrcnt = usableOrZero(stored<&MenuItem::dgpPrcnt>(rec), StoredNumber::DesiredGPPct);
        std::tie(c.nameAt, c.nameLen) = pooled(plan.pool, stored<&MenuItem::descrip>(rec));
        plan.items.push_back(c);
    });
}

// The items' order in the report: largest rise in food cost % first, by
// their rises alone (made once the passes' own tables are let go).
void orderItems(Plan& plan) {
    std::vector<std::pair<double, uint32_t>> order(plan.items.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const ItemChange& c = plan.items[i];
        order[i] = {c.figures(c.newTotal).foodCostPct - c.figures(c.oldTotal).foodCostPct, uint32_t(i)};
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    plan.itemOrder.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) plan.itemOrder[i] = order[i].second;
}

void report(const Plan& plan, const PriceImportRequest& r, Output& out) {
    const std::string_view pool = plan.pool;
    auto name = [&](const auto& c) { return pool.substr(c.nameAt, c.nameLen); };
    if (r.csv) {
        out.put(csvHeader({"Kind", "Number", "Description", "Vendor", "Purchase unit", "Old", "New", "Change %",
                           "Old cost date", "New cost date", "Selling price", "Old food cost %",
                           "New food cost %", "Desired gross profit %", "Required price"}));
        CsvRow row;
        for (const auto& c : plan.ingredients) {
            const uint8_t* rec = plan.after(c);
            row.text("ingredient").integer(c.num).text(stored<&Ingredient::descr>(rec));
            row.text(stored<&Ingredient::vendor>(rec));
            row.text(stored<&Ingredient::purcUnit>(rec));
            row.number(c.oldCost, 2).number(c.newCost, 2);
            putPercent(row, c.oldCost, c.newCost);
            row.date(c.oldDate).date(c.newDate);
            row.empty().empty().empty().empty().empty();
            out.put(row.end());
        }
        for (const auto& c : plan.recipes) {
            row.text("recipe").integer(c.num).text(name(c)).empty().empty();
            row.single(c.oldCost, 4).single(c.newCost, 4);
            putPercent(row, c.oldCost, c.newCost);
            row.empty().empty().empty().empty().empty().empty().empty();
            out.put(row.end());
        }
        for (const uint32_t i : plan.itemOrder) {
            const ItemChange& c = plan.items[i];
            row.text("menu item").integer(c.num).text(name(c)).empty().empty();
            row.single(c.oldTotal, 4).single(c.newTotal, 4);
            putPercent(row, c.oldTotal, c.newTotal);
            row.empty().empty();
            const MenuFigures oldFig = c.figures(c.oldTotal), newFig = c.figures(c.newTotal);
            row.number(c.price, 2).number(oldFig.foodCostPct, 1).number(newFig.foodCostPct, 1);
            row.single(c.dgpPrcnt, 1).number(newFig.reqPricePercent, 2);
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
    out.put(t);
    TableLine line;
    if (!plan.ingredients.empty()) {
        out.put("\nIngredients\n");
        out.put(tableLine({{"No.", 5}, {"", 1}, {"Ingredient", -26}, {"Vendor", -11}, {"Unit", -8},
                           {"Old price", 11}, {"New price", 11}, {"Change", 8}, {"", 2}, {"Cost date", -10}}));
        for (const auto& c : plan.ingredients) {
            const uint8_t* rec = plan.after(c);
            line.integer(c.num, 5).text("", 1);
            line.cp437(stored<&Ingredient::descr>(rec), -26);
            line.cp437(stored<&Ingredient::vendor>(rec), -11);
            line.cp437(stored<&Ingredient::purcUnit>(rec), -8);
            line.fixed(c.oldCost, 2, 11).fixed(c.newCost, 2, 11).percentChange(c.oldCost, c.newCost, 8);
            line.text("", 2).text(isoDate(c.newDate), -10);
            out.put(line.end());
        }
    }
    if (!plan.recipes.empty()) {
        out.put("\nRecipes whose cost per net unit changes: " + std::to_string(plan.recipes.size()) + "\n");
        out.put(tableLine({{"No.", 5}, {"", 1}, {"Recipe", -26}, {"Old cost", 10}, {"New cost", 10}, {"Change", 8}}));
        for (const auto& c : plan.recipes) {
            line.integer(c.num, 5).text("", 1).cp437(name(c), -26);
            line.fixedSingle(c.oldCost, 4, 10).fixedSingle(c.newCost, 4, 10).percentChange(c.oldCost, c.newCost, 8);
            out.put(line.end());
        }
    }
    if (!plan.items.empty()) {
        out.put("\nMenu items whose food cost changes: " + std::to_string(plan.items.size()) +
                ", largest rise in food cost % first\n");
        out.put(tableLine({{"No.", 5}, {"", 1}, {"Menu item", -26}, {"Price", 8}, {"Old cost", 10}, {"New cost", 10},
                           {"Old FC%", 9}, {"New FC%", 9}, {"GP% wanted", 12}, {"Price for GP%", 15}}));
        for (const uint32_t i : plan.itemOrder) {
            const ItemChange& c = plan.items[i];
            line.integer(c.num, 5).text("", 1).cp437(name(c), -26).fixed(c.price, 2, 8);
            line.fixedSingle(c.oldTotal, 4, 10).fixedSingle(c.newTotal, 4, 10);
            const MenuFigures oldFig = c.figures(c.oldTotal), newFig = c.figures(c.newTotal);
            line.fixed(oldFig.foodCostPct, 1, 9).fixed(newFig.foodCostPct, 1, 9);
            line.fixedSingle(c.dgpPrcnt, 1, 12).fixed(newFig.reqPricePercent, 2, 15);
            out.put(line.end());
        }
    }
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new INGRED.DAT: the file as it is, read again a piece at a time,
// with the changed records put in, every other byte as it was.
bool writeIngredients(Files& files, const Plan& plan, FileReplacement& file) {
    std::vector<const IngredientChange*> byNumber;
    for (const auto& c : plan.ingredients) byNumber.push_back(&c);
    std::sort(byNumber.begin(), byNumber.end(),
              [](const IngredientChange* a, const IngredientChange* b) { return a->num < b->num; });
    size_t k = 0;
    bool appended = true;
    const bool read = readFilePieces(files, kIngredFile, kIngredPiece, [&](int64_t at, uint8_t* bytes, size_t n) {
        const int64_t end = at + int64_t(n);
        for (; k < byNumber.size() && int64_t(byNumber[k]->num) * kIngredRecordLen <= end; ++k) {
            const size_t from = size_t(int64_t(byNumber[k]->num - 1) * kIngredRecordLen - at);
            std::copy_n(plan.after(*byNumber[k]), kIngredRecordLen, bytes + from);
        }
        appended = appended && appendReplace(files, file, {reinterpret_cast<const char*>(bytes), n});
    });
    // Every change went in: the file still holds every record it named.
    return read && appended && k == byNumber.size();
}

// The new INGRED.DAT written beside the old one and sent on its way to the
// disk while the rest of the work is done.
bool startIngredients(Files& files, const Plan& plan, FileReplacement& file) {
    return beginReplace(files, file, kIngredFile) && writeIngredients(files, plan, file) && pushReplace(files, file);
}

// Then the history appended and the new INGRED.DAT put in the old one's
// place: both or neither.
bool finishChanges(Files& files, const Plan& plan, const PriceImportRequest& r, FileReplacement& file) {
    std::vector<PriceChange> log;
    log.reserve(plan.ingredients.size());
    std::string when = priceLogNow(nullptr), source = "import " + baseName(r.file);
    for (const auto& c : plan.ingredients)
        if (auto ch = priceChangeOf(c.was, plan.after(c), when, source)) log.push_back(std::move(*ch));
    int64_t logSize = 0;
    if (!appendPriceChanges(files, log, logSize)) return false;
    if (!commitReplace(files, file)) {
        if (!log.empty()) takeBackPriceChanges(files, logSize);
        return false;
    }
    return true;
}

// A new file not put in place by the end is taken away again.
struct PendingReplacement {
    Files& files;
    FileReplacement file;
    ~PendingReplacement() { abandonReplace(files, file); }
};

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
    std::vector<RowNames> names = rowNames(in, col);
    if (!checkDataFile(files, kIngredFile, kIngredRecordLen, p) ||
        !checkDataFile(files, kRecipeFile, kRecipeRecordLen, p) ||
        !checkDataFile(files, kMenuFile, kMenuRecordLen, p) || !readIngredients(files, names, plan)) {
        for (auto& n : p.notes) said.push_back(n);
        return fail(std::string("nothing imported: the kitchen's files cannot be read"));
    }
    matchRows(in, col, names, r.dateGiven ? r.date : r.today, plan);
    // The rows are done with: what is kept of them is in the plan.
    std::vector<RowNames>().swap(names);
    std::vector<CsvInRow>().swap(file.in.rows);

    if (sayRowFaults(r.file, plan.faults, r.skipUnknown, plan.skipped, said)) return 1;
    applyChanges(plan);
    const bool writing = !r.dryRun && !plan.ingredients.empty();
    const std::string notWritten = "INGRED.DAT or PRICELOG.CSV could not be written; nothing imported";
    PendingReplacement pending{files, {}};
    if (writing && !startIngredients(files, plan, pending.file)) return fail(notWritten);
    findWhatChanges(files, plan, p);
    orderItems(plan);
    if (writing) {
        DataPass changing(files, true); // readers see the costs and their log lines together
        if (!finishChanges(files, plan, r, pending.file)) return fail(notWritten);
    }
    report(plan, r, out);
    for (auto& n : p.notes) said.push_back(n);
    return p.notes.empty() ? 0 : 1;
}
