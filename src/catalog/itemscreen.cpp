#include "catalog/itemscreen.h"

#include <cmath>
#include <vector>

#include "catalog/listrun.h"
#include "console/platform/console.h"
#include "console/platform/keys.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "console/screen/scrndisp.h"
#include "storage/fields.h"
#include "storage/randomio.h"

namespace {

// A quantity that cannot be shown (see shownLineQty) leaves its column blank.
std::string quantity(float qty) {
    return std::isfinite(qty) ? formatPicture(singleText(qty), "####,.##") : std::string(8, ' ');
}

} // namespace

std::string componentLineText(std::string_view descr, std::string_view dept, float qty,
                              std::string_view unit, double unitCost, double cost, bool singles) {
    auto text = [singles](double v) { return singles ? singleText(float(v)) : doubleText(v); };
    return padTo(descr, 25) + " " + padTo(dept, 8) + " " + quantity(qty) + " " + padTo(unit, 7) +
           formatPicture(text(unitCost), "$$###.####") + " " + formatPicture(text(cost), "$$####,.####");
}

std::string missingComponentText(bool recipe, int32_t num) {
    return std::string(recipe ? "Missing recipe #" : "Missing ingredient #") + std::to_string(num);
}

ComponentTexts shownComponent(bool recipe, int32_t num, bool broken, const ComponentTexts* found) {
    ComponentTexts t = found ? *found : ComponentTexts{missingComponentText(recipe, num), "", ""};
    if (broken || !found) t.dept = kBrokenMark;
    return t;
}

void unlightListBox(const ListBox& box, const CatalogContext& ctx) {
    if (box.litRow)
        paintAttr(ctx.con, box.litRow, box.g.col + 1, box.litRow, box.g.col + box.cfg.width + 2,
                  ctx.colors.textAttr);
}

bool pickOnScreen(const CatalogContext& ctx, std::string_view screenName, int displayMode, int row, int col,
                  const std::function<bool()>& pick) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, screenName, displayMode);
    locate(ctx.con, row, col);
    bool picked = pick();
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    return picked;
}

bool saveItemRecord(const RecordFile& file, int32_t recordNo, const uint8_t* record,
                    std::string_view failedText, const CatalogContext& ctx) {
    if (saveRecord(ctx.files, file.name, recordNo, record, file.recordLen)) return true;
    showWarning(ctx.con, 11, {failedText, 40}, 90, ctx.colors);
    return false;
}

ComponentEnd runComponentScreen(const ComponentScreen& s, int& lineIndex, const CatalogContext& ctx) {
    ListBox box;
    box.cfg.top = 3;
    box.cfg.left = s.left;
    box.cfg.width = s.width;
    box.cfg.bottomLimit = s.bottomLimit;
    box.cfg.bottomCaption = " Press <Enter> or click to edit QTY ";
    box.cfg.count = s.count;
    box.cfg.rowText = s.rowText;
    box.cfg.keyBar = s.keyBar;
    if (lineIndex < 1 || lineIndex > s.count) lineIndex = 1;
    box.current = lineIndex;
    openListBox(ctx.con, box, ctx.colors);

    auto noLines = [&](std::string_view text) {
        showWarning(ctx.con, 11, text, 54, ctx.colors);
    };
    for (;;) {
        ListKey k = runListBox(ctx.con, box, ctx.colors);
        lineIndex = box.current;
        switch (k.key) {
        case kKeyEsc:
            closeListBox(ctx.con, box);
            discardMousePresses(ctx.con);
            return ComponentEnd::Esc;
        case kKeyEnter:
            if (s.count == 0) {
                noLines(s.noLinesEnter);
                break;
            }
            unlightListBox(box, ctx);
            s.editLine(lineIndex);
            return ComponentEnd::Again;
        case kKeyF1: showHelpPage(ctx, s.helpScreen, s.displayMode); break;
        case kKeyF4: {
            if (s.count == 0) {
                noLines(s.noLinesDelete);
                break;
            }
            bool yes = askYesNo(ctx.con, 13, s.deleteQuestion, ctx.colors);
            discardMousePresses(ctx.con);
            if (!yes) break;
            s.removeLine(lineIndex);
            closeListBox(ctx.con, box);
            return ComponentEnd::Again;
        }
        default:
            if (s.onKey && s.onKey(k.key, lineIndex, box)) return ComponentEnd::Again;
            break;
        }
    }
}
