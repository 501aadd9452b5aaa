/*
 * Checks the framed message box: how its text breaks into lines, where the box lands, what closing
 * it restores, and how questions and notices use it. The drawing tests put the box on a Headless
 * screen and read cells back by row and column, both counted from 1. The cursor row set by locate
 * becomes the box's top row, and the open box is looked up through the console, so hit tests and
 * closing need no handle. Expected columns follow one rule: the box is four wider than its text
 * and starts at 40 minus half its width.
 */
#include <gtest/gtest.h>

#include "console/screen/msgbox.h"
#include "support/harness.h"

using Lines = std::vector<std::string>;

TEST(MessageBox, LineBreaking) {
    struct Case { const char* text; int w; Lines lines; };
    // A line may fill w exactly: "file.  Would you like to define" is 31 characters and stays
    // whole. A break uses up only one blank, so the second blank after "ab." leads the next line.
    const Case cases[] = {
        {"There are no ingredients in the file.  Would you like to define a new ingredient? (Y / N)", 31,
         {"There are no ingredients in the", "file.  Would you like to define", "a new ingredient? (Y / N)"}},
        {"Do you wish to quit? (Y / N)", 28, {"Do you wish to quit? (Y / N)"}},
        {"Ingredient saved.", 17, {"Ingredient saved."}},
        {"one two", 3, {"one", "two"}},
        {"ab.  cd", 3, {"ab.", " cd"}},              // two blanks after a stop
        {"abcdefgh ij", 3, {"abc", "def", "gh", "ij"}}, // a word longer than w is cut, not lost
        {"", 10, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(messageLines(c.text, c.w), c.lines) << c.text;
}

TEST(MessageBox, QuitBoxGeometryShadowAndRestore) {
    Headless h;
    ScreenColors colors = colourScreenColors(7);
    // Dots in 0x17 everywhere make a stray character, a shadow or an incomplete restore visible.
    for (int r = 1; r <= 25; ++r) writeAt(h.con, std::string(80, '.'), r, 1, 0x17);
    Grid before = screenGrid(h.con);
    locate(h.con, 10, 20);
    // 28 characters make a box of 32: left 40 - 32 / 2 = 24, right 55, text from column 26. The Y
    // is 22 characters into the text, hence column 48.
    messageBox(h.con, "Do you wish to quit? (Y / N)", colors); // as wide as its text
    EXPECT_EQ(h.ch(10, 24), 201);
    EXPECT_EQ(h.ch(10, 55), 187);
    EXPECT_EQ(h.ch(12, 24), 200);
    EXPECT_EQ(h.ch(12, 55), 188);
    EXPECT_EQ(h.ch(11, 24), 186);
    EXPECT_EQ(h.ch(10, 23), '.');
    EXPECT_EQ(h.ch(10, 56), '.');
    EXPECT_EQ(h.text(11, 26, 28), "Do you wish to quit? (Y / N)");
    EXPECT_EQ(h.ch(11, 48), 'Y');
    EXPECT_EQ(h.attr(10, 24), 0x71);
    EXPECT_EQ(h.attr(11, 26), 0x70);
    // Shadow: two columns right of rows 11-12, and row 13 from column 26 to 57.
    EXPECT_EQ(h.attr(11, 56), 0x08);
    EXPECT_EQ(h.attr(12, 57), 0x08);
    EXPECT_EQ(h.attr(10, 56), 0x17);
    EXPECT_EQ(h.attr(13, 26), 0x08);
    EXPECT_EQ(h.attr(13, 57), 0x08);
    EXPECT_EQ(h.attr(13, 25), 0x17);
    // The shadow changes a cell's colour and keeps its character.
    EXPECT_EQ(h.ch(13, 30), '.');
    EXPECT_TRUE(messageBoxYesAt(h.con, 11, 48));
    EXPECT_FALSE(messageBoxYesAt(h.con, 11, 47));
    EXPECT_EQ(cursorRow(h.con), 10);

    closeMessageBox(h.con);
    EXPECT_EQ(screenGrid(h.con), before);
    EXPECT_FALSE(messageBoxOpen(h.con));
    writeAt(h.con, "X", 11, 30, 0x07);
    closeMessageBox(h.con); // none open: nothing happens
    messageBox(h.con, "", colors); // an empty text closes too
    EXPECT_EQ(h.ch(11, 30), 'X');
    EXPECT_FALSE(messageBoxYesAt(h.con, 11, 48));
}

TEST(MessageBox, YesCellOfLongerQuestionsAndOneBoxAtATime) {
    Headless h;
    ScreenColors colors = colourScreenColors(7);
    locate(h.con, 10, 1);
    messageBox(
        h.con,
        {"There are no ingredients in the file.  Would you like to define a new ingredient? (Y / N)", 31},
        colors);
    // Wrapped at 31, the box is 35 wide and starts at column 23, its text at 25. The question ends
    // on the third text row, 13, with the Y 19 characters in: 25 + 19 = 44.
    EXPECT_TRUE(messageBoxYesAt(h.con, 13, 44));
    const std::optional<CellPos> at = messageBoxFind(h.con, "a new ingredient?");
    ASSERT_TRUE(at);
    EXPECT_EQ(at->row, 13);
    EXPECT_EQ(at->col, 40 - 35 / 2 + 2);
    EXPECT_FALSE(messageBoxFind(h.con, "not there"));
    // A second box without closing the first forgets the first's saved rows.
    locate(h.con, 11, 1);
    messageBox(h.con, "Second.", colors);
    closeMessageBox(h.con);
    EXPECT_EQ(h.ch(10, 40 - 35 / 2), 201); // the first box's top row was never saved by the second
    EXPECT_FALSE(messageBoxOpen(h.con));
}

TEST(MessageBox, QuestionsAndNotices) {
    struct Case { bool key; int code, row, col; bool yes; };
    const Case cases[] = {{true, 'Y', 0, 0, true}, {true, 'y', 0, 0, true}, {true, 'n', 0, 0, false},
                          {true, kKeyEsc, 0, 0, false}, {false, 0, 11, 48, true}, {false, 0, 11, 46, false}};
    // The box is as wide as the question: its "Y" at column 48.
    for (const auto& c : cases) {
        Headless h;
        resetMouse(h.con);
        if (c.key) h.hb.key(c.code);
        else h.hb.click(c.row, c.col);
        Answer a;
        ASSERT_TRUE(h.run([&] { a = askQuestion(h.con, 10, "Do you wish to quit? (Y / N)", colourScreenColors(7)); }));
        EXPECT_EQ(a.yes, c.yes) << c.code << " " << c.col;
        EXPECT_EQ(a.clicked, !c.key) << c.code << " " << c.col;
        EXPECT_FALSE(messageBoxOpen(h.con));
        EXPECT_EQ(h.ch(10, 24), ' ');
    }
    Headless h;
    bool shown = false;
    h.hb.onPresent = [&](const Grid& g) { shown |= g.at(11, 40 - 21 / 2 + 2).ch == 'I'; };
    int64_t t0 = h.hb.now;
    showNotice(h.con, 10, "Ingredient saved.", 54, colourScreenColors(7));
    EXPECT_TRUE(shown);
    // 54 ticks at about 18.2 a second last 2967 ms; dividing by 19 instead gives a lower bound of
    // 2842 ms, which leaves room for rounding.
    EXPECT_GE(h.hb.now - t0, 54 * 1000 / 19);
    EXPECT_EQ(h.ch(11, 31), ' ');
}

TEST(MessageBox, WidthFromTheText) {
    // Too long for one line: the box stops at 78 columns, so 74 characters fit and the other 16 go
    // to a second line.
    const std::string tooLong(90, 'x');
    struct Case {
        MessageText text;
        int left, right, lines;
    };
    const Case cases[] = {
        {"Ingredient saved.", 40 - 21 / 2, 40 - 21 / 2 + 20, 1},
        {"Delete the highlighted ingredient? (Y / N)", 40 - 46 / 2, 40 - 46 / 2 + 45, 1},
        {{"This recipe is needed in one or more menu items.  The \"F5=Show Uses\" function will list all uses "
          "of this recipe.",
          40},
         40 - 44 / 2, 40 - 44 / 2 + 43, 3},
        {tooLong, 1, 78, 2}, // the box and its shadow stay on the screen
    };
    for (const Case& c : cases) {
        Headless h;
        locate(h.con, 5, 1);
        messageBox(h.con, c.text, ScreenColors{});
        EXPECT_EQ(h.ch(5, c.left), 201) << c.text.text;
        EXPECT_EQ(h.ch(5, c.right), 187) << c.text.text;
        // The bottom edge comes after the top row and the text rows: three lines put it on row 5 +
        // 3 + 1 = 9.
        EXPECT_EQ(h.ch(6 + c.lines, c.left), 200) << c.text.text;
        closeMessageBox(h.con);
    }
}
