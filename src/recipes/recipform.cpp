#include "recipes/recipform.h"

#include <string>

#include "catalog/itemform.h"
#include "catalog/itemscreen.h"
#include "catalog/listing.h"
#include "console/platform/console.h"
#include "console/text/numtext.h"
#include "forms/conversions.h"
#include "recipes/recipcost.h"
#include "storage/bytes.h"
#include "storage/fields.h"

namespace {

// Field numbers of the form.
enum : int {
    kDescrip = 1,
    kDept,
    kUsedBy,
    kTotl,
    kUString,
    kQty,
    kYield,
    kUStringNet,
    kQtyNet,
    kCString,
    kUCost,
    kNote1,
    kNote2,
    kNote3,
};

using Form = ScreenForm;

void setText(Form& f, int field, std::string_view s) {
    f.set(field, s);
}

const std::string& text(const Form& f, int field) {
    return f.text(field);
}

// The three labels that name the usage unit.
void setLabels(Form& f, const std::string& unit) {
    setText(f, kUString, unit + "(s) per batch (gross)");
    setText(f, kUStringNet, unit + "(s) per batch (net)");
    setText(f, kCString, "Cost per net usable " + unit);
}

void fill(Form& f, const RecipeBytes& buffer, float batchCost, bool isNew) {
    const std::string zero = singleText(0, true);
    if (isNew) {
        for (int field : {kDescrip, kDept, kUsedBy, kUString, kUStringNet, kCString, kNote1,
                          kNote2, kNote3})
            setText(f, field, "");
        for (int field : {kTotl, kQty, kYield, kQtyNet, kUCost}) setText(f, field, zero);
        return;
    }
    const Recipe r = decodeRecord<Recipe>(buffer);
    setText(f, kDescrip, r.descrip);
    setText(f, kDept, r.dept);
    setText(f, kUsedBy, r.usedBy);
    setText(f, kNote1, r.note1);
    setText(f, kNote2, r.note2);
    setText(f, kNote3, r.note3);
    const float qty = r.qty, yield = r.yield;
    setText(f, kTotl, singleText(batchCost, true));
    setText(f, kQty, singleText(usableOrZero(qty, StoredNumber::RecipeQty), true));
    setText(f, kYield, singleText(usableOrZero(yield, StoredNumber::RecipeYield), true));
    setText(f, kQtyNet, singleText(recipeNetQty(qty, yield), true));
    setText(f, kUCost, singleText(recipeNetUnitCost(batchCost, qty, yield), true));
    setLabels(f, trimRight(r.usedBy));
}

// The record as the form's texts say; the lines stay as they are.
void takeTexts(const Form& f, RecipeBytes& buffer, int32_t recordNo) {
    Recipe r = decodeRecord<Recipe>(buffer);
    r.descrip = text(f, kDescrip);
    r.dept = text(f, kDept);
    r.usedBy = text(f, kUsedBy);
    bool error = false;
    r.qty = float(parseNumber(text(f, kQty), error));
    error = false;
    r.yield = float(readLeadingNumber(trimBoth(text(f, kYield)), error));
    r.note1 = text(f, kNote1);
    r.note2 = text(f, kNote2);
    r.note3 = text(f, kNote3);
    r.recipNum = recordNo;
    buffer = encodeRecord(r);
}

} // namespace

bool runRecipeForm(RecipeBytes& buffer, float batchCost, int32_t recordNo, bool isNew, const CatalogContext& ctx) {
    Form f("recipe");
    fill(f, buffer, batchCost, isNew);
    // The batch cost goes into the formula as a number: it does not change
    // while the form runs.
    f.setFormula(kUCost, singleText(batchCost, true) + "/ RQty / (RYield / 100.00)");

    ItemFormSpec how;
    how.screenName = "recipe-form";
    how.descrField = kDescrip;
    how.noDescription = "The recipe must have a description before saving.";
    how.afterStep = [&](ScreenForm& form) {
        const FormState& state = form.state;
        if (state.fieldChanged && state.current != state.previous) {
            if (state.previous == kUsedBy) {
                setLabels(form, trimBoth(text(form, kUsedBy)));
                for (int row : {14, 16, 17})
                    writeAt(ctx.con, std::string(30, ' '), row, 34, ctx.colors.screenAttr);
            }
            form.init = kFormDraw;
        }
        return false;
    };
    return runRecordForm<Recipe>(how, f, buffer, recordNo, takeTexts, "The recipe was NOT saved: RECIPE.DAT could not be written.",
                         ctx);
}
