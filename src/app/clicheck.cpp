// zarvo check: every fault of the kitchen's files, one line each.
#include "app/clicmds.h"
#include "app/clifiles.h"
#include "app/csv.h"
#include "kitchen/check.h"
#include "storage/kitchenfiles.h"

namespace {

// "INGRED.DAT record 5 "Tomatoes, diced" PURCCOST: is no number (NaN)"
std::string faultLine(const KitchenFault& f) {
    std::string s = f.file;
    // A record number of 0 marks a fault with no record to point at; the item is then left out
    // too, even when set.
    if (f.record > 0) {
        const bool lines = f.file == kPriceLogFile;
        // A name with no known kind gives null and falls through to " record ". Price log faults
        // count lines, and faults in *.MMX files count entries.
        const KitchenFileKind* kind = kitchenFileKind(f.file);
        const bool entries = kind && kind->pattern == "*.MMX";
        s += (lines ? " line " : entries ? " entry " : " record ") + std::to_string(f.record);
        if (!f.item.empty()) s += " " + quotedText(f.item);
    }
    if (!f.field.empty()) s += " " + f.field;
    return s + ": " + utf8Text(f.what) + "\n";
}

} // namespace

// Both forms return 1 as soon as one fault is listed. The CSV form has no summary row, so a
// kitchen without faults gives the header alone.
int checkKitchenFiles(Files& files, bool csv, Output& out) {
    const KitchenCheck k = checkKitchen(files);
    if (csv) {
        out.put(csvHeader({"File", "Record", "Description", "Field", "Fault"}));
        CsvRow row;
        for (const KitchenFault& f : k.faults) {
            row.text(f.file);
            // An empty cell rather than 0, which keeps the later cells under their headings.
            if (f.record > 0) row.integer(f.record);
            else row.empty();
            out.put(row.text(f.item).text(f.field).text(f.what).end());
        }
        return k.faults.empty() ? 0 : 1;
    }
    for (const KitchenFault& f : k.faults) out.put(faultLine(f));
    const std::string read = std::to_string(k.files) + (k.files == 1 ? " kitchen file" : " kitchen files") + ", " +
                             std::to_string(k.records) + (k.records == 1 ? " record" : " records");
    // With 12 files, 340 records and no faults this reads "Sound: 12 kitchen files, 340 records,
    // no fault."
    if (k.faults.empty()) out.put("Sound: " + read + ", no fault.\n");
    else
        out.put(std::to_string(k.faults.size()) + (k.faults.size() == 1 ? " fault" : " faults") + " in " + read +
                ".\n");
    return k.faults.empty() ? 0 : 1;
}
