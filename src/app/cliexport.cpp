// The CSV exports of the command line. Costs come from the costing of the
// recipe and menu item screens; numbers carry the decimals the screens show.
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/clicmds.h"
#include "app/clifiles.h"
#include "app/csv.h"
#include "ingredients/ingrread.h"
#include "menuitems/menucost.h"
#include "recipes/recipcost.h"
#include "storage/bytes.h"

void Output::flush() {
    if (!fs || buf.empty()) return;
    for (size_t done = 0; done < buf.size() && !failed;) {
        const ssize_t w = fs->write(fd, buf.data() + done, buf.size() - done);
        if (w <= 0) failed = true;
        else done += size_t(w);
    }
    buf.clear();
}

namespace {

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

// A stored number that is no number (NaN or infinite) is damage the screens
// pass over as blank or 0: it is named, and the record is still exported.
void noteNoNumbers(Problems& p, const char* file, const char* kind, int32_t recNo,
                   const uint8_t* rec, int descrAt, int descrLen,
                   std::initializer_list<std::pair<const char*, double>> fields) {
    std::string bad;
    for (const auto& [name, v] : fields)
        if (!std::isfinite(v)) bad += (bad.empty() ? "" : ", ") + std::string(name);
    if (!bad.empty())
        p.add(std::string(file) + ": " + kind + " " + std::to_string(recNo) + " " +
              quotedText(rec, descrAt, descrLen) + " holds no number in: " + bad + "; exported empty");
}

} // namespace

void exportIngredientsCsv(Files& files, Output& out, Problems& p) {
    if (!checkDataFile(files, kIngredFile, kIngredRecordLen, p)) return;
    out.put(
        csvHeader({"Number", "Description", "Vendor", "Department", "Purchase unit", "Pack unit",
                   "Pack count", "Usage unit", "Count per pack", "Yield %", "Purchase cost",
                   "Cost date", "Cost per usable unit", "Note 1", "Note 2", "Note 3"}));
    CsvRow row;
    eachInUse(files, kIngredFile, kIngredRecordLen, ingr::kIngrNumAt, p,
              [&](int32_t recNo, const uint8_t* rec) {
                  Ingredient in = decodeIngredient(rec);
                  noteNoNumbers(p, kIngredFile, "ingredient", recNo,
                                rec, ingr::kDescrAt, ingr::kDescrLen,
                                {{"pack count", in.packCnt},
                                 {"count per pack", in.cntPerPk},
                                 {"yield %", in.yield},
                                 {"purchase cost", in.purcCost},
                                 {"cost per usable unit", in.unitCost}});
                  row.integer(recNo)
                      .text(in.descr)
                      .text(in.vendor)
                      .text(in.dept)
                      .text(in.purcUnit)
                      .text(in.packUnit)
                      .single(in.packCnt, 2)
                      .text(in.usedBy)
                      .single(in.cntPerPk, 2)
                      .single(in.yield, 1)
                      .number(in.purcCost, 2)
                      .date(in.costDate)
                      .number(in.unitCost, 4)
                      .text(in.note1)
                      .text(in.note2)
                      .text(in.note3);
                  out.put(row.end());
              });
}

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
    IngredientReader ingredients(files);
    ingredients.remember();
    CsvRow row;
    eachInUse(
        files, kRecipeFile, kRecipeRecordLen, recip::kRecipNumAt, p,
        [&](int32_t recNo, const uint8_t* rec) {
            RecipeCost c = costRecipe(rec, ingredients);
            std::string descr = getText(rec + recip::kDescripAt, recip::kDescripLen);
            int shown = 0;
            for (int i = 0; i < kRecipeLines; ++i) {
                const RecipeLineCost& l = c.line[size_t(i)];
                if (!l.present()) continue;
                ++shown;
                if (l.broken())
                    p.add(std::string(kRecipeFile) + ": recipe " + std::to_string(recNo) + " " +
                          quotedText(rec, recip::kDescripAt, recip::kDescripLen) + ", line " +
                          std::to_string(shown) + ": " +
                          faultText(l.fault, "ingredient", l.ingrNum, kIngredFile) + "; costed 0");
                if (!lines) continue;
                const uint8_t* in = ingredients.find(l.ingrNum);
                row.integer(recNo).text(descr).integer(shown).integer(l.ingrNum);
                if (in)
                    row.text(getText(in + ingr::kDescrAt, ingr::kDescrLen))
                        .text(getText(in + ingr::kDeptAt, ingr::kDeptLen));
                else
                    row.empty().empty();
                row.single(l.qty, 2);
                if (in)
                    row.text(getText(in + ingr::kUsedByAt, ingr::kUsedByLen));
                else
                    row.empty();
                row.number(l.unitCost, 4).number(l.cost, 4).text(faultWord(l.fault));
                out.put(row.end());
            }
            if (lines) return;
            Recipe r = decodeRecipe(rec);
            noteNoNumbers(p, kRecipeFile, "recipe", recNo,
                          rec, recip::kDescripAt, recip::kDescripLen,
                          {{"quantity", r.qty}, {"yield %", r.yield}});
            row.integer(recNo).text(r.descrip).text(r.dept).text(r.usedBy).single(r.qty, 1).single(
                r.yield, 1);
            row.single(c.netQty, 1)
                .single(c.batch, 4)
                .single(c.netUnitCost, 4)
                .integer(c.lines)
                .integer(c.broken);
            row.text(r.note1).text(r.note2).text(r.note3);
            out.put(row.end());
        });
}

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
    CostingFiles costing(files);
    costing.remember();
    CsvRow row;
    eachInUse(
        files, kMenuFile, kMenuRecordLen, menu::kMenuNumAt, p,
        [&](int32_t recNo, const uint8_t* rec) {
            using namespace menu;
            auto text = [&](int at, int len) {
                return std::string_view(reinterpret_cast<const char*>(rec) + at, size_t(len));
            };
            MenuCost c = costMenuItem(rec, costing);
            int shown = 0;
            for (int i = 0; i < kMenuLines; ++i) {
                const MenuLineCost& l = c.line[size_t(i)];
                if (!l.present()) continue;
                ++shown;
                if (l.broken() || l.brokenInside) {
                    std::string where = std::string(kMenuFile) + ": menu item " +
                                        std::to_string(recNo) + " " +
                                        quotedText(rec, kDescripAt, kDescripLen) + ", line " +
                                        std::to_string(shown) + ": ";
                    const char* kind = l.isRecipe() ? "recipe" : "ingredient";
                    const char* file = l.isRecipe() ? kRecipeFile : kIngredFile;
                    if (l.broken())
                        p.add(where + faultText(l.fault, kind, l.num, file) + "; costed 0");
                    else
                        p.add(where + "recipe " + std::to_string(l.num) + " has " +
                              std::to_string(l.brokenInside) + " ingredient line(s) that cost 0");
                }
                if (!lines) continue;
                const uint8_t* src =
                    l.isRecipe() ? costing.recipes.find(l.num) : costing.ingredients.find(l.num);
                row.integer(recNo).text(text(kDescripAt, kDescripLen)).integer(shown);
                row.text(l.isRecipe() ? "Recipe" : "Ingredient").integer(l.num);
                if (!src)
                    row.empty().empty();
                else if (l.isRecipe())
                    row.text(getText(src + recip::kDescripAt, recip::kDescripLen))
                        .text(getText(src + recip::kDeptAt, recip::kDeptLen));
                else
                    row.text(getText(src + ingr::kDescrAt, ingr::kDescrLen))
                        .text(getText(src + ingr::kDeptAt, ingr::kDeptLen));
                row.single(l.qty, 2);
                if (!src)
                    row.empty();
                else
                    row.text(l.isRecipe() ? getText(src + recip::kUsedByAt, recip::kUsedByLen)
                                          : getText(src + ingr::kUsedByAt, ingr::kUsedByLen));
                row.number(l.unitCost, 4).number(l.cost, 4).text(faultWord(l.fault));
                out.put(row.end());
            }
            if (lines) return;
            MenuFigures f = menuFigures(c.total, rec);
            noteNoNumbers(p, kMenuFile, "menu item", recNo,
                          rec, kDescripAt, kDescripLen,
                          {{"price", getF64(rec + kCurrPrcAt)},
                           {"desired gross profit $", getF64(rec + kDGPDllarAt)},
                           {"desired gross profit %", getF32(rec + kDGPPrcntAt)}});
            row.integer(recNo).text(text(kDescripAt, kDescripLen)).text(text(kDeptAt, kDeptLen));
            row.number(getF64(rec + kCurrPrcAt), 2).date(getI16(rec + kPriceDateAt));
            row.single(c.total, 4).number(f.foodCostPct, 1).number(f.grossProfit, 4);
            row.number(f.grossProfitPct, 1).number(getF64(rec + kDGPDllarAt), 4);
            row.number(f.reqPriceDollars, 3).single(getF32(rec + kDGPPrcntAt), 1);
            row.number(f.reqPricePercent, 3).integer(c.lines).integer(c.broken);
            row.text(text(kNote1At, kNoteLen)).text(text(kNote2At, kNoteLen));
            row.text(text(kNote3At, kNoteLen));
            out.put(row.end());
        });
}
