/*
 * Checks the formula evaluator first on bare text, then through field tables, where changing one
 * field recomputes the fields whose formulas name it. The form tests share one path: a value is
 * padded to its display width, stored in the record, and its dependents are recalculated, after
 * which the text, the record or the headless screen is compared. Two fixtures carry the state for
 * this, one over the ingredient form and one over small hand-made tables. Formulas have to be
 * tokenized against the table before a value is typed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "forms/conversions.h"
#include "storage/dates.h"
#include "forms/formload.h"
#include "forms/qscalc.h"
#include "support/harness.h"

TEST(Evaluator, Expressions) {
    struct Case { const char* text; double value; bool error; };
    // Several rows fix precedence that differs from common habits. Powers group from the left, so
    // 2 ^ 3 ^ 2 is 8 ^ 2 = 64, and a leading sign binds before the power, so -2 ^ 2 is 4. Truth is
    // -1 and AND, OR work on bits: 5 AND 3 is 1, 5 OR 3 is 7. A lone unknown word gives 0 without
    // error, but inside arithmetic it fails.
    const Case cases[] = {
        {"2 ^ 3 ^ 2", 64, false},
        {"10 - 4 - 3", 3, false},
        {"-2 ^ 2", 4, false},
        {"7 MOD 3", 1, false},
        {"-7 MOD 3", -1, false},
        {"7 \\ 2", 3, false},
        {"-7 \\ 2", -3, false},
        {"7 \\ 0.4", 0, true},
        {"4!", 24, false},
        {"0!", 1, false},
        {"171!", 0, true},
        {"12345!", 0, true},
        {"ARCTANH(0.5)", 0.5493061443340549, false},
        {"ARCCOT(1)", 2.356194490192345, false},
        {"SQR(-1)", 0, true},
        {"SQR(16) + ABS(-2.5)", 6.5, false},
        {"1 / 0", 0, true},
        {"LOG(0)", 0, true},
        {"CLG(1000)", 3, false},
        {"ARCSIN(1)", 0, true},
        {"EXP(1000)", 0, true},
        {"PI", 3.141592653589793, false},
        {"pi", 0, false},
        {"2 * pi", 0, true},
        {"e", 2.718281828459045, false},
        {"E", 0, false},
        {"2 * -3", -6, false},
        {"3 + 4 * 2", 11, false},
        {"(3 + 4) * 2", 14, false},
        {"((2))", 2, false},
        {"2 ^ -1", 0.5, false},
        {"1D2 + 1E1", 110, false},
        {"1.5D+2 - 1E-1", 149.9, false},
        {"1 - -1", 2, false},
        {"30 / 6 / 12 / (90 / 100.00)", 0.462962962962963, false},
        {"1 = 1", -1, false},
        {"2 > 3", 0, false},
        {"2 < 3 AND 3 < 4", -1, false},
        {"\"abc\" = \"ABC\"", -1, false},
        {"\"ABD\" > \"ABC\"", -1, false},
        {"\"A+B\" = \"A+B\"", -1, false},
        {"5 AND 3", 1, false},
        {"5 OR 3", 7, false},
        {"NOT 0", -1, false},
        {"7 MOD 2 ^ 2", 3, false},
        {"", 0, false},
        {"12abc", 12, false},
        {"1 +", 0, true},
        {"* 2", 0, true},
        {"((1)", 0, true},
        {")1(", 0, true},
        {"%5", 0, true},
        {"SQR", 0, true},
        {"SIN(0) + COS(0) + TAN(0) + ATN(0)", 1, false},
        {"SQR 9 + SQR 16", 7, false},
        {"!", 0, true},
        {"3! + 2!", 8, false},
        {"2 -+ 1", 1, false},
        {"2 ++ 1", 3, false},
        {"2 - - 1", 3, false},
        {"\"(\" = \"(\"", -1, false},
        {"(2 + (3 * (4 - 1))) * 2", 22, false},
        {"1E-400 + 1", 1, false},
        {"1E400", 0, true},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // Starts as the opposite of the expected flag, so the evaluator has to write it on success
        // as well as on failure.
        bool err = !c.error;
        double v = evaluateExpression(text, err, 0);
        EXPECT_EQ(err, c.error) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        // The text is passed by reference: a failed formula comes back with a percent sign in
        // front, a good one unchanged.
        EXPECT_EQ(text, c.error ? std::string("%") + c.text : std::string(c.text));
    }
}

TEST(Evaluator, ResultsAreRoundedToSixteenDigits) {
    std::string t = "0.1 + 0.2";
    bool err;
    // Exact equality matters here. The plain binary sum is 0.30000000000000004, one step from 0.3,
    // which EXPECT_DOUBLE_EQ would accept even without the rounding.
    EXPECT_EQ(evaluateExpression(t, err, 0), 0.3);
    t = "170!";
    // 170! is the largest factorial a double can hold; the table above has 171! as an error.
    EXPECT_DOUBLE_EQ(evaluateExpression(t, err, 0), 7.257415615307994e306);
    EXPECT_FALSE(err);
}

TEST(Evaluator, TodayIsTheDateOfTheFirstRun) {
    Headless h;
    std::tm now = localNow(h.con);
    int today = dayNumber(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    // This first call fixes the day for the console, so it has to come before the clock is moved.
    EXPECT_EQ(evaluatorToday(h.con), today);
    // The clock counts milliseconds, so this is three days.
    h.hb.now += 3 * 86400 * 1000LL;
    std::string t = "@TODAY + 1";
    bool err;
    EXPECT_EQ(evaluateExpression(t, err, evaluatorToday(h.con)), today + 1);
    EXPECT_EQ(evaluatorToday(h.con), today);
    // Another run of the program has its own first day.
    Headless later;
    later.hb.now += 3 * 86400 * 1000LL;
    EXPECT_EQ(evaluatorToday(later.con), today + 3);
}

// Parentheses nested 500 deep must end in the ordinary error result, 0 with the flag set, instead
// of exhausting the stack.
TEST(Evaluator, DeepNestingIsAnError) {
    std::string t = std::string(500, '(') + "1" + std::string(500, ')');
    bool err;
    EXPECT_EQ(evaluateExpression(t, err, 0), 0);
    EXPECT_TRUE(err);
}

TEST(Formulas, TokensReplaceWholeWords) {
    FieldTable t(5);
    t[0].position = 4;
    // The field named F is a trap: tokens themselves begin with F and a blank, so replacing names
    // again inside a token already put in would spoil A+AB. AB must likewise win over A, and B C
    // shows that a name may contain a blank.
    const char* names[] = {"", "A", "AB", "F", "B C"};
    for (int i = 1; i < 5; ++i) {
        t[i].type = kFieldDouble;
        t[i].name = names[i];
    }
    struct Case { const char* in; std::string out; };
    // Matching respects case and whole words, so a, ABC, XA and A1 stay. A name followed by ^ is
    // left alone too.
    const Case cases[] = {
        {"A+AB", fieldToken(1) + "+" + fieldToken(2)},
        {"AB*A", fieldToken(2) + "*" + fieldToken(1)},
        {"a + ABC + XA + A1", "a + ABC + XA + A1"},
        {"A^2", "A^2"},
        {"(A)", "(" + fieldToken(1) + ")"},
        {"F", fieldToken(3)},
        {"B C+A", fieldToken(4) + "+" + fieldToken(1)},
    };
    for (const auto& c : cases) {
        std::string f = c.in;
        tokenizeFormula(f, t);
        EXPECT_EQ(f, c.out) << c.in;
    }
    // A token has a fixed shape, the number followed by twenty blanks, 23 characters for a
    // one-digit field.
    EXPECT_EQ(fieldToken(5), "F 5" + std::string(20, ' '));
}

namespace {

// The ingredient form over a blank record, with typed values stored.
struct Ingredient {
    Headless h;
    FieldTable table;
    FieldValues v;
    FormState st;
    Ingredient() {
        // EXPECT and not ASSERT, since the fatal macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(loadForm(formDefinitionText("ingredient"), table, v));
        v.record().assign(257, ' ');
        for (int i = 1; i <= 21; ++i) storeFieldToRecord(i, v, table);
    }
    void type(int field, const char* text) {
        v.text[field] = padTo(text, displayWidth(table[field]));
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(storeFieldToRecord(field, v, table), kStoreOk);
        recalculateDependents(h.con, st, field, v, table);
    }
    // Reads the number from the record, which keeps the full precision that the four decimals on
    // screen lose.
    double unitCost() {
        bool blank;
        return storedNumber(v.record(), table[16], blank);
    }
};

} // namespace

TEST(Formulas, IngredientUnitCost) {
    Ingredient f;
    f.type(6, "6");
    f.type(8, "12");
    f.type(9, "90");
    f.type(10, "30");
    // 30 / 6 is 5, / 12 is 0.41667, and / 0.9 for the 90 percent in field 9 is 0.46296, shown as
    // $0.4630.
    EXPECT_DOUBLE_EQ(f.unitCost(), 30.0 / 6 / 12 / 0.9);
    EXPECT_EQ(f.v.text[16], "  $0.4630");
    EXPECT_EQ(f.h.text(15, 41, 9), "  $0.4630");
    f.type(9, "100");
    EXPECT_DOUBLE_EQ(f.unitCost(), 30.0 / 6 / 12);
    // Emptying a divisor must bring the cost to 0, not leave the earlier 0.4167 standing.
    f.type(6, "");
    EXPECT_EQ(f.unitCost(), 0);
    EXPECT_EQ(f.v.text[16], "  $0.0000");
}

TEST(Formulas, IngredientLabels) {
    Ingredient f;
    f.type(7, "cup");
    EXPECT_EQ(f.v.text[18], padTo("cup(S) PER ", 23));
    EXPECT_EQ(f.v.text[20], "cup    ");
    f.type(5, "#10 can");
    EXPECT_EQ(f.v.text[18], padTo("cup(S) PER #10 can", 23));
    EXPECT_EQ(f.h.text(12, 16, 23), padTo("cup(S) PER #10 can", 23));
    f.type(4, "Case");
    // A second value has to replace the first in the labels, unlike the fill-if-blank formulas
    // tested further down.
    f.type(4, "Bag");
    for (int label : {17, 19, 21}) EXPECT_EQ(f.v.text[label], "Bag    ") << label;
    f.type(4, "");
    for (int label : {17, 19, 21}) EXPECT_EQ(f.v.text[label], "       ") << label;
}

namespace {

// Builds one table entry. A length of 0, used for the numeric fields, gives a display width of 8.
// For type 0, which heads a section, pos is the number of fields that follow in it.
FieldDef def(int type, int pos, int len, int row, const char* name) {
    FieldDef f;
    f.type = static_cast<int16_t>(type);
    f.position = static_cast<int16_t>(pos);
    f.length = static_cast<int16_t>(len);
    f.row = static_cast<int16_t>(row);
    f.firstColumn = 1;
    f.lastColumn = static_cast<int16_t>(len > 0 ? len : 8);
    f.name = name;
    f.decimals = -1;
    f.minimum = -1e9;
    f.maximum = 1e9;
    return f;
}

struct Small {
    Headless h;
    FieldTable t;
    FieldValues v;
    FormState st;
    Small(FieldTable table, std::vector<std::string> formulas) : t(std::move(table)) {
        v.resize(t.size());
        v.record().assign(static_cast<size_t>(recordLength(t)), ' ');
        // The formula list may be shorter than the table; the remaining fields then have none.
        for (size_t i = 0; i < formulas.size() && i < t.size(); ++i) {
            v.formula[i] = formulas[i];
            tokenizeFormula(v.formula[i], t);
        }
        // Loading from the blank record gives each field its starting text, and storing it back
        // puts proper values where the record held only spaces.
        loadFieldsFromRecord(1, 0, v, t);
        for (size_t i = 1; i < t.size(); ++i) storeFieldToRecord(static_cast<int>(i), v, t);
    }
    void type(int field, const char* text) {
        v.text[field] = padTo(text, displayWidth(t[field]));
        ASSERT_EQ(storeFieldToRecord(field, v, t), kStoreOk);
        recalculateDependents(h.con, st, field, v, t);
    }
};

} // namespace

TEST(Formulas, SingleNameFillsOnlyABlankTarget) {
    FieldTable t = {def(0, 2, 0, 0, ""), def(kFieldText, 1, 5, 1, "SRC"), def(kFieldText, 6, 5, 2, "DST")};
    t[0].row = 10;
    Small s(t, {"", "", "SRC"});
    s.type(1, "one");
    EXPECT_EQ(s.v.text[2], "one  ");
    EXPECT_EQ(s.v.record(), "one  one  ");
    // The target already holds "one", so a formula that is just a field name leaves it; once
    // emptied below, it is filled again.
    s.type(1, "two");
    EXPECT_EQ(s.v.text[2], "one  ");
    s.type(2, "");
    s.type(1, "three");
    EXPECT_EQ(s.v.text[2], "three");
}

TEST(Formulas, OnlyTheChangedFieldsDependents) {
    FieldTable t(16);
    t[0].position = 15;
    t[0].row = 200;
    for (int i = 1; i <= 15; ++i)
        t[i] = def(kFieldDouble, 1 + 8 * (i - 1), 0, i, ("N" + std::to_string(i)).c_str());
    std::vector<std::string> formulas(16);
    formulas[2] = "N15 * 2";
    Small s(t, formulas);
    s.type(15, "4");
    EXPECT_EQ(s.v.text[2], "8       ");
    s.type(2, "99");
    // N1 must not set off the formula on N15, although 1 is a prefix of 15. A loose match would
    // turn the typed 99 back into 8.
    s.type(1, "5");
    EXPECT_EQ(s.v.text[2], "99      ");
    // An empty source counts as 0, so the formula gives 0 and overwrites the 99.
    s.type(15, "");
    EXPECT_EQ(s.v.text[2], "0       ");
}

TEST(Formulas, ChainsRecurseAndRedrawOnlyTheSection) {
    // Section 1: A, B = A + 1; section 2: C = B * 2 (stored, not drawn while
    // section 1 is edited), D = C + A in text comparison form.
    FieldTable t = {def(0, 2, 0, 0, ""),
                    def(kFieldDouble, 1, 0, 1, "A"),
                    def(kFieldDouble, 9, 0, 2, "B"),
                    def(0, 2, 0, 0, ""),
                    def(kFieldDouble, 17, 0, 4, "C"),
                    def(kFieldInteger, 25, 0, 5, "D")};
    t[0].row = 40;
    Small s(t, {"", "", "A + 1", "", "B * 2", "C = 22"});
    // One entry runs down the chain: B is 11, C is 22, and the comparison in D is then true, -1.
    s.type(1, "10");
    EXPECT_EQ(s.v.text[2], "11      ");
    EXPECT_EQ(s.v.text[4], "22      ");
    EXPECT_EQ(s.v.text[5], "-1      ");
    EXPECT_EQ(s.h.text(2, 1, 8), "11      ");
    EXPECT_EQ(s.h.text(4, 1, 8), "        ");
    // The base is the index of the section's heading entry. With 3, the next change stores B = 2
    // but leaves 11 on screen, while C = 4 is drawn.
    s.st.base = 3;
    s.type(1, "1");
    EXPECT_EQ(s.h.text(2, 1, 8), "11      ");
    EXPECT_EQ(s.h.text(4, 1, 8), "4       ");
}

TEST(Formulas, TextSourcesInNumericFormulas) {
    FieldTable t = {def(0, 3, 0, 0, ""), def(kFieldText, 1, 3, 1, "ANS"), def(kFieldDouble, 4, 0, 2, "ISYES"),
                    def(kFieldDouble, 12, 0, 3, "OUT")};
    t[0].row = 30;
    t[3].minimum = 0;
    // The limits separate the last two entries: 7 gives 14, beyond 10, while 3 gives 6 and is
    // accepted.
    t[3].maximum = 10;
    Small s(t, {"", "", "ANS = 'Y  '", "ANS * 2"});
    // Turns the quotes into the double ones the evaluator reads for text. This has to precede the
    // first typed value, as that is when formulas run. The literal is padded to three characters,
    // the width of ANS.
    for (auto& f : s.v.formula)
        for (char& c : f)
            if (c == '\'') c = '"';
    s.type(1, "Y");
    EXPECT_EQ(s.v.text[2], "-1      ");
    s.type(1, "N");
    EXPECT_EQ(s.v.text[2], "0       ");
    s.type(1, "7");
    EXPECT_EQ(s.v.text[3], "0       "); // 14 is out of range
    s.type(1, "3");
    EXPECT_EQ(s.v.text[3], "6       ");
}

// Each field depends on the other. Typing 1 in A makes B 2, and the recalculation must stop there;
// another round would make A 3 and B 4.
TEST(Formulas, CyclesEnd) {
    FieldTable t = {def(0, 2, 0, 0, ""), def(kFieldDouble, 1, 0, 1, "A"), def(kFieldDouble, 9, 0, 2, "B")};
    t[0].row = 16;
    Small s(t, {"", "B + 1", "A + 1"});
    s.type(1, "1");
    EXPECT_EQ(s.v.text[2], "2       ");
}
