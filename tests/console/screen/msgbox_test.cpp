#include <gtest/gtest.h>

#include "console/screen/msgbox.h"
#include "support/harness.h"

using Lines = std::vector<std::string>;

TEST(MessageBox, LineBreaking) {
    struct Case { const char* text; int w; Lines lines; };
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
    for (int r = 1; r <= 25; ++r) writeAt(h.con, std::string(80, '.'), r, 1, 0x17);
    Grid before = screenGrid(h.con);
    locate(h.con, 10, 20);
    messageBox(h.con, "Do you wish to quit? (Y / N)", 28, colors);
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
    EXPECT_EQ(h.ch(13, 30), '.');
    EXPECT_TRUE(messageBoxYesAt(h.con, 11, 48));
    EXPECT_FALSE(messageBoxYesAt(h.con, 11, 47));
    EXPECT_EQ(cursorRow(h.con), 10);

    messageBox(h.con, "", 28, colors);
    EXPECT_EQ(screenGrid(h.con), before);
    EXPECT_FALSE(messageBoxOpen(h.con));
    writeAt(h.con, "X", 11, 30, 0x07);
    messageBox(h.con, "", 28, colors); // none open: nothing happens
    EXPECT_EQ(h.ch(11, 30), 'X');
    EXPECT_FALSE(messageBoxYesAt(h.con, 11, 48));
}

TEST(MessageBox, YesCellOfLongerQuestionsAndOneBoxAtATime) {
    Headless h;
    ScreenColors colors = colourScreenColors(7);
    locate(h.con, 10, 1);
    messageBox(
        h.con,
        "There are no ingredients in the file.  Would you like to define a new ingredient? (Y / N)",
        31, colors);
    EXPECT_TRUE(messageBoxYesAt(h.con, 13, 44));
    int row = 0, col = 0;
    ASSERT_TRUE(messageBoxFind(h.con, "a new ingredient?", row, col));
    EXPECT_EQ(row, 13);
    EXPECT_EQ(col, 40 - 35 / 2 + 2);
    // A second box without closing the first forgets the first's saved rows.
    locate(h.con, 11, 1);
    messageBox(h.con, "Second.", 7, colors);
    messageBox(h.con, "", 7, colors);
    EXPECT_EQ(h.ch(10, 40 - 35 / 2), 201); // the first box's top row was never saved by the second
    EXPECT_FALSE(messageBoxOpen(h.con));
}

TEST(MessageBox, QuestionsAndNotices) {
    struct Case { bool key; int code, row, col; bool yes; };
    const Case cases[] = {{true, 'Y', 0, 0, true}, {true, 'y', 0, 0, true}, {true, 'n', 0, 0, false},
                          {true, kKeyEsc, 0, 0, false}, {false, 0, 11, 48, true}, {false, 0, 11, 46, false}};
    for (const auto& c : cases) {
        Headless h;
        resetMouse(h.con);
        if (c.key) h.hb.key(c.code);
        else h.hb.click(c.row, c.col);
        bool yes = false;
        ASSERT_TRUE(h.run([&] {
            yes = askYesNo(h.con, 10, "Do you wish to quit? (Y / N)", 28, colourScreenColors(7));
        }));
        EXPECT_EQ(yes, c.yes) << c.code << " " << c.col;
        EXPECT_FALSE(messageBoxOpen(h.con));
        EXPECT_EQ(h.ch(10, 24), ' ');
    }
    Headless h;
    bool shown = false;
    h.hb.onPresent = [&](const Grid& g) { shown |= g.at(11, 40 - 21 / 2 + 2).ch == 'I'; };
    int64_t t0 = h.hb.now;
    showNotice(h.con, 10, "Ingredient saved.", 17, 54, colourScreenColors(7));
    EXPECT_TRUE(shown);
    EXPECT_GE(h.hb.now - t0, 54 * 1000 / 19);
    EXPECT_EQ(h.ch(11, 31), ' ');
}
