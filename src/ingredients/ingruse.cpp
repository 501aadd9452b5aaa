// Delete with its usage check, and the where-used view.
#include <algorithm>
#include <vector>

#include "console/console.h"
#include "console/msgbox.h"
#include "ingredients/ingrcommon.h"
#include "ingredients/ingrlist.h"
#include "ingredients/ingrrec.h"
#include "menuitems/menurec.h"
#include "recipes/reciprec.h"
#include "storage/randomio.h"

namespace {

void discardPresses() {
    int n, c, r;
    waitButtonsReleased();
    mousePresses(0, n, c, r);
    mousePresses(1, n, c, r);
}

} // namespace

bool ingredientInUse(const IngredientListing& listing, int position) {
    if (position < 1 || position > listing.count()) return false;
    int32_t num = listing.ingrNum(position);
    bool used = false;
    scanActiveRecords(kRecipeFile, kRecipeRecordLen, recip::kRecipNumAt,
                      [&](int32_t, const uint8_t* r) {
                          used = recipeUsesIngredient(r, num);
                          return !used;
                      });
    if (used) return true;
    scanActiveRecords(kMenuFile, kMenuRecordLen, menu::kMenuNumAt, [&](int32_t, const uint8_t* r) {
        used = menuItemUses(r, kLineIngredient, num);
        return !used;
    });
    return used;
}

void deleteIngredient(IngredientListing& listing, int& position, bool& deleted,
                      const ScreenColors& colors) {
    deleted = false;
    if (position < 1 || position > listing.count()) return;
    locate(11, 1);
    messageBox("Delete this ingredient? (Y / N)", 31, colors);
    int row = 0, col = 0;
    int k = waitKeyOrClick(row, col);
    bool yes = k == 'Y' || k == 'y' || (k == kClickLeft && row == 12 && col == 50);
    if (yes) {
        if (ingredientInUse(listing, position)) {
            messageBox("", 0, colors);
            chirp();
            locate(11, 1);
            messageBox("This ingredient is needed in recipe(s) and or menu item(s).  The "
                       "\"F5=Used\" function "
                       "will list all uses of this ingredient.",
                       61, colors);
            delayTicks(90);
        } else {
            int32_t num = listing.ingrNum(position);
            int h = openFile(kIngredFile);
            bool ok = false;
            if (h >= 0) {
                // Only a slot that still holds an ingredient is blanked.
                IngredBytes rec{};
                if (readWholeRecord(h, rec.data(), num, kIngredRecordLen) &&
                    ingredientNumber(rec.data()) != 0) {
                    IngredBytes blank = freeIngredientRecord();
                    ok = writeRecordSynced(h, blank.data(), num, kIngredRecordLen);
                }
                closeFile(h);
            }
            if (ok) {
                deleted = true;
                --position;
            } else {
                messageBox("", 0, colors);
                chirp();
                locate(11, 1);
                messageBox("The ingredient could not be deleted: INGRED.DAT could not be written.",
                           40, colors);
                delayTicks(90);
            }
        }
    }
    messageBox("", 0, colors);
    discardPresses();
}

namespace {

struct UsesPage {
    const ScreenColors& colors;
    int line = 0;
    bool found = false;
    void put(const uint8_t* descr, const uint8_t* dept) {
        std::string text(reinterpret_cast<const char*>(descr), 25);
        text += "  ";
        text.append(reinterpret_cast<const char*>(dept), 8);
        writeAt(text, 7 + line, 23, colors.textAttr);
        found = true;
        ++line;
    }
    // After a full window or the last record: wait, clear, start again at the top.
    void endPage(const char* notUsed, int width) {
        bool box = !found;
        if (box) {
            locate(11, 1);
            messageBox(notUsed, width, colors);
        }
        int r, c;
        waitKeyOrClick(r, c);
        if (box) messageBox("", 0, colors);
        line = 0;
        defineWindow(7, 22, 21, 58);
        clearWindow(colors.textAttr);
        defineWindow(1, 1, kScreenRows, kScreenCols);
        discardPresses();
    }
};

template <class Uses>
void listUses(const char* file, int length, int descrAt, int deptAt, const char* noneDefined,
              int noneWidth, const char* notUsed, int notUsedWidth, const ScreenColors& colors,
              Uses uses) {
    UsesPage page{colors};
    int32_t count = recordCount(file, length);
    if (count == 0) {
        locate(11, 1);
        messageBox(noneDefined, noneWidth, colors);
        int r, c;
        waitKeyOrClick(r, c);
        discardPresses();
        messageBox("", 0, colors);
        return;
    }
    int32_t seen = 0;
    scanRecords(file, length, [&](int32_t, const uint8_t* rec) {
        ++seen;
        if (uses(rec)) page.put(rec + descrAt, rec + deptAt);
        if (page.line == 15 || seen == count) page.endPage(notUsed, notUsedWidth);
        return true;
    });
    // A file cut short mid-way still ends its last page.
    if (seen < count && seen > 0 && page.line > 0) page.endPage(notUsed, notUsedWidth);
}

} // namespace

void showIngredientUses(const IngredientListing& listing, int position,
                        const ScreenColors& colors) {
    if (position < 1 || position > listing.count()) return;
    int32_t num = listing.ingrNum(position);
    std::vector<Cell> saved;
    saveRect(1, 1, kScreenRows, kScreenCols, saved);
    showIngredientScreen(IngredientScreen::WhereUsed);
    defineWindow(2, 21, 2, 59);
    windowLocate(1, 2);
    windowWrite(trimRight(listing.descr(position)) + " used in:", colors.screenAttr);
    defineWindow(1, 1, kScreenRows, kScreenCols);
    refreshScreen(); // seen while the files are searched

    listUses(kRecipeFile, kRecipeRecordLen, recip::kDescripAt, recip::kDeptAt,
             "No recipes are defined.", 23, "Ingredient is not used in recipes.", 34, colors,
             [&](const uint8_t* r) { return recipeUsesIngredient(r, num); });
    writeAt("Menu Item Description", 5, 24, colors.textAttr);
    listUses(kMenuFile, kMenuRecordLen, menu::kDescripAt, menu::kDeptAt,
             "No menu items are defined.", 26, "Ingredient is not used in menu items.", 37, colors,
             [&](const uint8_t* r) { return menuItemUses(r, kLineIngredient, num); });
    locate(1, 1, false);
    restoreRect(1, 1, kScreenRows, kScreenCols, saved);
}
