// The component-line screen every item screen (recipe, menu item) and the
// mix editor is: the lines in a window, Enter to edit a line's quantity,
// lines inserted from a selection list and deleted; and the pieces item
// screens share: the text of one component line, the highlight taken off
// before a form covers the window, and the whole record written at once
// with a warning when the file refuses it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalogue.h"
#include "catalog/complines.h"
#include "catalog/context.h"
#include "catalog/itemform.h"
#include "catalog/listing.h"
#include "console/screen/listbox.h"
#include "console/screen/msgbox.h"
#include "kitchen/records.h"

// descr (25), " ", dept (8), " ", qty "####,.##", " ", unit (7), unit cost
// "$$###.####", " ", line cost "$$####,.####", with the texts shownComponent
// gives; a quantity that is no number leaves its column blank. singles: the two costs are singles (a recipe line), shown from their
// single-precision text.
std::string componentLineText(std::string_view descr, std::string_view dept, float qty,
                              std::string_view unit, double unitCost, double cost,
                              bool singles = false);
// What a line names when its record is missing: "Missing ingredient #7",
// "Missing recipe #7".
std::string missingComponentText(bool recipe, int32_t num);
// The mark of a line that cannot be costed, in its department column.
constexpr std::string_view kBrokenMark = "*BROKEN*";

// What a component line shows of its component, on screen and on paper
// alike: the record's description, department and usage unit; for a record
// that is missing (found is nullptr) "Missing ingredient #7" and no unit;
// and "*BROKEN*" for the department of any line that cannot be costed.
struct ComponentTexts {
    std::string descr, dept, unit;
};
ComponentTexts shownComponent(bool recipe, int32_t num, bool broken, const ComponentTexts* found);

// Closes the gaps a file changed elsewhere may hold: the lines whose number
// is not 0 move up in order, in every array given, and the rest is zeroed.
template <class... Arrays>
void packLineSlots(std::array<int32_t, kComponentSlots>& numbers, Arrays&... others) {
    int to = 0;
    for (int i = 0; i < kComponentSlots; ++i) {
        if (numbers[size_t(i)] == 0) continue;
        numbers[size_t(to)] = numbers[size_t(i)];
        ((others[size_t(to)] = others[size_t(i)]), ...);
        ++to;
    }
    for (int i = to; i < kComponentSlots; ++i) {
        numbers[size_t(i)] = 0;
        ((others[size_t(i)] = {}), ...);
    }
}

void unlightListBox(const ListBox& box, const CatalogContext& ctx);

constexpr std::string_view kEditQuantityCaption = " Press <Enter> or click to edit QTY ";

// A key that inserts a line picked from a selection list before the
// highlighted one (into slot 1 when there are none).
struct LineInsert {
    int key = 0;
    // Whether there is anything to pick from (empty: always); when not, it
    // has said why and the screen goes on.
    std::function<bool()> ready;
    // The record picked on the list's own screen; nothing when it was left
    // with Esc (the screen is then shown afresh).
    std::function<std::optional<int32_t>()> pick;
    // Puts the picked line in at slot `at` and edits its quantity.
    std::function<void(int at, int32_t num)> insert;
};

// The window of lines and its common keys. Enter (or a double click) edits
// the highlighted line's quantity, F4 asks and deletes it, F1 shows the help
// page, Esc (or the right button) closes the window; the insert keys pick a
// new line; other keys go to onKey.
struct ComponentScreen {
    // The window: top-left corner, text width, bottom limit, the column the
    // text starts at (from the frame) and the caption of the bottom frame.
    int top = 3, left = 1, width = 76, bottomLimit = 10, textIndent = 2;
    std::string_view caption = kEditQuantityCaption;
    int count = 0; // lines present
    std::function<std::string(int line)> rowText;
    // The letter search's character of a line (empty: no search).
    std::function<char(int line)> searchChar;
    // The stored screen under the window, whose bottom row is the key bar,
    // and the F1 page.
    std::string_view screenName;
    std::string_view helpScreen;
    // Enter and F4 with no lines: chirp and these for 54 ticks at row 11.
    std::string_view noLinesEnter, noLinesDelete;
    // F4: the question at row 13 (its "Y" answers yes too).
    std::string_view deleteQuestion;
    // The highlight comes off before a quantity is edited or a line picked.
    bool unlightToEdit = true, unlightToPick = false;
    // Enter on a line; true when the screen is to be shown afresh.
    std::function<bool(int line)> editLine;
    // F4 answered yes: remove the line and write.
    std::function<void(int line)> removeLine;
    std::vector<LineInsert> inserts;
    // An insert key with every line in use: chirp and this for 54 ticks at row 11.
    std::string_view fullText;
    // F7 (empty: nothing): the item's own form, the highlight taken off
    // first; the screen is then shown afresh.
    std::function<void()> editItem;
    // Other keys: true ends the screen (to be shown afresh). The window is
    // still open; line is the highlighted line.
    std::function<bool(int key, int line, const ListBox& box)> onKey;
};

enum class ComponentEnd {
    Esc,   // left with Esc
    Again, // an action completed: the screen is shown afresh
};

// How the screen ended and the line highlighted then.
struct ComponentRun {
    ComponentEnd end = ComponentEnd::Esc;
    int line = 1;
};

// line: the line to highlight, 1 when outside 1..count.
ComponentRun runComponentScreen(const ComponentScreen& screen, int line, const CatalogContext& ctx);

// ---- An item screen over a record of type Rec -------------------------------

// What a visit keeps between the runs of an item screen.
template <class Rec> struct ItemRecord {
    RecordBytes<Rec> buffer{};
    bool bufferValid = false;    // the buffer holds the record as stored
    bool freshInsertion = false; // a line inserted, its quantity not yet saved
};

// The item catalogue's own parts of its item screen.
template <class Rec> struct ItemScreenKind {
    // The Define/Edit form over the buffer: true when the record was saved.
    // cost is the item's cost as the screen worked it out (0 for a new one).
    bool (*form)(RecordBytes<Rec>& buffer, float cost, int32_t recordNo, bool isNew, const CatalogContext& ctx) =
        nullptr;
    MessageText unreadable = ""; // the record cannot be read (chirp, 54 ticks at row 11)
    std::string_view notSaved;   // a changed line could not be written
    QuantityForm quantity;       // Edit Quantity (the line's texts are filled in)
};

// The start of a run: a new item goes to its form first (the run then ends:
// Again when saved, NewAbandoned when left), and the record is read when the
// buffer does not hold it (Esc when it cannot be). Nothing when the screen
// is to be shown.
template <class Rec>
std::optional<ItemScreenEnd> openItemRecord(const ItemScreenKind<Rec>& kind, ItemVisit& visit, ItemRecord<Rec>& v,
                                            const CatalogContext& ctx) {
    if (visit.isNew) {
        visit.recordNo = newRecordSlot<Rec>(ctx.files);
        v.buffer = freeRecord<Rec>();
        if (!kind.form(v.buffer, 0, visit.recordNo, true, ctx)) return ItemScreenEnd::NewAbandoned;
        visit.formSaved = true;
        v.bufferValid = false;
        return ItemScreenEnd::Again;
    }
    if (!v.bufferValid) {
        if (readRecordInUse<Rec>(ctx.files, visit.recordNo, v.buffer) != RecordFault::None) {
            showWarning(ctx.con, 11, kind.unreadable, 54, ctx.colors);
            return ItemScreenEnd::Esc;
        }
        v.bufferValid = true;
    }
    return std::nullopt;
}

// Writes the whole record with its own number (a damaged one is mended);
// the buffer must be read again either way.
template <class Rec>
void writeItemRecord(const ItemScreenKind<Rec>& kind, int32_t recordNo, ItemRecord<Rec>& v, Rec r,
                     const CatalogContext& ctx) {
    r.*RecordLayout<Rec>::ownNumber = recordNo;
    const RecordBytes<Rec> bytes = encodeRecord(r);
    v.bufferValid = false;
    saveItemRecord(kRecordFile<Rec>, recordNo, bytes.data(), kind.notSaved, ctx);
}

// Edit Quantity of line `line` (its quantity in the array qty of r), shown
// with its component's texts: F6 stores the typed quantity and writes r.
// Esc right after an insertion drops the line, as the record is then read
// again.
template <class Rec>
void editItemLineQuantity(const ItemScreenKind<Rec>& kind, int32_t recordNo, ItemRecord<Rec>& v, Rec& r,
                          std::array<float, kComponentSlots> Rec::*qty, int line, const ComponentTexts& shown,
                          const CatalogContext& ctx) {
    QuantityForm form = kind.quantity;
    form.descr = shown.descr;
    form.usedBy = shown.unit;
    float& stored = (r.*qty)[size_t(line - 1)];
    if (const std::optional<float> typed = runQuantityForm(form, stored, ctx)) {
        stored = *typed;
        writeItemRecord(kind, recordNo, v, r, ctx);
    } else if (v.freshInsertion) {
        v.bufferValid = false;
    }
    v.freshInsertion = false;
}

// F7: the item's form; once it saved, the listing is built again after the
// visit and the record is read again.
template <class Rec>
void editItemForm(const ItemScreenKind<Rec>& kind, float cost, ItemVisit& visit, ItemRecord<Rec>& v,
                  const CatalogContext& ctx) {
    if (!kind.form(v.buffer, cost, visit.recordNo, false, ctx)) return;
    visit.formSaved = true;
    v.bufferValid = false;
}

// Runs the screen from the visit's line, which follows the highlight, and
// says how the run ended.
ItemScreenEnd runItemLines(const ComponentScreen& screen, ItemVisit& visit, const CatalogContext& ctx);

// A fresh visit whose runs are run(visit, record, ctx).
template <class Rec, ItemScreenEnd (*run)(ItemVisit&, ItemRecord<Rec>&, const CatalogContext&)>
ItemScreenRun newItemVisit() {
    return [record = ItemRecord<Rec>{}](ItemVisit& visit, const CatalogContext& ctx) mutable {
        return run(visit, record, ctx);
    };
}
