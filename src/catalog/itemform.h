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

// What an item form is: its stored screen, and what is said when F6 finds
// no description in field 1 (the chirp and the text at row 11 for 54 ticks)
// and when the record cannot be written.
struct ItemFormDesc {
    std::string_view screenName, noDescription, notSaved;
};

// After every step of the form engine; may ask for the form drawn afresh
// (form.init). True when it handled the key (the runner then ignores it).
using FormStepHook = std::function<bool(ScreenForm&)>;

// Runs the form over its stored screen (fully drawn first) until a
// successful save or Esc. F6 with a description calls save, true when the
// record is on disk (a failure is said by it and the form goes on). True
// when saved.
bool runItemForm(const ItemFormDesc& how, ScreenForm& form, const FormStepHook& afterStep,
                 const std::function<bool(const ScreenForm&)>& save, const CatalogContext& ctx);

// A text field of an item form and the member of the record it edits, as
// stored (blank-padded to its width).
template <class Rec> struct FormText {
    int field = 0;
    std::string Rec::*member = nullptr;
};
// The record's texts into their fields (all blank for a new item), and back.
template <class Rec, class Table> void showTexts(ScreenForm& form, const Rec* record, const Table& texts) {
    for (const FormText<Rec>& t : texts) form.set(t.field, record ? std::string_view(record->*t.member) : "");
}
template <class Rec, class Table> void takeTexts(const ScreenForm& form, Rec& record, const Table& texts) {
    for (const FormText<Rec>& t : texts) record.*t.member = form.text(t.field);
}

// Writes record recordNo; on failure the chirp and failedText (row 11, 90
// ticks) and false.
bool saveItemRecord(const RecordFile& file, int32_t recordNo, const uint8_t* record,
                    std::string_view failedText, const CatalogContext& ctx);

// The form of an item stored as a Rec: a save puts the form's texts into a
// copy of the record (take), writes it whole (when that fails how.notSaved
// is said and the form goes on) and keeps it in buffer. True when saved.
template <class Rec>
bool runRecordForm(const ItemFormDesc& how, ScreenForm& form, RecordBytes<Rec>& buffer, int32_t recordNo,
                   void (*take)(const ScreenForm&, RecordBytes<Rec>&, int32_t), const FormStepHook& afterStep,
                   const CatalogContext& ctx) {
    auto save = [&](const ScreenForm& f) {
        RecordBytes<Rec> next = buffer;
        take(f, next, recordNo);
        if (!saveItemRecord(kRecordFile<Rec>, recordNo, next.data(), how.notSaved, ctx)) return false;
        buffer = next;
        return true;
    };
    return runItemForm(how, form, afterStep, save, ctx);
}
