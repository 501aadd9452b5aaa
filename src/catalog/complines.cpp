#include "catalog/complines.h"

#include <cmath>
#include <vector>

#include "console/platform/console.h"
#include "console/text/numtext.h"
#include "console/screen/scrndisp.h"
#include "forms/conversions.h"
#include "forms/formedit.h"
#include "forms/formload.h"

namespace {
enum : int { kDescrField = 1, kUsedByField, kQtyField, kSaveButton, kEscButton };
}

int usedLineCount(const std::array<int32_t, kComponentSlots>& numbers) {
    int n = 0;
    for (int32_t v : numbers)
        if (v != 0) ++n;
    return n;
}

std::optional<float> runQuantityForm(const QuantityForm& form, float qty, const CatalogContext& ctx) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, form.screenName, ctx.displayMode);

    FieldTable table;
    FieldValues values;
    loadForm(formDefinitionText(form.formName), table, values);
    auto set = [&](std::vector<std::string>& column, int field, std::string_view text) {
        if (size_t(field) < column.size()) column[size_t(field)] = std::string(text);
    };
    set(values.text, kDescrField, form.descr);
    set(values.text, kUsedByField, form.usedBy);
    // A quantity that is no number starts the form as 0; one out of range
    // shows as it is and is refused until mended.
    set(values.text, kQtyField, singleText(std::isfinite(qty) ? qty : 0, true));
    set(values.help, kQtyField, form.qtyHelp);
    set(values.help, kSaveButton, form.saveHelp);
    set(values.help, kEscButton, form.escHelp);

    FormState state;
    state.current = kQtyField;
    int16_t init = kFormDraw;
    std::optional<float> typed;
    for (;;) {
        editFormStep(ctx.con, values, table, state, ctx.colors, init);
        if (state.key == kKeyEsc) break;
        // A quantity loaded from a damaged file is checked like a typed one.
        if (state.key == kKeyF6 && checkFormFields(ctx.con, values, table, state, ctx.colors) == 0) {
            bool error = false;
            double v = size_t(kQtyField) < values.text.size() ? parseNumber(values.text[kQtyField], error) : 0;
            typed = error ? 0.0f : float(v);
            break;
        }
    }
    resetFormEditor(ctx.con, state);
    locate(ctx.con, 1, 1, false);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    return typed;
}
