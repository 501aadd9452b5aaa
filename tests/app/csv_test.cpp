// CSV fields as spreadsheets read them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/csv.h"

TEST(Csv, Fields) {
    struct Case {
        const char* what;
        CsvRow row;
        const char* line;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, CsvRow r, const char* line) {
        cases.push_back({what, r, line});
    };
    // r stays empty. Each case extends its own copy, so no fields carry over from one case to the
    // next.
    CsvRow r;
    add("text trimmed", CsvRow(r).text("Salt     "), "\"Salt\"\n");
    add("inner quotes doubled", CsvRow(r).text("12\" pie"), "\"12\"\" pie\"\n");
    add("code page 437 to UTF-8", CsvRow(r).text("Jalape\xA4o caf\x82"),
        "\"Jalape\xC3\xB1o caf\xC3\xA9\"\n");
    add("blank text", CsvRow(r).text("        "), "\"\"\n");
    add("empty fields keep their places", CsvRow(r).empty().integer(3).empty(), ",3,\n");
    // A half is rounded away from zero, so 0.125 becomes 0.13, and -0.004 loses its sign as well
    // as its digits.
    add("decimals as the screens round",
        CsvRow(r).number(2.80000001, 4).number(0.125, 2).number(-0.004, 2), "2.8000,0.13,0.00\n");
    add("single", CsvRow(r).single(15.615f, 3).single(0.1f, 7), "15.615,0.1000000\n");
    add("no number", CsvRow(r).number(NAN, 2).number(INFINITY, 2), ",\n");
    add("cents", CsvRow(r).cents(0).cents(5).cents(-125).cents(123456),
        "0.00,0.05,-1.25,1234.56\n");
    add("dates", CsvRow(r).date(1).date(-32768).date(-32767), "1980-01-01,,\n");
    for (auto& c : cases) EXPECT_EQ(std::string(c.row.end()), c.line) << c.what;
    EXPECT_EQ(csvHeader({"A", "B c"}), "\"A\",\"B c\"\n");
    // A negative width aligns left and a positive one right. Blanks at the end of the line are
    // cut, so the empty last column leaves no trace.
    EXPECT_EQ(tableLine({{"x", -4}, {"12", 5}, {"", -3}}), "x      12\n");
    // Width counts characters, not bytes: the two-byte letter takes one column and gets two
    // blanks.
    EXPECT_EQ(padText("\xC3\xB1", 3, true), "  \xC3\xB1");
}
