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

// A stale ingredient as the list needs it; its description and vendor are
// kept without their trailing blanks in one pool of text.
struct StaleRow {
    int32_t num = 0;
    int16_t day = 0;
    bool dated = false; // a cost date that is a date
    uint8_t descrLen = 0, vendorLen = 0;
    uint32_t textAt = 0; // in the pool
    double unitCost = 0;
};

std::string_view trimmedBlanks(std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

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
        if (ingr < 1 || ingr > count || seenBy[size_t(ingr)] == who) return false;
        seenBy[size_t(ingr)] = who;
        ++uses[size_t(ingr)];
        return true;
    };
    // What each recipe in use reaches, for the menu items after it: its
    // ingredients, each once, in one array.
    const int32_t recipeCount = std::max(recordCount(files, kRecipeFile, kRecipeRecordLen), 0);
    std::vector<uint32_t> reachFrom(size_t(recipeCount) + 2, 0);
    std::vector<int32_t> reach;
    reach.reserve(size_t(recipeCount) * kRecipeLines);
    int32_t filled = 0; // recipes whose stretch of reach is set
    eachInUse<Recipe>(files, p, [&](int32_t recNo, const uint8_t* rec) {
                  if (recNo > recipeCount) return;
                  for (; filled < recNo; ++filled) reachFrom[size_t(filled) + 1] = uint32_t(reach.size());
                  for (int l = 1; l <= kRecipeLines; ++l) {
                      const int32_t ingr = stored<&Recipe::ingrNum>(rec, l - 1);
                      if (mark(recipeUses, ingr, recNo)) reach.push_back(ingr);
                  }
              });
    for (; filled <= recipeCount; ++filled) reachFrom[size_t(filled) + 1] = uint32_t(reach.size());
    std::fill(seenBy.begin(), seenBy.end(), 0);
    eachInUse<MenuItem>(files, p, [&](int32_t recNo, const uint8_t* rec) {
                  for (int l = 1; l <= kMenuLines; ++l) {
                      int32_t num = stored<&MenuItem::lineNum>(rec, l - 1);
                      if (num == 0) continue;
                      if (stored<&MenuItem::lineSrc>(rec, l - 1) == kLineIngredient) {
                          mark(itemUses, num, recNo);
                      } else if (num >= 1 && num <= recipeCount) {
                          for (uint32_t k = reachFrom[size_t(num)]; k < reachFrom[size_t(num) + 1]; ++k)
                              mark(itemUses, reach[k], recNo);
                      }
                  }
              });
    // Only the counts are needed from here on.
    std::vector<int32_t>().swap(reach);
    std::vector<uint32_t>().swap(reachFrom);
    std::vector<int32_t>().swap(seenBy);

    // Room for every ingredient at once: growing would hold the old and the
    // new room together.
    std::vector<StaleRow> rows;
    rows.reserve(size_t(count));
    std::string pool;
    pool.reserve(size_t(count) * (kField<&Ingredient::descr>.width + kField<&Ingredient::vendor>.width));
    int total = 0;
    eachInUse<Ingredient>(files, p, [&](int32_t recNo, const uint8_t* rec) {
                  ++total;
                  const int16_t day = stored<&Ingredient::costDate>(rec);
                  int y, m, d;
                  bool dated = splitDayNumber(day, y, m, d);
                  if (dated && today - day <= days) return;
                  const std::string_view descr = trimmedBlanks(stored<&Ingredient::descr>(rec));
                  const std::string_view vendor = trimmedBlanks(stored<&Ingredient::vendor>(rec));
                  rows.push_back({recNo, day, dated, uint8_t(descr.size()), uint8_t(vendor.size()),
                                  uint32_t(pool.size()), stored<&Ingredient::unitCost>(rec)});
                  pool.append(descr).append(vendor);
              });
    // Undated costs first: nobody knows how old they are. Ties keep the
    // file's order (rows came in it), sorted in place.
    std::sort(rows.begin(), rows.end(), [](const StaleRow& a, const StaleRow& b) {
        if (a.dated != b.dated) return !a.dated;
        if (a.dated && a.day != b.day) return a.day < b.day;
        return a.num < b.num;
    });

    // The texts as stored, their blanks put back.
    auto descrOf = [&](const StaleRow& r) {
        std::string t = pool.substr(r.textAt, r.descrLen);
        t.resize(size_t(kField<&Ingredient::descr>.width), ' ');
        return t;
    };
    auto vendorOf = [&](const StaleRow& r) {
        std::string t = pool.substr(r.textAt + r.descrLen, r.vendorLen);
        t.resize(size_t(kField<&Ingredient::vendor>.width), ' ');
        return t;
    };
    auto usesOf = [&](const std::vector<int>& uses, const StaleRow& r) {
        return r.num >= 1 && size_t(r.num) < uses.size() ? uses[size_t(r.num)] : 0;
    };
    if (csv) {
        out.put(csvHeader({"Number", "Description", "Vendor", "Cost date", "Days old",
                           "Cost per usable unit", "Recipes", "Menu items"}));
        CsvRow row;
        for (const auto& r : rows) {
            row.integer(r.num).text(descrOf(r)).text(vendorOf(r)).date(r.day);
            (r.dated ? row.integer(today - r.day) : row.empty());
            row.number(r.unitCost, 4).integer(usesOf(recipeUses, r)).integer(usesOf(itemUses, r));
            out.put(row.end());
        }
        return;
    }
    out.put("Ingredients whose cost is older than " + std::to_string(days) + " days (today " + isoDate(today) +
            "): " + std::to_string(rows.size()) + " of " + std::to_string(total) + "\n");
    if (rows.empty()) return;
    out.put("\n");
    out.put(tableLine({{"No.", 5},
                       {"", 1},
                       {"Ingredient", -26},
                       {"Vendor", -11},
                       {"Cost date", -11},
                       {"Days", 5},
                       {"Unit cost", 12},
                       {"Recipes", 9},
                       {"Menu items", 12}}));
    for (const auto& r : rows)
        out.put(tableLine({{std::to_string(r.num), 5},
                           {"", 1},
                           {utf8Text(descrOf(r)), -26},
                           {utf8Text(vendorOf(r)), -11},
                           {r.dated ? isoDate(r.day) : "no date", -11},
                           {r.dated ? std::to_string(today - r.day) : "", 5},
                           {fixedText(r.unitCost, 4), 12},
                           {std::to_string(usesOf(recipeUses, r)), 9},
                           {std::to_string(usesOf(itemUses, r)), 12}}));
}
