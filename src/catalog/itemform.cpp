#include "catalog/itemform.h"

#include <vector>

#include "console/platform/console.h"
#include "console/platform/keys.h"
#include "console/screen/msgbox.h"
#include "console/screen/scrndisp.h"
#include "forms/conversions.h"
#include "forms/formedit.h"
#include "forms/formload.h"
#include "forms/qscalc.h"
#include "storage/fields.h"
#include "storage/randomio.h"

void ItemForm::set(int field, std::string_view s) {
    values.text[size_t(field)] = padTo(s, displayWidth(table[size_t(field)]));
}

double ItemForm::number(int field) const {
    bool error = false;
    return parseNumber(text(field), error);
}

void ItemForm::setFormula(int field, std::string formula) {
    std::string& f = values.formula[size_t(field)];
    f = std::move(formula);
    tokenizeFormula(f, table);
}

void loadItemForm(ItemForm& form, std::string_view formName) {
    loadForm(formDefinitionText(formName), form.table, form.values);
}

bool runItemForm(const ItemFormSpec& how, ItemForm& form, const CatalogContext& ctx) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, how.screenName, how.displayMode);

    FormState state;
    int16_t init = kFormDraw;
    bool done = false;
    for (;;) {
        editFormStep(ctx.con, form.values, form.table, state, ctx.colors, init);
        if (how.afterStep && how.afterStep(form, state, init)) continue;
        if (state.key == kKeyF6) {
            if (trimBoth(form.text(how.descrField)).empty()) {
                showWarning(ctx.con, 11, how.noDescription, 54, ctx.colors);
                continue;
            }
            if (!how.save(form)) continue;
            done = true;
            break;
        }
        if (state.key == kKeyEsc) break;
    }
    resetFormEditor(ctx.con, state);
    locate(ctx.con, 1, 1, false);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    return done;
}

bool saveItemRecord(const RecordFile& file, int32_t recordNo, const uint8_t* record,
                    std::string_view failedText, const CatalogContext& ctx) {
    if (saveRecord(ctx.files, file.name, recordNo, record, file.recordLen)) return true;
    showWarning(ctx.con, 11, {failedText, 40}, 90, ctx.colors);
    return false;
}
