/*
 * Checks the way of a CSV file from raw bytes to typed values. parseCsv settles encoding and
 * separator and splits the bytes into a header and rows, findCsvColumns ties the header to the
 * wanted fields, and the value parsers turn single texts into money, quantities and dates.
 * MatchQueries comes last: it collects the texts to look for and is then offered the stored
 * records one by one. The parsers report bad input by returning false, and most tests are tables
 * of inputs run through one loop.
 */
#include "storage/csvin.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Drops the line numbers so that the fields can be compared as a whole; the numbers are checked on
// their own.
Rows fieldsOf(const CsvInput& in) {
    Rows r;
    for (const auto& row : in.rows) r.push_back(row.fields);
    return r;
}

} // namespace

// Separator and encoding are found from the content alone, and the fields come out as UTF-8
// whatever went in. A row remembers the line of the file it starts on, counted from 1 with the
// header included, so that messages can point to it.
TEST(CsvIn, SeparatorsQuotingEncodingsAndLines) {
    struct Case {
        const char* what;
        std::string bytes;
        char sep;
        CsvEncoding enc;
        std::vector<std::string> header;
        Rows rows;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"comma, LF", "a,b\n1,2\n", ',', CsvEncoding::Utf8, {"a", "b"}, {{"1", "2"}}, {2}},
        {"semicolon, CRLF", "a;b\r\n1;2\r\n3;4\r\n", ';', CsvEncoding::Utf8, {"a", "b"}, {{"1", "2"}, {"3", "4"}}, {2, 3}},
        {"tab keeps blanks inside fields", "a\tb\n x y \t2\n", '\t', CsvEncoding::Utf8, {"a", "b"}, {{"x y", "2"}}, {2}},
        {"commas inside quotes do not count", "\"a,b,c\";d\n1;2\n", ';', CsvEncoding::Utf8, {"a,b,c", "d"}, {{"1", "2"}}, {2}},
        {"byte-order mark", "\xEF\xBB\xBFname\nx\n", ',', CsvEncoding::Utf8Bom, {"name"}, {{"x"}}, {2}},
        {"Windows-1252", "name\ncr\xE8me \x80\n", ',', CsvEncoding::Windows1252, {"name"}, {{"cr\xC3\xA8me \xE2\x82\xAC"}}, {2}},
        {"doubled quotes", "a\n\"say \"\"hi\"\"\"\n", ',', CsvEncoding::Utf8, {"a"}, {{"say \"hi\""}}, {2}},
        {"a line end inside quotes: the row keeps its first line", "a,b\n\"x\ny\",1\n2,3\n", ',', CsvEncoding::Utf8,
         {"a", "b"}, {{"x\ny", "1"}, {"2", "3"}}, {2, 4}},
        {"blank lines are no rows", "a\n\n  \n1\n,\n2", ',', CsvEncoding::Utf8, {"a"}, {{"1"}, {"2"}}, {4, 6}},
        {"a short row", "a,b,c\n1\n", ',', CsvEncoding::Utf8, {"a", "b", "c"}, {{"1"}}, {2}},
        {"old Mac line ends", "a\r1\r2\r", ',', CsvEncoding::Utf8, {"a"}, {{"1"}, {"2"}}, {2, 3}},
    };
    for (const auto& c : cases) {
        CsvInput in;
        ASSERT_TRUE(parseCsv(c.bytes, in)) << c.what << ": " << in.error;
        EXPECT_EQ(in.separator, c.sep) << c.what;
        EXPECT_EQ(in.encoding, c.enc) << c.what;
        EXPECT_EQ(in.header, c.header) << c.what;
        EXPECT_EQ(fieldsOf(in), c.rows) << c.what;
        std::vector<int> lines;
        for (const auto& r : in.rows) lines.push_back(r.line);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST(CsvIn, NotCsvAndTornTails) {
    CsvInput in;
    // The length is passed because the text contains a zero byte, at which a plain literal would
    // end. Such a byte marks the input as something other than text.
    EXPECT_FALSE(parseCsv(std::string("a\n\0b", 4), in));
    EXPECT_NE(in.error.find("not a CSV file"), std::string::npos);
    EXPECT_FALSE(parseCsv("a\n\"open\n", in));
    EXPECT_NE(in.error.find("line 2"), std::string::npos) << in.error;
    // A quote may open a field but not appear in the middle of one that began without it.
    EXPECT_FALSE(parseCsv("a\nx\"y\"\n", in));

    // With the third argument true, a last line without a line end counts as cut off and is
    // dropped. By default the same line is an ordinary row, as the blank-line case above shows.
    ASSERT_TRUE(parseCsv("a\n1\n2", in, true));
    EXPECT_TRUE(in.tornTail);
    EXPECT_EQ(fieldsOf(in), (Rows{{"1"}}));
    // Without the flag an open quote is an error; here it is part of the torn tail, and the rows
    // before it are kept.
    ASSERT_TRUE(parseCsv("a\n1\n\"2\n3", in, true)); // cut inside a quoted field
    EXPECT_EQ(fieldsOf(in), (Rows{{"1"}}));
    // The same CsvInput is used again, so this also shows that the mark of the earlier call is
    // cleared.
    ASSERT_TRUE(parseCsv("a\n1\n", in, true));
    EXPECT_FALSE(in.tornTail);
}

// The result has one column index for each wanted field, in the order of fields, and -1 where the
// header has none. An override replaces the search by name for its field.
TEST(CsvIn, ColumnsByHeader) {
    const std::vector<std::string> fields = {"number", "description", "price"};
    struct Case {
        std::vector<std::string> header;
        std::vector<CsvOverride> overrides;
        std::vector<int> columns;
        const char* error; // "" when found
    };
    // In the first case number is at 1, description is missing and price is at 0, giving 1, -1, 0.
    // Capitals and blanks do not matter, even inside a word. In the third case the override wins
    // over the column that is itself called price.
    const Case cases[] = {
        {{"Price", " NUMBER "}, {}, {1, -1, 0}, ""},
        {{"Item  No", "Descr iption", "Case Price"}, {{"price", "case price"}, {"number", "ITEM NO"}}, {0, 1, 2}, ""},
        {{"price", "Case Price"}, {{"price", "Case Price"}}, {-1, -1, 1}, ""},
        {{"price", "Price"}, {}, {}, "two columns are headed \"price\""},
        {{"price"}, {{"price", "Cost"}}, {}, "no column is headed \"Cost\""},
        {{"price"}, {{"colour", "price"}}, {}, "there is no field called colour"},
    };
    for (const auto& c : cases) {
        std::vector<int> cols;
        std::string error;
        bool ok = findCsvColumns(c.header, fields, c.overrides, cols, error);
        // An empty error text in the table means that the columns are expected to be found.
        EXPECT_EQ(ok, *c.error == 0) << c.header[0];
        if (ok) {
            EXPECT_EQ(cols, c.columns) << c.header[0];
        }
        else EXPECT_EQ(error, c.error);
    }
    // An override is written as field = header. Blanks round both parts are dropped, the field
    // name becomes lower case and the header keeps its capitals. Neither part may be empty.
    CsvOverride o;
    EXPECT_TRUE(parseCsvOverride("Price = Case Price", o));
    EXPECT_EQ(o.field, "price");
    EXPECT_EQ(o.header, "Case Price");
    EXPECT_FALSE(parseCsvOverride("price", o));
    EXPECT_FALSE(parseCsvOverride("=x", o));
    EXPECT_FALSE(parseCsvOverride("price=", o));
}

// An amount comes back twice: rounded to whole cents, and exact for calculations that need the
// further decimals. Thus 0.005 gives 1 cent and 0.004 gives 0, while both keep their exact value.
TEST(CsvIn, MoneyAndQuantities) {
    struct Case {
        const char* text;
        bool ok;
        int64_t cents;
        double exact;
    };
    // Commas are accepted only as thousands separators in groups of three, so "12,50" is refused
    // and not read as 1250. Some literals are split in two because a hexadecimal escape would
    // otherwise swallow the digit after it.
    const Case cases[] = {
        {"12.5", true, 1250, 12.5},      {"$12.50", true, 1250, 12.5},      {" 12.50 $ ", true, 1250, 12.5},
        {"\xE2\x82\xAC" "3", true, 300, 3}, {"\xC2\xA3" "0.99", true, 99, 0.99}, {"1,234.567", true, 123457, 1234.567},
        {"12,345,678", true, 1234567800, 12345678}, {".5", true, 50, 0.5}, {"0.004", true, 0, 0.004},
        {"0.005", true, 1, 0.005},       {"999.905", true, 99991, 999.905},  {"\xC2\xA0" "7\xC2\xA0", true, 700, 7},
        {"12,50", false, 0, 0},          {"1,23,456", false, 0, 0},         {"-3", false, 0, 0},
        {"abc", false, 0, 0},            {"", false, 0, 0},                 {"$", false, 0, 0},
        {"1.2.3", false, 0, 0},          {"1e3", false, 0, 0},              {",123", false, 0, 0},
    };
    for (const auto& c : cases) {
        int64_t cents = -1;
        double exact = -1;
        EXPECT_EQ(parseMoney(c.text, cents, exact), c.ok) << c.text;
        // The outputs are compared only for accepted texts; nothing is expected of them after a
        // refusal.
        if (!c.ok) continue;
        EXPECT_EQ(cents, c.cents) << c.text;
        EXPECT_EQ(exact, c.exact) << c.text;
    }
    EXPECT_EQ(centsText(1250), "12.50");
    EXPECT_EQ(centsText(5), "0.05");
    EXPECT_EQ(centsText(99990), "999.90");
}

// A quantity is a whole number of units of the last decimal place: with one place "1,250.5" is
// 12505. Halves round away from zero, so 3.25 gives 33 and -3.25 gives -33. Unlike money it may be
// negative but may not carry a currency sign.
TEST(CsvIn, Quantities) {
    struct Case {
        const char* text;
        int places;
        bool ok;
        int64_t units;
    };
    // Very large values are held at 10 to the power of 12 before the places are applied: with no
    // places the limit is 1000000000000 units, with one place ten times that. Such a text is still
    // accepted.
    const Case cases[] = {
        {"1,250.5", 1, true, 12505},     {"12", 1, true, 120},          {" 3.25 ", 1, true, 33},
        {"3.249", 1, true, 32},          {"-3.25", 1, true, -33},       {"0.000001", 6, true, 1},
        {".5", 1, true, 5},              {"0012", 0, true, 12},         {"1234567890123", 0, true, 1000000000000},
        {"-1234567890123", 1, true, -10000000000000},                   {"$3", 1, false, 0},
        {"3,5", 1, false, 0},            {"", 1, false, 0},             {"-", 1, false, 0},
        {"--3", 1, false, 0},            {"3-", 1, false, 0},           {"1e3", 1, false, 0},
    };
    for (const auto& c : cases) {
        // Starts from a value that no case expects, so a result left unset cannot pass.
        int64_t u = -7;
        EXPECT_EQ(parseQuantity(c.text, c.places, u), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(u, c.units) << c.text;
        }
    }
}

// Two orders are read, year-month-day and month-day-year, and the four-digit year tells them
// apart. A two-digit year is refused because "14-03-26" could not be told either way.
TEST(CsvIn, Dates) {
    struct Case {
        const char* text;
        bool ok;
        int y, m, d;
    };
    // The day is checked against the calendar: February 29 exists in 2024 but not in 2026. Slashes
    // and a time after the date are refused.
    const Case cases[] = {
        {"2026-03-14", true, 2026, 3, 14}, {"2026-3-4", true, 2026, 3, 4},   {"03-14-2026", true, 2026, 3, 14},
        {"3-4-2026", true, 2026, 3, 4},    {"2024-02-29", true, 2024, 2, 29}, {" 2026-03-14 ", true, 2026, 3, 14},
        {"2026-02-29", false, 0, 0, 0},    {"2026-13-01", false, 0, 0, 0},   {"14-03-26", false, 0, 0, 0},
        {"2026/03/14", false, 0, 0, 0},    {"2026-03-14T10:00", false, 0, 0, 0}, {"", false, 0, 0, 0},
        {"03-00-2026", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CsvDate d;
        EXPECT_EQ(parseCsvDate(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(d.year == c.y && d.month == c.m && d.day == c.d) << c.text;
        }
    }
}

// Two texts match when their keys are equal. The key ignores capitals, accented ones included, and
// the number of blanks between words or round the text.
TEST(CsvIn, MatchKeysAndQueries) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Tomatoes, diced", "  TOMATOES,   diced  ", true},
        {"Cr\x8Ame", "CR\x8AME", true}, // e grave has no capital in code page 437
        {"Cr\x82me", "CR\x90ME", true},
        {"Jalape\xA4o", "JALAPE\xA5O", true},
        {"Flour", "Flour 2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchKey(c.a) == matchKey(c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(csvTextToCp437("cr\xC3\xA8me"), "cr\x8Ame");
    // Characters code page 437 lacks, as their look-alikes.
    EXPECT_EQ(matchKey(csvTextToCp437("CR\xC3\x88ME \xE2\x80\x9C" "FRA\xC3\x8E" "CHE\xE2\x80\x9D")),
              matchKey("CREME \"FRAICHE\""));

    // The texts first, then the records in file order; each text gets the
    // records that match it, and the first record of a text is told apart.
    MatchQueries queries;
    // "flour" and "FLOUR" have the same key and so share one list of records. A second argument
    // narrows a query to records whose own second text matches as well, and that pair is kept
    // apart from the plain text.
    for (const char* d : {"flour", "FLOUR", "salt", "pepper"}) queries.add(d);
    queries.add(" flour ", "sysco");
    queries.add("flour", "Metro");
    // offer() returns true when the record is the first for at least one query. Record 2 is the
    // first "flour", and the blanks that fill its fields do not count.
    EXPECT_TRUE(queries.offer(2, "Flour                    ", "US Foods  "));
    EXPECT_TRUE(queries.offer(3, "FLOUR", "Sysco")); // the first of "flour" from Sysco
    EXPECT_FALSE(queries.offer(5, "Sugar", ""));
    EXPECT_TRUE(queries.offer(7, "Salt", ""));
    // A match, but record 7 was already the first "salt", so the result is false although the
    // record is added to the list.
    EXPECT_FALSE(queries.offer(8, "salt  ", "Metro"));
    EXPECT_EQ(queries.find("flour"), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(queries.find("Flour"), (std::vector<int32_t>{2, 3}));
    // Record 2 has the right description but another second text, so it is left out here.
    EXPECT_EQ(queries.find(" flour ", "sysco"), (std::vector<int32_t>{3}));
    EXPECT_EQ(queries.find("flour", "Metro"), (std::vector<int32_t>{}));
    EXPECT_EQ(queries.find("salt"), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(queries.find("pepper"), (std::vector<int32_t>{}));
    EXPECT_EQ(queries.find("sugar"), (std::vector<int32_t>{})); // never looked for
    // Many texts, so that the table grows: each still finds its own.
    MatchQueries many;
    for (int i = 0; i < 500; ++i) many.add("Item " + std::to_string(i));
    // The texts repeat after 600, so "item 5" is met at i = 5 and i = 605, as records 6 and 606.
    // From 400 on, the second round lies beyond the 1000 records and one match is left. Items 500
    // to 599 were never asked for.
    for (int i = 0; i < 1000; ++i) many.offer(i + 1, "ITEM  " + std::to_string(i % 600), "");
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(many.find("item " + std::to_string(i)),
                  i < 400 ? (std::vector<int32_t>{i + 1, i + 601}) : (std::vector<int32_t>{i + 1}))
            << i;
}
