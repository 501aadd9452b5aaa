// A mix from the command line: its CSV export and its menu-engineering
// worksheet. Each entry's figures are the mix editor's.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/clicmds.h"
#include "app/clifiles.h"
#include "app/csv.h"
#include "app/menueng.h"
#include "console/console.h"
#include "menuitems/menucost.h"
#include "menumix/mixfigures.h"
#include "menumix/mixfile.h"
#include "storage/bytes.h"

namespace {

struct LoadedMix {
    std::string name;
    MixList entries;
};

// The mix as the mix editor loads it; a name without its extension finds
// the file with it.
bool loadNamedMix(Files& files, const std::string& given, LoadedMix& mix, Problems& p) {
    mix.name = given;
    if (!fileExists(files, mix.name) && fileExists(files, given + std::string(kMixExtension)))
        mix.name += kMixExtension;
    if (!fileExists(files, mix.name)) {
        p.add(given + ": no such mix file");
        p.fatal = true;
        return false;
    }
    if (!checkDataFile(files, mix.name.c_str(), kMixRecordLen, p) ||
        !checkDataFile(files, kMenuFile, kMenuRecordLen, p) ||
        !checkDataFile(files, kRecipeFile, kRecipeRecordLen, p) ||
        !checkDataFile(files, kIngredFile, kIngredRecordLen, p))
        return false;
    bool readable = true;
    MixLoadNotes notes;
    mix.entries = loadMix(files, mix.name, readable, &notes);
    if (!readable) {
        p.add(mix.name + ": cannot be read");
        p.fatal = true;
        return false;
    }
    for (const auto& [entry, num] : notes.noItem)
        p.add(mix.name + ": entry " + std::to_string(entry) + " names menu item " +
              std::to_string(num) + ", which is not in " + kMenuFile + "; left out");
    for (int64_t entry : notes.noNumberQty)
        p.add(mix.name + ": entry " + std::to_string(entry) +
              " holds a quantity that is no number; counted as 0");
    return true;
}

std::string currentDescription(RecordReader& items, int32_t num) {
    const uint8_t* rec = items.find(num);
    return rec ? getText(rec + menu::kDescripAt, menu::kDescripLen) : std::string();
}

std::string money(int64_t cents) {
    return fixedText(double(cents) / 100.0, 2);
}
std::string plates(int64_t tenths) {
    return fixedText(double(tenths) / 10.0, 1);
}

} // namespace

void exportMixCsv(Files& files, const std::string& mixFile, Output& out, Problems& p) {
    LoadedMix mix;
    if (!loadNamedMix(files, mixFile, mix, p)) return;
    out.put(csvHeader({"Entry", "Menu item", "Description", "Quantity", "Price", "Revenue",
                       "Unit food cost", "Food cost", "Gross profit", "Problem"}));
    RecordReader items(files, kMenuFile, kMenuRecordLen, menu::kMenuNumAt);
    items.remember();
    CostingFiles costing(files);
    costing.remember();
    MixTotals totals;
    int64_t qtyTenths = 0;
    CsvRow row;
    int n = 0;
    for (const MixEntry& e : mix.entries) {
        MixLine l = mixLine(e, items, costing);
        totals.add(l);
        qtyTenths += l.qtyTenths;
        row.integer(++n).integer(e.menuNum).text(currentDescription(items, e.menuNum));
        row.number(double(l.qtyTenths) / 10.0, 1).cents(l.priceCents).cents(l.revenueCents);
        row.single(l.unitCost, 4).cents(l.foodCostCents).cents(l.profitCents);
        row.text(e.descrip == kConfirmMarker ? "confirm" : "");
        out.put(row.end());
    }
    row.empty()
        .empty()
        .text("Totals")
        .number(double(qtyTenths) / 10.0, 1)
        .empty()
        .cents(totals.revenueCents);
    row.empty().cents(totals.foodCostCents).cents(totals.profitCents()).empty();
    out.put(row.end());
}

void analyseMix(Files& files, const std::string& mixFile, bool csv, Output& out, Problems& p) {
    LoadedMix mix;
    if (!loadNamedMix(files, mixFile, mix, p)) return;
    RecordReader items(files, kMenuFile, kMenuRecordLen, menu::kMenuNumAt);
    items.remember();
    CostingFiles costing(files);
    costing.remember();
    std::vector<WorksheetInput> in;
    for (const MixEntry& e : mix.entries) {
        MixLine l = mixLine(e, items, costing);
        in.push_back({currentDescription(items, e.menuNum), e.menuNum, l.qtyTenths,
                      double(l.unitCost), l.priceCents, l.revenueCents, l.foodCostCents});
    }
    Worksheet w = menuWorksheet(in);
    if (csv) {
        out.put(csvHeader({"Menu item", "Description", "Sold", "Menu mix %", "Item food cost",
                           "Selling price", "Item CM", "Total cost", "Total revenue", "Total CM",
                           "Food cost %", "CM category", "MM category", "Classification"}));
        CsvRow row;
        for (const auto& r : w.rows) {
            row.integer(r.in.menuNum).text(r.in.descrip).number(double(r.in.soldTenths) / 10.0, 1);
            row.number(r.mixPct, 1).single(float(r.in.unitCost), 2).cents(r.in.priceCents).number(r.cm, 2);
            row.cents(r.in.foodCostCents).cents(r.in.revenueCents).cents(r.cmCents);
            if (r.in.revenueCents)
                row.number(double(r.in.foodCostCents) / double(r.in.revenueCents) * 100.0, 1);
            else
                row.empty();
            row.text(r.highCm ? "High" : "Low")
                .text(r.highMm ? "High" : "Low")
                .text(menuClassName(r.cls));
            out.put(row.end());
        }
        row.empty()
            .text("Totals")
            .number(double(w.soldTenths) / 10.0, 1)
            .number(w.rows.empty() ? 0 : 100, 1);
        row.empty()
            .empty()
            .number(w.averageCm, 2)
            .cents(w.foodCostCents)
            .cents(w.revenueCents)
            .cents(w.cmCents);
        row.number(w.foodCostPct, 1).empty().empty().empty();
        out.put(row.end());
        return;
    }
    std::string t = "Menu engineering worksheet: " + mix.name + ", " +
                    std::to_string(w.rows.size()) + " menu items\n\n";
    t += tableLine({{"Menu item", -25},
                    {"Sold", 8},
                    {"MM %", 7},
                    {"Cost", 8},
                    {"Price", 9},
                    {"CM", 8},
                    {"Tot cost", 11},
                    {"Tot rev", 11},
                    {"Tot CM", 11},
                    {"  CM", -7},
                    {"MM", -5},
                    {"Class", -9}});
    for (const auto& r : w.rows)
        t += tableLine({{utf8Text(r.in.descrip), -25},
                        {plates(r.in.soldTenths), 8},
                        {fixedText(r.mixPct, 1), 7},
                        {fixedSingleText(float(r.in.unitCost), 2), 8},
                        {money(r.in.priceCents), 9},
                        {fixedText(r.cm, 2), 8},
                        {money(r.in.foodCostCents), 11},
                        {money(r.in.revenueCents), 11},
                        {money(r.cmCents), 11},
                        {r.highCm ? "  High" : "  Low", -7},
                        {r.highMm ? "High" : "Low", -5},
                        {menuClassName(r.cls), -9}});
    t += "\nItems sold:                 " + plates(w.soldTenths) + "\n";
    t += "Total revenue:              " + money(w.revenueCents) + "\n";
    t += "Total food cost:            " + money(w.foodCostCents) + "\n";
    t += "Food cost %:                " + fixedText(w.foodCostPct, 1) + "\n";
    t += "Total contribution margin:  " + money(w.cmCents) + "\n";
    t += "Average CM:                 " + fixedText(w.averageCm, 2) + "\n";
    t += "High MM % from:             " + fixedText(w.mmThresholdPct, 1) +
         " (70 % of an equal share)\n";
    out.put(t);
}
