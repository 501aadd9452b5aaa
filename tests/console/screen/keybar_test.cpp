/*
 * Checks the two steps behind a clickable key bar: keyBarOf gives a stored screen's buttons as
 * column ranges with key codes, and keyOfButtonText turns one label into its key code, or 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/platform/keys.h"
#include "console/screen/keybar.h"

namespace {

struct Button {
    int first, last, key;
    // Compares an expected button with the program's own type field by field.
    bool operator==(const KeyBarButton& b) const { return b.firstCol == first && b.lastCol == last && b.key == key; }
};

} // namespace

// Every key bar as the stored screens draw it: the columns a click answers.
TEST(KeyBar, TheStoredScreensHoldTheirButtons) {
    struct Case {
        const char* screen;
        std::vector<Button> buttons;
    };
    // Both columns belong to the button: {63, 73} is 11 columns wide, as is " F10=Print ".
    const Case cases[] = {
        {"main-menu", {{36, 44, kKeyF1}}},
        {"ingredient-listing",
         {{2, 10, kKeyF1}, {12, 20, kKeyF2}, {22, 29, kKeyF3}, {31, 41, kKeyF4}, {43, 51, kKeyF5}, {53, 61, kKeyF8},
          {63, 73, kKeyF10}, {75, 79, kKeyEsc}}},
        {"recipe-listing",
         {{2, 10, kKeyF1}, {13, 21, kKeyF2}, {24, 31, kKeyF3}, {34, 44, kKeyF4}, {47, 60, kKeyF5}, {63, 73, kKeyF10},
          {75, 79, kKeyEsc}}},
        {"recipe", {{2, 10, kKeyF1}, {14, 35, kKeyF3}, {39, 60, kKeyF4}, {64, 72, kKeyF7}, {75, 79, kKeyEsc}}},
        {"recipe-ingredient-select", {{36, 45, kKeyEsc}}},
        {"menu-item-listing",
         {{2, 10, kKeyF1}, {12, 20, kKeyF2}, {22, 29, kKeyF3}, {31, 41, kKeyF4}, {43, 60, kKeyF9}, {62, 72, kKeyF10},
          {74, 78, kKeyEsc}}},
        {"menu-item",
         {{2, 10, kKeyF1}, {12, 27, kKeyF3}, {29, 43, kKeyF4}, {45, 53, kKeyF7}, {55, 71, kKeyF9}, {75, 79, kKeyEsc}}},
        {"menu-ingredient-select", {{36, 45, kKeyEsc}}},
        {"menu-recipe-select", {{36, 45, kKeyEsc}}},
        {"menu-mix", {{13, 21, kKeyF1}, {25, 37, kKeyF3}, {41, 56, kKeyF4}, {60, 67, kKeyEsc}}},
        {"menu-mix-editor", {{4, 12, kKeyF1}, {17, 32, kKeyF3}, {37, 52, kKeyF4}, {57, 67, kKeyF10}, {72, 76, kKeyEsc}}},
        {"menu-mix-escape", {{36, 45, kKeyEsc}}},
        {"ingredient-form", {}}, // its buttons are form fields
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const std::vector<KeyBarButton> bar = keyBarOf(c.screen);
        // Ends the test on a length mismatch, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(bar.size(), c.buttons.size());
        for (size_t i = 0; i < bar.size(); ++i) EXPECT_TRUE(c.buttons[i] == bar[i]) << i;
    }
}

TEST(KeyBar, ButtonTexts) {
    struct Case {
        const char* text;
        int key;
    };
    // Spaces around a label are ignored, and a function key's number must be followed by = or the
    // end: F1=Help and F4 count, F1x does not. F0 and F11 give 0, as do an empty text and a word
    // that merely starts with F.
    const Case cases[] = {
        {"F1=Help", kKeyF1},      {" F10=Print ", kKeyF10}, {"F9=Insert Recipe", kKeyF9}, {"Esc", kKeyEsc},
        {"  Escape  ", kKeyEsc}, {"F11=More", 0},          {"F0", 0},                   {"Fish", 0},
        {"", 0},                  {"F4", kKeyF4},           {"F1x", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(keyOfButtonText(c.text), c.key) << c.text;
}
