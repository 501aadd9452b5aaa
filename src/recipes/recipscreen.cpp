#include "recipes/recipscreen.h"

#include <vector>

#include "catalog/complines.h"
#include "catalog/listrun.h"
#include "console/console.h"
#include "console/listbox.h"
#include "console/msgbox.h"
#include "console/numtext.h"
#include "console/scrndisp.h"
#include "ingredients/ingrread.h"
#include "ingredients/ingrselect.h"
#include "recipes/recipcost.h"
#include "recipes/recipfile.h"
#include "recipes/recipform.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/randomio.h"

using namespace recip;

namespace {

constexpr const char* kNoLines = "There are no ingredients in this recipe.";

std::string picture(float v, std::string_view mask) {
    return formatPicture(singleText(v), mask);
}

// Lines stay packed from slot 1; a file changed elsewhere may have gaps,
// which close up here and so on disk at the next change.
void packLines(Recipe& r) {
    int to = 0;
    for (int i = 0; i < kRecipeLines; ++i) {
        if (r.ingrNum[size_t(i)] == 0) continue;
        r.ingrNum[size_t(to)] = r.ingrNum[size_t(i)];
        r.ingrQty[size_t(to)] = r.ingrQty[size_t(i)];
        ++to;
    }
    for (int i = to; i < kRecipeLines; ++i) r.ingrNum[size_t(i)] = 0, r.ingrQty[size_t(i)] = 0;
}

// Writes the whole record; on failure says so and the record must be read
// again, so the screen shows what the file holds.
bool writeRecipe(RecipeVisit& v, const Recipe& r, const ScreenColors& colors) {
    RecipeBytes bytes = encodeRecipe(r);
    putI32(bytes.data() + kRecipNumAt, v.recordNo); // a damaged own number is mended
    v.bufferValid = false;
    if (saveRecord(kRecipeFile, v.recordNo, bytes.data(), kRecipeRecordLen)) {
        v.buffer = bytes;
        return true;
    }
    chirp();
    showNotice(11, "The change was NOT saved: RECIPE.DAT could not be written.", 40, 90, colors);
    return false;
}

void showFigures(const Recipe& r, const RecipeCost& c, const ScreenColors& colors) {
    const int a = colors.textAttr;
    const std::string unit = trimBoth(r.usedBy);
    writeAt(padTo(r.descrip, kDescripLen), 14, 17, a);
    writeAt(picture(c.batch, "$$####,.####"), 14, 66, a);
    writeAt(padTo(r.dept, kDeptLen), 15, 17, a);
    writeAt(unit + "(s) per batch (gross)", 15, 37, a);
    writeAt(picture(usableSingle(r.qty) ? r.qty : 0, "####,.#"), 15, 68, a);
    writeAt(padTo(r.usedBy, kUsedByLen), 16, 17, a);
    writeAt(picture(usableSingle(r.yield) ? r.yield : 0, "###.#") + "%", 16, 70, a);
    writeAt(unit + "(s) per batch (net)", 17, 39, a);
    writeAt(picture(c.netQty, "####,.#"), 17, 68, a);
    writeAt("Cost per net usable " + unit, 18, 38, a);
    bool none = !usableSingle(r.qty) || !usableSingle(r.yield) || r.qty == 0 || r.yield == 0;
    writeAt(none ? picture(0, "$$###,.####") : picture(c.netUnitCost, "$$####,.####"), 18, 66, a);
    writeAt(padTo(r.note1, kNoteLen), 20, 4, a);
    writeAt(padTo(r.note2, kNoteLen), 21, 4, a);
    writeAt(padTo(r.note3, kNoteLen), 22, 4, a);
}

std::string lineDescription(int32_t ingrNum, const uint8_t* in) {
    return in ? getText(in + ingr::kDescrAt, ingr::kDescrLen)
              : "Missing ingredient #" + std::to_string(ingrNum);
}

void noLines(const ScreenColors& colors) {
    chirp();
    showNotice(11, kNoLines, 40, 54, colors);
}

// Removes the highlight bar before a form covers the screen.
void unlight(const ListBox& box, const ScreenColors& colors) {
    if (box.litRow)
        paintAttr(box.litRow, box.g.col + 1, box.litRow, box.g.col + box.cfg.width + 2,
                  colors.textAttr);
}

// Edit Ingredient Quantity for line `line`; writes the record on F6.
void editQuantity(RecipeVisit& v, Recipe& r, int line, int displayMode,
                  const ScreenColors& colors) {
    IngredientReader ingredients;
    const int32_t num = r.ingrNum[size_t(line - 1)];
    const uint8_t* in = ingredients.find(num);
    QuantityForm form;
    form.screenName = "ingredient-quantity";
    form.displayMode = displayMode;
    form.formName = "ingrqty";
    form.descr = lineDescription(num, in);
    form.usedBy = in ? getText(in + ingr::kUsedByAt, ingr::kUsedByLen) : std::string();
    form.qtyHelp = "Input the usage quantity of this ingredient.";
    form.saveHelp = "Save the recipe with any changes.";
    form.escHelp = "Return to the previous screen.";
    float qty = r.ingrQty[size_t(line - 1)];
    if (runQuantityForm(form, qty, colors)) {
        r.ingrQty[size_t(line - 1)] = qty;
        writeRecipe(v, r, colors);
    } else if (v.freshInsertion) {
        v.bufferValid = false; // the insertion is dropped: read the file again
    }
    v.freshInsertion = false;
}

// A line's text in the window (74 characters). A line that names no
// ingredient shows "Missing ingredient #n"; one that cannot be costed has
// "*BROKEN*" in the department column and costs 0.
std::string recipeLineText(const RecipeCost& cost, int slot, IngredientReader& ingredients) {
    const RecipeLineCost& l = cost.line[size_t(slot - 1)];
    const uint8_t* in = ingredients.find(l.ingrNum);
    std::string s = padTo(lineDescription(l.ingrNum, in), 25) + " ";
    s += (l.broken() ? std::string("*BROKEN*")
                     : padTo(in ? getText(in + ingr::kDeptAt, ingr::kDeptLen) : "", 8)) +
         " ";
    s += picture(usableSingle(l.qty) ? l.qty : 0, "####,.##") + " ";
    s += padTo(in ? getText(in + ingr::kUsedByAt, ingr::kUsedByLen) : "", 7);
    s += formatPicture(doubleText(l.unitCost), "$$###.####") + " ";
    s += formatPicture(doubleText(l.cost), "$$####,.####");
    return s;
}

} // namespace

RecipeScreenEnd runRecipeScreen(RecipeVisit& v, bool isNew, int& lineIndex, int displayMode,
                                const ScreenColors& colors) {
    if (isNew) {
        v.recordNo = newRecipeSlot();
        v.buffer = freeRecipeRecord();
        if (runRecipeForm(v.buffer, 0, v.recordNo, true, displayMode, colors) ==
            RecipeFormEnd::Left)
            return RecipeScreenEnd::NewAbandoned;
        v.formSaved = true;
        v.bufferValid = false;
        return RecipeScreenEnd::Again;
    }
    if (!v.bufferValid) {
        if (readRecipe(v.recordNo, v.buffer) != RecordFault::None) {
            chirp();
            showNotice(11, "This recipe could not be read from RECIPE.DAT.", 40, 54, colors);
            return RecipeScreenEnd::Esc;
        }
        v.bufferValid = true;
    }
    Recipe r = decodeRecipe(v.buffer);
    packLines(r);

    IngredientReader ingredients;
    ingredients.remember(); // each ingredient is read once for costs and texts
    const RecipeCost cost = costRecipe(r, ingredients);
    const int lines = usedLineCount(r.ingrNum);
    showFigures(r, cost, colors);

    ListBox box;
    box.cfg.top = 3;
    box.cfg.left = 2;
    box.cfg.width = 74;
    box.cfg.bottomLimit = 11;
    box.cfg.bottomCaption = " Press <Enter> or click to edit QTY ";
    box.cfg.count = lines;
    box.cfg.rowText = [&](int i) { return recipeLineText(cost, i, ingredients); };
    box.cfg.keyBar = {{2, 10, kKeyF1}, {14, 35, kKeyF3}, {39, 60, kKeyF4}, {64, 72, kKeyF7},
                      {75, 79, kKeyEsc}};
    if (lineIndex < 1 || lineIndex > lines) lineIndex = 1;
    box.current = lineIndex;
    openListBox(box, colors);

    for (;;) {
        ListKey k = runListBox(box, colors);
        lineIndex = box.current;
        switch (k.key) {
        case kKeyEsc:
            closeListBox(box);
            discardMousePresses();
            return RecipeScreenEnd::Esc;
        case kKeyEnter:
            if (lines == 0) {
                noLines(colors);
                break;
            }
            unlight(box, colors);
            editQuantity(v, r, lineIndex, displayMode, colors);
            return RecipeScreenEnd::Again;
        case kKeyF1:
            showHelpPage("recipe-help", displayMode);
            break;
        case kKeyF3: {
            if (lines >= kRecipeLines) {
                chirp();
                showNotice(11, "This recipe contains the maximum 30 ingredients.", 48, 54, colors);
                break;
            }
            const int pos = lines == 0 ? 1 : lineIndex;
            insertLineSlot(pos, lines, r.ingrNum, r.ingrQty);
            IngredientSelection& sel = ingredientSelection();
            prepareIngredientSelection(sel, colors);
            if (sel.highlight < 1) sel.highlight = 1;
            locate(16, 5);
            std::vector<Cell> saved;
            saveRect(1, 1, kScreenRows, kScreenCols, saved);
            showNamedScreen("recipe-ingredient-select", displayMode);
            int32_t chosen = 0;
            bool picked = runIngredientSelection(sel, 23, chosen, colors);
            restoreRect(1, 1, kScreenRows, kScreenCols, saved);
            v.bufferValid = false;
            if (!picked) {
                discardMousePresses();
                return RecipeScreenEnd::Again;
            }
            r.ingrNum[size_t(pos - 1)] = chosen;
            r.ingrQty[size_t(pos - 1)] = 0;
            v.freshInsertion = true;
            unlight(box, colors);
            editQuantity(v, r, pos, displayMode, colors);
            return RecipeScreenEnd::Again;
        }
        case kKeyF4: {
            if (lines == 0) {
                noLines(colors);
                break;
            }
            bool yes = askYesNo(13, "Delete the highlighted ingredient? (Y / N)", 42, colors);
            discardMousePresses();
            if (!yes) break;
            removeLineSlot(lineIndex, lines, r.ingrNum, r.ingrQty);
            writeRecipe(v, r, colors);
            closeListBox(box);
            return RecipeScreenEnd::Again;
        }
        case kKeyF7:
            unlight(box, colors);
            if (runRecipeForm(v.buffer, cost.batch, v.recordNo, false, displayMode, colors) ==
                RecipeFormEnd::Saved) {
                v.formSaved = true;
                v.bufferValid = false;
            }
            return RecipeScreenEnd::Again;
        default: break; // other keys do nothing here
        }
    }
}
