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
    // The row is stored without its line end, which the loop at the bottom adds through end().
    auto add = [&](const char* what, CsvRow r, const char* line) {
        cases.push_back({what, r, line});
    };
    // Stays empty: each case starts from a copy of it, so no fields carry over from one case to
    // the next.
    CsvRow r;
    add("text trimmed", CsvRow(r).text("Salt     "), "\"Salt\"\n");
    add("inner quotes doubled", CsvRow(r).text("12\" pie"), "\"12\"\" pie\"\n");
    add("code page 437 to UTF-8", CsvRow(r).text("Jalape\xA4o caf\x82"),
        "\"Jalape\xC3\xB1o caf\xC3\xA9\"\n");
    // Blank text still gives a pair of quotes, while empty() in the next case puts nothing between
    // the commas.
    add("blank text", CsvRow(r).text("        "), "\"\"\n");
    add("empty fields keep their places", CsvRow(r).empty().integer(3).empty(), ",3,\n");
    // 0.125 is an exact half in binary and goes up to 0.13, and -0.004 loses its minus sign when
    // it rounds to zero.
    add("decimals as the screens round",
        CsvRow(r).number(2.80000001, 4).number(0.125, 2).number(-0.004, 2), "2.8000,0.13,0.00\n");
    add("single", CsvRow(r).single(15.615f, 3).single(0.1f, 7), "15.615,0.1000000\n");
    // Neither value has digits to print, so both fields stay empty and only the comma between them
    // is left.
    add("no number", CsvRow(r).number(NAN, 2).number(INFINITY, 2), ",\n");
    add("cents", CsvRow(r).cents(0).cents(5).cents(-125).cents(123456),
        "0.00,0.05,-1.25,1234.56\n");
    // Day 1 is 1980-01-01; the two lowest values give empty fields.
    add("dates", CsvRow(r).date(1).date(-32768).date(-32767), "1980-01-01,,\n");
    for (auto& c : cases) EXPECT_EQ(std::string(c.row.end()), c.line) << c.what;
    EXPECT_EQ(csvHeader({"A", "B c"}), "\"A\",\"B c\"\n");
    // A negative width pads on the right: x takes 4 places and 12 takes 5, which leaves six blanks
    // between them. The blanks of the last cell are cut from the line's end.
    EXPECT_EQ(tableLine({{"x", -4}, {"12", 5}, {"", -3}}), "x      12\n");
    // The width counts characters: this one is two bytes long but still gets two blanks.
    EXPECT_EQ(padText("\xC3\xB1", 3, true), "  \xC3\xB1");
}

// A table line made cell by cell is the line tableLine makes of the texts
// each cell's function gives; the buffer is used again line after line.
TEST(Csv, TableLinesCellByCell) {
    TableLine line;
    struct Case {
        const char* what;
        std::string made, line;
    };
    // Copies the finished line before the next case reuses the buffer.
    const auto made = [&](TableLine& l) { return std::string(l.end()); };
    // The rows are built in order on the one TableLine, so the last, with no cells, also shows
    // that end() leaves nothing behind.
    const Case cases[] = {
        {"texts padded left and right", made(line.text("x", -4).text("12", 5).text("", -3)), "x      12\n"},
        {"a wider text kept whole", made(line.text("abcdef", 3).text("g", 2)), "abcdef g\n"},
        {"UTF-8 counted in characters", made(line.text("\xC3\xB1", 3).text("|", 1)), "  \xC3\xB1|\n"},
        {"stored text as utf8Text gives it",
         made(line.cp437(std::string_view("Jalape\xA4o   \0\0", 12), -10).text("|", 1)), tableLine({{utf8Text("Jalape\xA4o   "), -10}, {"|", 1}})},
        {"control glyphs", made(line.cp437("\x01\x7F", 3)), tableLine({{utf8Text("\x01\x7F"), 3}})},
        {"integers", made(line.integer(7, 5).integer(-12, -4).integer(123456, 3)), "    7-12 123456\n"},
        {"fixed decimals", made(line.fixed(2.80000001, 4, 8).fixed(NAN, 2, 4).fixedSingle(15.615f, 3, 8)),
         tableLine({{fixedText(2.80000001, 4), 8}, {"", 4}, {fixedSingleText(15.615f, 3), 8}})},
        {"percent changes",
         made(line.percentChange(30, 33, 8).percentChange(10, 9, 8).percentChange(0, 3, 8).percentChange(5, 5, 8)),
         tableLine({{percentChangeText(30, 33), 8}, {percentChangeText(10, 9), 8}, {"", 8}, {"0.0%", 8}})},
        {"no cells", made(line), "\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.line) << c.what;
    // The cases above take their expected text from percentChangeText itself; these pin its sign
    // and decimals, and the empty text for a change from zero.
    EXPECT_EQ(percentChangeText(30, 33), "+10.0%");
    EXPECT_EQ(percentChangeText(10, 9), "-10.0%");
    EXPECT_EQ(percentChangeText(0, 9), "");
}
