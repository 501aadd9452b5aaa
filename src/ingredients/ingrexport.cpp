/*
 * Writes the ingredient listing to a comma-delimited text file once the user has agreed.
 * exportIngredients runs the dialogue and hands over to writeIngredientExport, which takes the
 * records in listing order, turns each into a line of quoted texts and bare numbers, and appends
 * the finished parts to a replacement file. Only the final commit puts that file in place; a
 * failure before it abandons the replacement. The record file stays open while the lines are made
 * and is closed before either outcome.
 */
#include "ingredients/ingrexport.h"

#include <cmath>

#include "catalog/recordtexts.h"
#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "storage/dates.h"
#include "storage/recgather.h"
#include "catalog/unwritable.h"

namespace {

// A field in quotes, cut or blank-padded to its width, quotes doubled.
void appendQuoted(std::string& out, std::string_view s, size_t width) {
    // The cut comes first, so a quote beyond the width is neither looked at nor doubled.
    s = s.substr(0, width);
    if (s.find('"') == std::string_view::npos) {
        // The usual field: blanks laid down once, the text copied over them.
        const size_t at = out.size();
        // Room for the padded text and its two quotes; the closing quote overwrites the last
        // blank.
        out.resize(at + width + 2, ' ');
        out[at] = '"';
        s.copy(out.data() + at + 1, s.size());
        out.back() = '"';
        return;
    }
    // The padding is measured before the loop below eats s from the front. With width 7, the six
    // characters 6" pan get one blank and come out as "6"" pan ", so a doubled quote makes the
    // item longer than its width.
    const size_t pad = width - s.size();
    out += '"';
    for (size_t q; (q = s.find('"')) != std::string_view::npos; s.remove_prefix(q + 1))
        out.append(s.substr(0, q + 1)) += '"';
    out.append(s).append(pad, ' ');
    out += '"';
}

// The unit cost as the file gives it: to 7 decimals, half up, as a single.
float exportedUnitCost(double v) {
    // For example 0.12345678 becomes 1234567.8, plus 0.5 and floored 1234568, and so 0.1234568.
    double r = std::floor(v * 1e7 + 0.5) / 1e7;
    // A huge cost overflows to infinity when multiplied by 1e7; it is then given unrounded.
    return std::isfinite(r) ? float(r) : float(v);
}

} // namespace

std::string ingredientExportLine(const Ingredient& in) {
    std::string line;
    line.reserve(320);
    appendIngredientExportLine(line, in);
    return line;
}

void appendIngredientExportLine(std::string& line, const Ingredient& in) {
    // Appended field by field: the export makes one for every ingredient.
    char num[kNumberTextMax];
    // The number is written into num while append's arguments are worked out, so num is filled
    // before append copies from it.
    auto single = [&](float v) { line.append(num, singleTextTo(v, num)) += ','; };
    appendQuoted(line, in.descr, 25);
    line += ',';
    appendQuoted(line, in.vendor, 10);
    line += ',';
    appendQuoted(line, in.dept, 8);
    line += ',';
    appendQuoted(line, in.purcUnit, 7);
    line += ',';
    appendQuoted(line, in.packUnit, 7);
    line += ',';
    single(in.packCnt);
    appendQuoted(line, in.usedBy, 7);
    line += ',';
    single(in.cntPerPk);
    single(in.yield);
    line.append(num, doubleTextTo(in.purcCost, num)) += ',';
    single(exportedUnitCost(in.unitCost));
    const std::string date = dayToDate(in.costDate);
    // With its own length as the width, the date is neither cut nor padded.
    appendQuoted(line, date, date.size());
    // Here the comma goes before each text, so the line ends with the last note's quote and no
    // comma.
    for (const std::string* n : {&in.note1, &in.note2, &in.note3}) {
        line += ',';
        appendQuoted(line, *n, 53);
    }
}

bool writeIngredientExport(const CatalogContext& ctx, const IngredientListing& listing) {
    int n = listing.shownCount();
    int h = fileExists(ctx.files, kIngredFile) ? openFile(ctx.files, kIngredFile) : -1;
    // Nothing has been begun yet at this point, so there is no replacement to abandon.
    if (h < 0) return false;
    // Line by line through the temporary file: memory stays small.
    FileReplacement out;
    bool ok = beginReplace(ctx.files, out, kExportFile);
    // The lines are made on several threads, each decoding into its own.
    if (ok)
        makeRecordTexts(
            ctx.files, h, kIngredRecordLen, n, [&](int i) { return listing.recordNo(i); },
            [](const uint8_t* rec, ReportText& t) {
                // Kept from record to record so that the texts reuse their room; whatever
                // decodeRecord did not set would carry over from the ingredient before.
                thread_local Ingredient in;
                decodeRecord(rec, in);
                appendIngredientExportLine(t.bytes, in);
                t.bytes += "\r\n";
            },
            [&](const MadeTexts& part) {
                // The result is kept in ok as well as returned: the code after the run decides by
                // it between commit and abandon. One missing record fails the whole export.
                return ok = !part.missing && appendReplace(ctx.files, out, part.text.bytes);
            });
    closeFile(ctx.files, h);
    if (!ok) {
        abandonReplace(ctx.files, out);
        return false;
    }
    return commitReplace(ctx.files, out);
}

namespace {

constexpr const char* kExportQuestion =
    "Export all ingredients to the \"INGRED.TXT\" file (comma delimited) in the current subdirectory.  "
    "If the INGRED.TXT file already exists, it will be overwritten.  No other file will be modified.  "
    "Ingredients will be exported using the current sort order.  Import the file to a spreadsheet or other "
    "program for custom report creation or analysis.                            Continue? (Y / N)";

} // namespace

void exportIngredients(const IngredientListing& listing, const CatalogContext& ctx) {
    locate(ctx.con, 10, 1);
    const Answer answer = askQuestion(ctx.con, 10, {kExportQuestion, 68}, ctx.colors);
    if (!answer.yes) {
        showNotice(ctx.con, 11, "You chose to NOT export the ingredients.", 36, ctx.colors);
        discardMousePresses(ctx.con);
        return;
    }
    locate(ctx.con, 11, 1);
    messageBox(ctx.con, "Writing ingredients to file.  Please wait ....", ctx.colors);
    // The wait comes before the write, so the message stays readable even when the export itself
    // takes no time.
    delayTicks(ctx.con, 18);
    bool written = writeIngredientExport(ctx, listing);
    closeMessageBox(ctx.con);
    if (written) {
        showNotice(ctx.con, 11,
                   "Ingredients were written to INGRED.TXT in the current subdirectory.",
                   answer.clicked ? 72 : 54, ctx.colors);
    } else {
        showWarning(ctx.con, 11, notWrittenText(ctx, "INGRED.TXT could not be written (disk full or not writable)."),
                    90, ctx.colors);
    }
    discardMousePresses(ctx.con);
}
