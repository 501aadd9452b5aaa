// The records of the data files: every field at the offset, width and type
// the files hold, values through encode and decode bit for bit, free slots,
// and the scans that find where an item is used.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "forms/formload.h"
#include "kitchen/records.h"
#include "kitchen/whereused.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "support/harness.h"

namespace {

// One field of a layout. width is that of a single element, so an array takes width x count bytes.
struct Row {
    std::string name;
    int at, width, count;
    bool text;
};

// forEachField calls the lambda once per field with a descriptor of its own type. count and isText
// are static members of that type, so the const reference has to be stripped before they can be
// named.
template <class Rec> std::vector<Row> layoutRows() {
    std::vector<Row> rows;
    forEachField<Rec>([&](const auto& f) {
        using F = std::remove_cvref_t<decltype(f)>;
        rows.push_back({std::string(f.name), f.at, f.width, F::count, F::isText});
    });
    return rows;
}

// Comparing whole tables as text lets one failed check show every field that moved, not just the
// first. The count is written only for arrays.
std::string rowsText(const std::vector<Row>& rows) {
    std::string s;
    for (const Row& r : rows)
        s += r.name + " " + std::to_string(r.at) + " " + std::to_string(r.width) +
             (r.count > 1 ? " x" + std::to_string(r.count) : "") + (r.text ? " text" : "") + "\n";
    return s;
}

} // namespace

// The layout tables against the files' layouts, written out by hand.
TEST(RecordLayouts, EveryFieldWhereTheFileHasIt) {
    EXPECT_EQ(rowsText(layoutRows<Ingredient>()),
              "ITMDESCR 0 25 text\nVENDOR 25 10 text\nDEPT 35 8 text\nPURCUNIT 43 7 text\n"
              "PACKUNIT 50 7 text\nPACKCNT 57 4\nUSEDBY 61 7 text\nCNTPERPK 68 4\nYIELD 72 4\n"
              "PURCCOST 76 8\nCOSTDATE 84 2\nINOTE1 86 53 text\nINOTE2 139 53 text\nINOTE3 192 53 text\n"
              "INGRNUM 245 4\nUNITCOST 249 8\n");
    EXPECT_EQ(rowsText(layoutRows<Recipe>()),
              "RDescrip 0 25 text\nRDept 25 8 text\nRUsedBy 33 7 text\nRQty 40 4\nRYield 44 4\n"
              "Note1 48 74 text\nNote2 122 74 text\nNote3 196 74 text\nRECIPNUM 270 4\n"
              "RIngrNum 274 4 x30\nRIngrQty 394 4 x30\n");
    // The 30 lines of a menu item are stored as three arrays one after the other, not as 30 line
    // records: sources from 281, numbers from 281 + 30 x 2 = 341, quantities from 341 + 30 x 4 =
    // 461.
    EXPECT_EQ(rowsText(layoutRows<MenuItem>()),
              "MDescrip 0 25 text\nMDept 25 8 text\nDGPPrcnt 33 4\nDGPDllar 37 8\nCurrPrc 45 8\n"
              "PriceDate 53 2\nNote1 55 74 text\nNote2 129 74 text\nNote3 203 74 text\nMENUNUM 277 4\n"
              "LineSrc 281 2 x30\nLineNum 341 4 x30\nLineQty 461 4 x30\n");
    EXPECT_EQ(rowsText(layoutRows<MixEntry>()), "description 0 25 text\nquantity 25 4\nmenu item 29 4\n");
    // Each length is the end of the last field: 249 + 8 = 257, 394 + 30 x 4 = 514, 461 + 30 x 4 =
    // 581 and 29 + 4 = 33. A field added or widened changes these and shifts every later record in
    // existing files.
    EXPECT_EQ(kIngredRecordLen, 257);
    EXPECT_EQ(kRecipeRecordLen, 514);
    EXPECT_EQ(kMenuRecordLen, 581);
    EXPECT_EQ(kMixRecordLen, 33);
    // The record's own number is what tells a free slot from one in use, so its offset must agree
    // with INGRNUM, RECIPNUM and MENUNUM in the tables above.
    EXPECT_EQ(kRecordFile<Ingredient>.numOffset, 245);
    EXPECT_EQ(kRecordFile<Recipe>.numOffset, 270);
    EXPECT_EQ(kRecordFile<MenuItem>.numOffset, 277);
}

// The ingredient form stores its fields into the record by its own table:
// each stored field where the layout has it.
TEST(RecordLayouts, TheIngredientFormStoresEachFieldWhereTheLayoutHasIt) {
    FieldTable table;
    FieldValues values;
    ASSERT_TRUE(loadForm(formDefinitionText("ingredient"), table, values));
    const std::vector<Row> rows = layoutRows<Ingredient>();
    int stored = 0;
    for (const FieldDef& f : table) {
        // Header rows and fields of length 0 have no place in the record and are left out of the
        // count.
        if (isHeaderRow(f) || f.length == 0) continue;
        ++stored;
        bool found = false;
        for (const Row& r : rows) {
            if (r.name != f.name) continue;
            found = true;
            // Form positions count from 1 and layout offsets from 0: VENDOR at offset 25 has
            // position 26 on the form.
            EXPECT_EQ(r.at, f.position - 1) << f.name;
            // Only text has the same width in both tables. For a number the layout gives the bytes
            // of its binary form, so its width is not compared with the form's length.
            if (r.text) {
                EXPECT_EQ(r.width, f.length) << f.name;
            }
        }
        EXPECT_TRUE(found) << f.name;
    }
    // The loop proves that each stored form field is in the layout; the equal count catches a
    // layout field that the form does not store.
    EXPECT_EQ(stored, int(rows.size()));
}

// What each record's encoder writes, byte for byte where it matters.
TEST(RecordLayouts, FieldsLandAtTheirOffsets) {
    // note2 is left unset on purpose: the text table below expects 53 spaces for it at offset 139.
    Ingredient in;
    in.descr = "Tomatoes, diced";
    in.vendor = "Sysco";
    in.dept = "Grocery";
    in.purcUnit = "Case";
    in.packUnit = "#10 can";
    in.packCnt = 6;
    in.usedBy = "cup";
    in.cntPerPk = 12;
    in.yield = 90;
    in.purcCost = 30.0;
    in.costDate = 5000;
    in.note1 = "n1";
    in.note3 = "n3";
    in.ingrNum = 7;
    in.unitCost = 0.5556;
    const IngredBytes ib = encodeRecord(in);

    Recipe r;
    r.descrip = "Marinara";
    r.dept = "Sauces";
    r.usedBy = "Ounce";
    r.qty = 128;
    r.yield = 95;
    r.note2 = "simmer";
    r.recipNum = 4;
    // The first and last elements pin down both ends of an array. Number 29 lies at 274 + 29 x 4 =
    // 390 and ends at 394, exactly where the quantities begin.
    r.ingrNum[0] = 3;
    r.ingrQty[0] = 1.5f;
    r.ingrNum[29] = 9;
    r.ingrQty[29] = 2.25f;
    const RecipeBytes rb = encodeRecord(r);

    MenuItem m;
    m.descrip = "Spaghetti";
    m.dept = "Entree";
    m.dgpPrcnt = 70;
    m.dgpDllar = 8.5;
    m.currPrc = 12.95;
    m.priceDate = 16000;
    m.note3 = "x";
    m.menuNum = 2;
    m.lineSrc[0] = kLineIngredient;
    m.lineNum[0] = 5;
    m.lineQty[0] = 4;
    // The last line again: its source lies at 281 + 58 = 339, its number at 341 + 116 = 457 and
    // its quantity at 461 + 116 = 577, which ends at the record length of 581.
    m.lineSrc[29] = kLineRecipe;
    m.lineNum[29] = 6;
    m.lineQty[29] = 0.5f;
    const MenuBytes mb = encodeRecord(m);

    // A mix entry is encoded into a buffer the caller supplies, which must hold the full 33 bytes.
    uint8_t eb[33];
    encodeRecordInto(MixEntry{"Chili", 12.5f, 3}, eb);

    struct Text {
        const uint8_t* rec;
        int at, len;
        const char* s;
    };
    const Text texts[] = {
        {ib.data(), 0, 25, "Tomatoes, diced"}, {ib.data(), 25, 10, "Sysco"}, {ib.data(), 35, 8, "Grocery"},
        {ib.data(), 43, 7, "Case"},            {ib.data(), 50, 7, "#10 can"}, {ib.data(), 61, 7, "cup"},
        {ib.data(), 86, 53, "n1"},             {ib.data(), 139, 53, ""},     {ib.data(), 192, 53, "n3"},
        {rb.data(), 0, 25, "Marinara"},        {rb.data(), 25, 8, "Sauces"}, {rb.data(), 33, 7, "Ounce"},
        {rb.data(), 122, 74, "simmer"},        {mb.data(), 0, 25, "Spaghetti"}, {mb.data(), 25, 8, "Entree"},
        {mb.data(), 203, 74, "x"},             {eb, 0, 25, "Chili"},
    };
    // Stored text is filled with spaces to the field's width, so Sysco comes back from the vendor
    // field as ten characters.
    for (const auto& t : texts) EXPECT_EQ(getText(t.rec + t.at, t.len), padTo(t.s, size_t(t.len))) << t.s;

    struct Number {
        const uint8_t* rec;
        int at;
        char type; // s single, d double, i int32, h int16
        double want;
    };
    // The values held as singles (1.5, 2.25, 12.5 and whole numbers) are exact in binary, so
    // comparing them as doubles is fair. 0.5556 and 12.95 are not exact, but they are stored as
    // doubles and come back unchanged.
    const Number numbers[] = {
        {ib.data(), 57, 's', 6},        {ib.data(), 68, 's', 12},        {ib.data(), 72, 's', 90},
        {ib.data(), 76, 'd', 30},       {ib.data(), 84, 'h', 5000},      {ib.data(), 245, 'i', 7},
        {ib.data(), 249, 'd', 0.5556},  {rb.data(), 40, 's', 128},       {rb.data(), 44, 's', 95},
        {rb.data(), 270, 'i', 4},       {rb.data(), 274, 'i', 3},        {rb.data(), 274 + 29 * 4, 'i', 9},
        {rb.data(), 394, 's', 1.5},     {rb.data(), 394 + 29 * 4, 's', 2.25}, {mb.data(), 33, 's', 70},
        {mb.data(), 37, 'd', 8.5},      {mb.data(), 45, 'd', 12.95},     {mb.data(), 53, 'h', 16000},
        {mb.data(), 277, 'i', 2},       {mb.data(), 281, 'h', 1},        {mb.data(), 281 + 58, 'h', 2},
        {mb.data(), 341, 'i', 5},       {mb.data(), 341 + 116, 'i', 6},  {mb.data(), 461, 's', 4},
        {mb.data(), 461 + 116, 's', 0.5}, {eb, 25, 's', 12.5},           {eb, 29, 'i', 3},
    };
    for (const auto& n : numbers) {
        // The type letter picks the reader. All four types widen to double without loss, so one
        // exact comparison serves them all.
        const double got = n.type == 's'   ? double(getF32(n.rec + n.at))
                           : n.type == 'd' ? getF64(n.rec + n.at)
                           : n.type == 'i' ? double(getI32(n.rec + n.at))
                                           : double(getI16(n.rec + n.at));
        EXPECT_EQ(got, n.want) << n.at;
    }
    EXPECT_EQ(ib[84], 0x88); // little-endian 5000 = 0x1388
    EXPECT_EQ(ib[85], 0x13);
}

// Decoding gives every field at its stored width, and encoding it again
// gives the same bytes, whatever they hold (NaNs and damaged texts too).
TEST(RecordLayouts, DecodeAndEncodeGiveTheSameBytes) {
    // Repeatable noise: the same seed gives the same bytes on each run, so a failure can be
    // reproduced. The shift takes eight bits from the middle of the product, where neighbouring
    // indexes differ widely.
    auto noise = [](size_t n, unsigned seed) {
        std::vector<uint8_t> b(n);
        for (size_t i = 0; i < n; ++i) b[i] = uint8_t((seed + i * 2654435761u) >> 13);
        return b;
    };
    for (unsigned seed : {1u, 7u, 99u, 12345u}) {
        auto i = noise(kIngredRecordLen, seed);
        // The bytes are compared, not the decoded fields, because a NaN is unequal to itself and
        // would fail even when its bits came through intact.
        EXPECT_EQ(std::memcmp(encodeRecord(decodeRecord<Ingredient>(i.data())).data(), i.data(), i.size()), 0);
        auto r = noise(kRecipeRecordLen, seed);
        EXPECT_EQ(std::memcmp(encodeRecord(decodeRecord<Recipe>(r.data())).data(), r.data(), r.size()), 0);
        auto m = noise(kMenuRecordLen, seed);
        EXPECT_EQ(std::memcmp(encodeRecord(decodeRecord<MenuItem>(m.data())).data(), m.data(), m.size()), 0);
        auto e = noise(kMixRecordLen, seed);
        uint8_t back[33];
        encodeRecordInto(decodeRecord<MixEntry>(e.data()), back);
        EXPECT_EQ(std::memcmp(back, e.data(), e.size()), 0);
    }
    Ingredient in;
    in.descr = "Tomatoes";
    const Ingredient back = decodeRecord<Ingredient>(encodeRecord(in));
    // Text is not equal after a round trip when it was shorter than its field: decoding keeps the
    // padding, so callers must trim before they compare or show it. An empty note comes back as 53
    // spaces.
    EXPECT_EQ(back.descr, padTo("Tomatoes", 25));
    EXPECT_EQ(back.note3, std::string(53, ' '));
}

// One field straight from the bytes is what the decoded record holds.
TEST(RecordLayouts, StoredFieldsAreTheDecodedOnes) {
    // stored and store reach a single field through its member pointer without decoding the other
    // fields. The tests read from encoded bytes, change them in place and then decode the whole
    // record to see the same values.
    Recipe r;
    r.descrip = "Chili";
    r.qty = 3.5f;
    r.ingrNum[4] = 17;
    RecipeBytes b = encodeRecord(r);
    EXPECT_EQ(stored<&Recipe::descrip>(b.data()), padTo("Chili", 25));
    EXPECT_EQ(storedTrimmed<&Recipe::descrip>(b.data()), "Chili");
    EXPECT_EQ(stored<&Recipe::qty>(b.data()), 3.5f);
    // The index counts from 0, so element 4 is the fifth line of the recipe, at 274 + 4 x 4 = 290.
    EXPECT_EQ(stored<&Recipe::ingrNum>(b.data(), 4), 17);
    store<&Recipe::ingrNum>(b.data(), 4, 18);
    // Text longer than its field is cut to the width, here 8 characters, and does not run over
    // into the field that follows.
    store<&Recipe::dept>(b.data(), std::string_view("Soups and more"));
    const Recipe back = decodeRecord<Recipe>(b);
    EXPECT_EQ(back.ingrNum[4], 18);
    EXPECT_EQ(back.dept, "Soups an");
    // storedBytes spans the whole array, 30 quantities x 4 bytes = 120, not one element.
    EXPECT_EQ(storedBytes<&Recipe::ingrQty>(b.data()).size(), 120u);
}

TEST(RecordLayouts, FreeSlotsAndBlankValues) {
    const IngredBytes f = freeRecord<Ingredient>();
    // The offsets are the starts of the nine text fields. A free record holds spaces there and
    // zeros in its numbers, so the slot reads as blank text and not as NUL bytes.
    for (int i : {0, 25, 35, 43, 50, 61, 86, 139, 192}) EXPECT_EQ(f[size_t(i)], ' ') << i;
    // These twelve bytes are the own number (245 to 248) and the unit cost (249 to 256). The 0 in
    // the own number is what marks the slot free.
    for (int i = 245; i < 257; ++i) EXPECT_EQ(f[size_t(i)], 0) << i;
    EXPECT_EQ(getF64(f.data() + 76), 0.0);
    EXPECT_EQ(ownNumberOf<Ingredient>(f.data()), 0);
    EXPECT_EQ(freeRecord<Recipe>()[0], ' ');
    EXPECT_EQ(ownNumberOf<Recipe>(freeRecord<Recipe>().data()), 0);
    EXPECT_EQ(ownNumberOf<MenuItem>(freeRecord<MenuItem>().data()), 0);
    uint8_t s[4], d[8];
    putF32(s, blankSingle());
    putF64(d, blankDouble());
    // The blank values are finite, a few steps short of the most negative single and double, so a
    // test for NaN would not find them. The exact bit pattern matters because it is what the files
    // hold.
    EXPECT_EQ(getU32(s), 0xFF7FFFFDu);
    // The bytes are little-endian, so the high half of the double is at d + 4.
    EXPECT_EQ(getU32(d + 4), 0xFFEFFFFFu);
    EXPECT_EQ(getU32(d), 0xFFFFFFE2u);
    EXPECT_TRUE(isBlankSingle(blankSingle()));
    EXPECT_TRUE(isBlankDouble(blankDouble()));
    // A huge negative number is still a value: being far below zero is not enough to count as
    // blank.
    EXPECT_FALSE(isBlankDouble(-1e300));
}

// A recipe uses the ingredients its lines name while it is in use; a menu
// item uses ingredients on lines of source 1 and recipes on any other.
TEST(WhereUsed, LinesOfRecordsInUse) {
    Recipe r;
    r.recipNum = 4;
    r.ingrNum[0] = 3;
    r.ingrNum[29] = 9;
    struct RecipeCase {
        int32_t recipNum, ingr;
        bool used;
    };
    // The last case still has ingredient 3 on its first line, but own number 0 makes the record
    // free, and a free record uses nothing.
    for (const RecipeCase& c : {RecipeCase{4, 3, true}, {4, 9, true}, {4, 5, false}, {0, 3, false}}) {
        r.recipNum = c.recipNum;
        EXPECT_EQ(recipeUsesIngredient(encodeRecord(r).data(), c.ingr), c.used) << c.recipNum << " " << c.ingr;
    }

    MenuItem m;
    m.lineSrc[0] = kLineIngredient;
    m.lineNum[0] = 5;
    m.lineSrc[1] = 3; // an odd source costs as a recipe
    m.lineNum[1] = 7;
    m.lineSrc[29] = kLineRecipe;
    m.lineNum[29] = 6;
    struct MenuCase {
        int32_t menuNum;
        int16_t src;
        int32_t num;
        bool used;
    };
    // Number and source have to match on the same line. Number 5 is on an ingredient line, so
    // recipe 5 is not used; number 7 is on the line of source 3, so it counts as recipe 7 and not
    // as ingredient 7.
    for (const MenuCase& c : {MenuCase{2, 1, 5, true}, {2, 1, 6, false}, {2, 2, 6, true}, {0, 1, 5, false},
                              {2, 2, 5, false}, {2, 1, 7, false}, {2, 2, 7, true}}) {
        m.menuNum = c.menuNum;
        EXPECT_EQ(menuItemUses(encodeRecord(m).data(), c.src, c.num), c.used) << c.src << " " << c.num;
    }
}

// The scans over the files: the first use found ends them; free records
// and missing files use nothing.
TEST(WhereUsed, ScansOverTheFiles) {
    TempDir dir;
    Disk d;
    Recipe r;
    r.descrip = "Marinara";
    r.dept = "Sauces";
    r.recipNum = 1;
    r.ingrNum[2] = 5;
    MenuItem m;
    m.descrip = "Spaghetti";
    m.menuNum = 1;
    m.lineSrc[0] = kLineRecipe;
    m.lineNum[0] = 1;
    m.lineSrc[1] = kLineIngredient;
    m.lineNum[1] = 8;
    EXPECT_FALSE(ingredientInUse(d.files, 5)) << "no files: no use";
    // The free record after Marinara makes the scans step over an unused slot, and it serves below
    // as a record that must not match.
    const std::vector<RecipeBytes> recipes = {encodeRecord(r), freeRecord<Recipe>()};
    const MenuBytes item = encodeRecord(m);
    std::string recipeBytes;
    for (const RecipeBytes& b : recipes) recipeBytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    dir.write(kRecipeFile, recipeBytes);
    dir.write(kMenuFile, std::string(reinterpret_cast<const char*>(item.data()), item.size()));
    struct Case {
        const char* what;
        bool used;
    };
    // The scans run while this array is being filled, so both files must be written before it.
    // Ingredient 5 is found in the recipe file and ingredient 8 only in the menu file, which shows
    // that ingredientInUse looks in both.
    const Case cases[] = {{"ingredient 5 by a recipe", ingredientInUse(d.files, 5)},
                          {"ingredient 8 by a menu item", ingredientInUse(d.files, 8)},
                          {"recipe 1 by a menu item", recipeInUse(d.files, 1)}};
    for (const Case& c : cases) EXPECT_TRUE(c.used) << c.what;
    EXPECT_FALSE(ingredientInUse(d.files, 6));
    EXPECT_FALSE(recipeInUse(d.files, 2));
    // 0 is the number of a free slot, not of a recipe, so asking for it must never report a use.
    EXPECT_FALSE(recipeInUse(d.files, 0));
    // A UseScan works on raw record bytes: usedIn decides whether the record counts, and descr and
    // dept give its texts as stored, with their padding, for naming where the item is used.
    const UseScan scan = recipesUsingIngredient(5);
    const RecipeBytes& used = recipes[0];
    ASSERT_TRUE(scan.usedIn(used.data()));
    EXPECT_EQ(scan.descr(used.data()), padTo("Marinara", 25));
    EXPECT_EQ(scan.dept(used.data()), padTo("Sauces", 8));
    EXPECT_FALSE(scan.usedIn(recipes[1].data()));
}
