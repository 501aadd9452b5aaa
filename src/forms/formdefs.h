// The form model: a field table (header row + field rows), the texts that go
// with it (display texts, record buffer, help, formulas) and the pick list
// choices. The caller-owned state of a running form is in formstate.h.
#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/fields.h"

// Field type codes. Alias takes its effective type from `extra`.
enum FieldType : int16_t {
    kFieldHeader = 0,
    kFieldText = 1,
    kFieldUpper = 2,
    kFieldInteger = 3,
    kFieldSingle = 4,
    kFieldDouble = 5,
    kFieldDate = 6,
    kFieldPhone = 7,
    kFieldIdNumber = 8,
    kFieldZipCode = 9,
    kFieldCurrency = 10,
    kFieldAlias = 11,
    kFieldToggle = 14,
    kFieldDigits = 16,
    kFieldNotes = 17,
    kFieldLong = 18,
    kFieldDateDayFirst = 19,
    kFieldPickList = 22,
    kFieldCapitalized = 23,
    kFieldButton = 24,
};

// One row of a field table; the columns keep their order. In the header row
// `position` is the number of field rows that follow, `row` the record length
// and `fileNumber` the handle of the bound record file.
struct FieldDef {
    int16_t position = 0;    // 1-based byte position in the record buffer
    int16_t row = 0;         // screen row 1..25
    int16_t firstColumn = 0; // first screen column
    int16_t lastColumn = 0;  // last screen column (inclusive)
    int16_t length = 0;      // stored bytes of a text-like field; 0 = not stored
    int16_t type = 0;        // FieldType code; 0 marks a header row
    std::string choices;     // Toggle: characters 1 and 3 are the two values
    int16_t reserved1 = 0;
    int16_t reserved2 = 0;
    std::string name;        // formula name, at most 8 characters, case-sensitive
    int16_t decimals = 0;    // digits after the point; -1 = general format
    int16_t fileNumber = 0;  // header: record file handle
    int16_t noEntry = 0;     // -1 = the cursor never stops here
    int16_t extra = 0;       // Button: its key code; Alias: the type to use
    double minimum = 0;
    double maximum = 0;
    std::string currencySymbol; // Currency: "$" keeps the picture's dollar sign
};

using FieldTable = std::vector<FieldDef>;

// A field row built in code (check tools, tests): place, size, type, name,
// and optionally decimals and range.
inline FieldDef makeFieldDef(int position, int row, int firstColumn, int lastColumn, int length, int type,
                             const char* name, int decimals = 0, double minimum = 0, double maximum = 0) {
    FieldDef f;
    f.position = static_cast<int16_t>(position);
    f.row = static_cast<int16_t>(row);
    f.firstColumn = static_cast<int16_t>(firstColumn);
    f.lastColumn = static_cast<int16_t>(lastColumn);
    f.length = static_cast<int16_t>(length);
    f.type = static_cast<int16_t>(type);
    f.name = name;
    f.decimals = static_cast<int16_t>(decimals);
    f.minimum = minimum;
    f.maximum = maximum;
    return f;
}

// Texts of a form, rows matching the FieldTable.
struct FieldValues {
    std::vector<std::string> text;    // display texts; text[0] is the record buffer
    std::vector<std::string> help;    // help texts ("" = no help)
    std::vector<std::string> formula; // tokenised formulas ("" = not calculated)

    void resize(size_t rows) {
        text.resize(rows);
        help.resize(rows);
        formula.resize(rows);
    }
    size_t rows() const { return text.size(); }
    std::string& record() { return text[0]; }
    const std::string& record() const { return text[0]; }
};

// Choice lists of PickList fields: columns[c] is one list; its entry 0 names
// the fields using it ("1" or "3,7"), entries 1.. are the choices up to the
// first empty one.
struct ChoiceTable {
    std::vector<std::vector<std::string>> columns;
};
// Column of `choices` whose entry 0 names field `field`; -1 when none does.
int choiceColumnFor(const ChoiceTable& choices, int field);
// The choices of column c, up to the first empty entry.
std::vector<std::string> choiceEntries(const ChoiceTable& choices, int column);

// Values of the caller's initialisation flag (an int16 kept beside FormState).
enum : int16_t {
    kFormDraw = 1,    // initialise and draw the section
    kFormRestart = 2, // restart the section without drawing
    kFormRunning = 3, // set by the editor after drawing
};

// Reserved values that mark a blank stored number or date.
inline const float kBlankSingle = blankSingle();
inline const double kBlankDouble = blankDouble();
// A date below this is blank.
constexpr int kBlankDateLimit = -32766;

// ---- Row helpers ------------------------------------------------------------
int effectiveType(const FieldDef& f);
int displayWidth(const FieldDef& f); // lastColumn - firstColumn + 1, at least 0
bool isHeaderRow(const FieldDef& f); // type 0
// Integer, Long, Single, Double, Currency.
bool isNumberType(int effType);
// Date, DateDayFirst.
bool isDateType(int effType);
// Phone, IdNumber, ZipCode.
bool isPatternType(int effType);
// Number, date or pattern types: stored at `position` with their own size.
bool hasFixedSize(int effType);
// Record bytes of a fixed-size type (0 for the others).
int fixedSize(int effType);
// Blank display template of a date or pattern type ("" for the others).
std::string_view fieldTemplate(int effType);
// Whether 1-based position pos of a masked type holds a literal character.
bool isMaskLiteral(int effType, int pos);
// The two values of a Toggle (characters 1 and 3 of `choices`; ' ' if missing).
char toggleChoice(const FieldDef& f, int which);
bool toggleAccepts(const FieldDef& f, char c);
// `name` without trailing blanks.
std::string fieldName(const FieldDef& f);

// ---- Sections ---------------------------------------------------------------
// Last row of the last section (follows the chain of header rows).
int lastFieldIndex(const FieldTable& table);
// Last row of the section whose header is at `base`.
int sectionLast(const FieldTable& table, int base);
// Header row of the section that holds row `index`.
int sectionBase(const FieldTable& table, int index);
// The record length of the form (header row's `row`).
int recordLength(const FieldTable& table);
