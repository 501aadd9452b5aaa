/*
 * Tests the rules for editing a form field, without a screen: cleaning up numbers and dates,
 * choosing an edit class and mask, handling keys, and building message and help texts. The key
 * tests take a FieldEntry from enterField and hand it, with the text and cursor, to typeCharacter,
 * backspaceKey or deleteKey. Those change the text in place and report what happened, and the
 * tests compare text, cursor and result together. Cursor positions count from 1.
 */
#include <gtest/gtest.h>

#include "forms/fieldentry.h"

namespace {

// Columns are inclusive, so width 7 covers 10 to 16. The limits keep their FieldDef defaults, and
// tests that need a range set it themselves.
FieldDef fieldOf(int type, int width, const char* choices = "") {
    FieldDef f;
    f.type = static_cast<int16_t>(type);
    f.position = 1;
    f.row = 5;
    f.firstColumn = 10;
    f.lastColumn = static_cast<int16_t>(10 + width - 1);
    f.choices = choices;
    return f;
}

// The bytes expected between a message's heading and the rejected value in brackets.
const std::string kLines = "\xC4\xC4\xC4\x10";

} // namespace

TEST(FieldEntry, ParseNumber) {
    struct Case {
        const char* text;
        double value;
        bool error;
    };
    // Text without a digit, such as "abc", gives 0 with no error, so the flag does not tell a
    // missing number from a real zero. It is set for 9D400, which no double can hold.
    const Case cases[] = {
        {"$1,234.50", 1234.5, false}, {"12 kg", 12, false}, {"1.2.3", 1.2, false},   {"1e5", 100000, false},
        {"e5", 5, false},             {"9D400", 0, true},   {"  -3.5  ", -3.5, false}, {"abc", 0, false},
    };
    for (const Case& c : cases) {
        bool error = false;
        EXPECT_DOUBLE_EQ(parseNumber(c.text, error), c.value) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(FieldEntry, NormaliseDate) {
    // Month and day are completed separately: a single digit gets a leading zero, but an empty day
    // stays blank even beside a full year, as in "01-  -2001".
    const std::pair<const char*, const char*> cases[] = {
        {"5 -3 -95  ", "05-03-1995"}, {" 5- 3-19  ", "05-03-19  "}, {"12-31-1995", "12-31-1995"},
        {"  -  -19  ", "  -  -19  "}, {"1 -  -2001", "01-  -2001"},
    };
    for (auto [in, out] : cases) {
        std::string s = in;
        normaliseDate(s);
        EXPECT_EQ(s, out) << in;
    }
}

TEST(FieldEntry, EditClassesAndMasks) {
    EXPECT_EQ(editClassFor(kFieldText), EditClass::Free);
    EXPECT_EQ(editClassFor(kFieldDigits), EditClass::Integer);
    EXPECT_EQ(editClassFor(kFieldLong), EditClass::Integer);
    EXPECT_EQ(editClassFor(kFieldZipCode), EditClass::Masked);
    EXPECT_EQ(editClassFor(kFieldDouble), EditClass::Real);
    EXPECT_EQ(editClassFor(kFieldCurrency), EditClass::Money);
    EXPECT_EQ(editClassFor(kFieldPickList), EditClass::List);
    // In a mask, # stands for a place to type in and the other characters are fixed. Types without
    // a mask give an empty string.
    EXPECT_EQ(inputMask(kFieldDate, 10), "##-##-####");
    EXPECT_EQ(inputMask(kFieldPhone, 14), "(###) ###-####");
    EXPECT_EQ(inputMask(kFieldIdNumber, 11), "###-##-####");
    EXPECT_EQ(inputMask(kFieldZipCode, 10), "#####-####");
    EXPECT_EQ(inputMask(kFieldText, 10), "");
    FieldDef alias = fieldOf(kFieldAlias, 10);
    // An alias gets the mask of the type in extra, here a day-first date.
    alias.extra = kFieldDateDayFirst;
    EXPECT_EQ(enterField(alias).mask, "##-##-####");
    // A currency field starts in the replace state, where the first accepted key clears the old
    // value; a text field does not.
    EXPECT_TRUE(enterField(fieldOf(kFieldCurrency, 7)).replace);
    EXPECT_FALSE(enterField(fieldOf(kFieldText, 7)).replace);
}

TEST(FieldEntry, Typing) {
    struct Case {
        int type, width;
        const char* choices;
        const char* before;
        int cursor;
        bool insert, replace;
        char key;
        const char* after;
        int cursorAfter;
        TypeResult result;
    };
    using R = TypeResult;
    // Inserting 0 at the start of 12-31-1995 pushes the 2 out at the dash, giving 01-31-1995;
    // plain text loses its last character instead. A refused key in the replace state leaves the
    // old number alone. Capitalized raises a letter only after a blank. A toggle's blank key picks
    // the other choice and reports Stayed, while an accepted letter moves the cursor to 2, past
    // the one-character field.
    const Case cases[] = {
        // replace state: the first key clears a number
        {kFieldCurrency, 7, "", " $12.50", 1, false, true, '1', "1      ", 2, R::Typed},
        {kFieldCurrency, 7, "", " $12.50", 2, false, false, '1', " 112.50", 3, R::Typed},
        {kFieldCurrency, 7, "", " $12.50", 1, false, true, 'x', " $12.50", 1, R::Dropped},
        // insert stops at the next literal
        {kFieldDate, 10, "", "12-31-1995", 1, true, false, '0', "01-31-1995", 2, R::Typed},
        {kFieldDate, 10, "", "12-31-1995", 1, false, false, '0', "02-31-1995", 2, R::Typed},
        {kFieldDate, 10, "", "12-31-1995", 1, false, false, 'a', "12-31-1995", 1, R::Dropped},
        {kFieldText, 5, "", "abcde", 2, true, false, 'X', "aXbcd", 3, R::Typed},
        // class filters
        {kFieldInteger, 4, "", "    ", 1, false, false, '.', "    ", 1, R::Dropped},
        {kFieldInteger, 4, "", "    ", 1, false, false, '-', "-   ", 2, R::Typed},
        {kFieldSingle, 4, "", "    ", 1, false, false, 'E', "E   ", 2, R::Typed},
        {kFieldSingle, 4, "", "    ", 1, false, false, '$', "    ", 1, R::Dropped},
        {kFieldUpper, 4, "", "    ", 1, false, false, 'q', "Q   ", 2, R::Typed},
        {kFieldCapitalized, 4, "", "a b ", 3, false, false, 'q', "a Q ", 4, R::Typed},
        {kFieldCapitalized, 4, "", "ab  ", 3, false, false, 'q', "abq ", 4, R::Typed},
        {kFieldButton, 4, "", "    ", 1, false, false, 'q', "    ", 1, R::Dropped},
        {kFieldPickList, 4, "", "    ", 1, false, false, 'q', "    ", 1, R::Dropped},
        // Toggle: a blank flips and keeps the cursor, letters are upper-cased
        {kFieldToggle, 1, "Y N", "N", 1, false, false, ' ', "Y", 1, R::Stayed},
        {kFieldToggle, 1, "Y N", "Y", 1, false, false, ' ', "N", 1, R::Stayed},
        {kFieldToggle, 1, "Y N", "Y", 1, false, false, 'x', "Y", 1, R::Dropped},
        {kFieldToggle, 1, "Y N", "Y", 1, false, false, 'n', "N", 2, R::Typed},
    };
    for (const Case& c : cases) {
        FieldDef f = fieldOf(c.type, c.width, c.choices);
        FieldEntry e = enterField(f);
        // Overrides the state enterField chose, so that a currency row can also be tried after
        // replacing has ended.
        e.replace = c.replace;
        std::string text = c.before;
        int cursor = c.cursor;
        TypeResult r = typeCharacter(c.key, f, text, cursor, c.insert, e);
        SCOPED_TRACE(std::string(c.before) + " + " + c.key);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(cursor, c.cursorAfter);
    }
}

TEST(FieldEntry, BackspaceAndDelete) {
    struct Case {
        int type;
        const char* before;
        int cursor;
        bool insert, isDelete;
        const char* after;
        int cursorAfter;
        bool changed;
    };
    // Backspace removes the character left of the cursor, Delete the one under it. At 5 in
    // 12-31-1995, Backspace takes the 3, the 1 moves left and a blank fills the gap before the
    // dash. Outside insert mode it only blanks the character, so "abcd" becomes "a cd". At
    // position 1 it changes nothing and returns cursor 0.
    const Case cases[] = {
        {kFieldDate, "12-31-1995", 4, true, false, "12-31-1995", 3, false}, // over the "-": moves only
        {kFieldDate, "12-31-1995", 5, true, false, "12-1 -1995", 4, true},  // closes up to the literal
        {kFieldText, "abcd", 3, true, false, "acd ", 2, true},
        {kFieldText, "abcd", 3, false, false, "a cd", 2, true},
        {kFieldText, "abcd", 1, true, false, "abcd", 0, false}, // before the field
        {kFieldText, "abcd", 2, false, true, "acd ", 2, true},  // Delete closes up in either mode
        {kFieldDate, "12-31-1995", 1, false, true, "2 -31-1995", 1, true},
    };
    for (const Case& c : cases) {
        // The width comes from the text itself, so each sample fills its field exactly.
        FieldDef f = fieldOf(c.type, static_cast<int>(std::string(c.before).size()));
        FieldEntry e = enterField(f);
        std::string text = c.before;
        int cursor = c.cursor;
        // deleteKey takes no insert flag, so that column has no effect on the Delete rows.
        bool changed = c.isDelete ? deleteKey(text, cursor, e) : backspaceKey(text, cursor, c.insert, e);
        SCOPED_TRACE(std::string(c.before) + " at " + std::to_string(c.cursor));
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(cursor, c.cursorAfter);
        EXPECT_EQ(changed, c.changed);
    }
}

TEST(FieldEntry, CheckMessages) {
    FieldDef cost = fieldOf(kFieldCurrency, 7);
    cost.maximum = 999.9;
    // The value is quoted with its padding, and \r starts the line with the limits. Numbers keep a
    // place for the sign, hence the extra blank before 0 and 999.9, which the minus of -2.5 fills.
    EXPECT_EQ(rangeMessage(cost, "999.95 "), "Value out of range!  " + kLines + "(999.95 )\r 0 ..  999.9");
    FieldDef neg = fieldOf(kFieldDouble, 7);
    neg.minimum = -2.5;
    neg.maximum = 0.25;
    EXPECT_EQ(rangeMessage(neg, "x"), "Value out of range!  " + kLines + "(x)\r-2.5 ..  .25");
    FieldDef date = fieldOf(kFieldDate, 10);
    // Date limits are day numbers but appear as dates in the field's own order: 31368 is
    // 11-17-2065, or 17-11-2065 with the day first.
    date.minimum = 2923;
    date.maximum = 31368;
    EXPECT_EQ(storeErrorMessage(kStoreRange, date, "12-31-1987"),
              "Value out of range!  " + kLines + "(12-31-1987)\r01-01-1988 .. 11-17-2065");
    date.type = kFieldDateDayFirst;
    EXPECT_EQ(rangeMessage(date, "31-12-1987"), "Value out of range!  " + kLines + "(31-12-1987)\r01-01-1988 .. 17-11-2065");
    // An invalid date is reported without a line of limits.
    EXPECT_EQ(storeErrorMessage(kStoreBadDate, date, "02-29-1991"), "Invalid Date!  " + kLines + "(02-29-1991)");
}

TEST(FieldEntry, HelpLines) {
    const std::string help = "Enter a description or abbreviation for this item.  For ease of editing, you may "
                             "want to use the description as found on the vendor invoice.";
    auto lines = helpLines(help);
    // Stops the test here on a wrong count, since the next checks index three lines.
    ASSERT_EQ(lines.size(), 3u);
    // Lines hold up to 64 characters and break at a blank: this one has 63, and "editing," would
    // not fit. The two blanks inside it are kept.
    EXPECT_EQ(lines[0], "Enter a description or abbreviation for this item.  For ease of");
    EXPECT_EQ(lines[1], "editing, you may want to use the description as found on the");
    EXPECT_EQ(lines[2], "vendor invoice.");
    EXPECT_EQ(helpLines("one\rtwo"), (std::vector<std::string>{"one", "two"}));
    // A word longer than a line is cut at 64, and the rest goes on the next line.
    EXPECT_EQ(helpLines(std::string(70, 'x')), (std::vector<std::string>{std::string(64, 'x'), std::string(6, 'x')}));
}
