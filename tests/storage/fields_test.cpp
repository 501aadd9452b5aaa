/*
 * Checks which texts count as blank and how a text is padded or cut to a fixed width.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/fields.h"

TEST(Fields, BlankTexts) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        bool blank;
    };
    // Blanks and zero bytes count as blank, and so does an empty text, but a tab does not. The odd
    // character sits first, last or in between, in texts of several lengths, so that no position
    // is passed over.
    const Case cases[] = {
        {"", true},
        {" ", true},
        {std::string(53, ' '), true},
        {"\0\0 \0"s, true},
        {std::string(40, ' ') + "\0"s + std::string(12, ' '), true},
        {std::string(52, ' ') + "x", false},
        {"x" + std::string(52, ' '), false},
        {std::string(16, ' ') + "!" + std::string(7, ' '), false},
        // Bytes that differ from a blank only outside its one bit.
        {std::string(8, ' ') + "\x60", false},
        {std::string(7, ' ') + "\xa0" + std::string(8, ' '), false},
        {"\x01", false},
        {"       \t", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isBlankText(c.text), c.blank) << '"' << c.text << '"';
}

TEST(Fields, PaddedToAWidth) {
    struct Case {
        const char *text, *start;
        size_t width;
        const char* want;
    };
    const Case cases[] = {
        {"Flour", "", 8, "Flour   "}, {"Flour", "| ", 3, "| Flo"}, {"", "ab", 2, "ab  "},
        {"Sugar", "", 0, ""},         {"Salt", "x", 4, "xSalt"},
    };
    for (const Case& c : cases) {
        std::string line = c.start;
        // Text already in the line stays in front, and the width applies to the added part alone:
        // "Flour" at width 3 after "| " gives "| Flo".
        EXPECT_EQ(appendPadded(line, c.text, c.width), c.want) << c.text;
        // padTo must give the same result without the starting text, which is therefore cut off
        // the expected line.
        EXPECT_EQ(padTo(c.text, c.width), std::string(c.want).substr(std::string(c.start).size())) << c.text;
    }
}
