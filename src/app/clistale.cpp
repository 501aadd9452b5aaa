// Ingredients whose purchase cost has not been checked for a while, oldest
// first, with how many recipes and menu items their cost reaches.
#include <algorithm>
#include <string>
#include <vector>

#include "app/clicmds.h"
#include "app/clifiles.h"
#include "app/csv.h"
#include "storage/dates.h"
#include "kitchen/records.h"
#include "kitchen/costing.h"
#include "storage/bytes.h"

namespace {

struct StaleRow {
    int32_t num = 0;
    std::string descr, vendor;
    int day = 0;
    bool dated = false; // a cost date that is a date
    double unitCost = 0;
    int recipes = 0, items = 0;
};

} // namespace

void staleIngredients(Files& files, int days, int today, bool csv, Output& out, Problems& p) {
    if (!checkDataFile(files, kIngredFile, kIngredRecordLen, p) ||
        !checkDataFile(files, kRecipeFile, kRecipeRecordLen, p) ||
        !checkDataFile(files, kMenuFile, kMenuRecordLen, p))
        return;
    int32_t count = recordCount(files, kIngredFile, kIngredRecordLen);
    std::vector<int> recipeUses(size_t(count) + 1, 0), itemUses(size_t(count) + 1, 0);
    // Each recipe or item counts once per ingredient, however many lines name it.
    std::vector<int32_t> seenBy(size_t(count) + 1, 0);
    auto mark = [&](std::vector<int>& uses, int32_t ingr, int32_t who) {
        if (ingr < 1 || ingr > count || seenBy[size_t(ingr)] == who) return;
        seenBy[size_t(ingr)] = who;
        ++uses[size_t(ingr)];
    };
    eachInUse<Recipe>(files, p, [&](int32_t recNo, const uint8_t* rec) {
                  for (int l = 1; l <= kRecipeLines; ++l)
                      mark(recipeUses, stored<&Recipe::ingrNum>(rec, l - 1), recNo);
              });
    std::fill(seenBy.begin(), seenBy.end(), 0);
    RecipeReader recipes(files);
    recipes.remember();
    eachInUse<MenuItem>(files, p, [&](int32_t recNo, const uint8_t* rec) {
                  for (int l = 1; l <= kMenuLines; ++l) {
                      int32_t num = stored<&MenuItem::lineNum>(rec, l - 1);
                      if (num == 0) continue;
                      if (stored<&MenuItem::lineSrc>(rec, l - 1) == kLineIngredient) {
                          mark(itemUses, num, recNo);
                      } else if (const uint8_t* r = recipes.find(num)) {
                          for (int k = 1; k <= kRecipeLines; ++k)
                              mark(itemUses, stored<&Recipe::ingrNum>(r, k - 1), recNo);
                      }
                  }
              });

    std::vector<StaleRow> rows;
    int total = 0;
    eachInUse<Ingredient>(files, p, [&](int32_t recNo, const uint8_t* rec) {
                  ++total;
                  Ingredient in = decodeRecord<Ingredient>(rec);
                  int y, m, d;
                  bool dated = splitDayNumber(in.costDate, y, m, d);
                  if (dated && today - in.costDate <= days) return;
                  rows.push_back({recNo, in.descr, in.vendor, in.costDate, dated, in.unitCost,
                                  recipeUses[size_t(recNo)], itemUses[size_t(recNo)]});
              });
    // Undated costs first: nobody knows how old they are.
    std::stable_sort(rows.begin(), rows.end(), [](const StaleRow& a, const StaleRow& b) {
        if (a.dated != b.dated) return !a.dated;
        return a.dated && a.day < b.day;
    });

    if (csv) {
        out.put(csvHeader({"Number", "Description", "Vendor", "Cost date", "Days old",
                           "Cost per usable unit", "Recipes", "Menu items"}));
        CsvRow row;
        for (const auto& r : rows) {
            row.integer(r.num).text(r.descr).text(r.vendor).date(r.day);
            (r.dated ? row.integer(today - r.day) : row.empty());
            row.number(r.unitCost, 4).integer(r.recipes).integer(r.items);
            out.put(row.end());
        }
        return;
    }
    std::string t = "Ingredients whose cost is older than " + std::to_string(days) +
                    " days (today " + isoDate(today) + "): " + std::to_string(rows.size()) +
                    " of " + std::to_string(total) + "\n";
    if (rows.empty()) {
        out.put(t);
        return;
    }
    t += "\n";
    t += tableLine({{"No.", 5},
                    {"", 1},
                    {"Ingredient", -26},
                    {"Vendor", -11},
                    {"Cost date", -11},
                    {"Days", 5},
                    {"Unit cost", 12},
                    {"Recipes", 9},
                    {"Menu items", 12}});
    for (const auto& r : rows)
        t += tableLine({{std::to_string(r.num), 5},
                        {"", 1},
                        {utf8Text(r.descr), -26},
                        {utf8Text(r.vendor), -11},
                        {r.dated ? isoDate(r.day) : "no date", -11},
                        {r.dated ? std::to_string(today - r.day) : "", 5},
                        {fixedText(r.unitCost, 4), 12},
                        {std::to_string(r.recipes), 9},
                        {std::to_string(r.items), 12}});
    out.put(t);
}
