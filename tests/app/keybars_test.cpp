// Every key bar of the program, clicked: a click on a button flashes it and
// does what its key does; a click beside the buttons does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/costfiles.h"
#include "support/harness.h"

namespace {

using Keys = std::vector<int>;

// A kitchen with something on every screen: three ingredients, a recipe
// using the first, two menu items (one using the recipe) and a mix.
void writeKitchen(const TempDir& dir) {
    writePlatesKitchen(dir, {{"Chili", 1.25, 4.5, 10}, {"Pie", 0.75, 3.0, 4}, {"Soup", 0.5, 2.5, 6}}, 16000);
    dir.write(kRecipeFile, recipeFile({{1, 10, 95, {{1, 2}}}}));
    MenuItem withRecipe = makeMenuItem(2, {{kLineIngredient, 2, 1}, {kLineRecipe, 1, 1}}, 3.0);
    withRecipe.descrip = "Pie";
    dir.write(kMenuFile, menuFile({makeMenuItem(1, {{kLineIngredient, 1, 1}}, 4.5), withRecipe}));
}

struct Outcome {
    Grid screen;
    bool flashed = false; // the clicked button looked pressed in some frame
};

// The program from the title: the keys that reach the screen, then what
// comes last (a key, or a click on row 25 at col).
Outcome runProgram(const Keys& reach, const std::function<void(HeadlessBackend&)>& last, int flashFirst = 0,
               int flashLast = 0) {
    TempDir dir;
    writeKitchen(dir);
    Headless h;
    h.platform.freeMemory = [] { return int64_t(1) << 30; };
    Outcome r;
    h.hb.onPresent = [&](const Grid& g) {
        if (flashFirst && g.at(25, flashFirst).attr == 0x07 && g.at(25, flashLast).attr == 0x07) r.flashed = true;
    };
    h.hb.key(' ');
    for (int k : reach) h.hb.key(k);
    last(h.hb);
    EXPECT_FALSE(h.runProgram()) << "the screen waits for the next key";
    r.screen = screenGrid(h.con);
    // The main menu's free disk space is the machine's: left out.
    if (h.rowText(25).find("Disk space:") != std::string::npos)
        for (int col = 1; col <= 35; ++col) r.screen.at(25, col) = Cell{};
    return r;
}

} // namespace

TEST(KeyBars, AClickOnAButtonIsItsKey) {
    struct Button {
        int key, first, last;
    };
    struct Case {
        const char* screen;
        Keys reach;
        std::vector<Button> buttons;
        int beside; // a column of row 25 on no button
    };
    const Case cases[] = {
        {"main menu", {}, {{kKeyF1, 36, 44}}, 30},
        {"ingredient listing",
         {'1'},
         {{kKeyF1, 2, 10}, {kKeyF2, 12, 20}, {kKeyF3, 22, 29}, {kKeyF4, 31, 41}, {kKeyF5, 43, 51}, {kKeyF8, 53, 61},
          {kKeyF10, 63, 73}, {kKeyEsc, 75, 79}},
         11},
        {"recipe listing",
         {'2'},
         {{kKeyF1, 2, 10}, {kKeyF2, 13, 21}, {kKeyF3, 24, 31}, {kKeyF4, 34, 44}, {kKeyF5, 47, 60}, {kKeyF10, 63, 73},
          {kKeyEsc, 75, 79}},
         12},
        {"recipe screen",
         {'2', kKeyEnter},
         {{kKeyF1, 2, 10}, {kKeyF3, 14, 35}, {kKeyF4, 39, 60}, {kKeyF7, 64, 72}, {kKeyEsc, 75, 79}},
         37},
        {"ingredient list of a recipe", {'2', kKeyEnter, kKeyF3}, {{kKeyEsc, 36, 45}}, 46},
        {"menu item listing",
         {'3'},
         {{kKeyF1, 2, 10}, {kKeyF2, 12, 20}, {kKeyF3, 22, 29}, {kKeyF4, 31, 41}, {kKeyF9, 43, 60}, {kKeyF10, 62, 72},
          {kKeyEsc, 74, 78}},
         79},
        {"menu item screen",
         {'3', kKeyEnter},
         {{kKeyF1, 2, 10}, {kKeyF3, 12, 27}, {kKeyF4, 29, 43}, {kKeyF7, 45, 53}, {kKeyF9, 55, 71}, {kKeyEsc, 75, 79}},
         73},
        {"ingredient list of a menu item", {'3', kKeyEnter, kKeyF3}, {{kKeyEsc, 36, 45}}, 35},
        {"recipe list of a menu item", {'3', kKeyEnter, kKeyF9}, {{kKeyEsc, 36, 45}}, 35},
        {"mix file list", {'4'}, {{kKeyF1, 13, 21}, {kKeyF3, 25, 37}, {kKeyF4, 41, 56}, {kKeyEsc, 60, 67}}, 23},
        {"mix editor",
         {'4', kKeyEnter},
         {{kKeyF1, 4, 12}, {kKeyF3, 17, 32}, {kKeyF4, 37, 52}, {kKeyF10, 57, 67}, {kKeyEsc, 72, 76}},
         14},
        {"menu item list of a mix", {'4', kKeyEnter, kKeyF3}, {{kKeyEsc, 36, 45}}, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const Grid before = runProgram(c.reach, [](HeadlessBackend&) {}).screen;
        const Outcome beside = runProgram(c.reach, [&](HeadlessBackend& hb) { hb.click(25, c.beside); });
        EXPECT_TRUE(beside.screen == before) << "a click beside the buttons";
        for (const Button& b : c.buttons) {
            SCOPED_TRACE(b.first);
            const Grid byKey = runProgram(c.reach, [&](HeadlessBackend& hb) { hb.key(b.key); }).screen;
            EXPECT_FALSE(byKey == before) << "the key does something here";
            for (int col : {b.first, b.last}) {
                const Outcome clicked =
                    runProgram(c.reach, [&](HeadlessBackend& hb) { hb.click(25, col); }, b.first, b.last);
                EXPECT_TRUE(clicked.screen == byKey) << "column " << col;
                EXPECT_TRUE(clicked.flashed) << "column " << col;
            }
        }
    }
}
