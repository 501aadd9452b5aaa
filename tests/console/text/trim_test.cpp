/*
 * Checks the helpers for padded text: telling a blank text, padding or cutting to a width,
 * trimming, and changing or ignoring letter case. Stored text may be filled with zero bytes as
 * well as blanks, so the set of padding characters is an argument to the trimming calls and
 * decides what comes off.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/text/trim.h"

TEST(Trim, BlankTexts) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        bool blank;
    };
    // 53 characters are six groups of eight and five over, so a check that reads several bytes at
    // a time is tried on its remainder too. The s suffix keeps the zero bytes, which would
    // otherwise end the literal.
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

TEST(Trim, PaddedToAWidth) {
    struct Case {
        const char *text, *start;
        std::ptrdiff_t width;
        const char* want;
    };
    // Text longer than the width is cut, and a width of zero or less adds nothing, leaving just
    // the start.
    const Case cases[] = {
        {"Flour", "", 8, "Flour   "}, {"Flour", "| ", 3, "| Flo"}, {"", "ab", 2, "ab  "},
        {"Sugar", "", 0, ""},         {"Salt", "x", 4, "xSalt"}, {"Salt", "", -3, ""},
    };
    for (const Case& c : cases) {
        std::string line = c.start;
        EXPECT_EQ(appendPadded(line, c.text, c.width), c.want) << c.text;
        // padTo has no start, so its result is the wanted line without it.
        EXPECT_EQ(padTo(c.text, c.width), std::string(c.want).substr(std::string(c.start).size())) << c.text;
    }
}

TEST(Trim, TrimmedOfTheirPadding) {
    using namespace std::string_literals;
    struct Case {
        std::string text, padding, right, both;
    };
    const std::string stored(kPadding);
    const Case cases[] = {
        {"Flour   ", stored, "Flour", "Flour"},
        {"  Flour \0\0"s, stored, "  Flour", "Flour"},
        {"\0 x \0"s, stored, "\0 x"s, "x"},
        {"Flour \0 "s, " ", "Flour \0"s, "Flour \0"s}, // a typed text: a 0 is no blank
        {std::string(40, ' ') + "x" + std::string(17, ' '), stored, std::string(40, ' ') + "x", "x"},
        {std::string(24, ' '), stored, "", ""},
        {"", stored, "", ""},
        {" \t a|b \r\t", " \t\r", " \t a|b", "a|b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimRight(c.text, c.padding), c.right) << '"' << c.text << '"';
        EXPECT_EQ(std::string(trimmedRight(c.text, c.padding)), c.right) << '"' << c.text << '"';
        EXPECT_EQ(trimBoth(c.text, c.padding), c.both) << '"' << c.text << '"';
    }
    EXPECT_EQ(trimRight("Salt \0"s), "Salt");
}

TEST(Trim, LetterCase) {
    // Letters outside ASCII keep their bytes, so è and î stay small.
    EXPECT_EQ(upperText("Crème fraîche, 40%"), "CRèME FRAîCHE, 40%");
    EXPECT_TRUE(sameTextNoCase("Olive Oil", "OLIVE oil"));
    // Trailing blanks count: the lengths must match.
    EXPECT_FALSE(sameTextNoCase("Olive Oil", "Olive Oil "));
    EXPECT_FALSE(sameTextNoCase("Olive", "Olivf"));
}
