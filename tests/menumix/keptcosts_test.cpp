// The program that holds the kitchen keeps its cost tables for the run: what
// its own saves change shows in the mix the next time it is opened.
#include <gtest/gtest.h>

#include <functional>

#include "mixfix.h"
#include "support/costfiles.h"
#include "support/frames.h"

namespace {

// Beans at 2.00 a unit; a chili base of 3 units of beans for 10 portions
// (6.00 a batch); the chili, 5 portions of the base (3.00) sold at 10.00;
// ten of them in the week.
void writeChiliKitchen(const TempDir& dir) {
    dir.write("INGRED.DAT", ingredientRecord(1, "Beans", 2, 16000));
    dir.write("RECIPE.DAT", recipeFile({{1, 10, 100, {{1, 3}}}}));
    MenuItem chili = makeMenuItem(1, {{kLineRecipe, 1, 5}}, 10);
    chili.descrip = "Chili";
    dir.write("MENU.DAT", menuFile({chili}));
    dir.write("WEEK.MMX", mixBytes({{"Chili", 10, 1}}));
}

TEST(KeptCosts, OwnSavesReachTheMixInTheSameRun) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> change; // from the main menu back to it
    };
    const Case cases[] = {
        {"the beans' purchase cost doubled in the ingredient form",
         [](HeadlessBackend& hb) {
             hb.type("1").key(kKeyEnter).key(kKeyCtrlHome);
             for (int i = 1; i < 10; ++i) hb.key(kKeyTab);
             hb.type("4").key(kKeyTab).key(kKeyF6).key(kKeyEsc).key(kKeyEsc);
         }},
        {"the base's line of beans doubled in the recipe screen",
         [](HeadlessBackend& hb) { hb.type("2").key(kKeyEnter).key(kKeyEnter).type("6").key(kKeyF6).key(kKeyEsc).key(kKeyEsc); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeChiliKitchen(dir);
        Headless h;
        Frames frames(h);
        // The mix opened first, so its costs are made before the change.
        toMixFiles(h);
        h.hb.key(kKeyEnter).key(kKeyEsc).key(kKeyEsc);
        c.change(h.hb);
        h.hb.type("4").key(kKeyEnter);
        EXPECT_FALSE(h.runProgram()) << c.what;
        EXPECT_TRUE(frames.has(padTo("Chili", 25) + "   10.0   10.00   100.00    3.000    30.00     70.00")) << c.what;
        EXPECT_EQ(h.text(5, 2, 77), padTo("Chili", 25) + "   10.0   10.00   100.00    6.000    60.00     40.00")
            << c.what << "\n" << h.dump();
    }
}

} // namespace
