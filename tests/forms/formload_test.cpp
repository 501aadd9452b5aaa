/*
 * Checks how a definition text becomes a field table with its values, and how those values travel
 * between display texts and the fixed-layout record. The ingredient form is loaded afresh for the
 * tests of its rows, its help and formulas, and its round trip. Small handmade inputs cover the
 * text syntax, the rejected definitions and the chain of sections that header rows form.
 */
#include <gtest/gtest.h>

#include "forms/conversions.h"
#include "forms/formload.h"
#include "forms/qscalc.h"

namespace {

// A failed load is only recorded here, because a constructor cannot use the fatal ASSERT macros;
// the test body still runs.
struct Loaded {
    FieldTable table;
    FieldValues values;
    Loaded() { EXPECT_TRUE(loadForm(formDefinitionText("ingredient"), table, values)); }
};

} // namespace

TEST(FormLoad, IngredientFormRowForRow) {
    Loaded f;
    // Choices and file number have no column because every row expects the same value for them.
    struct Row {
        int pos, row, first, last, len, type;
        const char* name;
        int dec, noEntry, extra;
        double lo, hi;
        const char* symbol;
    };
    // The first row is the header: 23 fields follow, and its row column holds the record length,
    // 257. That agrees with UNITCOST, which starts at 250 and takes 8 bytes. Rows of length 0 take
    // no record bytes, so they can share position 251.
    const Row rows[] = {
        {23, 257, 47, 0, 0, 0, "", 0, 0, 0, 0, 0, ""},
        {1, 5, 41, 65, 25, 1, "ITMDESCR", 0, 0, 0, 0, 0, ""},
        {26, 6, 41, 50, 10, 1, "VENDOR", 0, 0, 0, 0, 0, ""},
        {36, 7, 41, 48, 8, 1, "DEPT", 0, 0, 0, 0, 0, ""},
        {44, 8, 41, 47, 7, 1, "PURCUNIT", 0, 0, 0, 0, 0, ""},
        {51, 9, 41, 47, 7, 1, "PACKUNIT", 0, 0, 0, 0, 0, ""},
        {58, 10, 41, 48, 4, 4, "PACKCNT", 2, 0, 0, 0, 9999.99, ""},
        {62, 11, 41, 47, 7, 1, "USEDBY", 0, 0, 0, 0, 0, ""},
        {69, 12, 41, 48, 4, 4, "CNTPERPK", 2, 0, 0, 0, 9999.99, ""},
        {73, 13, 41, 45, 4, 4, "YIELD", 1, 0, 0, 0, 100, ""},
        {77, 14, 41, 47, 8, 10, "PURCCOST", 2, 0, 0, 0, 999.9, "$"},
        {85, 16, 41, 50, 2, 6, "COSTDATE", 0, 0, 0, 2923, 31368, ""},
        {87, 18, 14, 66, 53, 1, "INOTE1", 0, 0, 0, 0, 0, ""},
        {140, 19, 14, 66, 53, 1, "INOTE2", 0, 0, 0, 0, 0, ""},
        {193, 20, 14, 66, 53, 1, "INOTE3", 0, 0, 0, 0, 0, ""},
        {246, 3, 59, 66, 4, 18, "INGRNUM", -1, -1, 0, -2147483648.0, 2147483647.0, ""},
        {250, 15, 41, 49, 8, 10, "UNITCOST", 4, -1, 0, -1.79769313486231e308, 1.79769313486231e308, "$"},
        {251, 10, 32, 38, 0, 1, "STRING", 0, -1, 0, 0, 0, ""},
        {251, 12, 16, 38, 0, 1, "STRING2", 0, -1, 0, 0, 0, ""},
        {251, 13, 32, 38, 0, 1, "STRING3", 0, -1, 0, 0, 0, ""},
        {251, 15, 32, 38, 0, 1, "STRING4", 0, -1, 0, 0, 0, ""},
        {251, 14, 32, 38, 0, 1, "STRING5", 0, -1, 0, 0, 0, ""},
        {251, 22, 27, 35, 0, 24, "F6", 0, 0, -64, 0, 0, ""},
        {251, 22, 47, 54, 0, 24, "ESC", 0, 0, 27, 0, 0, ""},
    };
    // Fatal, because the loop below indexes the table and the texts by the expected row count.
    ASSERT_EQ(f.table.size(), std::size(rows));
    ASSERT_EQ(f.values.rows(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const FieldDef& d = f.table[i];
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(d.position, r.pos);
        EXPECT_EQ(d.row, r.row);
        EXPECT_EQ(d.firstColumn, r.first);
        EXPECT_EQ(d.lastColumn, r.last);
        EXPECT_EQ(d.length, r.len);
        EXPECT_EQ(d.type, r.type);
        EXPECT_EQ(d.choices, "");
        EXPECT_EQ(d.name, r.name);
        EXPECT_EQ(d.decimals, r.dec);
        EXPECT_EQ(d.fileNumber, 0);
        EXPECT_EQ(d.noEntry, r.noEntry);
        EXPECT_EQ(d.extra, r.extra);
        EXPECT_EQ(d.minimum, r.lo);
        EXPECT_EQ(d.maximum, r.hi);
        EXPECT_EQ(d.currencySymbol, r.symbol);
        // A freshly loaded field shows blanks over its full width, for example 65 - 41 + 1 = 25
        // for ITMDESCR. The header and the buttons are left out.
        if (i > 0 && r.type != kFieldButton) {
            EXPECT_EQ(f.values.text[i], std::string(r.last - r.first + 1, ' '));
        }
    }
    EXPECT_EQ(lastFieldIndex(f.table), 23);
    EXPECT_EQ(recordLength(f.table), 257);
}

TEST(FormLoad, IngredientHelpAndFormulas) {
    Loaded f;
    EXPECT_EQ(f.values.help[0], "");
    EXPECT_EQ(f.values.help[1].substr(0, 50), "Enter a description or abbreviation for this item.");
    EXPECT_EQ(f.values.help[6],
              "You have defined the \"Pack unit\", now enter the quantity comprising a \"Purchase unit\".  "
              "Example: 12 might be the pack quantity of #10 cans in a case.");
    EXPECT_EQ(f.values.help[10], "Enter the cost of the \"purchase unit\" defined above. ");
    EXPECT_EQ(f.values.help[14], "You may enter a note of up to 53 characters on each line.");
    EXPECT_EQ(f.values.help[15], "");
    EXPECT_EQ(f.values.help[22], "Save the ingredient with any changes.");
    EXPECT_EQ(f.values.help[23], "Return to the ingredient listing.");
    // Field names in a formula are replaced by tokens for their table index, while constants and
    // operators stay as text. Here 10 is PURCCOST, 6 PACKCNT, 8 CNTPERPK and 9 YIELD, a
    // percentage.
    EXPECT_EQ(f.values.formula[16], fieldToken(10) + " / " + fieldToken(6) + " / " + fieldToken(8) + " / (" +
                                        fieldToken(9) + " / 100.00)");
    EXPECT_EQ(f.values.formula[17], fieldToken(4));
    EXPECT_EQ(f.values.formula[18], fieldToken(7) + " + \"(S) PER \" + " + fieldToken(5));
    EXPECT_EQ(f.values.formula[19], fieldToken(4));
    EXPECT_EQ(f.values.formula[20], fieldToken(7));
    EXPECT_EQ(f.values.formula[21], fieldToken(4));
    for (int i : {0, 1, 10, 15, 22, 23}) EXPECT_EQ(f.values.formula[i], "") << i;
}

TEST(FormLoad, RecordRoundTripsThroughDisplayTexts) {
    Loaded f;
    FieldValues& v = f.values;
    v.record().assign(257, ' ');
    const std::pair<int, const char*> typed[] = {
        {1, "Tomatoes, diced"}, {2, "Sysco"}, {3, "Grocery"}, {4, "Case"}, {5, "#10 can"}, {6, "6"},
        {7, "cup"}, {8, "12"}, {9, "90"}, {10, "30"}, {11, "03-15-1995"}, {12, "note one"},
        {13, ""}, {14, "note three"}, {15, "7"}, {16, "0.4629"},
    };
    for (auto [i, text] : typed) {
        // Storing also rewrites the text in its display form: the typed "6" ends up as "    6.00".
        v.text[i] = padTo(text, displayWidth(f.table[i]));
        ASSERT_EQ(storeFieldToRecord(i, v, f.table), kStoreOk) << i;
    }
    // Taken after the stores, so these are the formatted texts that loading has to reproduce.
    std::vector<std::string> shown(v.text.begin(), v.text.end());
    std::string record = v.record();
    // Emptied so that matching texts can only come from the record.
    for (size_t i = 1; i < v.rows(); ++i) v.text[i].clear();
    loadFieldsFromRecord(1, 0, v, f.table);
    // Stops at 16 because the rows after it have length 0 and keep nothing in the record.
    for (size_t i = 1; i <= 16; ++i) EXPECT_EQ(v.text[i], shown[i]) << i;
    EXPECT_EQ(v.text[6], "    6.00");
    EXPECT_EQ(v.text[10], " $30.00");
    EXPECT_EQ(v.text[15], "7       ");
    EXPECT_EQ(v.text[16], "  $0.4629");
    EXPECT_EQ(v.record(), record);
    EXPECT_EQ(record.substr(0, 25), "Tomatoes, diced          ");
    // Storing the formatted texts again must give the same bytes. This pass also covers the
    // zero-length rows and buttons, which must report success and leave the record alone.
    for (size_t i = 1; i < v.rows(); ++i) ASSERT_EQ(storeFieldToRecord(static_cast<int>(i), v, f.table), kStoreOk);
    EXPECT_EQ(v.record(), record);
}

TEST(FormLoad, DefinitionTextSyntax) {
    // Header, one Toggle field, help texts and formulas; odd spacing and line breaks.
    const char* text =
        "1,10,0,0,0,0,\"\",0,0,\"\",0,0,0,0,0,0,\"\"\n"
        "  3 , 2 , 5 , 5 , 1 , 14 , \"Y N\" , 0 , 0 , \"ANSWERISLONG\" , 0 , 0 , 0 , 0 , -1.5D+02 , 9.99999D+08 , \"\"\n"
        "\"\", \"It's 'yes' or 'no', say\"\n"
        "\"\"\n\n"
        "\"ANSWERIS = 'Y'\"\n";
    FieldTable t;
    FieldValues v;
    ASSERT_TRUE(loadForm(text, t, v));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].choices, "Y N");
    // Names are cut to eight characters, and the formula below finds the field by the cut name.
    EXPECT_EQ(t[1].name, "ANSWERIS");
    // The D exponent is read like E: -1.5D+02 is -150.
    EXPECT_EQ(t[1].minimum, -150.0);
    EXPECT_EQ(t[1].maximum, 999999000.0);
    // Single quotes inside a quoted text turn into double quotes, since a double quote would end
    // the text.
    EXPECT_EQ(v.help[1], "It\"s \"yes\" or \"no\", say");
    EXPECT_EQ(v.formula[1], fieldToken(1) + " = \"Y\"");

    // In order: no text, no number, a negative and a fractional field count, a missing field row,
    // an unclosed quote, characters after a closing quote, a row too large for 16 bits, a quoted
    // number, and an exponent beyond a double.
    const char* bad[] = {
        "",
        "x",
        "-1,0",
        "1.5,0",
        "1,10,0,0,0,0,\"\",0,0,\"\",0,0,0,0,0,0,\"\"",
        "0,10,0,0,0,0,\"\",0,0,\"\",0,0,0,0,0,0,\"\",\"\",\"unterminated",
        "0,10,0,0,0,0,\"\",0,0,\"\",0,0,0,0,0,0,\"\",\"\"x,\"\"",
        "0,99999,0,0,0,0,\"\",0,0,\"\",0,0,0,0,0,0,\"\",\"\",\"\"",
        "0,10,0,0,0,\"0\",\"\",0,0,\"\",0,0,0,0,0,0,\"\",\"\",\"\"",
        "0,10,0,0,0,0,\"\",0,0,\"\",0,0,0,0,0,1D999,\"\",\"\",\"\"",
    };
    for (const char* b : bad) {
        // The table and values still hold the good form on the first pass, so a failed load has to
        // empty them.
        EXPECT_FALSE(loadForm(b, t, v)) << b;
        EXPECT_TRUE(t.empty());
        EXPECT_EQ(v.rows(), 0u);
    }
    // A header alone, with its one help text and one formula, is a complete form.
    EXPECT_TRUE(loadForm("0,10,0,0,0,0,\"\",0,0,\"\",0,0,0,0,0,0,\"\",\"\",\"\"", t, v));
    EXPECT_EQ(formDefinitionText("nosuchform"), "");
}

// A header's position counts the fields after it, so the next header sits at base + count + 1.
// With header(2) at 0, the next is at 3, and its single field makes 4 the last index. A row with
// position 0 there ends the chain, even if more rows follow, and a count of 9 with one field
// present is limited to the table's end.
TEST(FormLoad, SectionsChainByHeaderRows) {
    auto header = [](int n) {
        FieldDef h;
        h.position = static_cast<int16_t>(n);
        return h;
    };
    FieldDef fieldRow;
    fieldRow.type = kFieldText;
    fieldRow.position = 1;
    FieldDef endRow; // position 0 ends the chain
    struct Case { FieldTable table; int last; };
    const Case cases[] = {
        {{header(2), fieldRow, fieldRow}, 2},
        {{header(2), fieldRow, fieldRow, header(1), fieldRow}, 4},
        {{header(1), fieldRow, endRow, fieldRow}, 1},
        {{header(9), fieldRow}, 1},
        {{header(0)}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(lastFieldIndex(c.table), c.last) << c.table.size();
    FieldTable two = {header(2), fieldRow, fieldRow, header(1), fieldRow};
    // The base is the index of the header that a field belongs to, and sectionLast starts from
    // that base: 3 + 1 = 4.
    EXPECT_EQ(sectionBase(two, 2), 0);
    EXPECT_EQ(sectionBase(two, 4), 3);
    EXPECT_EQ(sectionLast(two, 3), 4);
}
