/*
 * Runs the form for a recipe's texts, quantity, yield and notes beside a fixed batch cost. fill
 * turns the record into field texts and a cost formula, and take turns the fields back into a
 * record. runRecipeForm passes take and a step hook to runRecordForm, and the hook keeps the unit
 * labels in line with the usage unit typed.
 */
#include "recipes/recipform.h"

#include <string>

#include "catalog/itemform.h"
#include "catalog/itemscreen.h"
#include "catalog/listing.h"
#include "console/platform/console.h"
#include "console/text/numtext.h"
#include "forms/conversions.h"
#include "kitchen/costing.h"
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
static_assert(kDescrip == 1, "the item form runner finds the description in field 1");

using Form = ScreenForm;

constexpr ItemFormDesc kForm{"recipe-form", "The recipe must have a description before saving.",
                              "The recipe was NOT saved: RECIPE.DAT could not be written."};
// The pairs serve both ways: showTexts fills the fields from them and takeTexts reads them back,
// so a text field listed here is both shown and saved.
constexpr FormText<Recipe> kTexts[] = {{kDescrip, &Recipe::descrip}, {kDept, &Recipe::dept},
                                       {kUsedBy, &Recipe::usedBy},    {kNote1, &Recipe::note1},
                                       {kNote2, &Recipe::note2},      {kNote3, &Recipe::note3}};

// The three labels that name the usage unit.
void setLabels(Form& f, const std::string& unit) {
    f.set(kUString, unit + "(s) per batch (gross)");
    f.set(kUStringNet, unit + "(s) per batch (net)");
    f.set(kCString, "Cost per net usable " + unit);
}

void fill(Form& f, const RecipeBytes& buffer, float batchCost, bool isNew) {
    // The batch cost goes into the formula as a number: it does not change
    // while the form runs.
    f.setFormula(kUCost, singleText(batchCost, true) + "/ RQty / (RYield / 100.00)");
    const std::string zero = singleText(0, true);
    // A new recipe's buffer is not decoded: the texts and unit labels start blank and the numbers
    // at 0.
    if (isNew) {
        showTexts<Recipe>(f, nullptr, kTexts);
        for (int field : {kUString, kUStringNet, kCString}) f.set(field, "");
        for (int field : {kTotl, kQty, kYield, kQtyNet, kUCost}) f.set(field, zero);
        return;
    }
    const Recipe r = decodeRecord<Recipe>(buffer);
    showTexts(f, &r, kTexts);
    const float qty = r.qty, yield = r.yield;
    f.set(kTotl, singleText(batchCost, true));
    // An unusable stored number is shown as 0. As take reads the field back, a save then stores 0
    // unless something else is typed.
    f.set(kQty, singleText(usableOrZero(qty, StoredNumber::RecipeQty), true));
    f.set(kYield, singleText(usableOrZero(yield, StoredNumber::RecipeYield), true));
    f.set(kQtyNet, singleText(recipeNetQty(qty, yield), true));
    f.set(kUCost, singleText(recipeNetUnitCost(batchCost, qty, yield), true));
    setLabels(f, trimRight(r.usedBy));
}

// The record as the form's texts say; the lines stay as they are.
void take(const Form& f, RecipeBytes& buffer, int32_t recordNo) {
    Recipe r = decodeRecord<Recipe>(buffer);
    takeTexts(f, r, kTexts);
    bool error = false;
    r.qty = float(parseNumber(f.text(kQty), error));
    error = false;
    r.yield = float(readLeadingNumber(trimBoth(f.text(kYield)), error));
    // The record's own number marks its slot as in use, since a free slot holds 0 there.
    r.recipNum = recordNo;
    buffer = encodeRecord(r);
}

} // namespace

bool runRecipeForm(RecipeBytes& buffer, float batchCost, int32_t recordNo, bool isNew, const CatalogContext& ctx) {
    Form f("recipe");
    fill(f, buffer, batchCost, isNew);
    // A changed field left draws the form afresh; the usage unit's three labels follow it.
    auto afterStep = [&](ScreenForm& form) {
        const FormState& s = form.state;
        // Nothing is redrawn while the cursor stays in the changed field.
        if (!s.fieldChanged || s.current == s.previous) return false;
        if (s.previous == kUsedBy) {
            setLabels(form, trimBoth(form.text(kUsedBy)));
            // Blanks the old labels so that a shorter unit leaves no letters of a longer one
            // behind. A unit of 7 characters makes a longest label of 28, within the 30 blanked.
            for (int row : {14, 16, 17}) writeAt(ctx.con, std::string(30, ' '), row, 34, ctx.colors.screenAttr);
        }
        form.init = kFormDraw;
        return false;
    };
    return runRecordForm<Recipe>(kForm, f, buffer, recordNo, take, afterStep, ctx);
}
