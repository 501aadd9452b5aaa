/*
 * Loads a form's definition, gives access to its fields by number and runs it as a loop over a
 * stored screen. runScreenForm alternates one editor step with one call of onStep. Both work on
 * the same ScreenForm, so what the callback changes in it is there for the next step.
 */
#include "catalog/formscreen.h"

#include <vector>

#include "console/platform/console.h"
#include "console/screen/scrndisp.h"
#include "console/text/trim.h"
#include "forms/conversions.h"
#include "forms/formedit.h"
#include "forms/formload.h"
#include "forms/qscalc.h"

ScreenForm::ScreenForm(std::string_view formName) {
    loadForm(formDefinitionText(formName), table, values);
}

void ScreenForm::set(int field, std::string_view s) {
    values.text[size_t(field)] = padTo(s, displayWidth(table[size_t(field)]));
}

double ScreenForm::number(int field) const {
    // The error flag is dropped here, so the caller is not told when the text is no number.
    bool error = false;
    return parseNumber(text(field), error);
}

void ScreenForm::setFormula(int field, std::string formula) {
    std::string& f = values.formula[size_t(field)];
    f = std::move(formula);
    tokenizeFormula(f, table);
}

bool ScreenForm::fieldsValid(const CatalogContext& ctx) {
    return checkFormFields(ctx.con, values, table, state, ctx.colors) == 0;
}

void runScreenForm(ScreenForm& form, std::string_view screenName,
                   const std::function<FormNext(ScreenForm&)>& onStep, const CatalogContext& ctx,
                   const std::function<void()>& shown) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, screenName, ctx.displayMode);
    // Runs after the stored screen, which would otherwise cover it, and before the form's first
    // step.
    if (shown) shown();
    do editFormStep(ctx.con, form.values, form.table, form.state, ctx.colors, form.init);
    while (onStep(form) == FormNext::Go);
    resetFormEditor(ctx.con, form.state);
    locate(ctx.con, 1, 1, false);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}
