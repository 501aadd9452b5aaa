// The Define/Edit form of an item (recipe, menu item): its field table run
// over its stored screen until a save or Esc. The catalogue fills the texts,
// reacts to the steps it cares about (labels, dates, its own keys) and
// writes the record; the runner refuses a save without a description.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "catalog/context.h"
#include "catalog/formscreen.h"
#include "catalog/listing.h"
#include "forms/formdefs.h"
#include "forms/formstate.h"
#include "kitchen/records.h"

struct ItemFormSpec {
    std::string_view screenName;
    int descrField = 1;
    // F6 with a blank description: the chirp and this at row 11 for 54 ticks.
    std::string_view noDescription;
    // After every step of the form engine; may ask for the form drawn afresh
    // (form.init). True when it handled the key (the runner then ignores it).
    std::function<bool(ScreenForm&)> afterStep;
    // F6 with a description: write the record; true when it is on disk (a
    // failure is reported by the callback and the form goes on).
    std::function<bool(const ScreenForm&)> save;
};

// Runs the form over its stored screen (fully drawn first) until a
// successful save or Esc. True when saved.
bool runItemForm(const ItemFormSpec& how, ScreenForm& form, const CatalogContext& ctx);

// Writes record recordNo; on failure the chirp and failedText (row 11, 90
// ticks) and false.
bool saveItemRecord(const RecordFile& file, int32_t recordNo, const uint8_t* record,
                    std::string_view failedText, const CatalogContext& ctx);

// The form of an item stored as a Rec: a save puts the form's texts into a
// copy of the record (take), writes it whole (when that fails notSaved is
// said and the form goes on) and keeps it in buffer. True when saved.
template <class Rec>
bool runRecordForm(ItemFormSpec how, ScreenForm& form, RecordBytes<Rec>& buffer, int32_t recordNo,
                   void (*take)(const ScreenForm&, RecordBytes<Rec>&, int32_t), std::string_view notSaved,
                   const CatalogContext& ctx) {
    how.save = [&](const ScreenForm& f) {
        RecordBytes<Rec> next = buffer;
        take(f, next, recordNo);
        if (!saveItemRecord(kRecordFile<Rec>, recordNo, next.data(), notSaved, ctx)) return false;
        buffer = next;
        return true;
    };
    return runItemForm(how, form, ctx);
}
