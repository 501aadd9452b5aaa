// A form of data/forms run over its stored screen: the screen saved, the
// stored screen shown, the form stepped until its caller is done with it,
// the editor reset and the screen back as it was. The quantity windows, the
// item forms, the print screens and the other small windows all run here.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "catalog/context.h"
#include "forms/formdefs.h"
#include "forms/formstate.h"

struct ScreenForm {
    FieldTable table;
    FieldValues values;
    FormState state;
    int16_t init = kFormDraw; // the next step draws the form afresh while it is kFormDraw

    // The form definition of that name (data/forms), loaded.
    explicit ScreenForm(std::string_view formName);
    // The field's text, fitted to its width.
    void set(int field, std::string_view text);
    const std::string& text(int field) const { return values.text[size_t(field)]; }
    // The number its text reads as (parseNumber).
    double number(int field) const;
    // A formula given as text, prepared against the table.
    void setFormula(int field, std::string formula);
    // The fields of the running section as the form engine checks a typed
    // value: true when every one can be stored; else the first that cannot
    // is entered with its message.
    bool fieldsValid(const CatalogContext& ctx);
};

// What the caller makes of a step.
enum class FormNext { Go, Done };

// Saves the whole screen, shows the stored screen (then whatever shown draws
// beside it, a shadow), and steps the form, handing every step to onStep
// until it says Done. The editor is then reset, the cursor goes to row 1,
// column 1, hidden, and the screen comes back.
void runScreenForm(ScreenForm& form, std::string_view screenName,
                   const std::function<FormNext(ScreenForm&)>& onStep, const CatalogContext& ctx,
                   const std::function<void()>& shown = {});
