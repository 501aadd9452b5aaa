// The CSV exports of the command line. Costs come from the costing of the
// recipe and menu item screens; numbers carry the decimals the screens show.
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/clicmds.h"
#include "app/clifiles.h"
#include "app/csv.h"
#include "kitchen/records.h"
#include "kitchen/costing.h"
#include "kitchen/costtables.h"
#include "kitchen/linetexts.h"
#include "storage/bytes.h"

// Without a file system the text stays in buf for the caller to read. After a failure buf is still
// emptied, so a long export does not pile up in memory; failed stays set and later text is dropped
// unwritten.
void Output::flush() {
    if (!fs || buf.empty()) return;
    for (size_t done = 0; done < buf.size() && !failed;) {
        // A write may take less than it was given, so the next one starts where it stopped: if
        // 65536 of 70000 bytes went out, the remaining 4464 follow.
        const ssize_t w = fs->write(fd, buf.data() + done, buf.size() - done);
        // A return of 0 counts as a failure too, as otherwise this loop might never end.
        if (w <= 0) failed = true;
        else done += size_t(w);
    }
    buf.clear();
}

namespace {

// The word for the Problem column, empty for a sound line. The return after the switch answers a
// value outside the enumeration.
const char* faultWord(RecordFault f) {
    switch (f) {
    case RecordFault::None:
        return "";
    case RecordFault::OutOfRange:
        return "missing";
    case RecordFault::FreeSlot:
        return "deleted";
    case RecordFault::Damaged:
        return "damaged";
    }
    return "";
}

// A stored number the screens cannot use is an empty cell (so is a blank,
// a field never filled in); the record is still exported, and named.
double cell(double v, StoredNumber field) {
    // NaN stands for "no value" on the way to the row, so the cell keeps its place and the columns
    // after it do not shift.
    return usableNumber(v, field) ? v : std::nan("");
}
// Stored singles stay float for CsvRow::single, while doubles go through the overload above to
// CsvRow::number.
float cell(float v, StoredNumber field) {
    return usableNumber(v, field) ? v : std::nanf("");
}

// The end of a note on a damaged number, where that number has a cell of its own in the export.
// The line exports of recipes and menu items word it differently.
constexpr std::string_view kExportedEmpty = "exported empty";

// What a line export keeps of each record a pass reads: the texts its lines
// show, and only when lines are exported.
RecordSeen keptTexts(bool lines, LineTextPool& pool, void (*add)(LineTextPool&, int32_t, const uint8_t*)) {
    // An empty function tells the pass to keep nothing. The other one holds the pool by reference,
    // so the pool must outlive the pass that calls it.
    if (!lines) return {};
    return [&pool, add](int32_t recNo, const uint8_t* rec) { add(pool, recNo, rec); };
}

// A line's description and department, its quantity, and its usage unit:
// the texts empty when the line names no record in use.
void sourceTexts(CsvRow& row, const LineText& source, float qty) {
    // Both branches must fill the same number of cells, four in all with the quantity, or the
    // costs that follow would land under the wrong headings. The quantity belongs to the line
    // itself and is written even when its source is not found.
    if (source.found) row.text(source.descr()).text(source.dept);
    else row.empty().empty();
    row.single(qty, 2);
    if (source.found) row.text(source.usedBy);
    else row.empty();
}

} // namespace

// When the file fails its check nothing is put, not even the header.
void exportIngredientsCsv(Files& files, Output& out, Problems& p) {
    if (!checkDataFile(files, kIngredFile, kIngredRecordLen, p)) return;
    out.put(
        csvHeader({"Number", "Description", "Vendor", "Department", "Purchase unit", "Pack unit",
                   "Pack count", "Usage unit", "Count per pack", "Yield %", "Purchase cost",
                   "Cost date", "Cost per usable unit", "Note 1", "Note 2", "Note 3"}));
    CsvRow row;
    eachInUse<Ingredient>(files, p, [&](int32_t recNo, const uint8_t* rec) {
                  using enum StoredNumber;
                  Ingredient in = decodeRecord<Ingredient>(rec);
                  // These are the same five numbers the row passes through cell(). One added there
                  // but not here would leave an empty cell that no note explains.
                  noteDamaged(p, kIngredFile, "ingredient", recNo, quotedText(stored<&Ingredient::descr>(rec)),
                              {{PackCount, in.packCnt},
                               {CountPerPack, in.cntPerPk},
                               {Yield, in.yield},
                               {PurchaseCost, in.purcCost},
                               {UnitCost, in.unitCost}},
                              kExportedEmpty);
                  // The cells must follow the header's order, sixteen of them. The second argument
                  // of single and number is the count of decimals.
                  row.integer(recNo)
                      .text(in.descr)
                      .text(in.vendor)
                      .text(in.dept)
                      .text(in.purcUnit)
                      .text(in.packUnit)
                      .single(cell(in.packCnt, PackCount), 2)
                      .text(in.usedBy)
                      .single(cell(in.cntPerPk, CountPerPack), 2)
                      .single(cell(in.yield, Yield), 1)
                      .number(cell(in.purcCost, PurchaseCost), 2)
                      .date(in.costDate)
                      .number(cell(in.unitCost, UnitCost), 4)
                      .text(in.note1)
                      .text(in.note2)
                      .text(in.note3);
                  out.put(row.end());
              });
}

// With lines there is a row for each line present, so a recipe without any gives no row; otherwise
// there is one row per recipe. The checks stop at the first file that fails, before any header is
// written.
void exportRecipesCsv(Files& files, Output& out, Problems& p, bool lines) {
    if (!checkDataFile(files, kRecipeFile, kRecipeRecordLen, p) ||
        !checkDataFile(files, kIngredFile, kIngredRecordLen, p))
        return;
    if (lines)
        out.put(csvHeader({"Recipe", "Recipe description", "Line", "Ingredient",
                           "Ingredient description", "Department", "Quantity", "Usage unit",
                           "Unit cost", "Line cost", "Problem"}));
    else
        out.put(csvHeader({"Number", "Description", "Department", "Usage unit", "Gross quantity",
                           "Yield %", "Net quantity", "Batch cost", "Cost per net usable unit",
                           "Lines", "Broken lines", "Note 1", "Note 2", "Note 3"}));
    // Costs from one pass over INGRED.DAT; the texts the lines show of their
    // ingredients kept from the same pass.
    CostTables tables;
    // Filled by the pass below and only read while the rows are made, so it must be complete
    // before they start. It stays empty when no lines are asked for.
    LineTextPool ingredientTexts;
    // The false leaves out the pass over RECIPE.DAT, which the menu export needs and this one does
    // not.
    buildCostTables(files, tables, false, keptTexts(lines, ingredientTexts, addIngredientTexts));
    // Each record's rows made on all cores, from the tables and the texts alone.
    rowsOfEachInUse<Recipe>(files, p, out, [&](int32_t recNo, const uint8_t* rec, RowsPart& part) {
            using enum StoredNumber;
            // Notes and text go into this part, not into p and out, because records are worked on
            // by several cores at once.
            Problems& noted = part.problems;
            CsvRow& row = part.row;
            CostingFiles costing(files, tables);
            RecipeCost c = costRecipe(rec, costing);
            std::string descr = std::string(stored<&Recipe::descrip>(rec));
            Recipe r = decodeRecord<Recipe>(rec);
            // A line row has no cell for the recipe's own quantity or yield, so "exported empty"
            // would be untrue there.
            const std::string_view then = lines ? "its lines are costed without it" : kExportedEmpty;
            // The second note is for numbers that pass one by one yet are too small together to
            // cost a net unit. It is tried only when the first found nothing, so a recipe is not
            // named twice for the same figures.
            if (!noteDamaged(noted, kRecipeFile, "recipe", recNo, quotedText(descr),
                             {{RecipeQty, r.qty}, {RecipeYield, r.yield}}, then) &&
                !c.usableFigures)
                noted.add(std::string(kRecipeFile) + ": recipe " + std::to_string(recNo) + " " + quotedText(descr) +
                      " holds a quantity and yield % too small to cost a net unit; " + std::string(then));
            int shown = 0;
            for (int i = 0; i < kRecipeLines; ++i) {
                const RecipeLineCost& l = c.line[size_t(i)];
                if (!l.present()) continue;
                ++shown;
                // Noted before the test of lines, so the export of one row per recipe names its
                // broken lines as well.
                if (l.broken())
                    noted.add(std::string(kRecipeFile) + ": recipe " + std::to_string(recNo) + " " +
                          quotedText(stored<&Recipe::descrip>(rec)) + ", line " +
                          std::to_string(shown) + ": " +
                          faultText(l.fault, l.damaged, "ingredient", l.ingrNum, kIngredFile) + "; costed 0");
                if (!lines) continue;
                // An ingredient that was not kept comes back with found false, and sourceTexts
                // then leaves its texts empty.
                const LineText in = ingredientTexts.find(l.ingrNum);
                row.integer(recNo).text(descr).integer(shown).integer(l.ingrNum);
                sourceTexts(row, in, cell(l.qty, LineQty));
                row.number(l.unitCost, 4).number(l.cost, 4).text(faultWord(l.fault));
                part.text += row.end();
            }
            // The return has to wait until after the loop, which also collects the notes on broken
            // lines.
            if (lines) return;
            row.integer(recNo).text(r.descrip).text(r.dept).text(r.usedBy);
            // The stored quantity and yield go through cell(); the figures after them are
            // costRecipe's results, written as it gives them.
            row.single(cell(r.qty, RecipeQty), 1).single(cell(r.yield, RecipeYield), 1);
            row.single(c.netQty, 1)
                .single(c.batch, 4)
                .single(c.netUnitCost, 4)
                .integer(c.lines)
                .integer(c.broken);
            row.text(r.note1).text(r.note2).text(r.note3);
            part.text += row.end();
        });
}

// All three files are needed whichever form is asked for, since a menu item's lines may name
// recipes as well as ingredients, and recipes are costed from ingredients.
void exportMenuCsv(Files& files, Output& out, Problems& p, bool lines) {
    if (!checkDataFile(files, kMenuFile, kMenuRecordLen, p) ||
        !checkDataFile(files, kRecipeFile, kRecipeRecordLen, p) ||
        !checkDataFile(files, kIngredFile, kIngredRecordLen, p))
        return;
    if (lines)
        out.put(csvHeader({"Menu item", "Menu item description", "Line", "Source", "Number",
                           "Description", "Department", "Quantity", "Usage unit", "Unit cost",
                           "Line cost", "Problem"}));
    else
        out.put(csvHeader({"Number", "Description", "Department", "Price", "Price date",
                           "Total food cost", "Food cost %", "Gross profit $", "Gross profit %",
                           "Desired gross profit $", "Required price for gross profit $",
                           "Desired gross profit %", "Required price for gross profit %", "Lines",
                           "Broken lines", "Note 1", "Note 2", "Note 3"}));
    // Costs from one pass over INGRED.DAT and one over RECIPE.DAT; the texts
    // the lines show of their ingredients and recipes kept from the same passes.
    CostTables tables;
    // Two pools, because recipes and ingredients are numbered apart: number 12 can be in both.
    LineTextPool ingredientTexts, recipeTexts;
    // The true adds the pass over RECIPE.DAT, which gives the costs of lines that name a recipe.
    buildCostTables(files, tables, true, keptTexts(lines, ingredientTexts, addIngredientTexts),
                    keptTexts(lines, recipeTexts, addRecipeTexts));
    // Each record's rows made on all cores, from the tables and the texts alone.
    rowsOfEachInUse<MenuItem>(files, p, out, [&](int32_t recNo, const uint8_t* rec, RowsPart& part) {
            using enum StoredNumber;
            Problems& noted = part.problems;
            CsvRow& row = part.row;
            CostingFiles costing(files, tables);
            MenuCost c = costMenuItem(rec, costing);
            // Read straight from the record's bytes, without decoding the whole item as the recipe
            // export does.
            const double price = stored<&MenuItem::currPrc>(rec), dgpDllar = stored<&MenuItem::dgpDllar>(rec);
            const float dgpPrcnt = stored<&MenuItem::dgpPrcnt>(rec);
            const std::string_view descr = stored<&MenuItem::descrip>(rec);
            // It is given the costed item c, and it is the one place here that adds notes; the
            // loop over the lines below adds none.
            noteMenuItemProblems(noted, recNo, rec, c, lines ? "its lines are costed without it" : kExportedEmpty);
            if (!lines) {
                // Works from the unrounded total, so the rounding to four decimals in the total's
                // own cell does not carry into the percentages or required prices.
                MenuFigures f = menuFigures(c.total, rec);
                row.integer(recNo).text(descr).text(stored<&MenuItem::dept>(rec));
                // The stored price and the two desired profits pass through cell(); the figures
                // worked out from them are written as menuFigures returns them.
                row.number(cell(price, Price), 2).date(stored<&MenuItem::priceDate>(rec));
                row.single(c.total, 4).number(f.foodCostPct, 1).number(f.grossProfit, 4);
                row.number(f.grossProfitPct, 1).number(cell(dgpDllar, DesiredGP), 4);
                row.number(f.reqPriceDollars, 3).single(cell(dgpPrcnt, DesiredGPPct), 1);
                row.number(f.reqPricePercent, 3).integer(c.lines).integer(c.broken);
                row.text(stored<&MenuItem::note1>(rec)).text(stored<&MenuItem::note2>(rec));
                row.text(stored<&MenuItem::note3>(rec));
                part.text += row.end();
                // Can return before the loop, unlike the recipe export, as the notes are already
                // made.
                return;
            }
            int shown = 0;
            for (int i = 0; i < kMenuLines; ++i) {
                const MenuLineCost& l = c.line[size_t(i)];
                if (!l.present()) continue;
                ++shown;
                // The number alone does not tell which file it belongs to, so the line's kind
                // picks the pool here and fills the Source cell below.
                const LineText src = (l.isRecipe() ? recipeTexts : ingredientTexts).find(l.num);
                row.integer(recNo).text(descr).integer(shown);
                row.text(l.isRecipe() ? "Recipe" : "Ingredient").integer(l.num);
                sourceTexts(row, src, cell(l.qty, LineQty));
                row.number(l.unitCost, 4).number(l.cost, 4).text(faultWord(l.fault));
                part.text += row.end();
            }
        });
}
