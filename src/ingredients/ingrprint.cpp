/*
 * Prints ingredient reports, from the choice on the screen to the finished lines.
 * printIngredientReport describes the print screen and gives it two callbacks: one can refuse a
 * zero-cost report that would be empty, the other calls printIngredients. That prints the heading
 * and then either the highlighted record or the listed records Selection accepts, each laid out by
 * ingredientBlockTo. The listing supplies the order, the record numbers and the highlighted
 * entry's texts; the printed fields are read from the record file.
 */
#include "ingredients/ingrprint.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/recordtexts.h"
#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "console/screen/scrndisp.h"
#include "forms/conversions.h"
#include "storage/dates.h"
#include "storage/randomio.h"
#include "storage/recgather.h"
#include "storage/bytes.h"

namespace {

// The record of a listing entry; false when it is not wholly in the file.
bool readIngredientBytes(Files& files, int handle, int32_t num, IngredBytes& rec) {
    // The handle is tested first, so callers may pass the -1 of a file that was not opened.
    return handle >= 0 && num > 0 && readWholeRecord(files, handle, rec.data(), num, kIngredRecordLen);
}

int openIngredients(Files& files) {
    return fileExists(files, kIngredFile) ? openFile(files, kIngredFile) : -1;
}

struct Selection {
    int choice = 0;
    std::string dept, vendor; // of the highlighted entry, stored widths

    // Departments and vendors match over their whole stored width, in any case.
    bool selects(const uint8_t* rec) const {
        // Compared in the record's own bytes, without decoding it, since this runs for each listed
        // ingredient.
        auto sameDept = [&] { return sameTextNoCase(stored<&Ingredient::dept>(rec), dept); };
        auto sameVendor = [&] { return sameTextNoCase(stored<&Ingredient::vendor>(rec), vendor); };
        switch (choice) {
        case kReportDept: return sameDept();
        case kReportVendor: return sameVendor();
        case kReportDeptVendor: return sameDept() && sameVendor();
        case kReportAll: return true;
        // Exactly 0, not merely printed as 0: a cost of 0.00001 shows no digit in the four
        // decimals of the report but is not selected.
        case kReportZeroCost: return stored<&Ingredient::unitCost>(rec) == 0;
        default: return false;
        }
    }
};

} // namespace

std::array<std::string, 6> ingredientReportChoices(const IngredientListing& listing, int position) {
    // With no valid entry the texts stay blank at their stored widths, so the choices keep their
    // usual lengths.
    std::string descr(25, ' '), dept(8, ' '), vendor(10, ' ');
    if (position >= 1 && position <= listing.count()) {
        const uint8_t* e = listing.entry(position);
        descr = getText(e + lst::kDescrAt, 25);
        dept = getText(e + lst::kDeptAt, 8);
        vendor = getText(e + lst::kVendorAt, 10);
    }
    // The order must follow IngredientReportChoice, since ingredientReportChoiceOf returns the
    // index plus 1. Only the combined choice trims the department, because text follows it: "MEAT
    // " gives "Dept=MEAT & Vendor=" and then the vendor.
    return {descr,
            "Dept=" + dept,
            "Vendor=" + vendor,
            "Dept=" + trimRight(dept) + " & Vendor=" + vendor,
            "All Ingredients",
            "All with $0 portion cost"};
}

int ingredientReportChoiceOf(std::string_view text, const std::array<std::string, 6>& choices) {
    std::string t = trimRight(text);
    // The first equal text wins, so a description that reads like a later choice counts as choice
    // 1.
    for (int i = 0; i < 6; ++i)
        if (t == trimRight(choices[size_t(i)])) return i + 1;
    return 0;
}

std::vector<std::string> ingredientColumnHeadings() {
    return {"|----- Description -----|    |-Vendor-|    |-Dept-|    |-Date-|",
            " PURCHASE  PURCHASE            PACK QTY/   USAGE   USAGE QTY/  USABLE%   PORTION",
            "   COST      UNIT   PACK UNIT  PURCH UNIT  UNIT    PACK UNIT    YIELD     COST  ",
            std::string(80, '-')};
}

namespace {

// The block's number columns, read once for the whole report.
const NumberPicture kPurcCostPic = NumberPicture("$$###.##");
const NumberPicture kCountPic = NumberPicture("####,.#");
const NumberPicture kYieldPic = NumberPicture("###.#");
const NumberPicture kUnitCostPic = NumberPicture("$$###.####");

// k runs from 0 to 2; any other value would give the third note.
std::string_view noteOf(const uint8_t* rec, int k) {
    return k == 0 ? stored<&Ingredient::note1>(rec) : k == 1 ? stored<&Ingredient::note2>(rec) : stored<&Ingredient::note3>(rec);
}

// The block made straight from the record: a report makes one for every
// ingredient, so its columns are laid out in place. Reads nothing but the
// record: blocks are made on several threads at once.
void ingredientBlockTo(ReportText& t, const uint8_t* rec, bool notes) {
    // The numbers line is the longest: fields, gaps and pictures add up to
    // 8+3+7+3+7+4+7+3+7+3+7+4+5+2+10 = 80, the width of the dashes in the headings. The rest is
    // spare for a number wider than its picture; a new column has to fit within the 96 as well.
    char line[96];
    char* o = line;
    auto text = [&](std::string_view field) {
        std::memcpy(o, field.data(), field.size());
        o += field.size();
    };
    auto gap = [&](int n) {
        std::memset(o, ' ', size_t(n));
        o += n;
    };
    // Moves the collected line to the report text and goes back to the start of the buffer, so
    // each line has the full room again.
    auto endLine = [&] {
        t.bytes.append(line, size_t(o - line));
        t.endLine();
        o = line;
    };
    text(stored<&Ingredient::descr>(rec));
    gap(4);
    text(stored<&Ingredient::vendor>(rec));
    gap(4);
    text(stored<&Ingredient::dept>(rec));
    gap(4);
    o += shortDateTextTo(stored<&Ingredient::costDate>(rec), o);
    endLine();
    o += pictureTo(o, stored<&Ingredient::purcCost>(rec), kPurcCostPic);
    gap(3);
    text(stored<&Ingredient::purcUnit>(rec));
    gap(3);
    text(stored<&Ingredient::packUnit>(rec));
    gap(4);
    o += pictureTo(o, stored<&Ingredient::packCnt>(rec), kCountPic);
    gap(3);
    text(stored<&Ingredient::usedBy>(rec));
    gap(3);
    o += pictureTo(o, stored<&Ingredient::cntPerPk>(rec), kCountPic);
    gap(4);
    o += pictureTo(o, stored<&Ingredient::yield>(rec), kYieldPic);
    *o++ = '%';
    *o++ = ' ';
    o += pictureTo(o, stored<&Ingredient::unitCost>(rec), kUnitCostPic);
    endLine();
    for (int k = 0; notes && k < 3; ++k) {
        const std::string_view note = noteOf(rec, k);
        // Blank notes take no line, so a block has three to six lines: two of fields, up to three
        // notes and the blank one.
        if (isBlankText(note)) continue;
        gap(9);
        text(note);
        endLine();
    }
    endLine(); // the closing blank line
}

} // namespace

std::vector<std::string> ingredientBlock(const Ingredient& in, bool notes) {
    ReportText t;
    // Encoded first so that these lines come from the very code the report uses, with texts padded
    // to their stored widths.
    const IngredBytes rec = encodeRecord(in);
    ingredientBlockTo(t, rec.data(), notes);
    std::vector<std::string> lines;
    std::string_view rest = t.bytes;
    // A line of the report text ends in "\n\r", in that order. The closing blank line therefore
    // becomes a last, empty string.
    for (size_t end; (end = rest.find("\n\r")) != std::string_view::npos; rest.remove_prefix(end + 2))
        lines.emplace_back(rest.substr(0, end));
    return lines;
}

bool anyZeroCostIngredient(const CatalogContext& ctx, const IngredientListing& listing) {
    int h = openIngredients(ctx.files);
    bool found = false;
    gatherRecords(
        ctx.files, h, kIngredRecordLen, listing.count(), [&](int i) { return listing.recordNo(i); },
        [&](int, const uint8_t* rec) {
            // A null record counts as no match. found is set anew for each entry and keeps a true
            // only because the callback then asks to stop.
            found = rec != nullptr && stored<&Ingredient::unitCost>(rec) == 0;
            return !found;
        });
    if (h >= 0) closeFile(ctx.files, h);
    return found;
}

void printIngredients(Files& files, PrintRun& run, const IngredientListing& listing, int position, int choice,
                      std::string_view selection, bool notes) {
    // An unknown choice leaves before the file is opened or a heading is printed.
    if (choice < kReportOne || choice > kReportZeroCost) return;
    run.columnHeadings = ingredientColumnHeadings();
    int h = openIngredients(files);

    printTopMargin(run);
    // 33 is the length of the longest choice, department with vendor: 5 + 8 + 10 + 10.
    sendReportLine(run, "Report date " + todayShortDateText(run.con) +
                            "     Ingredient(s): " + padTo(selection, 33));
    sendReportLine(run, "");
    printColumnHeadings(run);

    IngredBytes rec{};
    if (choice == kReportOne) {
        if (position >= 1 && position <= listing.count() &&
            readIngredientBytes(files, h, listing.recordNo(position), rec)) {
            ReportText t;
            ingredientBlockTo(t, rec.data(), notes);
            sendReportText(run, t);
        }
        // Reached also when the record could not be read; the report then has its headings but no
        // block.
        endSingleItemReport(run);
    } else {
        Selection sel;
        sel.choice = choice;
        // Taken from the highlighted entry at full stored width, as Selection compares them with
        // the record's fields at that width.
        if (position >= 1 && position <= listing.count()) {
            sel.dept = getText(listing.entry(position) + lst::kDeptAt, 8);
            sel.vendor = getText(listing.entry(position) + lst::kVendorAt, 10);
        }
        printRecordBlocks(
            files, run, h, kIngredRecordLen, listing.count(),
            [&](int i) { return listing.recordNo(i); },
            [&](const uint8_t* r, ReportText& t) {
                // Blocks are made on several threads at once, so this may only read sel. A record
                // that is not selected leaves t untouched.
                if (sel.selects(r)) ingredientBlockTo(t, r, notes);
            });
        endReportPage(run);
    }
    if (h >= 0) closeFile(files, h);
}

// ---- The "Ingredient Printing" screen ------------------------------------------

void printIngredientReport(const IngredientListing& listing, int position, const CatalogContext& ctx) {
    auto choices = ingredientReportChoices(listing, position);
    PrintScreenDesc how;
    how.screenName = "ingredient-printing";
    how.formName = "ingrprint";
    how.kind = ReportKind::Ingredient;
    how.escButton = {21, 45, 49};
    how.choices.assign(choices.begin(), choices.end());
    how.beforePrint = [&](const PrintChoice& c) {
        // Only the zero-cost choice is checked beforehand; the others go straight to printing.
        if (c.choice != kReportZeroCost || anyZeroCostIngredient(ctx, listing)) return true;
        showNotice(ctx.con, 11, "No $0 cost items found.", 36, ctx.colors);
        return false;
    };
    how.print = [&](PrintRun& run, const PrintChoice& c) {
        printIngredients(ctx.files, run, listing, position, c.choice, c.selection, c.notes());
    };
    runPrintScreen(how, ctx);
}
