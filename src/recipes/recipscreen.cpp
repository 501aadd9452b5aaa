#include "recipes/recipscreen.h"

#include <vector>

#include "catalog/memory.h"
#include "catalog/complines.h"
#include "catalog/itemscreen.h"
#include "catalog/listrun.h"
#include "console/platform/console.h"
#include "console/screen/listbox.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "console/screen/scrndisp.h"
#include "kitchen/records.h"
#include "ingredients/ingrselect.h"
#include "kitchen/costing.h"
#include "recipes/recipform.h"
#include "recipes/linetexts.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/randomio.h"

namespace {

constexpr const char* kNoLines = "There are no ingredients in this recipe.";

std::string picture(float v, std::string_view mask) {
    return formatPicture(singleText(v), mask);
}

// Writes the whole record; on failure says so and the record must be read
// again, so the screen shows what the file holds.
bool writeRecipe(RecipeVisit& v, const Recipe& r, const CatalogContext& ctx) {
    RecipeBytes bytes = encodeRecord(r);
    store<&Recipe::recipNum>(bytes.data(), v.recordNo); // a damaged own number is mended
    v.bufferValid = false;
    if (saveRecord(ctx.files, kRecipeFile, v.recordNo, bytes.data(), kRecipeRecordLen)) {
        v.buffer = bytes;
        return true;
    }
    chirp(ctx.con);
    showNotice(ctx.con, 11, {"The change was NOT saved: RECIPE.DAT could not be written.", 40}, 90, ctx.colors);
    return false;
}

void showFigures(const Recipe& r, const RecipeCost& c, const CatalogContext& ctx) {
    const int a = ctx.colors.textAttr;
    const std::string unit = trimBoth(r.usedBy);
    writeAt(ctx.con, r.descrip, 14, 17, a);
    writeAt(ctx.con, picture(c.batch, "$$####,.####"), 14, 66, a);
    writeAt(ctx.con, r.dept, 15, 17, a);
    writeAt(ctx.con, unit + "(s) per batch (gross)", 15, 37, a);
    writeAt(ctx.con, picture(usableOrZero(r.qty, StoredNumber::RecipeQty), "####,.#"), 15, 68, a);
    writeAt(ctx.con, r.usedBy, 16, 17, a);
    writeAt(ctx.con, picture(usableOrZero(r.yield, StoredNumber::RecipeYield), "###.#") + "%", 16, 70, a);
    writeAt(ctx.con, unit + "(s) per batch (net)", 17, 39, a);
    writeAt(ctx.con, picture(c.netQty, "####,.#"), 17, 68, a);
    writeAt(ctx.con, "Cost per net usable " + unit, 18, 38, a);
    bool none = !c.usableFigures || r.qty == 0 || r.yield == 0;
    writeAt(ctx.con, none ? picture(0, "$$###,.####") : picture(c.netUnitCost, "$$####,.####"), 18, 66, a);
    writeAt(ctx.con, r.note1, 20, 4, a);
    writeAt(ctx.con, r.note2, 21, 4, a);
    writeAt(ctx.con, r.note3, 22, 4, a);
}

// Edit Ingredient Quantity for line `line`; writes the record on F6.
void editQuantity(RecipeVisit& v, Recipe& r, int line, int displayMode,
                  const CatalogContext& ctx) {
    IngredientReader ingredients(ctx.files);
    const ComponentTexts t = ingredientLineTexts(r.ingrNum[size_t(line - 1)], false, ingredients);
    QuantityForm form;
    form.screenName = "ingredient-quantity";
    form.displayMode = displayMode;
    form.formName = "ingrqty";
    form.descr = t.descr;
    form.usedBy = t.unit;
    form.qtyHelp = "Input the usage quantity of this ingredient.";
    form.saveHelp = "Save the recipe with any changes.";
    form.escHelp = "Return to the previous screen.";
    float qty = r.ingrQty[size_t(line - 1)];
    if (runQuantityForm(form, qty, ctx)) {
        r.ingrQty[size_t(line - 1)] = qty;
        writeRecipe(v, r, ctx);
    } else if (v.freshInsertion) {
        v.bufferValid = false; // the insertion is dropped: read the file again
    }
    v.freshInsertion = false;
}

// A line's text in the window (74 characters). A line that names no
// ingredient shows "Missing ingredient #n"; one that cannot be costed has
// "*BROKEN*" in the department column and costs 0.
std::string recipeLineText(const RecipeCost& cost, int slot, CostingFiles& costing) {
    const RecipeLineCost& l = cost.line[size_t(slot - 1)];
    const ComponentTexts t = ingredientLineTexts(l.ingrNum, l.broken(), costing.ingredients);
    return componentLineText(t.descr, t.dept, shownLineQty(l.qty), t.unit, l.unitCost, l.cost);
}

} // namespace

RecipeScreenEnd runRecipeScreen(RecipeVisit& v, bool isNew, int& lineIndex, int displayMode,
                                const CatalogContext& ctx) {
    if (isNew) {
        v.recordNo = newRecordSlot<Recipe>(ctx.files);
        v.buffer = freeRecord<Recipe>();
        if (runRecipeForm(v.buffer, 0, v.recordNo, true, displayMode, ctx) ==
            RecipeFormEnd::Left)
            return RecipeScreenEnd::NewAbandoned;
        v.formSaved = true;
        v.bufferValid = false;
        return RecipeScreenEnd::Again;
    }
    if (!v.bufferValid) {
        if (readRecordInUse<Recipe>(ctx.files, v.recordNo, v.buffer) != RecordFault::None) {
            chirp(ctx.con);
            showNotice(ctx.con, 11, {"This recipe could not be read from RECIPE.DAT.", 40}, 54, ctx.colors);
            return RecipeScreenEnd::Esc;
        }
        v.bufferValid = true;
    }
    Recipe r = decodeRecord<Recipe>(v.buffer);
    packLineSlots(r.ingrNum, r.ingrQty); // lines stay packed from slot 1

    CostingFiles costing(ctx.files);
    costing.remember(); // each ingredient is read once for costs and texts
    const RecipeCost cost = costRecipe(r, costing);
    const int lines = usedLineCount(r.ingrNum);
    showFigures(r, cost, ctx);

    ComponentScreen screen;
    screen.left = 2;
    screen.width = 74;
    screen.bottomLimit = 11;
    screen.count = lines;
    screen.rowText = [&](int i) { return recipeLineText(cost, i, costing); };
    screen.keyBar = keyBarOf("recipe");
    screen.helpScreen = "recipe-help";
    screen.displayMode = displayMode;
    screen.noLinesEnter = kNoLines;
    screen.noLinesDelete = kNoLines;
    screen.deleteQuestion = "Delete the highlighted ingredient? (Y / N)";
    screen.editLine = [&](int line) { editQuantity(v, r, line, displayMode, ctx); };
    screen.removeLine = [&](int line) {
        removeLineSlot(line, lines, r.ingrNum, r.ingrQty);
        writeRecipe(v, r, ctx);
    };
    screen.onKey = [&](int key, int line, ListBox& box) {
        switch (key) {
        case kKeyF3: {
            if (lines >= kRecipeLines) {
                showWarning(ctx.con, 11, "This recipe contains the maximum 30 ingredients.", 54,
                            ctx.colors);
                return false;
            }
            const int pos = lines == 0 ? 1 : line;
            insertLineSlot(pos, lines, r.ingrNum, r.ingrQty);
            IngredientSelection& sel = ctx.kept.ingredientSelection;
            prepareIngredientSelection(sel, ctx);
            if (sel.highlight < 1) sel.highlight = 1;
            int32_t chosen = 0;
            bool picked = pickOnScreen(ctx, "recipe-ingredient-select", displayMode, 16, 5,
                                       [&] { return runIngredientSelection(sel, 23, chosen, ctx); });
            v.bufferValid = false;
            if (!picked) {
                discardMousePresses(ctx.con);
                return true;
            }
            r.ingrNum[size_t(pos - 1)] = chosen;
            r.ingrQty[size_t(pos - 1)] = 0;
            v.freshInsertion = true;
            unlightListBox(box, ctx);
            editQuantity(v, r, pos, displayMode, ctx);
            return true;
        }
        case kKeyF7:
            unlightListBox(box, ctx);
            if (runRecipeForm(v.buffer, cost.batch, v.recordNo, false, displayMode, ctx) ==
                RecipeFormEnd::Saved) {
                v.formSaved = true;
                v.bufferValid = false;
            }
            return true;
        default: return false; // other keys do nothing here
        }
    };
    return runComponentScreen(screen, lineIndex, ctx) == ComponentEnd::Esc ? RecipeScreenEnd::Esc
                                                                              : RecipeScreenEnd::Again;
}
