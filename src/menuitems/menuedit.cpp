/*
 * Runs the screen that shows one menu item with its costs and lets its lines be edited, removed or
 * inserted. The record is opened, decoded and packed, costed once, and drawn; a ComponentScreen is
 * then filled with callbacks and handed to runItemLines, which drives the rest. The callbacks
 * share the decoded item, the record buffer and the costing files by reference. Line changes are
 * made in the decoded item first and reach MENU.DAT through the shared item-screen helpers.
 */
#include "menuitems/menuedit.h"

#include <vector>
#include <cmath>

#include "catalog/memory.h"
#include "catalog/complines.h"
#include "catalog/itemscreen.h"
#include "catalog/listrun.h"
#include "console/platform/console.h"
#include "console/platform/keys.h"
#include "console/screen/listbox.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "storage/dates.h"
#include "ingredients/ingrselect.h"
#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "menuitems/menuform.h"
#include "menuitems/menurepcommon.h"
#include "menuitems/recipselect.h"
#include "recipes/linetexts.h"
#include "storage/bytes.h"
#include "storage/fields.h"

namespace {

const ItemScreenKind<MenuItem> kMenuItemKind{
    runMenuItemForm,
    "This menu item could not be read from MENU.DAT.",
    "The change was NOT saved: MENU.DAT could not be written.",
    {.screenName = "menu-item-quantity",
     .formName = "menuqty",
     .qtyHelp = "Input the usage quantity of this ingredient or recipe.",
     .saveHelp = "Save the menu item with any changes."},
};

// Worked-out figures; a stored number goes through usableOrZero first.
std::string finitePicture(double v, std::string_view mask) {
    // Figures worked out from extreme values may overflow, and infinity or NaN has no sensible
    // picture, so they show as 0.
    return picture(std::isfinite(v) ? v : 0.0, mask);
}

// Singles (T, the desired percent) show from their single-precision text.
std::string finitePicture(float v, std::string_view mask) {
    return picture(std::isfinite(v) ? v : 0.0f, mask);
}

void showFigures(const MenuItem& m, float total, const CatalogContext& ctx) {
    const int a = ctx.colors.textAttr;
    const MenuFigures f = menuFigures(total, m.currPrc, m.dgpDllar, m.dgpPrcnt);
    // A mark wider than its figure starts on the blank cells before it.
    auto figure = [&](int row, int col, std::string text, FigureShown how) {
        // The right edge stays where the figure's would be. With a mark of 8 characters and a
        // figure of 6, two blanks are put in front and writing starts two columns further left.
        const size_t wider = how == FigureShown::Broken && text.size() < kBrokenMark.size()
                                 ? kBrokenMark.size() - text.size()
                                 : 0;
        text.insert(0, wider, ' ');
        showFigureAs(text, wider, how);
        writeAt(ctx.con, text, row, col - int(wider), a);
    };
    // Both percents and the gross profit depend on the price, so damage to it marks all three.
    const FigureShown fromPrice = workedOutFigure(f.priceBroken);
    writeAt(ctx.con, m.descrip, 13, 17, a);
    writeAt(ctx.con, m.dept, 14, 17, a);
    writeAt(ctx.con, dayToDate(m.priceDate), 14, 38, a);
    writeAt(ctx.con, finitePicture(total, "$$####,.####"), 14, 66, a);
    figure(15, 68, finitePicture(f.foodCostPct, "####,.#") + "%", fromPrice);
    figure(16, 66, finitePicture(usableOrZero(m.currPrc, StoredNumber::Price), "$$####,.##"),
           storedFigure(f.priceBroken));
    figure(17, 13, finitePicture(usableOrZero(m.dgpDllar, StoredNumber::DesiredGP), "$$####,.####"),
           storedFigure(f.dollarsBroken));
    figure(17, 36, finitePicture(f.reqPriceDollars, "$$####,.###"), workedOutFigure(f.dollarsBroken));
    figure(17, 66, finitePicture(f.grossProfit, "$$####,.####"), fromPrice);
    figure(18, 17, finitePicture(usableOrZero(m.dgpPrcnt, StoredNumber::DesiredGPPct), "###.#") + "%",
           storedFigure(f.percentBroken));
    figure(18, 36, finitePicture(f.reqPricePercent, "$$####,.###"), workedOutFigure(f.percentBroken));
    figure(18, 68, finitePicture(f.grossProfitPct, "####,.#") + "%", fromPrice);
    writeAt(ctx.con, m.note1, 20, 4, a);
    writeAt(ctx.con, m.note2, 21, 4, a);
    writeAt(ctx.con, m.note3, 22, 4, a);
}

// What a line shows of its component.
ComponentTexts componentOf(int16_t source, int32_t num, bool broken, CostingFiles& files) {
    // Any source but kLineIngredient is looked up among the recipes, matching how costing treats
    // the line.
    return source == kLineIngredient ? ingredientLineTexts(num, broken, files.ingredients)
                                     : recipeLineTexts(num, broken, files.recipes);
}

// Edit Quantity for line `line`; writes the record on F6.
void editQuantity(ItemRecord<MenuItem>& v, int32_t recordNo, MenuItem& m, int line, const CatalogContext& ctx) {
    // Only one component's texts are needed here, so nothing is remembered.
    CostingFiles files(ctx.files);
    // Lines are numbered from 1 on the screen and from 0 in the arrays.
    const size_t i = size_t(line - 1);
    editItemLineQuantity(kMenuItemKind, recordNo, v, m, &MenuItem::lineQty, line,
                         componentOf(m.lineSrc[i], m.lineNum[i], false, files), ctx);
}

} // namespace

// slot counts from 1. The money comes from the cost already worked out, while the description,
// department and unit are looked up through files; a broken line passes its state on so that the
// lookup can allow for it.
std::string menuLineText(const MenuCost& cost, int slot, CostingFiles& files) {
    const MenuLineCost& l = cost.line[size_t(slot - 1)];
    const ComponentTexts c = componentOf(l.isRecipe() ? kLineRecipe : kLineIngredient, l.num, l.broken(), files);
    const std::string kind = l.isRecipe() ? "R  " : "I  ";
    return kind + componentLineText(c.descr, c.dept, shownLineQty(l.qty), c.unit, l.unitCost, l.cost, l.isRecipe());
}

ItemScreenEnd runMenuItemScreen(ItemVisit& visit, ItemRecord<MenuItem>& v, const CatalogContext& ctx) {
    // An end returned here means there is no item to show, so the screen is left before the buffer
    // is decoded.
    if (std::optional<ItemScreenEnd> end = openItemRecord(kMenuItemKind, visit, v, ctx)) return *end;
    MenuItem m = decodeRecord<MenuItem>(v.buffer);
    // This has to come before costing: cost.line is indexed by slot and must match m. Lines in
    // slots 1 and 3 become 1 and 2 in both, and the rows can then be counted without gaps.
    packLineSlots(m.lineNum, m.lineSrc, m.lineQty); // lines stay packed from slot 1

    CostingFiles files(ctx.files);
    files.remember(); // each component is read once for costs and texts
    // Worked out once per run and not updated by the callbacks below, so the rows and figures
    // describe the item as it was when the screen opened.
    const MenuCost cost = costMenuItem(m, files);
    showFigures(m, cost.total, ctx);

    ComponentScreen screen;
    screen.left = 1;
    screen.width = 76;
    screen.bottomLimit = 10;
    screen.count = usedLineCount(m.lineNum);
    screen.rowText = [&](int i) { return menuLineText(cost, i, files); };
    screen.screenName = "menu-item";
    screen.helpScreen = "menu-item-help";
    screen.noLinesEnter = "There are no ingredients or recipes in this menu item.";
    screen.noLinesDelete = "There are no ingredients in this menu item.";
    screen.deleteQuestion = "Delete the highlighted ingredient or recipe? (Y / N)";
    screen.unlightToPick = true;
    screen.editLine = [&](int line) {
        editQuantity(v, visit.recordNo, m, line, ctx);
        return true;
    };
    screen.removeLine = [&](int line) {
        // All three arrays shift together, since a line is the source, number and quantity at one
        // index. The removal is then written at once, with no quantity form in between.
        removeLineSlot(line, screen.count, m.lineSrc, m.lineNum, m.lineQty);
        writeItemRecord(kMenuItemKind, visit.recordNo, v, m, ctx);
    };
    screen.fullText = "This menu item contains the maximum 30 items.";
    // The chosen ingredient or recipe goes before the highlighted line.
    auto insertOf = [&](int16_t source) {
        // source is captured by value because this callback outlives the insertOf call that made
        // it; a reference would dangle by the time a line is inserted.
        return [&, source](int at, int32_t num) {
            // The slot is opened first, then all three of its fields are set, so nothing of the
            // line that stood there remains. For at = 3 the new line lands at index 2.
            insertLineSlot(at, screen.count, m.lineSrc, m.lineNum, m.lineQty);
            m.lineSrc[size_t(at - 1)] = source;
            m.lineNum[size_t(at - 1)] = num;
            m.lineQty[size_t(at - 1)] = 0;
            // Set before the quantity form runs, because the form is handed v and has to see that
            // the line is new. The insertion itself writes nothing; saving is left to that form.
            v.freshInsertion = true;
            editQuantity(v, visit.recordNo, m, at, ctx);
        };
    };
    LineInsert ingredient;
    ingredient.key = kKeyF3;
    ingredient.pick = [&] {
        v.bufferValid = false; // whatever is picked, the item is read again
        return pickIngredient({"menu-ingredient-select", 14, 5, 23}, ctx);
    };
    ingredient.insert = insertOf(kLineIngredient);
    LineInsert recipe;
    recipe.key = kKeyF9;
    // Without a recipe the window goes on as it was, highlight and all.
    recipe.ready = [&] {
        // This prepares the kept selection that pick runs on, so ready has to succeed before pick
        // is called.
        if (prepareRecipeSelection(ctx.kept.recipeSelection, ctx)) return true;
        showNotice(ctx.con, 11, "No recipes exist.", 54, ctx.colors);
        return false;
    };
    recipe.pick = [&] {
        // Cleared before the selection runs, so the item is read again even when no recipe is
        // chosen.
        v.bufferValid = false;
        return runRecipeSelection(ctx.kept.recipeSelection, ctx);
    };
    recipe.insert = insertOf(kLineRecipe);
    // The two inserts are copied here, so their callbacks must be complete by this point.
    screen.inserts = {ingredient, recipe};
    // The item form receives the total worked out when the screen opened, so it need not cost the
    // lines again.
    screen.editItem = [&] { editItemForm(kMenuItemKind, cost.total, visit, v, ctx); };
    // The callbacks refer to locals of this function, so they may be used only while this call is
    // running.
    return runItemLines(screen, visit, ctx);
}

ItemScreenRun newMenuItemVisit() {
    return newItemVisit<MenuItem, runMenuItemScreen>();
}
