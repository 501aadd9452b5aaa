/*
 * Checks how form fields travel between their text on screen and the bytes of a record. Most tests
 * build a one-field form, store a text, look at the raw bytes and the result code, then load the
 * record and compare the text that comes back. The field's type decides the conversion, while its
 * width, decimals and limits shape the text and the range check. Separate tests cover number
 * pictures, the tidying of dates, toggle choices, and the redrawing of fields on a console.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "forms/conversions.h"
#include "storage/dates.h"
#include "support/harness.h"

namespace {

// The last column is inclusive: a width of 10 starts at column 10 and ends at 19. Left out, both
// limits are 0, so the tests that store numbers or dates pass their own.
FieldDef field(int type, int pos, int width, int length = 0, int decimals = 0, double lo = 0, double hi = 0) {
    FieldDef f;
    f.type = static_cast<int16_t>(type);
    f.position = static_cast<int16_t>(pos);
    f.row = 5;
    f.firstColumn = 10;
    f.lastColumn = static_cast<int16_t>(10 + width - 1);
    f.length = static_cast<int16_t>(length);
    f.decimals = static_cast<int16_t>(decimals);
    f.minimum = lo;
    f.maximum = hi;
    return f;
}

// A one-field form over a record of 32 bytes.
struct OneField {
    FieldTable table;
    FieldValues values;
    explicit OneField(const FieldDef& f) {
        // Entry 0 of the table is a header, not a field: its position is 1, as there is one field,
        // and its row is 32, as there are 32 bytes. Fields count from 1, and the texts need an
        // unused entry 0 to match.
        FieldDef header;
        header.position = 1;
        header.row = 32;
        table = {header, f};
        values.resize(2);
        values.record().assign(32, ' ');
        values.text[1] = std::string(static_cast<size_t>(displayWidth(f)), ' ');
    }
    // Padding to the display width gives the text the shape it has on screen. Storing may rewrite
    // text[1] with the value's picture, so read it afterwards for what the user sees.
    int store(const std::string& text) {
        values.text[1] = padTo(text, displayWidth(table[1]));
        return storeFieldToRecord(1, values, table);
    }
    std::string load() {
        loadFieldsFromRecord(1, 0, values, table);
        return values.text[1];
    }
    std::string bytes(size_t n) const { return values.record().substr(0, n); }
};

template <class T>
std::string le(T v) {
    std::string s(sizeof(T), '\0');
    std::memcpy(s.data(), &v, sizeof(T)); // test host is little-endian like the files
    return s;
}

constexpr double kBig = 1e9;

} // namespace

TEST(Conversions, BlankNumbersRoundTrip) {
    struct Case { int type; std::string blankBytes; };
    // An empty number is stored as a reserved value of its type and must load as blank again. For
    // long, single, double and currency that value lies below the field's minimum of -1e9, so
    // kStoreOk also shows that blanks skip the range check.
    const Case cases[] = {
        {kFieldInteger, le<int16_t>(-32767)},
        {kFieldLong, le<int32_t>(-2147483647)},
        {kFieldSingle, le<uint32_t>(0xFF7FFFFDu)},
        {kFieldDouble, le<uint64_t>(0xFFEFFFFFFFFFFFE2ull)},
        {kFieldCurrency, le<uint64_t>(0xFFEFFFFFFFFFFFE2ull)},
        {kFieldDate, le<int16_t>(-32767)},
        {kFieldDateDayFirst, le<int16_t>(-32767)},
    };
    for (const auto& c : cases) {
        OneField f(field(c.type, 1, 10, 0, 2, -kBig, kBig));
        std::string blank = isDateType(c.type) ? "  -  -19  " : "";
        EXPECT_EQ(f.store(blank), kStoreOk) << c.type;
        EXPECT_EQ(f.bytes(c.blankBytes.size()), c.blankBytes) << c.type;
        // Wrong text beforehand proves that loading rewrites it.
        f.values.text[1] = "garbage";
        EXPECT_EQ(f.load(), padTo(blank, 10)) << c.type;
    }
}

TEST(Conversions, DoubleBelowTheBlankValueLoadsBlank) {
    OneField f(field(kFieldDouble, 1, 10, 0, 2, -kBig, kBig));
    // The most negative double lies below the reserved blank value and loads blank too. The bits
    // ending in E1 are one step nearer zero, just above that value, and load as a number.
    f.values.record().replace(0, 8, le(-std::numeric_limits<double>::max()));
    EXPECT_EQ(f.load(), std::string(10, ' '));
    f.values.record().replace(0, 8, le(std::bit_cast<double>(0xFFEFFFFFFFFFFFE1ull)));
    EXPECT_NE(f.load(), std::string(10, ' '));
}

TEST(Conversions, NumbersStoredByType) {
    struct Case { int type; const char* text; std::string bytes; };
    // Integer fields round down, so 2.7 gives 2 and -2.5 gives -3. Long fields round to the
    // nearest, with halves to the even number: 2.5 gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {kFieldInteger, "2.7", le<int16_t>(2)},        {kFieldInteger, "2.5", le<int16_t>(2)},
        {kFieldInteger, "-2.5", le<int16_t>(-3)},      {kFieldLong, "2.7", le<int32_t>(3)},
        {kFieldLong, "2.5", le<int32_t>(2)},           {kFieldLong, "3.5", le<int32_t>(4)},
        {kFieldSingle, "1,234.5", le<float>(1234.5f)}, {kFieldDouble, "0.1", le<double>(0.1)},
        {kFieldCurrency, "$12.5", le<double>(12.5)},
    };
    for (const auto& c : cases) {
        OneField f(field(c.type, 1, 10, 0, 0, -kBig, kBig));
        EXPECT_EQ(f.store(c.text), kStoreOk) << c.text;
        EXPECT_EQ(f.bytes(c.bytes.size()), c.bytes) << c.type << " " << c.text;
    }
    // The display text is the entered value in the field's picture.
    OneField g(field(kFieldInteger, 1, 6, 0, 0, -kBig, kBig));
    g.store("2.7");
    // The picture rounds the typed 2.7 to 3 while the record takes 2, so the text changes once the
    // record is loaded.
    EXPECT_EQ(g.values.text[1], "     3");
    EXPECT_EQ(g.load(), "     2");
}

TEST(Conversions, RangeChecks) {
    struct Case { const char* text; int result; };
    // The entered value is compared before it is rounded to the field's decimals. 1D999 is too
    // large for a double and counts as out of range.
    const Case cases[] = {{"999.9", kStoreOk}, {"999.95", kStoreRange}, {"0", kStoreOk}, {"-0.01", kStoreRange},
                          {"1D999", kStoreRange}, {"$1,2", kStoreOk}};
    for (const auto& c : cases) {
        OneField f(field(kFieldCurrency, 1, 7, 8, 2, 0, 999.9));
        std::string before = f.values.record();
        EXPECT_EQ(f.store(c.text), c.result) << c.text;
        // A refused value changes neither the record nor the typed text.
        if (c.result == kStoreRange) {
            EXPECT_EQ(f.values.record(), before) << c.text;
            EXPECT_EQ(f.values.text[1], padTo(c.text, 7)) << c.text;
        }
    }
}

TEST(Conversions, DateChecks) {
    // stored: the day number written, or nothing (-1 results) when shown is null.
    struct Case { int type; double lo, hi; const char* text; int result; const char* shown; };
    // Impossible dates roll on: month 13 of 1990 is January 1991, and its day 45 is February 14.
    // Such a date is still written, with kStoreBadDate as the result. The range check wins over
    // that: ab-cd-efgh is refused under the narrow limits, but stored as a bad date under the wide
    // ones. A blank date passes even the narrow limits.
    const Case cases[] = {
        {kFieldDate, 2923, 31368, "02-29-1992", kStoreOk, "02-29-1992"},
        {kFieldDate, 2923, 31368, "2 -29-92  ", kStoreOk, "02-29-1992"},
        {kFieldDate, 2923, 31368, "02-29-1991", kStoreBadDate, "03-01-1991"},
        {kFieldDate, 2923, 31368, "13-45-1990", kStoreBadDate, "02-14-1991"},
        {kFieldDate, 2923, 31368, "12-31-1987", kStoreRange, nullptr},
        {kFieldDate, 2923, 31368, "ab-cd-efgh", kStoreRange, nullptr},
        {kFieldDate, 2923, 31368, "05-  -19  ", kStoreRange, nullptr},
        {kFieldDate, -32768, 32767, "ab-cd-efgh", kStoreBadDate, "  -  -19  "},
        {kFieldDate, 2923, 31368, "  -  -19  ", kStoreOk, "  -  -19  "},
        {kFieldDate, 2923, 31368, "          ", kStoreOk, "  -  -19  "},
        {kFieldDateDayFirst, 2923, 31368, "29-02-1992", kStoreOk, "29-02-1992"},
        {kFieldDateDayFirst, 2923, 31368, "02-29-1992", kStoreBadDate, "02-05-1994"},
    };
    for (const auto& c : cases) {
        OneField f(field(c.type, 1, 10, 2, 0, c.lo, c.hi));
        // A known day number of 0 shows whether a refused store left the bytes alone.
        f.values.record().replace(0, 2, le<int16_t>(0));
        EXPECT_EQ(f.store(c.text), c.result) << c.text;
        if (!c.shown) {
            EXPECT_EQ(f.bytes(2), le<int16_t>(0)) << c.text;
            continue;
        }
        bool dayFirst = c.type == kFieldDateDayFirst;
        // Two day numbers load as the blank date: -32767 for one left empty and -32768 for one
        // that cannot be read. dateToDay is used only for real dates.
        int16_t day = std::string(c.shown) == "  -  -19  "
                          ? (std::string(c.text).starts_with("ab") ? -32768 : -32767)
                          : static_cast<int16_t>(dateToDay(c.shown, dayFirst));
        EXPECT_EQ(f.bytes(2), le<int16_t>(day)) << c.text;
        EXPECT_EQ(f.load(), c.shown) << c.text;
    }
}

TEST(Conversions, TextLikeTypes) {
    struct Case { int type; int width, length; const char* text; const char* shown; const char* bytes; };
    // Length 0 makes a text field load as blanks, yet the upper-case type still writes its full
    // width to the record. Phone, id and zip fields store digits alone and get their punctuation
    // back on loading. The record starts as blanks, so blank bytes for notes and buttons mean that
    // nothing of their text was stored.
    const Case cases[] = {
        {kFieldText, 6, 6, "ab", "ab    ", "ab    "},
        {kFieldUpper, 6, 6, "abc d", "ABC D ", "ABC D "},
        {kFieldUpper, 6, 0, "abc", "      ", "ABC   "},
        {kFieldCapitalized, 11, 11, "hello world", "Hello World", "Hello World"},
        {kFieldDigits, 5, 5, "+12-3", "+12-3", "+12-3"},
        {kFieldToggle, 1, 1, "N", "N", "N"},
        {kFieldPickList, 8, 8, "Produce", "Produce ", "Produce "},
        {kFieldText, 6, 0, "label", "      ", "      "},
        {kFieldPhone, 14, 0, "(123) 456-7890", "(123) 456-7890", "1234567890"},
        {kFieldIdNumber, 11, 0, "123-45-6789", "123-45-6789", "123456789 "},
        {kFieldZipCode, 10, 0, "12345-6789", "12345-6789", "123456789 "},
        {kFieldNotes, 6, 6, "notes", "notes ", "      "},
        {kFieldButton, 6, 0, "F6=Sav", "      ", "      "},
    };
    for (const auto& c : cases) {
        OneField f(field(c.type, 1, c.width, c.length));
        EXPECT_EQ(f.store(c.text), kStoreOk) << c.text;
        EXPECT_EQ(f.bytes(std::strlen(c.bytes)), c.bytes) << c.text;
        f.values.text[1] = "x";
        // Loading leaves the text of a notes field as it was, so the x set above remains.
        EXPECT_EQ(f.load(), c.type == kFieldNotes ? "x" : c.shown) << c.text;
    }
}

TEST(Conversions, AliasTakesItsTypeFromExtra) {
    // The alias behaves as the type in extra: as an integer it rounds 2.7 down, as upper case it
    // changes the letters.
    FieldDef a = field(kFieldAlias, 1, 6, 0, 0, -kBig, kBig);
    a.extra = kFieldInteger;
    OneField f(a);
    EXPECT_EQ(f.store("2.7"), kStoreOk);
    EXPECT_EQ(f.bytes(2), le<int16_t>(2));
    a.extra = kFieldUpper;
    OneField g(a);
    g.store("up");
    EXPECT_EQ(g.bytes(2), "UP");
}

TEST(Conversions, ToggleChoices) {
    FieldDef t = field(kFieldToggle, 1, 1, 1);
    // Choices count from 1 and the blank between them is not counted, so choice 2 is N. That blank
    // is not accepted as an answer, nor are small letters.
    t.choices = "Y N";
    EXPECT_EQ(toggleChoice(t, 1), 'Y');
    EXPECT_EQ(toggleChoice(t, 2), 'N');
    for (char c : std::string("YNyn x"))
        EXPECT_EQ(toggleAccepts(t, c), c == 'Y' || c == 'N') << c;
}

TEST(Conversions, FormatNumberPictures) {
    struct Case { int type; int width, decimals; const char* symbol; double value; const char* text; };
    // Decimals of -1 give the plain text from the left edge, cut behind a % when too long:
    // 123456789 in 8 columns keeps its last seven digits. An empty currency symbol falls back to
    // the dollar. DM takes the columns before the number and leaves a blank where the dollar
    // stood.
    const Case cases[] = {
        {kFieldSingle, 8, 2, "", 12, "   12.00"},
        {kFieldSingle, 8, 2, "", 1234.5, "1,234.50"},
        {kFieldSingle, 5, 1, "", 90, " 90.0"},
        {kFieldDouble, 8, -1, "", 12.5, "12.5    "},
        {kFieldDouble, 8, -1, "", 0.25, ".25     "},
        {kFieldLong, 8, -1, "", 123456789, "%3456789"},
        {kFieldInteger, 6, 0, "", 1234, " 1,234"},
        {kFieldCurrency, 7, 2, "$", 30, " $30.00"},
        {kFieldCurrency, 7, 2, "$", 999.9, "$999.90"},
        {kFieldCurrency, 9, 4, "$", 30.0 / 6 / 12 / 0.9, "  $0.4630"},
        {kFieldCurrency, 9, 2, "", 3, "    $3.00"},
        {kFieldCurrency, 9, 2, "F ", 3, "    F3.00"},
        {kFieldCurrency, 9, 2, "DM", 3, "  DM 3.00"},
        {kFieldCurrency, 9, 2, "US$", 3, "    $3.00"},
        {kFieldCurrency, 9, 2, "EURO", 3, "EURO 3.00"},
        {kFieldCurrency, 9, 2, "EURO", 1234, "EURO 4.00"},
    };
    for (const auto& c : cases) {
        FieldDef f = field(c.type, 1, c.width, 0, c.decimals);
        f.currencySymbol = c.symbol;
        std::string text;
        formatNumber(c.value, f, text);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST(Conversions, NormaliseDate) {
    struct Case { const char* in; const char* out; };
    // One-digit parts get a leading zero, and 95 becomes 1995. A year part of 19 or 20 alone stays
    // as it is, since 19 is also what an empty year is filled with.
    const Case cases[] = {
        {"5 -3 -95  ", "05-03-1995"}, {" 5- 3-  95", "05-03-1995"}, {"12-31-19  ", "12-31-19  "},
        {"12-31-20  ", "12-31-20  "}, {"  -  -    ", "  -  -19  "}, {"12-31-1995", "12-31-1995"},
        {"1", "01-  -19  "},
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        normaliseDate(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
}

TEST(Conversions, RedisplayKeepsColoursAndSkipsButtons) {
    Headless h;
    FieldDef header;
    header.position = 3;
    // The header's position is 3 here, for the three fields that follow.
    header.row = 16;
    FieldDef a = field(kFieldText, 1, 4, 4);
    a.row = 2;
    FieldDef b = field(kFieldButton, 1, 4);
    b.row = 3;
    FieldDef c = field(kFieldInteger, 5, 4, 0, 0, -kBig, kBig);
    c.row = 4;
    FieldTable t = {header, a, b, c};
    FieldValues v;
    v.resize(4);
    v.text = {"", "abcd", "btn!", "  12"};
    paintAttr(h.con, 1, 1, 25, 80, 0x70);
    // A single cell in another colour, inside the first field, shows whether drawing touches
    // attributes.
    paintAttr(h.con, 2, 11, 2, 11, 0x1F);
    // The call with 1 and 0 reaches the last field too. Only characters are written, so both
    // colours stay, and the button's text in row 3 is not drawn.
    redisplayFields(h.con, 1, 0, v, t);
    EXPECT_EQ(h.text(2, 10, 4), "abcd");
    EXPECT_EQ(h.attr(2, 10), 0x70);
    EXPECT_EQ(h.attr(2, 11), 0x1F);
    EXPECT_EQ(h.text(3, 10, 4), "    ");
    EXPECT_EQ(h.text(4, 10, 4), "  12");
}
