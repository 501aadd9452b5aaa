/*
 * Plays scripted keys and clicks into the headless program and checks the ingredient listing on
 * screen and on disk. One test declines or abandons the question asked for an empty file, and the
 * other leaves the listing and reopens it.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "support/harness.h"

TEST(IngredientCatalogue, EmptyFileQuestion) {
    struct Case {
        bool clickYes;
        const char* answer;
    };
    for (const Case c : {Case{false, "n"}, Case{true, ""}}) {
        TempDir dir;
        Headless h;
        h.hb.key(' ').type("1");
        bool asked = false;
        h.hb.onPresent = [&](const Grid& g) {
            std::string r;
            for (int col = 1; col <= 80; ++col) r += char(g.at(13, col).ch);
            asked = asked || r.find("a new ingredient? (Y / N)") != std::string::npos;
        };
        if (c.clickYes)
            h.hb.click(13, 44).key(kKeyEsc); // the form opens; left unsaved
        else
            h.hb.type(c.answer);
        EXPECT_FALSE(h.runProgram()) << c.clickYes;
        EXPECT_TRUE(asked);
        EXPECT_GE(h.hb.chirps(), 1);
        // Still empty: back on the main menu.
        EXPECT_EQ(h.text(11, 33, 13), "1) Ingredient") << h.dump();
        // An untouched or missing-record result is accepted as long as only whole 257-byte records
        // remain.
        EXPECT_EQ(dir.read("INGRED.DAT").size() % 257, 0u);
    }
}

TEST(IngredientCatalogue, PositionKeptBetweenVisits) {
    TempDir dir;
    dir.write("INGRED.DAT", ingredientFileOf(5));
    Headless h;
    h.hb.key(' ').type("1").key(kKeyDown).key(kKeyDown).key(kKeyEsc).type("1");
    EXPECT_FALSE(h.runProgram());
    // The first entry sits on row 5, so two steps down give row 7.
    EXPECT_EQ(litRow(h), 7) << h.dump();
}
