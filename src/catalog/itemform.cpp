/*
 * Turns the general form loop into an edit that ends only with a successful save or Esc, and
 * writes item records so that the kept cost tables follow the file.
 */
#include "catalog/itemform.h"

#include "catalog/costs.h"

#include <vector>

#include "console/platform/console.h"
#include "console/platform/keys.h"
#include "console/screen/msgbox.h"
#include "console/screen/scrndisp.h"
#include "forms/conversions.h"
#include "storage/fields.h"
#include "storage/randomio.h"
#include "catalog/unwritable.h"

bool runItemForm(const ItemFormDesc& how, ScreenForm& form, const FormStepHook& afterStep,
                 const std::function<bool(const ScreenForm&)>& save, const CatalogContext& ctx) {
    bool saved = false;
    runScreenForm(
        form, how.screenName,
        [&](ScreenForm& f) {
            // The hook comes first, so by returning true it keeps even Esc and F6 from the runner.
            if (afterStep && afterStep(f)) return FormNext::Go;
            if (f.state.key == kKeyEsc) return FormNext::Done;
            if (f.state.key != kKeyF6) return FormNext::Go;
            if (trimBoth(f.text(1)).empty()) {
                showWarning(ctx.con, 11, how.noDescription, 54, ctx.colors);
                return FormNext::Go;
            }
            // saved is set only here, so Esc after a failed save still returns false.
            saved = save(f);
            return saved ? FormNext::Done : FormNext::Go;
        },
        ctx);
    return saved;
}

bool saveItemRecord(const RecordFile& file, int32_t recordNo, const uint8_t* record,
                    std::string_view failedText, const CatalogContext& ctx) {
    if (saveRecord(ctx.files, file.name, recordNo, record, file.recordLen)) {
        // Told only after the write succeeded; otherwise the kept costs would differ from the
        // file.
        noteRecordWritten(ctx, file.name, recordNo, record);
        return true;
    }
    showWarning(ctx.con, 11, notWrittenText(ctx, {failedText, 40}), 90, ctx.colors);
    return false;
}
