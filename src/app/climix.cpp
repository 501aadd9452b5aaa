// A mix from the command line: its CSV export and its menu-engineering
// worksheet. Each entry's figures are the mix editor's.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/clicmds.h"
#include "app/clifiles.h"
#include "app/csv.h"
#include "kitchen/menueng.h"
#include "console/platform/files.h"
#include "kitchen/usable.h"
#include "kitchen/costing.h"
#include "kitchen/mixcost.h"
#include "kitchen/mixfile.h"
#include "storage/bytes.h"

namespace {

// Gives the description the menu holds now, as a copy of its own, or an empty text when the item
// has no record.
std::string currentDescription(MenuReader& items, int32_t num) {
    const uint8_t* rec = items.find(num);
    return rec ? std::string(stored<&MenuItem::descrip>(rec)) : std::string();
}

} // namespace

void exportMixCsv(Files& files, const std::string& mixFile, Output& out, Problems& p) {
    LoadedMix mix;
    // Nothing has been written yet, not even the header, so a mix that fails to load leaves the
    // output empty and its reason in p.
    if (!loadNamedMix(files, mixFile, mix, p)) return;
    out.put(csvHeader({"Entry", "Menu item", "Description", "Quantity", "Price", "Revenue",
                       "Unit food cost", "Food cost", "Gross profit", "Problem"}));
    // One menu reader and one costing serve the whole mix, and noteBroken looks up its details
    // through the same two.
    MenuReader items(files);
    items.remember();
    CostingFiles costing(files);
    costing.remember();
    MixTotals totals;
    // Quantities are summed as whole tenths, since 0.1 has no exact binary form: three lines of
    // 0.1 add up to 3 and print as 0.3.
    int64_t qtyTenths = 0;
    CsvRow row;
    int n = 0;
    for (size_t i = 0; i < mix.entries.size(); ++i) {
        const MixEntry& e = mix.entries[i];
        MixLine l = mixLine(e, items, costing);
        // Counts the entries loaded, broken ones included. After an entry was left out in loading,
        // this differs from the file's entry number that noteBroken gives.
        row.integer(++n).integer(e.menuNum).text(currentDescription(items, e.menuNum));
        if (l.broken()) {
            // As the editor shows it: the quantity when it is usable, no figures.
            noteBroken(p, mix, i, l, items, costing, "left out of the totals");
            // Only a quantity fault makes the quantity itself unusable. For the other faults it is
            // still shown, 125 tenths as 12.5.
            if (l.fault == MixFault::Quantity)
                row.empty();
            else
                row.number(double(l.qtyTenths) / 10.0, 1);
            // Five blanks stand for price, revenue, unit food cost, food cost and gross profit,
            // which puts "broken" under Problem.
            row.empty().empty().empty().empty().empty().text("broken");
            out.put(row.end());
            continue;
        }
        // Reached only by lines with figures, so the totals match the rows that show amounts.
        totals.add(l);
        qtyTenths += l.qtyTenths;
        row.number(double(l.qtyTenths) / 10.0, 1).cents(l.priceCents).cents(l.revenueCents);
        row.single(l.unitCost, 4).cents(l.foodCostCents).cents(l.profitCents);
        // The marker is looked for in the text kept in the mix entry, while the description cell
        // above comes from the menu.
        row.text(e.descrip == kConfirmMarker ? "confirm" : "");
        out.put(row.end());
    }
    // The totals keep to the ten columns of the header; price and unit food cost have no sum and
    // stay empty.
    row.empty()
        .empty()
        .text("Totals")
        .number(double(qtyTenths) / 10.0, 1)
        .empty()
        .cents(totals.revenueCents);
    row.empty().cents(totals.foodCostCents).cents(totals.profitCents()).empty();
    out.put(row.end());
}

// On false ws is left as it was. Broken entries are noted and dropped but do not fail the load, so
// true can also come with a worksheet that has no rows.
bool loadMixWorksheet(Files& files, const std::string& given, MixWorksheet& ws, Problems& p) {
    LoadedMix mix;
    if (!loadNamedMix(files, given, mix, p)) return false;
    MenuReader items(files);
    items.remember();
    CostingFiles costing(files);
    costing.remember();
    std::vector<WorksheetInput> in;
    for (size_t i = 0; i < mix.entries.size(); ++i) {
        const MixEntry& e = mix.entries[i];
        MixLine l = mixLine(e, items, costing);
        if (l.broken()) {
            // Figures that cannot be had would misplace every other plate.
            noteBroken(p, mix, i, l, items, costing, "left out");
            continue;
        }
        in.push_back({currentDescription(items, e.menuNum), e.menuNum, l.qtyTenths,
                      double(l.unitCost), l.priceCents, l.revenueCents, l.foodCostCents});
    }
    // This is the name found in the directory, which can differ from the one given in its
    // extension.
    ws.file = mix.name;
    ws.sheet = menuWorksheet(in);
    return true;
}

WorksheetRowTexts worksheetRowTexts(const WorksheetRow& r) {
    WorksheetRowTexts x;
    x.sold = tenthsText(r.in.soldTenths);
    x.mixPct = fixedText(r.mixPct, 1);
    // Narrowed to single precision before rounding, as the CSV of analyseMix does with the same
    // value.
    x.unitCost = fixedSingleText(float(r.in.unitCost), 2);
    x.price = moneyText(r.in.priceCents);
    x.cm = fixedText(r.cm, 2);
    x.foodCost = moneyText(r.in.foodCostCents);
    x.revenue = moneyText(r.in.revenueCents);
    x.totalCm = moneyText(r.cmCents);
    // With no revenue there is nothing to take a percentage of, so the text is left unset; the CSV
    // leaves its cell empty on the same test.
    if (r.in.revenueCents) x.foodCostPct = fixedText(r.foodCostPct, 1);
    x.cmClass = r.highCm ? "High" : "Low";
    x.mmClass = r.highMm ? "High" : "Low";
    x.cls = menuClassName(r.cls);
    return x;
}

WorksheetTotalTexts worksheetTotalTexts(const Worksheet& w) {
    // Filled by position, so the order must follow the declaration of WorksheetTotalTexts. All of
    // these are texts, and two that changed places would still compile.
    return {tenthsText(w.soldTenths),        moneyText(w.revenueCents),
            moneyText(w.foodCostCents),      fixedText(w.foodCostPct, 1),
            moneyText(w.cmCents),            fixedText(w.averageCm, 2),
            fixedText(w.mmThresholdPct, 1)};
}

// Both forms are made from the same worksheet, the CSV from its numbers and the printed table from
// the texts of worksheetRowTexts. When loading fails, nothing is written.
void analyseMix(Files& files, const std::string& mixFile, bool csv, Output& out, Problems& p) {
    MixWorksheet mix;
    if (!loadMixWorksheet(files, mixFile, mix, p)) return;
    const Worksheet& w = mix.sheet;
    if (csv) {
        out.put(csvHeader({"Menu item", "Description", "Sold", "Menu mix %", "Item food cost",
                           "Selling price", "Item CM", "Total cost", "Total revenue", "Total CM",
                           "Food cost %", "CM category", "MM category", "Classification"}));
        CsvRow row;
        for (const auto& r : w.rows) {
            row.integer(r.in.menuNum).text(r.in.descrip).number(double(r.in.soldTenths) / 10.0, 1);
            row.number(r.mixPct, 1).single(float(r.in.unitCost), 2).cents(r.in.priceCents).number(r.cm, 2);
            row.cents(r.in.foodCostCents).cents(r.in.revenueCents).cents(r.cmCents);
            // The cell is put either way; without it the three categories after it would move one
            // column to the left.
            if (r.in.revenueCents)
                row.number(r.foodCostPct, 1);
            else
                row.empty();
            row.text(r.highCm ? "High" : "Low")
                .text(r.highMm ? "High" : "Low")
                .text(menuClassName(r.cls));
            out.put(row.end());
        }
        // Fills the same fourteen columns as the rows. The menu mix shares make up 100, or 0 when
        // no entry could be used; item food cost and selling price have no total.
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
        // The three empty cells stand under the two categories and the classification.
        row.number(w.foodCostPct, 1).empty().empty().empty();
        out.put(row.end());
        return;
    }
    // The count is of rows in the worksheet, so entries left out as broken are not in it.
    std::string t = "Menu engineering worksheet: " + mix.file + ", " +
                    std::to_string(w.rows.size()) + " menu items\n\n";
    // Each heading has the width of its cell in the rows below; a width changed here must be
    // changed there too.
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
    for (const auto& r : w.rows) {
        const WorksheetRowTexts x = worksheetRowTexts(r);
        // The CM category gets two leading blanks, as its heading has, to part it from the number
        // before it.
        t += tableLine({{utf8Text(r.in.descrip), -25},
                        {x.sold, 8},
                        {x.mixPct, 7},
                        {x.unitCost, 8},
                        {x.price, 9},
                        {x.cm, 8},
                        {x.foodCost, 11},
                        {x.revenue, 11},
                        {x.totalCm, 11},
                        {std::string("  ") + x.cmClass, -7},
                        {x.mmClass, -5},
                        {x.cls, -9}});
    }
    const WorksheetTotalTexts x = worksheetTotalTexts(w);
    t += "\nItems sold:                 " + x.sold + "\n";
    t += "Total revenue:              " + x.revenue + "\n";
    t += "Total food cost:            " + x.foodCost + "\n";
    t += "Food cost %:                " + x.foodCostPct + "\n";
    t += "Total contribution margin:  " + x.cm + "\n";
    t += "Average CM:                 " + x.averageCm + "\n";
    // By the rule printed here, ten items have an equal share of 10 % each, and a high menu mix
    // starts at 7.0 %.
    t += "High MM % from:             " + x.mmThresholdPct + " (70 % of an equal share)\n";
    out.put(t);
}
