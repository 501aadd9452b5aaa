#include "catalog/complines.h"

#include <cmath>
#include <vector>

#include "console/platform/console.h"
#include "console/text/numtext.h"
#include "forms/conversions.h"
#include "catalog/formscreen.h"

namespace {
// These numbers index the form's value columns directly, so their order must match the fields and
// buttons of the stored definition.
enum : int { kDescrField = 1, kUsedByField, kQtyField, kSaveButton, kEscButton };
}

int usedLineCount(const std::array<int32_t, kComponentSlots>& numbers) {
    int n = 0;
    for (int32_t v : numbers)
        if (v != 0) ++n;
    return n;
}

std::optional<float> runQuantityForm(const QuantityForm& q, float qty, const CatalogContext& ctx) {
    ScreenForm form(q.formName);
    FieldValues& values = form.values;
    auto set = [&](std::vector<std::string>& column, int field, std::string_view text) {
        if (size_t(field) < column.size()) column[size_t(field)] = std::string(text);
    };
    set(values.text, kDescrField, q.descr);
    set(values.text, kUsedByField, q.usedBy);
    // A quantity that is no number starts the form as 0; one out of range
    // shows as it is and is refused until mended.
    set(values.text, kQtyField, singleText(std::isfinite(qty) ? qty : 0, true));
    set(values.help, kQtyField, q.qtyHelp);
    set(values.help, kSaveButton, q.saveHelp);
    set(values.help, kEscButton, q.escHelp);
    form.state.current = kQtyField;

    std::optional<float> typed;
    runScreenForm(
        form, q.screenName,
        [&](ScreenForm& f) {
            if (f.state.key == kKeyEsc) return FormNext::Done;
            // A quantity loaded from a damaged file is checked like a typed one.
            if (f.state.key != kKeyF6 || !f.fieldsValid(ctx)) return FormNext::Go;
            bool error = false;
            double v = size_t(kQtyField) < f.values.text.size() ? parseNumber(f.values.text[kQtyField], error) : 0;
            typed = error ? 0.0f : float(v);
            return FormNext::Done;
        },
        ctx);
    return typed;
}
