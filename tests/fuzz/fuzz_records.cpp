// The recipe, menu item and mix entry decoders, and what is made of what
// they give: costing, the lines of the screens and of the printed mix, the
// mix totals. Whatever the bytes: every line keeps its width, a line that
// cannot be costed is marked and costs nothing, and the totals are the sums
// of the lines shown.
//
// Input: byte 0 the kind (0 recipes, 1 menu items, 2 a mix; 4 added: raw).
// Raw, the rest is the records of that kind, as many whole ones as it holds;
// else byte 1 says how many plausible records to make and the rest are
// (position, byte) triples written over them. The other files are a small
// plausible kitchen whose menu items the mix names.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "catalog/itemscreen.h"
#include "fuzzkit.h"
#include "kitchen/costing.h"
#include "menuitems/menuedit.h"
#include "menuitems/menuprint.h"
#include "menumix/mixfigures.h"
#include "recipes/linetexts.h"
#include "storage/recreader.h"
#include "console/platform/files.h"

namespace {

using namespace fuzzkit;

// A broken promise stops the run, saying which.
#define check(ok)                                                                                          \
    do {                                                                                                   \
        if (!(ok)) {                                                                                       \
            std::fprintf(stderr, "fuzz_records: not so: %s (line %d)\n", #ok, __LINE__);                  \
            __builtin_trap();                                                                              \
        }                                                                                                  \
    } while (0)

void recipes(Files& files, const std::string& bytes) {
    CostingFiles costing(files);
    costing.remember();
    for (size_t at = 0; at + kRecipeRecordLen <= bytes.size(); at += kRecipeRecordLen) {
        const auto* rec = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
        const Recipe r = decodeRecord<Recipe>(rec);
        const RecipeBytes again = encodeRecord(r);
        check(decodeRecord<Recipe>(again).recipNum == r.recipNum);
        for (float m : {1.0f, 50.0f}) {
            const RecipeCost c = costRecipe(rec, costing, m);
            check(std::isfinite(c.batch) && std::isfinite(c.netQty) && std::isfinite(c.netUnitCost));
            for (const RecipeLineCost& l : c.line) {
                if (!l.present()) continue;
                check(!l.broken() || (l.cost == 0 && l.unitCost == 0));
                const ComponentTexts t = ingredientLineTexts(l.ingrNum, l.broken(), costing.ingredients);
                check(!l.broken() || t.dept == kBrokenMark);
                check(componentLineText(t.descr, t.dept, shownLineQty(l.qty), t.unit, l.unitCost, l.cost).size() ==
                      74);
            }
        }
    }
}

void menuItems(Files& files, const std::string& bytes) {
    CostingFiles costing(files);
    costing.remember();
    for (size_t at = 0; at + kMenuRecordLen <= bytes.size(); at += kMenuRecordLen) {
        const auto* rec = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
        const MenuItem m = decodeRecord<MenuItem>(rec);
        check(decodeRecord<MenuItem>(encodeRecord(m)).menuNum == m.menuNum);
        const MenuCost c = costMenuItem(rec, costing);
        check(std::isfinite(c.total));
        for (int slot = 1; slot <= kMenuLines; ++slot) {
            const MenuLineCost& l = c.line[size_t(slot - 1)];
            if (!l.present()) continue;
            check(!l.broken() || l.cost == 0);
            check(menuLineText(c, slot, costing).size() == 77);
        }
        const MenuFigures f = menuFigures(c.total, rec);
        (void)f;
        for (const std::string& line : menuSummaryBlock(m, c.total, true)) check(line.size() <= 120);
    }
}

void mix(Files& files, const std::string& bytes) {
    writeFile("WEEK.MMX", bytes);
    bool readable = true;
    MixLoadNotes notes;
    const MixList list = loadMix(files, "WEEK.MMX", readable, &notes);
    check(readable && notes.kept.size() == list.size());
    MenuReader items(files);
    items.remember();
    CostingFiles costing(files);
    costing.remember();
    MixTotals totals;
    int64_t revenue = 0, cost = 0;
    for (const MixEntry& e : list) {
        const MixLine l = mixLine(e, items, costing);
        totals.add(l);
        const std::string row = mixTableLine(e, l), printed = mixReportLine(e, l);
        check(row.size() == 77 && printed.size() <= 79);
        if (l.broken()) {
            // The description and quantity where they belong, the mark after them.
            check(row.compare(32, 8, kBrokenMark) == 0 && printed.compare(34, 8, kBrokenMark) == 0);
            check(l.revenueCents == 0 && l.foodCostCents == 0);
            continue;
        }
        check(l.profitCents == l.revenueCents - l.foodCostCents);
        check(l.revenueCents >= 0 && l.revenueCents <= 100'000'000'000 && l.foodCostCents >= 0 &&
              l.foodCostCents <= 100'000'000'000);
        revenue += l.revenueCents;
        cost += l.foodCostCents;
    }
    check(totals.revenueCents == revenue && totals.foodCostCents == cost);
    check(mixTableTotals(totals).size() == 77);
}

} // namespace

int runInScratch(Input& in) {
    const int flags = in.byte(), kind = (flags & 3) % 3;
    Kitchen k = plausibleKitchen(12, 4, 6);
    std::string records;
    if (flags & 4) {
        records = in.take(in.n);
    } else {
        const int n = 1 + in.byte() % 8;
        Kitchen more = plausibleKitchen(12, n, n);
        records = kind == 0 ? more.recipes : kind == 1 ? more.menu : more.mix;
        patch(in, {&records});
    }
    writeFile("INGRED.DAT", k.ingred);
    writeFile("RECIPE.DAT", kind == 0 ? records : k.recipes);
    writeFile("MENU.DAT", kind == 1 ? records : k.menu);
    PosixFileSystem fs;
    Files files(fs);
    if (kind == 0) recipes(files, records);
    if (kind == 1) menuItems(files, records);
    if (kind == 2) mix(files, records);
    return 0;
}
