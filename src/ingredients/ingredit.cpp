// The ingredient editor: the form engine does the typing and checking; the
// editor keeps the cost date and the unit labels current and saves with F6.
#include "ingredients/ingredit.h"

#include <optional>
#include <string>
#include <vector>

#include "catalog/costs.h"
#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "forms/conversions.h"
#include "forms/formedit.h"
#include "forms/formfile.h"
#include "forms/formload.h"
#include "console/screen/scrndisp.h"
#include "storage/dates.h"
#include "kitchen/records.h"
#include "kitchen/pricelog.h"
#include "storage/randomio.h"
#include "catalog/unwritable.h"

namespace {

// Field numbers of the ingredient form.
enum : int {
    // These numbers index both f.table and f.values.text, so their order must match the form
    // definition. They start at 1; entry 0 of the table is used below for the file number.
    kITMDESCR = 1,
    kVENDOR,
    kDEPT,
    kPURCUNIT,
    kPACKUNIT,
    kPACKCNT,
    kUSEDBY,
    kCNTPERPK,
    kYIELD,
    kPURCCOST,
    kCOSTDATE,
    kINOTE1,
    kINOTE2,
    kINOTE3,
    kINGRNUM,
    kUNITCOST,
    kSTRING,
    kSTRING2,
    kSTRING3,
    kSTRING4,
    kSTRING5
};

// Gives a reference to the field's text on the form. Changing it leaves the record bytes alone
// until storeFieldToRecord is called.
std::string& text(IngredientForm& f, int field) {
    return f.values.text[size_t(field)];
}

// Both columns belong to the field, hence the + 1: columns 10 to 14 give a width of 5.
void setText(IngredientForm& f, int field, const std::string& s) {
    const FieldDef& d = f.table[size_t(field)];
    text(f, field) = padTo(s, size_t(d.lastColumn - d.firstColumn + 1));
}

// The usage unit is trimmed so that its padding does not split the label: "LB   " and "CAN" give
// "LB(S) PER CAN".
void setUsageLabel(IngredientForm& f) {
    setText(f, kSTRING2, trimBoth(text(f, kUSEDBY)) + "(S) PER " + text(f, kPACKUNIT));
}

// The labels are copies of the unit fields, so they have to be set after those fields are loaded.
void setLabels(IngredientForm& f) {
    setText(f, kSTRING, text(f, kPURCUNIT));
    setUsageLabel(f);
    setText(f, kSTRING3, text(f, kPURCUNIT));
    setText(f, kSTRING4, text(f, kUSEDBY));
    setText(f, kSTRING5, text(f, kPURCUNIT));
}

enum class SaveResult { Saved, HistoryFailed, RecordFailed };

// Writes the form's record. A changed purchase cost goes into the price
// history first, and is taken out again when the record cannot be written.
SaveResult saveWithHistory(const CatalogContext& ctx, int32_t recordNo, IngredientForm& f) {
    const std::string& rec = f.values.record();
    std::optional<PriceChange> change;
    // The comparison reads the form's record as raw bytes of the full record length, so a shorter
    // buffer is saved without a price history entry.
    if (rec.size() >= size_t(kIngredRecordLen)) {
        IngredBytes before{};
        bool had = readWholeRecord(ctx.files, f.table[0].fileNumber, before.data(), recordNo,
                                   kIngredRecordLen);
        // With no earlier record to read, the comparison gets a null pointer instead of old bytes.
        change = priceChangeOf(had ? before.data() : nullptr, reinterpret_cast<const uint8_t*>(rec.data()),
                               priceLogNow(&ctx.con), "form");
    }
    int64_t logSize = 0;
    // The history is written first, so a failure here leaves the ingredient record untouched.
    // logSize is handed on to takeBackPriceChanges if the record write then fails.
    if (change && !appendPriceChanges(ctx.files, {*change}, logSize)) return SaveResult::HistoryFailed;
    if (writeFormRecord(ctx.files, recordNo, f.values, f.table)) {
        // Works on a copy brought to exactly the record length, since noteRecordWritten receives
        // only a pointer and no size.
        std::string written = rec;
        written.resize(size_t(kIngredRecordLen), ' ');
        noteRecordWritten(ctx, kIngredFile, recordNo, reinterpret_cast<const uint8_t*>(written.data()));
        return SaveResult::Saved;
    }
    if (change) takeBackPriceChanges(ctx.files, logSize);
    return SaveResult::RecordFailed;
}

} // namespace

void loadIngredientForm(IngredientForm& f) {
    loadForm(formDefinitionText("ingredient"), f.table, f.values);
}

// The engine's flag counts as modified only at -1, not at any nonzero value.
bool ingredientFormModified(const IngredientForm& f) {
    return f.state.recordModified == -1;
}

// Runs the form until Esc. The caller must have loaded the form already. F6 saves and stays in the
// form; since recordNo is fixed before the loop, saving a new ingredient twice writes the same
// slot again.
void editIngredient(std::optional<int32_t> record, IngredientForm& f, const CatalogContext& ctx) {
    locate(ctx.con, 1, 1, false);
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, "ingredient-form", ctx.displayMode);

    openFormFile(ctx.files, "INGRED", f.table, f.values);
    int32_t count = formFileRecordCount(ctx.files, f.table);
    const bool isNew = !record;
    const int32_t recordNo = record ? *record
                                    : firstFreeSlotOf(ctx.files, f.table[0].fileNumber, kIngredRecordLen,
                                                      kRecordFile<Ingredient>.numOffset);

    // A record past the end reads as nothing: start it from a free slot.
    IngredBytes blank = freeRecord<Ingredient>();
    f.values.record().assign(reinterpret_cast<const char*>(blank.data()), blank.size());
    readFormRecord(ctx.files, recordNo, f.values, f.table);
    // Loads fields 1 to 14 and then 16. The ingredient number (15) is skipped and stays off the
    // form, and the labels from 17 on are built by setLabels.
    loadFieldsFromRecord(1, kINOTE3, f.values, f.table);
    loadFieldsFromRecord(kUNITCOST, kUNITCOST, f.values, f.table);
    if (isNew) setText(f, kCOSTDATE, todayDateText(ctx.con));
    // With 40 records in the file, slot 41 has nothing stored yet, so its text fields are shown as
    // blanks.
    if (recordNo > count)
        for (int field :
             {kITMDESCR, kVENDOR, kDEPT, kPURCUNIT, kPACKUNIT, kUSEDBY, kINOTE1, kINOTE2, kINOTE3})
            setText(f, field, "");
    setLabels(f);

    // Holds the modified flag as of the last field change and stays 0 if no field changes. Esc
    // puts it back into the state, where ingredientFormModified reads it.
    int16_t keptModified = 0;
    // Set to 1 for the first step, and again whenever the code below has changed field texts or
    // drawn over the form.
    int16_t init = 1;
    for (;;) {
        editFormStep(ctx.con, f.values, f.table, f.state, ctx.colors, init);
        FormState& s = f.state;
        if (s.fieldChanged) {
            keptModified = s.recordModified;
            // F6 typed inside a changed field stores it without moving on: it
            // has been left all the same, and the record about to be written
            // must carry the new date and label.
            bool leftBySave = s.key == kKeyF6 && s.current == s.previous;
            if (s.current != s.previous || leftBySave) {
                // previous is the field just left, or the one still being typed in when F6 was
                // pressed. A new purchase cost makes today the cost date.
                if (s.previous == kPURCCOST) {
                    setText(f, kCOSTDATE, todayDateText(ctx.con));
                    // The save further down writes the record bytes, not the field texts, so on F6
                    // the date has to be stored in the record in this same pass.
                    if (leftBySave) storeFieldToRecord(kCOSTDATE, f.values, f.table);
                    init = 1;
                } else if (s.previous == kUSEDBY || s.previous == kPACKUNIT) {
                    setUsageLabel(f);
                    // Blanks columns 15 to 37 of row 12 before the form is set up again with the
                    // new label.
                    locate(ctx.con, 12, 15, false);
                    writeAtCursor(ctx.con, std::string(23, ' '), ctx.colors.screenAttr);
                    init = 1;
                }
            }
        }
        if (s.key == kKeyF6) {
            // The record carries its own number, so it is stored before the write. The text is
            // blanked again after the save, which leaves the number in the record but not on the
            // form.
            setText(f, kINGRNUM, std::to_string(recordNo));
            storeFieldToRecord(kINGRNUM, f.values, f.table);
            SaveResult saved = saveWithHistory(ctx, recordNo, f);
            closeFormFile(ctx.files, f.table);
            bool reopened = openFormFile(ctx.files, "INGRED", f.table, f.values);
            setText(f, kINGRNUM, " ");
            locate(ctx.con, 11, 1);
            if (saved == SaveResult::Saved && reopened)
                showNotice(ctx.con, 11, "Ingredient saved.", 18, ctx.colors);
            else if (saved == SaveResult::HistoryFailed)
                showWarning(ctx.con, 11,
                            notWrittenText(ctx, {"The ingredient was NOT saved: PRICELOG.CSV could not be written.", 40}),
                            90, ctx.colors);
            else
                showWarning(ctx.con, 11,
                            notWrittenText(ctx, {"The ingredient was NOT saved: INGRED.DAT could not be written.", 40}),
                            90, ctx.colors);
            init = 1;
        } else if (s.key == kKeyEsc) {
            // The flag is restored before leaving because the caller asks for it after this
            // returns; the screen saved on entry is then put back.
            s.recordModified = keptModified;
            closeFormFile(ctx.files, f.table);
            locate(ctx.con, 1, 1, false);
            restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
            return;
        }
    }
}
