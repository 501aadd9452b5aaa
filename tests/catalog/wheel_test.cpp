// The mouse wheel through the whole program: it scrolls a catalogue's
// listing and the selection list of the recipe screen by three lines a
// notch, and what it leaves highlighted is what Enter opens or picks.
#include <gtest/gtest.h>

#include <string>

#include "ingredients/fixtures.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "support/costfiles.h"
#include "support/harness.h"

namespace {

// "Item 01" to "Item 40", in that order by department and by description.
std::string items() {
    std::string s;
    for (int i = 1; i <= 40; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        IngredBytes b = encodeRecord(sampleIngredient(i, "Item " + n, "Dept " + n));
        s.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return s;
}

// The row on which text starts at column col; 0 when none.
int rowOf(const Headless& h, const std::string& text, int col) {
    for (int r = 1; r <= 25; ++r)
        if (h.text(r, col, int(text.size())) == text) return r;
    return 0;
}

} // namespace

TEST(Wheel, ScrollsTheListingAndEnterOpensWhatItLeftHighlighted) {
    struct Case {
        const char* what;
        int notches; // down positive, turned twice: down first, then as given
        const char* top, *highlighted;
    };
    const Case cases[] = {
        {"two notches down", 0, "Item 07", "Item 07"},
        {"then one up", -1, "Item 04", "Item 04"},
        {"then far down: the window stops, the highlight goes on", 12, "Item 23", "Item 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("INGRED.DAT", items());
        Headless h;
        // Home first: the listing opens where the last visit left it.
        h.hb.key(' ').type("1").key(kKeyHome).gapTicks(10).wheel(12, 30, 2);
        if (c.notches) h.hb.wheel(12, 30, c.notches);
        EXPECT_FALSE(h.runProgram());
        EXPECT_EQ(rowOf(h, c.top, 14), 5) << h.dump(); // the window's first row
        const int lit = rowOf(h, c.highlighted, 14);
        ASSERT_GT(lit, 0) << h.dump();
        EXPECT_EQ(h.attr(lit, 14), colourScreenColors(7).screenAttr) << h.dump();
        EXPECT_EQ(h.attr(lit == 5 ? 6 : 5, 14), colourScreenColors(7).textAttr);
        // Enter opens it.
        Headless again;
        again.hb.key(' ').type("1").key(kKeyHome).gapTicks(10).wheel(12, 30, 2);
        if (c.notches) again.hb.wheel(12, 30, c.notches);
        again.hb.key(kKeyEnter);
        EXPECT_FALSE(again.runProgram());
        EXPECT_NE(again.dump().find(c.highlighted), std::string::npos) << again.dump();
        EXPECT_NE(again.dump().find("Define/Edit Ingredient"), std::string::npos) << again.dump();
    }
}

TEST(Wheel, ScrollsTheSelectionListAndEnterPicksWhatItLeftHighlighted) {
    TempDir dir;
    dir.write("INGRED.DAT", items());
    dir.write("RECIPE.DAT", recipeFile({{1, 10, 100, {}}}));
    Headless h;
    // The recipe, F3: the list of ingredients; two notches down, one up.
    h.hb.key(' ').type("2").gapTicks(10).key(kKeyEnter).gapTicks(10).key(kKeyF3).gapTicks(10);
    h.hb.wheel(20, 30, 2).wheel(20, 30, -1).key(kKeyEnter).type("2").key(kKeyF6);
    EXPECT_FALSE(h.runProgram());
    const std::string all = dir.read("RECIPE.DAT");
    ASSERT_EQ(all.size(), size_t(kRecipeRecordLen));
    const Recipe saved = decodeRecord<Recipe>(reinterpret_cast<const uint8_t*>(all.data()));
    EXPECT_EQ(saved.ingrNum[0], 4) << h.dump();
    EXPECT_EQ(saved.ingrQty[0], 2.0f);
    EXPECT_NE(h.dump().find("Item 04"), std::string::npos) << h.dump();
}
