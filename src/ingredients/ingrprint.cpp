#include "ingredients/ingrprint.h"

#include <cmath>
#include <cstdio>

#include "console/console.h"
#include "console/msgbox.h"
#include "console/numtext.h"
#include "console/scrndisp.h"
#include "forms/conversions.h"
#include "forms/datenum.h"
#include "storage/randomio.h"
#include "storage/recgather.h"
#include "storage/bytes.h"

namespace {

// Reads the ingredient of a listing entry; false when its record is not
// wholly in the file.
bool readIngredient(int handle, int32_t num, Ingredient& out) {
    IngredBytes rec{};
    if (handle < 0 || num <= 0 || !readWholeRecord(handle, rec.data(), num, kIngredRecordLen)) return false;
    out = decodeIngredient(rec);
    return true;
}

int openIngredients() { return fileExists(kIngredFile) ? openFile(kIngredFile) : -1; }

struct Selection {
    int choice = 0;
    std::string dept, vendor; // of the highlighted entry, stored widths

    // Departments and vendors match over their whole stored width, in any case.
    bool selects(const Ingredient& in) const {
        switch (choice) {
        case kReportDept: return sameTextNoCase(in.dept, dept);
        case kReportVendor: return sameTextNoCase(in.vendor, vendor);
        case kReportDeptVendor: return sameTextNoCase(in.dept, dept) && sameTextNoCase(in.vendor, vendor);
        case kReportAll: return true;
        case kReportZeroCost: return in.unitCost == 0;
        default: return false;
        }
    }
};

} // namespace

std::array<std::string, 6> ingredientReportChoices(const IngredientListing& listing, int position) {
    std::string descr(25, ' '), dept(8, ' '), vendor(10, ' ');
    if (position >= 1 && position <= listing.count()) {
        const uint8_t* e = listing.entry(position);
        descr = getText(e + lst::kDescrAt, 25);
        dept = getText(e + lst::kDeptAt, 8);
        vendor = getText(e + lst::kVendorAt, 10);
    }
    return {descr,
            "Dept=" + dept,
            "Vendor=" + vendor,
            "Dept=" + trimRight(dept) + " & Vendor=" + vendor,
            "All Ingredients",
            "All with $0 portion cost"};
}

int ingredientReportChoiceOf(std::string_view text, const std::array<std::string, 6>& choices) {
    std::string t = trimRight(text);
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

// The block into lines, reusing their room: a report makes one for every
// ingredient.
void ingredientBlockTo(std::vector<std::string>& lines, const Ingredient& in, bool notes) {
    const std::string* shown[3];
    size_t noteLines = 0;
    if (notes)
        for (const std::string* n : {&in.note1, &in.note2, &in.note3})
            if (!isBlankText(*n)) shown[noteLines++] = n;
    lines.resize(3 + noteLines);
    for (auto& l : lines) l.clear();
    std::string& l1 = lines[0];
    appendPadded(l1, in.descr, 25);
    l1 += "    ";
    appendPadded(l1, in.vendor, 10);
    l1 += "    ";
    appendPadded(l1, in.dept, 8);
    l1 += "    ";
    l1 += shortDateText(in.costDate);
    std::string& l2 = lines[1];
    appendPictureOfDouble(l2, in.purcCost, "$$###.##");
    l2 += "   ";
    appendPadded(l2, in.purcUnit, 7);
    l2 += "   ";
    appendPadded(l2, in.packUnit, 7);
    l2 += "    ";
    appendPictureOfSingle(l2, in.packCnt, "####,.#");
    l2 += "   ";
    appendPadded(l2, in.usedBy, 7);
    l2 += "   ";
    appendPictureOfSingle(l2, in.cntPerPk, "####,.#");
    l2 += "    ";
    appendPictureOfSingle(l2, in.yield, "###.#");
    l2 += "% ";
    appendPictureOfDouble(l2, in.unitCost, "$$###.####");
    for (size_t i = 0; i < noteLines; ++i) appendPadded(lines[2 + i].append(9, ' '), *shown[i], 53);
}

} // namespace

std::vector<std::string> ingredientBlock(const Ingredient& in, bool notes) {
    std::vector<std::string> lines;
    ingredientBlockTo(lines, in, notes);
    return lines;
}

bool anyZeroCostIngredient(const IngredientListing& listing) {
    int h = openIngredients();
    bool found = false;
    gatherRecords(
        h, kIngredRecordLen, listing.count(), [&](int i) { return listing.recordNo(i); },
        [&](int, const uint8_t* rec) {
            found = rec != nullptr && getF64(rec + ingr::kUnitCostAt) == 0;
            return !found;
        });
    if (h >= 0) closeFile(h);
    return found;
}

void printIngredients(PrintRun& run, const IngredientListing& listing, int position, int choice,
                      std::string_view selection, bool notes) {
    if (choice < kReportOne || choice > kReportZeroCost) return;
    run.columnHeadings = ingredientColumnHeadings();
    int h = openIngredients();

    printTopMargin(run);
    sendReportLine(run, "Report date " + todayShortDateText() + "     Ingredient(s): " + padTo(selection, 33));
    sendReportLine(run, "");
    printColumnHeadings(run);

    Ingredient in;
    if (choice == kReportOne) {
        if (position >= 1 && position <= listing.count() && readIngredient(h, listing.recordNo(position), in))
            for (const auto& l : ingredientBlock(in, notes)) sendReportLine(run, l);
        endSingleItemReport(run);
    } else {
        Selection sel;
        sel.choice = choice;
        if (position >= 1 && position <= listing.count()) {
            sel.dept = getText(listing.entry(position) + lst::kDeptAt, 8);
            sel.vendor = getText(listing.entry(position) + lst::kVendorAt, 10);
        }
        // Read a batch at a time in file order, printed in the listing's.
        std::vector<std::string> lines;
        gatherRecords(
            h, kIngredRecordLen, listing.count(), [&](int i) { return listing.recordNo(i); },
            [&](int, const uint8_t* rec) {
                if (rec == nullptr) return true;
                decodeIngredientInto(rec, in);
                if (!sel.selects(in)) return true;
                ingredientBlockTo(lines, in, notes);
                pageCheck(run, int(lines.size()));
                return !sendReportLines(run, lines);
            });
        endReportPage(run);
    }
    if (h >= 0) closeFile(h);
}

// ---- The "Ingredient Printing" screen ------------------------------------------

void printIngredientReport(const IngredientListing& listing, int position, const CatalogContext& ctx) {
    auto choices = ingredientReportChoices(listing, position);
    PrintScreenSpec how;
    how.screenName = "ingredient-printing";
    how.displayMode = ctx.displayMode;
    how.formName = "ingrprint";
    how.kind = ReportKind::Ingredient;
    how.escButton = {21, 45, 49};
    how.choices.assign(choices.begin(), choices.end());
    how.beforePrint = [&](const PrintChoice& c) {
        if (c.choice != kReportZeroCost || anyZeroCostIngredient(listing)) return true;
        showNotice(11, "No $0 cost items found.", 23, 36, ctx.colors);
        return false;
    };
    how.print = [&](PrintRun& run, const PrintChoice& c) {
        printIngredients(run, listing, position, c.choice, c.selection, c.notes());
    };
    runPrintScreen(how, ctx.colors);
}
