#include "ingredients/ingrprint.h"

#include <cmath>
#include <cstdio>

#include "storage/settings.h"
#include "console/console.h"
#include "console/msgbox.h"
#include "console/numtext.h"
#include "console/scrndisp.h"
#include "forms/conversions.h"
#include "forms/datenum.h"
#include "forms/formedit.h"
#include "forms/formload.h"
#include "ingredients/ingrcommon.h"
#include "storage/bytes.h"

namespace {

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return u;
}

// Departments and vendors match over their whole stored width, in any case.
bool sameField(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

std::string shortDate(int day) {
    std::string t = dayToDate(day); // mm-dd-yyyy
    return t.substr(0, 6) + t.substr(8, 2);
}

std::string todayShort() {
    std::tm t = localNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", t.tm_mon + 1, t.tm_mday, (t.tm_year + 1900) % 100);
    return buf;
}

bool blankText(std::string_view s) { return trimRight(s).empty(); }

// Reads the ingredient of a listing entry; false when its record is not
// wholly in the file.
bool readIngredient(int handle, int32_t num, Ingredient& out) {
    IngredBytes rec{};
    if (handle < 0 || num <= 0 || readRecord(handle, rec.data(), num, kIngredRecordLen) != kIngredRecordLen)
        return false;
    out = decodeIngredient(rec);
    return true;
}

int openIngredients() { return fileExists(kIngredFile) ? openFile(kIngredFile) : -1; }

int noteCount(const Ingredient& in) {
    return !blankText(in.note1) + !blankText(in.note2) + !blankText(in.note3);
}

struct Selection {
    int choice = 0;
    std::string dept, vendor; // of the highlighted entry, stored widths

    bool selects(const Ingredient& in) const {
        switch (choice) {
        case kReportDept: return sameField(in.dept, dept);
        case kReportVendor: return sameField(in.vendor, vendor);
        case kReportDeptVendor: return sameField(in.dept, dept) && sameField(in.vendor, vendor);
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

IngredientPrintSettings loadIngredientPrintSettings() {
    if (!fileExists(kSettingsFile)) createFile(kSettingsFile);
    loadSettings();
    const Settings& st = settings();
    ReportLayout r = ingredientReportLayout(st);
    return {r.topMargin, r.bottomMargin, r.linesPerPage, r.notes, r.headings, printerPort(st)};
}

bool saveIngredientPrintSettings(const IngredientPrintSettings& p) {
    loadSettings(); // the other settings as they are now
    Settings& st = settings();
    st.ingredientTopMargin = int16_t(p.topMargin);
    st.ingredientBottomMargin = int16_t(p.bottomMargin);
    st.ingredientLinesPerPage = int16_t(p.linesPerPage);
    st.ingredientNotes = uint8_t(p.notes);
    st.ingredientHeadings = uint8_t(p.headings);
    st.printerPort = int16_t(p.port);
    return saveSettings();
}

std::vector<std::string> ingredientColumnHeadings() {
    return {"|----- Description -----|    |-Vendor-|    |-Dept-|    |-Date-|",
            " PURCHASE  PURCHASE            PACK QTY/   USAGE   USAGE QTY/  USABLE%   PORTION",
            "   COST      UNIT   PACK UNIT  PURCH UNIT  UNIT    PACK UNIT    YIELD     COST  ",
            std::string(80, '-')};
}

std::vector<std::string> ingredientBlock(const Ingredient& in, bool notes) {
    std::vector<std::string> lines;
    lines.push_back(padTo(in.descr, 25) + "    " + padTo(in.vendor, 10) + "    " + padTo(in.dept, 8) + "    " +
                    shortDate(in.costDate));
    lines.push_back(formatPicture(doubleText(in.purcCost), "$$###.##") + "   " + padTo(in.purcUnit, 7) + "   " +
                    padTo(in.packUnit, 7) + "    " + formatPicture(singleText(in.packCnt), "####,.#") + "   " +
                    padTo(in.usedBy, 7) + "   " + formatPicture(singleText(in.cntPerPk), "####,.#") + "    " +
                    formatPicture(singleText(in.yield), "###.#") + "%" + " " +
                    formatPicture(doubleText(in.unitCost), "$$###.####"));
    if (notes)
        for (const std::string* n : {&in.note1, &in.note2, &in.note3})
            if (!blankText(*n)) lines.push_back(std::string(9, ' ') + padTo(*n, 53));
    lines.push_back("");
    return lines;
}

bool anyZeroCostIngredient(const IngredientListing& listing) {
    int h = openIngredients();
    bool found = false;
    Ingredient in;
    for (int i = 1; i <= listing.count() && !found; ++i)
        if (listing.ingrNum(i) != 0 && readIngredient(h, listing.ingrNum(i), in)) found = in.unitCost == 0;
    if (h >= 0) closeFile(h);
    return found;
}

void printIngredients(PrintRun& run, const IngredientListing& listing, int position, int choice,
                      std::string_view selection, bool notes) {
    if (choice < kReportOne || choice > kReportZeroCost) return;
    run.columnHeadings = ingredientColumnHeadings();
    int h = openIngredients();

    printTopMargin(run);
    sendReportLine(run, "Report date " + todayShort() + "     Ingredient(s): " + padTo(selection, 33));
    sendReportLine(run, "");
    printColumnHeadings(run);

    Ingredient in;
    if (choice == kReportOne) {
        if (position >= 1 && position <= listing.count() && readIngredient(h, listing.ingrNum(position), in))
            for (const auto& l : ingredientBlock(in, notes)) sendReportLine(run, l);
        endSingleItemReport(run);
    } else {
        Selection sel;
        sel.choice = choice;
        if (position >= 1 && position <= listing.count()) {
            sel.dept = getText(listing.entry(position) + lst::kDeptAt, 8);
            sel.vendor = getText(listing.entry(position) + lst::kVendorAt, 10);
        }
        for (int i = 1; i <= listing.count() && !run.cancelled; ++i) {
            if (listing.ingrNum(i) == 0 || !readIngredient(h, listing.ingrNum(i), in) || !sel.selects(in)) continue;
            pageCheck(run, (notes ? noteCount(in) : 0) + 3);
            for (const auto& l : ingredientBlock(in, notes)) sendReportLine(run, l);
        }
        endReportPage(run);
    }
    if (h >= 0) closeFile(h);
}

// ---- The "Ingredient Printing" screen ------------------------------------------

namespace {

// Fields of the form.
enum : int { kINGRREPT = 1, kINGRTM, kINGRBM, kINGRPL, kPNOTES, kHEADING, kLPTPORT };
const ButtonSpan kEscButton{21, 45, 49};

// The number a field's text starts with, rounded to the nearest integer.
int leadingInt(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    bool error = false;
    double v = i == std::string::npos ? 0 : readLeadingNumber(std::string_view(text).substr(i), error);
    return error ? 0 : int(std::lround(v));
}

char firstChar(const std::string& text) { return text.empty() ? ' ' : text[0]; }

// F10: saves the settings, then prints the chosen report.
void printFromForm(const FieldValues& values, const IngredientListing& listing, int position,
                   const std::array<std::string, 6>& choices, const ScreenColors& colors) {
    IngredientPrintSettings s;
    s.topMargin = leadingInt(values.text[kINGRTM]);
    s.bottomMargin = leadingInt(values.text[kINGRBM]);
    s.linesPerPage = leadingInt(values.text[kINGRPL]);
    s.notes = firstChar(values.text[kPNOTES]);
    s.headings = firstChar(values.text[kHEADING]);
    s.port = leadingInt(values.text[kLPTPORT]);
    // The report still prints with the values on the screen.
    if (!saveIngredientPrintSettings(s)) {
        chirp();
        showNotice(11, "The print settings could not be saved: SETUP.DAT could not be written.", 40, 90,
                   colors);
    }

    const std::string& selection = values.text[kINGRREPT];
    int choice = ingredientReportChoiceOf(selection, choices);
    if (choice == 0) return;
    if (choice == kReportZeroCost && !anyZeroCostIngredient(listing)) {
        showNotice(11, "No $0 cost items found.", 23, 36, colors);
        return;
    }
    PrintRun run;
    run.port = s.port;
    run.cancelButton = kEscButton;
    run.topMargin = s.topMargin;
    run.bottomMargin = s.bottomMargin;
    run.linesPerPage = s.linesPerPage;
    run.headingsOnAllPages = headingsOnAllPages(s.headings);
    run.colors = colors;
    if (!beginPrintRun(run)) printIngredients(run, listing, position, choice, selection, s.notes == 'Y' || s.notes == 'y');
    endPrintRun(run);
}

} // namespace

void printIngredientReport(const IngredientListing& listing, int position, const ScreenColors& colors) {
    std::vector<Cell> saved;
    saveRect(1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen("ingredient-printing", ingredientDisplayMode());

    auto choices = ingredientReportChoices(listing, position);
    ChoiceTable& list = formChoices();
    list.columns = {{"1", choices[0], choices[1], choices[2], choices[3], choices[4], choices[5]}};
    FieldTable table;
    FieldValues values;
    loadForm(formDefinitionText("ingrprint"), table, values);

    IngredientPrintSettings s = loadIngredientPrintSettings();
    values.text[kINGRREPT] = choices[0];
    values.text[kINGRTM] = std::to_string(s.topMargin);
    values.text[kINGRBM] = std::to_string(s.bottomMargin);
    values.text[kINGRPL] = std::to_string(s.linesPerPage);
    values.text[kPNOTES] = std::string(1, s.notes);
    values.text[kHEADING] = std::string(1, s.headings);
    values.text[kLPTPORT] = std::to_string(s.port);

    FormState state;
    state.current = kINGRREPT;
    int16_t init = kFormDraw;
    for (;;) {
        editFormStep(values, table, state, colors, init);
        if (state.key == kKeyEsc) break;
        if (state.key == kKeyF10) printFromForm(values, listing, position, choices, colors);
    }
    list.columns.clear();
    resetFormEditor();
    locate(1, 1, false);
    restoreRect(1, 1, kScreenRows, kScreenCols, saved);
}
