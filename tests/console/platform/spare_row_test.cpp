// The row an 80 x 24 terminal leaves out: chosen from what the screen
// carries, kept while the user types, never one that is needed.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "console/screen/msgbox.h"
#include "console/screen/scrndisp.h"
#include "support/harness.h"

namespace {

// Rows given as text ("" blank); every other row is blank.
Grid gridOf(const std::map<int, std::string>& rows) {
    Grid g;
    for (const auto& [r, text] : rows)
        for (size_t i = 0; i < text.size() && i < 80; ++i) g.at(r, 1 + int(i)).ch = uint8_t(text[i]);
    return g;
}

// A frame around rows 1-24 as the help pages have it: edges, blank inside.
Grid framed(const std::map<int, std::string>& inside) {
    std::map<int, std::string> rows;
    rows[1] = "+" + std::string(78, '=') + "+";
    rows[24] = rows[1];
    for (int r = 2; r <= 23; ++r) {
        std::string line = inside.count(r) ? inside.at(r) : "";
        line.resize(78, ' ');
        rows[r] = "|" + line + "|";
    }
    rows[25] = "                          Press any key to continue.";
    return gridOf(rows);
}

TextCursor cursorAt(int row, bool visible = true) {
    TextCursor c;
    c.row = row;
    c.visible = visible;
    return c;
}

bool uniform(const Grid& g, int r) {
    for (int c = 2; c <= 80; ++c)
        if (!(g.at(r, c) == g.at(r, 1))) return false;
    return true;
}

void putRow(Console& con, int row, const std::string& text) { writeAt(con, text, row, 1, 0x1F); }

} // namespace

TEST(SpareRow, TheRowChosen) {
    std::map<int, std::string> busy; // every row carries something
    for (int r = 1; r <= 25; ++r) busy[r] = "row " + std::to_string(r) + (r == 9 ? "" : " and more words");
    struct Case {
        const char* what;
        Grid grid;
        TextCursor cursor;
        int avoidFirst, avoidLast;
        int row;
    };
    const Case cases[] = {
        {"all blank: the lowest", Grid{}, {}, 0, -1, 25},
        {"a key bar: the blank row above it", gridOf({{25, " F1=Help  Esc"}}), {}, 0, -1, 24},
        {"the lowest blank row between others", gridOf({{25, "keys"}, {24, "x"}, {23, "x"}, {5, "x"}}), {}, 0, -1, 22},
        {"not the cursor's row", gridOf({{25, "keys"}}), cursorAt(24), 0, -1, 23},
        {"a hidden cursor does not count", gridOf({{25, "keys"}}), cursorAt(24, false), 0, -1, 24},
        {"not under a message box", gridOf({{25, "keys"}}), {}, 18, 24, 17},
        {"nothing blank: the plainest row", gridOf(busy), {}, 0, -1, 9},
        {"nothing blank: a frame's blank line before its edge", framed({{2, "HELP"}, {3, "text"}}), {}, 0, -1, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(spareRowOf(c.grid, c.cursor, c.avoidFirst, c.avoidLast), c.row);
    }
    // Never the key bar for want of a blank row; a blank row 25 is no key
    // bar and is left out like any other.
    std::map<int, std::string> keys = busy;
    keys[25] = "k";
    EXPECT_EQ(spareRowOf(gridOf(keys), {}, 0, -1), 9);
    keys[25] = "";
    EXPECT_EQ(spareRowOf(gridOf(keys), {}, 0, -1), 25);
}

TEST(SpareRow, KeptWhileTypingChosenAgainWhenNeeded) {
    Headless h;
    Console& con = h.con;
    const ScreenColors colors = colourScreenColors(7);
    auto spare = [&] {
        refreshScreen(con);
        return h.hb.spareRow;
    };
    for (int r = 1; r <= 25; ++r) putRow(con, r, r == 3 || r == 20 || r == 24 ? "" : "label " + std::to_string(r));
    for (int r : {3, 20, 24}) putRow(con, r, std::string(80, ' '));
    chooseSpareRowAgain(con);
    EXPECT_EQ(spare(), 24);

    // Typing in a field elsewhere, and blanking another row, moves nothing.
    locate(con, 10, 20, true);
    for (char ch : std::string("Tomatoes")) {
        writeAtCursor(con, std::string(1, ch), 0x70);
        locate(con, 10, cursorCol(con) + 1, true);
        EXPECT_EQ(spare(), 24);
    }
    putRow(con, 22, std::string(80, ' '));
    EXPECT_EQ(spare(), 24);

    // Something drawn into it: the lowest blank row left.
    writeAt(con, "Sorting.....", 24, 30, 0x1F);
    EXPECT_EQ(spare(), 22);

    // A message box over it: above the box.
    locate(con, 19, 1);
    messageBox(con, "Ingredient saved.", colors);
    EXPECT_TRUE(messageBoxOpen(con));
    EXPECT_EQ(spare(), 3);
    closeMessageBox(con);
    EXPECT_EQ(spare(), 3) << "kept: the box gave its rows back as they were";

    // The cursor moved onto it.
    locate(con, 3, 5, true);
    EXPECT_EQ(spare(), 22);

    // A new stored screen: chosen from it.
    locate(con, 1, 1, false);
    showNamedScreen(con, "ingredient-listing", 0);
    EXPECT_EQ(spare(), 24);
}

TEST(SpareRow, ARowChosenForWantOfABlankOneGivesWayToOne) {
    Headless h;
    Console& con = h.con;
    for (int r = 1; r <= 25; ++r) putRow(con, r, "row " + std::to_string(r) + (r == 7 ? "" : " with words"));
    chooseSpareRowAgain(con);
    refreshScreen(con);
    EXPECT_EQ(h.hb.spareRow, 7);
    putRow(con, 12, std::string(80, ' '));
    refreshScreen(con);
    EXPECT_EQ(h.hb.spareRow, 12);
}

// Every stored screen as the program shows it (a part screen over the one
// it opens on): the row a short terminal leaves out, and whether it carries
// nothing (else it is the plainest row, a blank line inside a frame).
TEST(SpareRow, EveryStoredScreen) {
    struct Case {
        const char* screen;
        const char* over; // shown first ("" none)
        int row;
        bool blank;
    };
    const Case cases[] = {
        {"title", "", 24, false},
        {"main-menu", "", 24, true},
        {"main-menu-help", "", 24, false},
        {"ingredient-listing", "", 24, true},
        {"ingredient-help", "", 23, false},
        {"ingredient-form", "", 24, true},
        {"ingredient-where-used", "", 24, true},
        {"ingredient-printing", "", 24, true},
        {"recipe-listing", "", 24, true},
        {"recipe-listing-help", "", 23, false},
        {"recipe", "", 24, true},
        {"recipe-form", "recipe", 24, true},
        {"ingredient-quantity", "recipe", 24, true},
        {"recipe-ingredient-select", "recipe", 24, true},
        {"recipe-help", "", 23, false},
        {"recipe-where-used", "", 24, true},
        {"recipe-printing", "", 24, true},
        {"menu-item-listing", "", 24, true},
        {"menu-item-listing-help", "", 23, false},
        {"menu-item", "", 24, true},
        {"menu-item-form", "", 25, true},
        {"menu-item-quantity", "menu-item", 25, true},
        {"menu-ingredient-select", "menu-item", 24, true},
        {"menu-recipe-select", "menu-item", 24, true},
        {"menu-item-help", "", 23, false},
        {"price-change-criteria", "", 24, true},
        {"price-changes", "", 24, true},
        {"menu-item-printing", "", 24, true},
        {"menu-mix", "", 24, true},
        {"menu-mix-new", "menu-mix", 24, true},
        {"menu-mix-help", "", 23, false},
        {"menu-mix-editor", "", 24, true},
        {"menu-mix-quantity", "menu-mix-editor", 24, true},
        {"menu-mix-hint", "menu-mix-editor", 24, true},
        {"menu-mix-escape", "menu-mix-editor", 24, true},
        {"menu-mix-editor-help", "", 23, false},
        {"menu-mix-print", "menu-mix-editor", 24, true},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        covered.insert(c.screen);
        Headless h;
        if (*c.over) {
            showNamedScreen(h.con, c.over, 0);
            refreshScreen(h.con);
        }
        showNamedScreen(h.con, c.screen, 0);
        refreshScreen(h.con);
        EXPECT_EQ(h.hb.spareRow, c.row);
        EXPECT_EQ(uniform(h.hb.frame, h.hb.spareRow), c.blank);
        if (!c.blank) {
            // The plainest row is a blank line of the frame: only its edges show.
            EXPECT_EQ(h.text(c.row, 2, 78), std::string(78, ' '));
            for (int r = 1; r <= 25; ++r) EXPECT_FALSE(uniform(h.hb.frame, r)) << "row " << r;
        }
    }
    for (std::string_view name : screenImageNames()) EXPECT_TRUE(covered.count(std::string(name))) << name;
}
