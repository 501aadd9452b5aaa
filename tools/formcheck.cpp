// Form check: runs a form with one field of every kind, or the ingredient
// form, on the terminal through the form editor. F10 switches between the
// two, F6 shows what the record holds, Esc quits. "/B" uses the monochrome
// colours; "ingredient" starts on the ingredient form.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/screen/screencolors.h"
#include "console/platform/terminal.h"
#include "forms/conversions.h"
#include "forms/formedit.h"
#include "forms/formload.h"
#include "forms/qscalc.h"

namespace {

// Screen attributes: kBack for the form and its labels, kField for entry fields and buttons,
// kTitle for the title and the bottom line.
constexpr int kBack = 0x1F, kField = 0x70, kTitle = 0x1E;

// One form with all that drawForm and the editor need. The table and the values share one index:
// entry 0 of the table is a header, and the fields start at 1.
struct Form {
    FieldTable table;
    FieldValues values;
    std::string title;
    std::vector<std::pair<int, std::string>> labels; // row, label ending at column 39
    std::vector<std::pair<int, std::string>> notes;  // row, text at column 14
};

FieldDef def(int pos, int row, int c1, int c2, int len, int type, const char* name, int dec = 0, double lo = 0,
             double hi = 0) {
    return makeFieldDef(pos, row, c1, c2, len, type, name, dec, lo, hi);
}

// Builds the test form by hand. Each record field starts where the one before it ends: NAME at 1
// with length 20 puts CODE at 21, whose 8 put TITLE at 29. A changed length therefore moves the
// positions of the fields after it.
Form testForm() {
    Form f;
    f.title = "Form Check";
    FieldDef header;
    header.row = 130;
    f.table = {header,
               def(1, 4, 41, 60, 20, kFieldText, "NAME"),
               def(21, 5, 41, 48, 8, kFieldUpper, "CODE"),
               def(29, 6, 41, 60, 20, kFieldCapitalized, "TITLE"),
               def(49, 7, 41, 46, 2, kFieldInteger, "COUNT", 0, -100, 1000),
               def(51, 8, 41, 50, 4, kFieldLong, "UNITS", 0, 0, 99999999),
               def(55, 9, 41, 48, 4, kFieldSingle, "WEIGHT", 2, 0, 9999.99),
               def(59, 10, 41, 50, 8, kFieldCurrency, "PRICE", 2, 0, 999.9),
               def(67, 11, 41, 50, 2, kFieldDate, "BOUGHT", 0, 2923, 31368),
               def(69, 12, 41, 50, 2, kFieldDateDayFirst, "USEBY", 0, -29219, 31368),
               def(71, 13, 41, 54, 10, kFieldPhone, "PHONE"),
               def(81, 14, 41, 51, 9, kFieldIdNumber, "IDNO"),
               def(90, 15, 41, 50, 9, kFieldZipCode, "ZIP"),
               def(99, 16, 41, 41, 1, kFieldToggle, "TAXED"),
               def(100, 17, 41, 48, 8, kFieldPickList, "KIND"),
               def(108, 18, 41, 48, 6, kFieldDigits, "PLU"),
               def(114, 19, 41, 52, 8, kFieldDouble, "TOTAL", 2, -1e300, 1e300),
               def(120, 22, 27, 35, 0, kFieldButton, "F6"),
               def(120, 22, 47, 54, 0, kFieldButton, "ESC")};
    // The header's position holds the number of the last field: 19 entries with the header give
    // 18.
    f.table[0].position = static_cast<int16_t>(f.table.size() - 1);
    // Indexes into the table above and into the values. They follow the order of the list, so a
    // field added in the middle shifts the ones after it.
    enum { kPrice = 7, kBought = 8, kTaxed = 13, kKind = 14, kTotal = 16, kSave = 17, kQuit = 18 };
    f.table[kTaxed].choices = "Y N";
    // TOTAL gets its value from the formula below. A nonzero noEntry also keeps drawForm from
    // painting it as an entry field.
    f.table[kTotal].noEntry = -1;
    f.table[kSave].extra = kKeyF6;
    f.table[kQuit].extra = kKeyEsc;
    f.labels = {{4, "Text:"},        {5, "Upper:"},         {6, "Capitalized:"}, {7, "Integer -100..1000:"},
                {8, "Long:"},        {9, "Single:"},        {10, "Currency 0..999.9:"}, {11, "Date from 1988:"},
                {12, "Day first:"},  {13, "Phone:"},        {14, "Id number:"},  {15, "Zip code:"},
                {16, "Taxed (Y/N):"}, {17, "Kind (list):"}, {18, "Digits:"},     {19, "Price x weight:"}};
    // Has to come before the help texts and the formula, which are stored by field number up to
    // kQuit.
    f.values.resize(f.table.size());
    f.values.help[1] = "Any text.  Try insert mode (Ins), Home, End, Backspace and Del.";
    f.values.help[kPrice] = "A price from 0 to 999.9; the first key typed replaces the whole value.";
    f.values.help[kBought] = "Month, day and year.  Dates before 01-01-1988 are refused.";
    f.values.help[kKind] = "Enter or a letter opens the list; Enter picks, Esc leaves it.";
    f.values.help[kSave] = "Shows what the record holds.";
    f.values.help[kQuit] = "Leaves the form check.";
    f.values.formula[kTotal] = "PRICE * WEIGHT";
    // The formula refers to PRICE and WEIGHT by name, so the table must be filled by now.
    tokenizeFormula(f.values.formula[kTotal], f.table);
    return f;
}

// Takes fields and values from the form definition text and adds only the fixed wording here. The
// label rows must agree with the field rows of that definition.
Form ingredientForm() {
    Form f;
    f.title = "Define/Edit Ingredient";
    loadForm(formDefinitionText("ingredient"), f.table, f.values);
    f.labels = {{5, "Ingredient description:"}, {6, "Vendor:"}, {7, "Department:"}, {8, "Purchase unit:"},
                {9, "Pack unit:"},             {10, "Pack per"}, {11, "This item is used by the:"}, {12, ":"},
                {13, "Yield per"},             {14, "Purchase cost per"}, {15, "Cost per usable"},
                {16, "Purchase cost date:"}};
    f.notes = {{17, "Notes:"}};
    return f;
}

// Paints from back to front: background, box, labels, then fields and buttons. Later steps
// overwrite the attributes of earlier ones, so the order matters.
void drawForm(Console& con, const Form& f) {
    setTextColor(con, 15, 1);
    clearScreen(con);
    paintAttr(con, 1, 1, kScreenRows, kScreenCols, kBack);
    drawBox(con, 2, 12, 23, 68, 2, kBack);
    // Centres the title on column 40: the 10 letters of "Form Check" start at 35.
    writeAt(con, f.title, 3, 40 - static_cast<int>(f.title.size()) / 2, kTitle);
    for (const auto& [row, text] : f.labels) {
        // "Pack per" and the like end before the label field that completes them.
        int end = text.back() == ':' ? 39 : 30;
        // Right-aligns the label: "Text:" has 5 characters and takes columns 35 to 39, while "Pack
        // per" takes 23 to 30.
        writeAt(con, text, row, end - static_cast<int>(text.size()) + 1, kBack);
    }
    // Labels without a colon of their own get one at column 39, in line with the others, after the
    // field that completes them.
    for (const auto& [row, text] : f.labels)
        if (text.back() != ':') writeAt(con, ":", row, 39, kBack);
    for (const auto& [row, text] : f.notes) writeAt(con, text, row, 14, kBack);
    // Columns 13 to 67 keep the rule inside the box, whose sides stand at 12 and 68.
    for (int c = 13; c <= 67; ++c) writeAt(con, "\xC4", 21, c, kBack);
    for (size_t i = 1; i < f.table.size(); ++i) {
        const FieldDef& d = f.table[i];
        if (d.noEntry) continue;
        paintAttr(con, d.row, d.firstColumn, d.row, d.lastColumn, kField);
    }
    for (size_t i = 1; i < f.table.size(); ++i) {
        const FieldDef& d = f.table[i];
        if (effectiveType(d) != kFieldButton) continue;
        // The caption hangs on the key in extra, and whatever is not F6 reads Escape. Each caption
        // fills its field in the test form: 9 characters for columns 27 to 35, 8 for 47 to 54.
        writeAt(con, d.extra == kKeyF6 ? " F6=Save " : " Escape ", d.row, d.firstColumn, kField);
    }
    writeAt(con, "F1 = HELP with any field   F10 = other form", 25, 18, kTitle);
}

// Lists the number and date fields as the record stores them, to show what an edit really left
// there. Dates come out as plain numbers, not as calendar dates.
std::string recordSummary(const Form& f) {
    std::string out;
    // The length is tested before a field is added, so the text can pass 200: 199 characters and
    // one more piece of 63 make 262.
    for (size_t i = 1; i < f.table.size() && out.size() < 200; ++i) {
        const FieldDef& d = f.table[i];
        int t = effectiveType(d);
        if (!isNumberType(t) && !isDateType(t)) continue;
        bool blank;
        double v = storedNumber(f.values.record(), d, blank);
        char buf[64];
        // to_string writes six decimals, so 2.5 shows as 2.500000. TOTAL may reach 1e300, some 300
        // digits; snprintf cuts such a piece to the 63 characters that fit.
        std::snprintf(buf, sizeof buf, "%s=%s  ", fieldName(d).c_str(), blank ? "blank" : std::to_string(v).c_str());
        out += buf;
    }
    return out;
}

} // namespace

// The outer loop draws a form and sets up a fresh editor state; the inner one edits step by step
// until Esc ends the program or F10 changes the form.
int main(int argc, char** argv) {
    bool mono = false, ingredient = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "/B") || !std::strcmp(argv[i], "/b")) mono = true;
        if (!std::strcmp(argv[i], "ingredient")) ingredient = true;
    }
    std::string refusal;
    std::unique_ptr<Backend> term = terminalBackend(&refusal);
    if (!term) {
        std::fprintf(stderr, "zarvo-formcheck: %s\n", refusal.c_str());
        return 1;
    }
    Console con(*term);
    resetMouse(con);
    showMouse(con);
    // These colours go to the editor and the notices; drawForm keeps to its own constants.
    const ScreenColors colors = mono || monochromeDisplay(con)
                                    ? monoScreenColors(static_cast<int16_t>(adapterKind(con)))
                                    : colourScreenColors(static_cast<int16_t>(adapterKind(con)));

    // Both forms are built once and live outside the loop, so what was typed is still there after
    // F10 and back.
    Form forms[2] = {testForm(), ingredientForm()};
    int which = ingredient ? 1 : 0;
    bool quit = false;
    while (!quit) {
        Form& f = forms[which];
        drawForm(con, f);
        FormState state;
        // The leading "14" equals kKind, the number of the KIND field in the test form.
        state.choices.columns = {{"14", "Produce", "Meat", "Fish", "Dairy", "Frozen", "Grocery", "Bakery", ""}};
        // Starts on the first field, as entry 0 is the header.
        state.current = 1;
        int16_t init = kFormDraw;
        for (;;) {
            editFormStep(con, f.values, f.table, state, colors, init);
            if (state.key == kKeyEsc) {
                quit = true;
                break;
            }
            if (state.key == kKeyF10) {
                // Turns 0 into 1 and 1 into 0.
                which = 1 - which;
                break;
            }
            // F6 does not leave the inner loop, so editing goes on in the same state after the
            // notice.
            if (state.key == kKeyF6) {
                locate(con, 10, 1);
                showNotice(con, 10, {recordSummary(f), 60}, 90, colors);
            }
        }
        // Reached by Esc and F10 alike, while the state still exists; the next form starts with a
        // new one.
        resetFormEditor(con, state);
    }
    restoreTerminal();
    return 0;
}
