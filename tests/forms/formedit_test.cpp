#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "forms/conversions.h"
#include "forms/fieldentry.h"
#include "forms/formedit.h"
#include "forms/formload.h"
#include "forms/qscalc.h"
#include "support/harness.h"

namespace {

const std::string kLines = "\xC4\xC4\xC4\x10";

enum : int { kName = 1, kCost, kWhen, kOk, kKind, kTotal, kSave, kQuit };

FieldDef row(int pos, int r, int c1, int c2, int len, int type, const char* name) {
    return makeFieldDef(pos, r, c1, c2, len, type, name);
}

// What a step could change in a form's state.
auto seen(const FormState& s) {
    const FormEditor& e = s.editor;
    return std::tuple(s.base, s.current, s.previous, s.fieldChanged, s.key, s.cursor, s.insertMode, s.mousePressed,
                      s.mouseRow, s.mouseColumn, s.listOpen, s.recordModified, e.entryText, e.entry.replace,
                      e.forceEnter, e.travelDir, e.help.open, e.list.isOpen());
}

// A form running on the headless screen, stepped until the script is used up.
struct Form {
    Headless h;
    FieldTable table;
    FieldValues values;
    FormState state;
    int16_t init = kFormDraw;
    ScreenColors colors = colourScreenColors(7);
    std::vector<int> keys; // every non-zero key a step handed back

    // NAME text(8), COST currency(7), WHEN date, OK toggle, KIND pick list,
    // TOTAL calculated from OK, and the buttons F6 and Esc on row 10.
    Form() {
        resetMouse(h.con);
        resetFormEditor(h.con, state);
        FieldDef header;
        header.position = 8;
        header.row = 40;
        table = {header,
                 row(1, 3, 10, 17, 8, kFieldText, "NAME"),
                 row(9, 4, 10, 16, 8, kFieldCurrency, "COST"),
                 row(17, 5, 10, 19, 2, kFieldDate, "WHEN"),
                 row(19, 6, 10, 10, 1, kFieldToggle, "OK"),
                 row(20, 7, 10, 17, 8, kFieldPickList, "KIND"),
                 row(28, 8, 10, 14, 8, kFieldDouble, "TOTAL"),
                 row(40, 10, 10, 16, 0, kFieldButton, "F6"),
                 row(40, 10, 20, 25, 0, kFieldButton, "ESC")};
        table[kCost].decimals = 2;
        table[kCost].maximum = 999.9;
        table[kCost].currencySymbol = "$";
        table[kWhen].minimum = -32768; // every text that is no date is an invalid one
        table[kWhen].maximum = 32767;
        table[kOk].choices = "Y N";
        table[kTotal].noEntry = -1;
        table[kTotal].decimals = 2;
        table[kTotal].minimum = -10;
        table[kTotal].maximum = 10;
        table[kSave].extra = kKeyF6;
        table[kQuit].extra = kKeyEsc;
        values.resize(table.size());
        values.help[kName] = "Type a name.";
        values.formula[kTotal] = "OK = \"Y\"";
        tokenizeFormula(values.formula[kTotal], table);
        values.record().assign(40, ' ');
        storeBlank(values.record(), table[kCost]);
        storeBlank(values.record(), table[kWhen]);
        storeBlank(values.record(), table[kTotal]);
        values.record()[18] = 'N';
        loadFieldsFromRecord(1, 0, values, table);
        writeAt(h.con, "F6=Save", 10, 10, 0x70);
        writeAt(h.con, "Escape", 10, 20, 0x70);
        state.current = 1;
    }
    void step() {
        editFormStep(h.con, values, table, state, colors, init);
        if (state.key) keys.push_back(state.key);
    }
    // Steps until every scripted event was handled.
    void drive() {
        ASSERT_TRUE(h.run([&] {
            do step();
            while (!h.hb.scriptDone());
        })) << h.dump();
    }
    std::string& text(int i) { return values.text[i]; }
    std::string rec(int pos, int len) { return values.record().substr(pos - 1, len); }
};

} // namespace

TEST(FormEdit, IdleStepChangesNothing) {
    Form f;
    f.drive(); // initialises and draws
    EXPECT_EQ(f.init, kFormRunning);
    EXPECT_EQ(f.h.text(3, 10, 8), "        ");
    EXPECT_EQ(f.h.text(5, 10, 10), "  -  -19  ");
    const FormState before = f.state;
    const Grid screen = screenGrid(f.h.con);
    const FieldValues texts = f.values;
    f.step();
    EXPECT_EQ(f.state.key, 0);
    EXPECT_EQ(seen(before), seen(f.state));
    EXPECT_TRUE(screenGrid(f.h.con) == screen);
    EXPECT_EQ(f.values.text, texts.text);
    EXPECT_TRUE(f.keys.empty());
}

TEST(FormEdit, MovingBetweenFields) {
    struct Case {
        int start;
        std::vector<int> keys;
        int end;
    };
    const Case cases[] = {
        {kQuit, {kKeyTab}, kQuit},            // the last field does not wrap
        {kName, {kKeyShiftTab}, kName},       // nor does the first
        {kKind, {kKeyTab}, kSave},            // the calculated field is skipped
        {kSave, {kKeyShiftTab}, kKind},       // backwards too
        {kName, {kKeyDown}, kCost},
        {kSave, {kKeyUp}, kKind},             // the nearest row above with a field that takes input
        {kQuit, {kKeyDown}, kQuit},           // past the end of the only section
        {kSave, {kKeyRight}, kQuit},          // Right on a Button
        {kName, {kKeyCtrlEnd}, kQuit},
        {kQuit, {kKeyCtrlHome}, kName},
        {kCost, {kKeyPgDn}, kQuit},
        {kCost, {kKeyPgUp}, kName},
        {kCost, {kKeyLeft}, kName},            // before position 1
        {kName, {kKeyEnter}, kCost},
    };
    for (const Case& c : cases) {
        Form f;
        f.state.current = static_cast<int16_t>(c.start);
        for (int k : c.keys) f.h.hb.key(k);
        f.drive();
        EXPECT_EQ(f.state.current, c.end) << "from " << c.start << " key " << c.keys[0];
    }
}

TEST(FormEdit, TypingTheLastPositionMovesOn) {
    Form f;
    f.h.hb.type("ABCDEFGH");
    f.drive();
    EXPECT_EQ(f.state.current, kCost);
    EXPECT_EQ(f.state.previous, kName);
    EXPECT_EQ(f.state.fieldChanged, -1);
    EXPECT_EQ(f.state.recordModified, -1);
    EXPECT_EQ(f.rec(1, 8), "ABCDEFGH");
    EXPECT_EQ(f.h.text(3, 10, 8), "ABCDEFGH");
    f.h.hb.type("x"); // the next step enters COST
    f.drive();
    EXPECT_EQ(f.state.previous, kCost);
    EXPECT_EQ(f.state.fieldChanged, 0);
}

TEST(FormEdit, HelpBox) {
    Form f;
    f.h.hb.key(kKeyF1);
    f.drive();
    ASSERT_TRUE(formHelpShown(f.state));
    // "Type a name." : 14 wide, centred, on the row below the field.
    EXPECT_EQ(f.h.ch(4, 32), 201);
    EXPECT_EQ(f.h.attr(4, 32), 0x31);
    EXPECT_EQ(f.h.text(5, 33, 12), "Type a name.");
    EXPECT_EQ(f.h.attr(5, 33), 0x3F);
    EXPECT_EQ(f.h.ch(6, 45), 188);
    EXPECT_EQ(f.h.attr(5, 46), 0x08); // shadow right
    EXPECT_EQ(f.h.attr(7, 40), 0x08); // and below
    f.h.hb.key(kKeyEsc);
    f.drive();
    EXPECT_FALSE(formHelpShown(f.state));
    EXPECT_EQ(f.h.text(5, 10, 10), "  -  -19  "); // the screen under it is back
    EXPECT_TRUE(f.keys == std::vector<int>{kKeyF1});
    f.h.hb.key(kKeyEsc);
    f.drive();
    EXPECT_EQ(f.keys.back(), kKeyEsc);

    // A field without help; a right click closes the box, the next one is Esc.
    Form g;
    g.state.current = kCost;
    g.h.hb.key(kKeyF1);
    g.drive();
    EXPECT_EQ(formHelpText(g.state), "No help for this field.");
    g.h.hb.click(20, 70, kButtonRight);
    g.drive();
    EXPECT_FALSE(formHelpShown(g.state));
    EXPECT_EQ(g.keys.back(), kKeyF1);
    g.h.hb.click(20, 70, kButtonRight);
    g.drive();
    EXPECT_EQ(g.keys.back(), kKeyEsc);
}

TEST(FormEdit, MonochromeHelpBox) {
    Form f;
    f.colors = monoScreenColors(7);
    f.h.hb.key(kKeyF1);
    f.drive();
    EXPECT_EQ(f.h.attr(4, 32), 0x70);
    EXPECT_EQ(f.h.attr(5, 33), 0x70);
}

TEST(FormEdit, ClickingAButtonStoresFirst) {
    Form f;
    std::vector<int> flashed;
    f.h.hb.onPresent = [&](const Grid& g) { flashed.push_back(g.at(10, 12).attr); };
    f.h.hb.type("AB").click(10, 12);
    f.drive();
    EXPECT_EQ(f.keys.back(), kKeyF6);
    EXPECT_EQ(f.rec(1, 8), "AB      ");
    EXPECT_EQ(f.state.recordModified, -1);
    EXPECT_EQ(f.state.current, kSave);
    EXPECT_NE(std::find(flashed.begin(), flashed.end(), 0x07), flashed.end()); // pressed look
    EXPECT_EQ(f.h.attr(10, 12), 0x70);                                       // and back
}

TEST(FormEdit, ClickingFields) {
    // A calculated field is not selectable: the click only stores.
    Form f;
    f.h.hb.type("Z").click(8, 11);
    f.drive();
    EXPECT_EQ(f.state.current, kName);
    EXPECT_EQ(f.rec(1, 8), "Z       ");
    EXPECT_TRUE(f.keys == std::vector<int>{'Z'});
    // Another field becomes current; a click inside the current one places the cursor.
    Form g;
    g.h.hb.click(5, 14);
    g.drive();
    EXPECT_EQ(g.state.current, kWhen);
    g.h.hb.click(5, 14);
    g.drive();
    EXPECT_EQ(g.state.cursor, 5);
    g.h.hb.click(5, 12); // on the "-": the cursor goes on in the direction it moved
    g.drive();
    EXPECT_EQ(g.state.cursor, 2);
}

TEST(FormEdit, SaveKeyWithAValueOutOfRange) {
    Form f;
    f.state.current = kCost;
    f.h.hb.type("1000").key(kKeyF6);
    f.drive();
    EXPECT_TRUE(f.keys == (std::vector<int>{'1', '0', '0', '0'}));
    EXPECT_EQ(f.state.key, 0);
    EXPECT_EQ(f.state.current, kCost);
    EXPECT_EQ(f.state.cursor, 1);
    EXPECT_EQ(f.text(kCost), "       ");
    EXPECT_EQ(formHelpText(f.state), "Value out of range!  " + kLines + "(1000   )\r 0 ..  999.9");
    EXPECT_EQ(f.h.hb.beeps(), 1);
    // The box is closed by the next way out, and the restored text is valid.
    f.h.hb.type("12.5").key(kKeyF6);
    f.drive();
    EXPECT_FALSE(formHelpShown(f.state));
    EXPECT_EQ(f.keys.back(), 0 + '5'); // F6 only closed the box
    f.h.hb.key(kKeyF6);
    f.drive();
    EXPECT_EQ(f.keys.back(), kKeyF6);
    EXPECT_EQ(f.text(kCost), " $12.50");
}

TEST(FormEdit, RejectedValueIsTypedOverAfterTheMessageCloses) {
    for (bool rightClick : {false, true}) {
        Form f;
        storeNumber(f.values.record(), f.table[kCost], 12.5);
        loadFieldsFromRecord(kCost, kCost, f.values, f.table);
        f.state.current = kCost;
        f.h.hb.type("1000").key(kKeyTab);
        if (rightClick)
            f.h.hb.click(1, 1, kButtonRight);
        else
            f.h.hb.key(kKeyEsc);
        f.h.hb.type("9");
        f.drive();
        EXPECT_FALSE(formHelpShown(f.state)) << rightClick;
        EXPECT_EQ(f.text(kCost), "9      ") << rightClick;
        EXPECT_EQ(f.state.current, kCost);
    }
}

TEST(FormEdit, CurrencyReplaceState) {
    for (bool rightFirst : {false, true}) {
        Form f;
        storeNumber(f.values.record(), f.table[kCost], 12.5);
        loadFieldsFromRecord(kCost, kCost, f.values, f.table);
        f.state.current = kCost;
        if (rightFirst) f.h.hb.key(kKeyRight);
        f.h.hb.type("1");
        f.drive();
        EXPECT_EQ(f.text(kCost), rightFirst ? " 112.50" : "1      ");
        EXPECT_EQ(f.h.text(4, 10, 7), f.text(kCost));
    }
}

TEST(FormEdit, DateMasks) {
    // Insert mode shifts only the month.
    Form f;
    f.state.current = kWhen;
    f.state.insertMode = -1;
    f.text(kWhen) = "12-31-1995";
    f.h.hb.type("0");
    f.drive();
    EXPECT_EQ(f.text(kWhen), "01-31-1995");
    EXPECT_EQ(f.h.hb.cursor.shape, CursorShape::Block);

    // Backspace after the "-" jumps it and deletes nothing.
    Form g;
    g.state.current = kWhen;
    g.text(kWhen) = "12-31-1995";
    g.h.hb.key(kKeyRight).key(kKeyRight).key(kKeyBackspace);
    g.drive();
    EXPECT_EQ(g.state.cursor, 2);
    EXPECT_EQ(g.text(kWhen), "12-31-1995");
    EXPECT_EQ(g.state.fieldChanged, 0);
    EXPECT_EQ(g.h.hb.cursor.shape, CursorShape::Underline);
}

TEST(FormEdit, DateChecks) {
    struct Case {
        const char* typed;
        const char* message; // "" = accepted
        int day;
    };
    const Case cases[] = {
        {"02\t", "Invalid Date!  \xC4\xC4\xC4\x10(02-  -19  )", 0},
        {"02291991", "Invalid Date!  \xC4\xC4\xC4\x10(02-29-1991)", 0},
        {"02291992", "", 4443},
        {"010188\t", "", 2923}, // "01-01-88" completed to 01-01-1988
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Form f;
        f.state.current = kWhen;
        f.h.hb.type(c.typed); // eight digits move on by themselves
        f.drive();
        if (*c.message) {
            EXPECT_EQ(formHelpText(f.state), c.message);
            EXPECT_EQ(f.state.current, kWhen);
            EXPECT_EQ(f.text(kWhen), "  -  -19  ");
        } else {
            EXPECT_FALSE(formHelpShown(f.state));
            EXPECT_EQ(f.state.current, kOk);
            bool blank;
            EXPECT_EQ(storedNumber(f.values.record(), f.table[kWhen], blank), c.day);
        }
    }
}

TEST(FormEdit, Toggle) {
    Form f;
    f.state.current = kOk;
    f.h.hb.type(" ");
    f.drive();
    EXPECT_EQ(f.text(kOk), "Y");
    EXPECT_EQ(f.state.current, kOk);
    EXPECT_EQ(f.text(kTotal), "-1.00"); // dependents follow at once
    EXPECT_EQ(f.h.text(8, 10, 5), "-1.00");
    f.h.hb.type(" x");
    f.drive();
    EXPECT_EQ(f.text(kOk), "N");
    EXPECT_EQ(f.text(kTotal), " 0.00");
    f.h.hb.type("y");
    f.drive();
    EXPECT_EQ(f.text(kOk), "Y");
    EXPECT_EQ(f.state.current, kKind); // a letter moves on
    EXPECT_EQ(f.rec(19, 1), "Y");
    f.h.hb.click(6, 10).click(6, 10); // a click on the current toggle flips it
    f.drive();
    EXPECT_EQ(f.text(kOk), "N");
}

TEST(FormEdit, PickList) {
    auto setup = [](Form& f) {
        f.state.choices.columns = {{"5", "Meat", "Fish", "Fowl", ""}};
        f.state.current = kKind;
    };
    {
        Form f;
        setup(f);
        f.h.hb.key(kKeyEnter);
        f.h.hb.key(kKeyDown);
        f.h.hb.key(kKeyEnter);
        std::vector<std::string> shown;
        f.h.hb.onPresent = [&](const Grid&) { shown.push_back(f.h.text(9, 20, 4)); };
        f.drive();
        EXPECT_EQ(f.text(kKind), "Fish    ");
        EXPECT_EQ(f.state.current, kSave);
        EXPECT_EQ(f.state.listOpen, 0);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Fish"), shown.end()); // the list was right of the field
        EXPECT_EQ(f.h.text(9, 20, 4), "    ");                                 // and is gone
        EXPECT_EQ(f.rec(20, 8), "Fish    ");
    }
    {
        Form f;
        setup(f);
        f.h.hb.type("f").key(kKeyEnter);
        f.drive();
        EXPECT_EQ(f.text(kKind), "Fish    ");
    }
    {
        Form f;
        setup(f);
        f.h.hb.key(kKeyEnter).key(kKeyDown).key(kKeyEsc);
        f.drive();
        EXPECT_EQ(f.text(kKind), "        ");
        EXPECT_EQ(f.state.current, kKind);
        EXPECT_EQ(f.state.key, 0);
        EXPECT_EQ(f.state.listOpen, 0);
        EXPECT_EQ(f.state.fieldChanged, 0);
    }
    {
        // A click on the field opens it too.
        Form f;
        setup(f);
        f.h.hb.click(7, 12).key(kKeyDown).key(kKeyEnter);
        f.drive();
        EXPECT_EQ(f.text(kKind), "Fish    ");
        EXPECT_EQ(f.state.current, kSave);
    }
    for (bool openedByTyping : {false, true}) {
        // A key the list does not take closes it and reaches the caller
        // like any other, also in the step that opened the list.
        SCOPED_TRACE(openedByTyping);
        Form f;
        setup(f);
        if (openedByTyping)
            f.h.hb.type("f");
        else
            f.h.hb.key(kKeyEnter).key(kKeyDown);
        f.h.hb.key(kKeyF6);
        f.drive();
        EXPECT_EQ(f.keys, std::vector<int>{kKeyF6});
        EXPECT_EQ(f.state.listOpen, 0);
        EXPECT_EQ(f.text(kKind), "        ");
        EXPECT_EQ(f.h.text(9, 20, 4), "    ");
        EXPECT_EQ(f.state.current, kKind);
    }
}

TEST(FormEdit, IngredientForm) {
    struct Case {
        int field;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {10, "999.95", "Value out of range!  \xC4\xC4\xC4\x10(999.95 )\r 0 ..  999.9"},
        {11, "12311987", "Value out of range!  \xC4\xC4\xC4\x10(12-31-1987)\r01-01-1988 .. 11-17-2065"},
    };
    for (const Case& c : cases) {
        Form f;
        ASSERT_TRUE(loadForm(formDefinitionText("ingredient"), f.table, f.values));
        f.values.record().clear();
        loadFieldsFromRecord(1, 0, f.values, f.table);
        f.state.current = static_cast<int16_t>(c.field);
        f.h.hb.type(c.typed); // eight date digits leave the field by themselves
        if (c.field == 10) f.h.hb.key(kKeyF6);
        f.drive();
        EXPECT_EQ(formHelpText(f.state), c.message);
        EXPECT_EQ(f.state.key, 0);
        EXPECT_EQ(f.state.current, c.field);
    }

    // A purchase cost recalculates the unit cost as the cursor leaves it.
    Form f;
    ASSERT_TRUE(loadForm(formDefinitionText("ingredient"), f.table, f.values));
    f.values.record().clear();
    loadFieldsFromRecord(1, 0, f.values, f.table);
    f.state.current = 6;
    f.h.hb.type("6").key(kKeyTab).key(kKeyTab).type("12").key(kKeyTab).type("90").key(kKeyTab).type("30");
    f.h.hb.key(kKeyTab).key(kKeyF1);
    f.drive();
    EXPECT_EQ(f.h.text(15, 41, 9), "  $0.4630");
    EXPECT_EQ(f.h.text(10, 41, 8), "    6.00");
    EXPECT_EQ(f.state.current, 11);
    ASSERT_TRUE(formHelpShown(f.state));
    EXPECT_EQ(formHelpText(f.state), "The current date is automatically input when the purchase cost\rfield is changed.  "
                              "You may input a different date if desired.");
    f.h.hb.click(22, 30);
    f.drive();
    EXPECT_EQ(f.state.key, 0); // the click only closed the box
    f.h.hb.click(22, 30);
    f.drive();
    EXPECT_EQ(f.keys.back(), kKeyF6);
}

TEST(FormEdit, PickListPlacement) {
    struct Case {
        int row, first, last, widest, count;
        int wantRow, wantCol;
    };
    const Case cases[] = {
        {7, 10, 17, 4, 3, 7, 18},  // right of the field
        {7, 60, 70, 8, 3, 8, 67},  // no room: one row lower, ending in time
        {22, 10, 17, 4, 3, 20, 18}, // lifted clear of the bottom rows
        {23, 10, 17, 4, 30, 1, 18}, // but not above the screen
    };
    for (const Case& c : cases) {
        FieldDef f = row(1, c.row, c.first, c.last, 8, kFieldPickList, "L");
        const MenuPlace at = pickListPlace(f, c.widest, c.count);
        EXPECT_EQ(at.top, c.wantRow) << c.row << "," << c.first;
        EXPECT_EQ(at.left, c.wantCol) << c.row << "," << c.first;
    }
}

TEST(FormEdit, SectionsAndRestart) {
    Form f;
    FieldDef header;
    header.position = 2;
    header.row = 40;
    f.table = {header, row(1, 3, 10, 17, 8, kFieldText, "A"), row(9, 4, 10, 17, 8, kFieldText, "B"),
               header, row(17, 12, 10, 17, 8, kFieldText, "C"), row(25, 13, 10, 17, 8, kFieldText, "D")};
    f.values = FieldValues{};
    f.values.resize(f.table.size());
    f.state.current = 2;
    f.h.hb.type("b").key(kKeyTab);
    f.drive();
    EXPECT_EQ(f.init, kFormDraw); // the next call draws the second section
    EXPECT_EQ(f.state.base, 3);
    EXPECT_EQ(f.state.current, 4);
    EXPECT_EQ(f.h.text(12, 10, 8), "        ");
    f.h.hb.type("c");
    f.drive();
    EXPECT_EQ(f.state.recordModified, -1); // kept across the move
    EXPECT_EQ(f.rec(9, 8), "b       ");
    EXPECT_EQ(f.text(4), "c       ");
    f.h.hb.key(kKeyShiftTab);
    f.drive();
    EXPECT_EQ(f.state.base, 0); // back on the last field of the first
    EXPECT_EQ(f.state.current, 2);
    EXPECT_EQ(f.init, kFormDraw);

    // 2 restarts the section: the field is entered afresh, nothing is drawn.
    f.h.hb.key(kKeyEnd);
    f.drive();
    f.text(1) = "changed ";
    f.init = kFormRestart;
    f.step();
    EXPECT_EQ(f.init, kFormRunning);
    EXPECT_EQ(f.state.previous, 2);
    EXPECT_EQ(f.state.cursor, 1);
    EXPECT_EQ(f.h.text(3, 10, 8), "        ");
}

TEST(FormEdit, KeysInsideAField) {
    struct Case {
        const char* what;
        int field;
        const char* text; // the field's text before the keys ("" leaves it)
        bool insert;
        std::vector<int> keys; // printable codes are typed
        const char* after;     // the field's text after them
        int cursor, current;
        std::vector<int> handedBack; // every key a step gave the caller
    };
    const Case cases[] = {
        {"End after the text", kName, "ABCD", false, {kKeyEnd}, "ABCD    ", 5, kName, {kKeyEnd}},
        {"End of a full field", kName, "ABCDEFGH", false, {kKeyEnd}, "ABCDEFGH", 8, kName, {kKeyEnd}},
        {"Home", kName, "ABCD", false, {kKeyRight, kKeyRight, kKeyHome}, "ABCD    ", 1, kName,
         {kKeyRight, kKeyRight, kKeyHome}},
        {"Del closes up", kName, "ABCD", false, {kKeyRight, kKeyDel}, "ACD     ", 2, kName, {kKeyRight, kKeyDel}},
        {"Backspace overwriting", kName, "ABCD", false, {kKeyRight, kKeyRight, kKeyBackspace}, "A CD    ", 2,
         kName, {kKeyRight, kKeyRight, kKeyBackspace}},
        {"Backspace inserting", kName, "ABCD", true, {kKeyRight, kKeyRight, kKeyBackspace}, "ACD     ", 2, kName,
         {kKeyRight, kKeyRight, kKeyBackspace}},
        {"Ins then typing", kName, "ABCD", false, {kKeyIns, 'X'}, "XABCD   ", 2, kName, {kKeyIns, 'X'}},
        {"Right over a date's dash", kWhen, "12-31-1995", false, {kKeyRight, kKeyRight}, "12-31-1995", 4, kWhen,
         {kKeyRight, kKeyRight}},
        {"Left before the field", kCost, "", false, {kKeyLeft}, "       ", 1, kName, {kKeyLeft}},
        {"Alt-X is the caller's", kName, "AB", false, {-45}, "AB      ", 1, kName, {-45}},
        {"Ctrl-C is the caller's", kName, "AB", false, {3}, "AB      ", 1, kName, {3}},
        {"a rejected key keeps the replace state", kCost, "", false, {'x', '5'}, "5      ", 2, kCost, {'x', '5'}},
        {"a function key stores first", kCost, "", false, {'5', -60}, "  $5.00", 2, kCost, {'5', -60}},
        {"Enter on a button is its key", kSave, "", false, {kKeyEnter}, "       ", 1, kSave, {kKeyF6}},
        {"Backspace on a button", kSave, "", false, {kKeyBackspace}, "       ", 1, kSave, {kKeyBackspace}},
        {"typing on a button", kSave, "", false, {'a'}, "       ", 1, kSave, {'a'}},
        {"Enter on a list without choices", kKind, "", false, {kKeyEnter}, "        ", 1, kSave, {}},
        {"typing on a list without choices", kKind, "", false, {'a'}, "        ", 1, kSave, {'a'}},
        {"Ctrl-Home on the first field", kName, "AB", false, {kKeyRight, kKeyCtrlHome}, "AB      ", 2, kName,
         {kKeyRight, kKeyCtrlHome}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form f;
        f.state.current = static_cast<int16_t>(c.field);
        f.state.insertMode = c.insert ? -1 : 0;
        if (*c.text) f.text(c.field) = padTo(c.text, displayWidth(f.table[c.field]));
        for (int k : c.keys) f.h.hb.key(k);
        f.drive();
        EXPECT_EQ(f.text(c.field), c.after);
        EXPECT_EQ(f.state.cursor, c.cursor);
        EXPECT_EQ(f.state.current, c.current);
        EXPECT_EQ(f.keys, c.handedBack);
        const FieldDef& def = f.table[c.field];
        if (effectiveType(def) != kFieldButton) {
            EXPECT_EQ(f.h.text(def.row, def.firstColumn, displayWidth(def)), c.after); // as shown
        }
    }
}

TEST(FormEdit, UpAndDownKeepTheColumn) {
    // A and B on row 3, C and D on row 5, E alone and right of them on row 7.
    Form f;
    FieldDef header;
    header.position = 5;
    header.row = 40;
    f.table = {header,
               row(1, 3, 10, 17, 8, kFieldText, "A"),
               row(9, 3, 30, 37, 8, kFieldText, "B"),
               row(17, 5, 10, 17, 8, kFieldText, "C"),
               row(25, 5, 30, 37, 8, kFieldText, "D"),
               row(33, 7, 40, 47, 8, kFieldText, "E")};
    struct Case {
        int start;
        std::vector<int> keys;
        int end;
    };
    const Case cases[] = {
        {1, {kKeyDown}, 3},
        {2, {kKeyDown}, 4},
        {1, {kKeyRight, kKeyRight, kKeyRight, kKeyDown}, 3}, // column 13: C starts left of it, D right
        {3, {kKeyDown}, 5},                                  // every field of the row starts right of it
        {5, {kKeyUp}, 4},                                    // the last one starting left of column 40
        {4, {kKeyUp}, 2},
        {1, {kKeyUp}, 1},                                    // before the first field: it stays
        {5, {kKeyDown}, 5},
    };
    for (const Case& c : cases) {
        Form g;
        g.table = f.table;
        g.values = FieldValues{};
        g.values.resize(g.table.size());
        g.state.current = static_cast<int16_t>(c.start);
        for (int k : c.keys) g.h.hb.key(k);
        g.drive();
        EXPECT_EQ(g.state.current, c.end) << "from " << c.start;
    }
}
