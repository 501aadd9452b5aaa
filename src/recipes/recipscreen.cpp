/*
 * Shows one recipe with its costed ingredient lines and handles editing, inserting and deleting
 * them. runRecipeScreen opens the record, decodes it into a local Recipe, packs and costs the
 * lines, draws the figures, then gives runItemLines a ComponentScreen whose callbacks do the work.
 * The callbacks change that local copy and write it back through the item-screen helpers. Line
 * numbers count from 1, while the record's arrays count from 0.
 */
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
#include "recipes/reciplst.h"
#include "recipes/linetexts.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/randomio.h"

namespace {

constexpr const char* kNoLines = "There are no ingredients in this recipe.";

// What the shared item-screen helpers need to know about recipes: the form to run, the messages
// for a failed read or write, and the quantity form's names and help.
const ItemScreenKind<Recipe> kRecipeKind{
    runRecipeForm,
    {"This recipe could not be read from RECIPE.DAT.", 40},
    "The change was NOT saved: RECIPE.DAT could not be written.",
    {.screenName = "ingredient-quantity",
     .formName = "ingrqty",
     .qtyHelp = "Input the usage quantity of this ingredient.",
     .saveHelp = "Save the recipe with any changes."},
};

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
    // Without a gross quantity or a yield there is no net unit to spread the batch cost over, so
    // the unit cost is shown as 0.
    bool none = !c.usableFigures || r.qty == 0 || r.yield == 0;
    writeAt(ctx.con, none ? picture(0.0f, "$$###,.####") : picture(c.netUnitCost, "$$####,.####"), 18, 66, a);
    writeAt(ctx.con, r.note1, 20, 4, a);
    writeAt(ctx.con, r.note2, 21, 4, a);
    writeAt(ctx.con, r.note3, 22, 4, a);
}

// Edit Ingredient Quantity for line `line`; writes the record on F6.
void editQuantity(int32_t recordNo, ItemRecord<Recipe>& v, Recipe& r, int line, const CatalogContext& ctx) {
    IngredientReader ingredients(ctx.files);
    editItemLineQuantity(kRecipeKind, recordNo, v, r, &Recipe::ingrQty, line,
                         ingredientLineTexts(r.ingrNum[size_t(line - 1)], false, ingredients), ctx);
}

// A line's text in the window (74 characters). A line that names no
// ingredient shows "Missing ingredient #n"; one that cannot be costed has
// "*BROKEN*" in the department column and costs 0.
std::string recipeLineText(const RecipeCost& cost, int slot, CostingFiles& costing) {
    // The cost comes from the finished RecipeCost, and costing is used here only for the
    // ingredient's texts. Slot 1 is cost.line[0].
    const RecipeLineCost& l = cost.line[size_t(slot - 1)];
    const ComponentTexts t = ingredientLineTexts(l.ingrNum, l.broken(), costing.ingredients);
    return componentLineText(t.descr, t.dept, shownLineQty(l.qty), t.unit, l.unitCost, l.cost);
}

} // namespace

ItemScreenEnd runRecipeScreen(ItemVisit& visit, ItemRecord<Recipe>& v, const CatalogContext& ctx) {
    if (std::optional<ItemScreenEnd> end = openItemRecord(kRecipeKind, visit, v, ctx)) return *end;
    // v.buffer is decoded only once openItemRecord has let the visit go on; otherwise its end
    // value has already been returned.
    Recipe r = decodeRecord<Recipe>(v.buffer);
    // This must come before the costing and the count, so that window line n, its cost and its
    // slot in the record all agree.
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
    // The callbacks hold references to locals of this function, so screen must not be used after
    // it returns.
    screen.rowText = [&](int i) { return recipeLineText(cost, i, costing); };
    screen.screenName = "recipe";
    screen.helpScreen = "recipe-help";
    screen.noLinesEnter = kNoLines;
    screen.noLinesDelete = kNoLines;
    screen.deleteQuestion = "Delete the highlighted ingredient? (Y / N)";
    screen.editLine = [&](int line) {
        editQuantity(visit.recordNo, v, r, line, ctx);
        return true;
    };
    // lines is the count from before the removal, as removeLineSlot is given it. The shortened
    // recipe is written at once.
    screen.removeLine = [&](int line) {
        removeLineSlot(line, lines, r.ingrNum, r.ingrQty);
        writeItemRecord(kRecipeKind, visit.recordNo, v, r, ctx);
    };
    screen.fullText = "This recipe contains the maximum 30 ingredients.";
    LineInsert ingredient;
    ingredient.key = kKeyF3;
    ingredient.pick = [&] {
        v.bufferValid = false; // whatever is picked, the recipe is read again
        return pickIngredient({"recipe-ingredient-select", 16, 5, 23}, ctx);
    };
    // Opens a slot at the chosen line and starts it with quantity 0. The new line exists only in r
    // until editQuantity writes the record; freshInsertion is set first because v goes along to
    // that edit.
    ingredient.insert = [&](int at, int32_t num) {
        insertLineSlot(at, lines, r.ingrNum, r.ingrQty);
        r.ingrNum[size_t(at - 1)] = num;
        r.ingrQty[size_t(at - 1)] = 0;
        v.freshInsertion = true;
        editQuantity(visit.recordNo, v, r, at, ctx);
    };
    screen.inserts = {ingredient};
    // The form receives the batch cost already worked out above.
    screen.editItem = [&] { editItemForm(kRecipeKind, cost.batch, visit, v, ctx); };
    return runItemLines(screen, visit, ctx);
}

ItemScreenRun newRecipeVisit() {
    return newItemVisit<Recipe, runRecipeScreen>();
}
