// The ingredient screens, help page and sort menu.
#include <string>
#include <vector>

#include "storage/settings.h"
#include "console/console.h"
#include "console/msgbox.h"
#include "console/scrndisp.h"
#include "console/vertmenu.h"
#include "ingredients/ingrcommon.h"
#include "ingredients/ingrlist.h"

// The enum value is used directly as the index, so the names must stay in the order of the
// IngredientScreen enumerators.
void showIngredientScreen(IngredientScreen which) {
    static const char* const names[] = {"ingredient-listing", "ingredient-help", "ingredient-form",
                                        "ingredient-where-used"};
    showNamedScreen(names[int(which)], ingredientDisplayMode());
}

void showIngredientHelp() {
    std::vector<Cell> saved;
    // The whole screen is kept here, because the help page overwrites it and the caller does not
    // redraw.
    saveRect(1, 1, kScreenRows, kScreenCols, saved);
    showIngredientScreen(IngredientScreen::Help);
    int row, col;
    waitKeyOrClick(row, col);
    int n, c, r;
    // The counts and positions returned for the two buttons are ignored.
    mousePresses(0, n, c, r);
    mousePresses(1, n, c, r);
    waitButtonsReleased();
    restoreRect(1, 1, kScreenRows, kScreenCols, saved);
}

bool ingredientSortMenu(const ScreenColors& colors) {
    if (!fileExists("SETUP.DAT")) createFile("SETUP.DAT");
    int current = storedIngredientSortOrder();
    int order = current;
    std::vector<std::string> names;
    // Sort orders count from 1, so order 1 sits at index 0 of the names.
    for (int i = 1; i <= kSortOrders; ++i) names.emplace_back(ingredientSortName(i));
    locate(3, 27);
    std::string result;
    int mode = 0;
    verticalMenu(names, order, 24, 24, result, mode, colors);
    setCursorVisible(false);
    // Leaving without Enter, or choosing the order already in force, returns false before anything
    // is written.
    if (result != "\r" || order == current) return false;
    SettingsChange c = changeSortOrder(kIngredientSortOffset, order);
    // Only Saved gives true; a failure goes on to the notice and also returns false.
    if (c != SettingsChange::Failed) return c == SettingsChange::Saved;
    chirp();
    locate(10, 1);
    showNotice(10, "The sort order could not be saved: SETUP.DAT could not be written.", 40, 90,
               colors);
    return false;
}
