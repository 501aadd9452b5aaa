/*
 * Formats component lines and runs the window that edits them. runComponentScreen copies the
 * caller's description into a list box, then loops over its keys: a completed action ends the run
 * with Again, while a refused one stays in the loop. The line count is fixed for the run, so a
 * removal or an insertion ends it and the caller opens the screen afresh with the new count.
 */
#include "catalog/itemscreen.h"

#include <cmath>
#include <vector>

#include "catalog/listrun.h"
#include "console/platform/console.h"
#include "console/platform/keys.h"
#include "console/screen/keybar.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "console/screen/scrndisp.h"
#include "storage/fields.h"
#include "storage/randomio.h"

namespace {

// A quantity that cannot be shown (see shownLineQty) leaves its column blank.
std::string quantity(float qty) {
    // The eight blanks match the width of the picture, so the columns after it stay in line.
    return std::isfinite(qty) ? picture(qty, "####,.##") : std::string(8, ' ');
}

} // namespace

std::string componentLineText(std::string_view descr, std::string_view dept, float qty,
                              std::string_view unit, double unitCost, double cost, bool singles) {
    auto text = [singles](double v) { return singles ? singleText(float(v)) : doubleText(v); };
    // With each part at its width the line is 25+1+8+1+8+1+7+10+1+12 = 74 characters, within the
    // default window width of 76.
    return padTo(descr, 25) + " " + padTo(dept, 8) + " " + quantity(qty) + " " + padTo(unit, 7) +
           formatPicture(text(unitCost), "$$###.####") + " " + formatPicture(text(cost), "$$####,.####");
}

std::string missingComponentText(bool recipe, int32_t num) {
    return std::string(recipe ? "Missing recipe #" : "Missing ingredient #") + std::to_string(num);
}

ComponentTexts shownComponent(bool recipe, int32_t num, bool broken, const ComponentTexts* found) {
    ComponentTexts t = found ? *found : ComponentTexts{missingComponentText(recipe, num), "", ""};
    // A component that is found but cannot be costed keeps its own description and unit; only its
    // department gives way to the mark.
    if (broken || !found) t.dept = kBrokenMark;
    return t;
}

void unlightListBox(const ListBox& box, const CatalogContext& ctx) {
    // A litRow of 0 means no row is lit. The painted span is width + 2 cells, so a text width of
    // 76 recolours 78 columns.
    if (box.litRow)
        paintAttr(ctx.con, box.litRow, box.g.col + 1, box.litRow, box.g.col + box.cfg.width + 2,
                  ctx.colors.textAttr);
}


ComponentRun runComponentScreen(const ComponentScreen& s, int line, const CatalogContext& ctx) {
    ListBox box;
    box.cfg.top = s.top;
    box.cfg.left = s.left;
    box.cfg.width = s.width;
    box.cfg.bottomLimit = s.bottomLimit;
    box.cfg.textIndent = s.textIndent;
    box.cfg.bottomCaption = std::string(s.caption);
    box.cfg.count = s.count;
    box.cfg.rowText = s.rowText;
    box.cfg.searchChar = s.searchChar;
    box.cfg.keyBar = keyBarOf(s.screenName);
    box.current = line < 1 || line > s.count ? 1 : line;
    openListBox(ctx.con, box, ctx.colors);

    auto again = [&] { return ComponentRun{ComponentEnd::Again, box.current}; };
    auto noLines = [&](std::string_view text) { showWarning(ctx.con, 11, text, 54, ctx.colors); };
    // True means the run must end, which includes a pick left with Esc, since the selection list
    // had the screen. False leaves the window open. The test for a free slot comes first, so
    // nothing is picked that could not be put in.
    auto insert = [&](const LineInsert& in) {
        if (s.count >= kComponentSlots) {
            showWarning(ctx.con, 11, s.fullText, 54, ctx.colors);
            return false;
        }
        if (in.ready && !in.ready()) return false; // the window goes on as it was, highlight and all
        if (s.unlightToPick) unlightListBox(box, ctx);
        const std::optional<int32_t> picked = in.pick();
        if (!picked) {
            discardMousePresses(ctx.con);
            return true;
        }
        if (s.unlightToEdit) unlightListBox(box, ctx);
        in.insert(s.count == 0 ? 1 : box.current, *picked);
        return true;
    };
    for (;;) {
        ListKey k = runListBox(ctx.con, box, ctx.colors);
        switch (k.key) {
        case kKeyEsc:
            closeListBox(ctx.con, box);
            discardMousePresses(ctx.con);
            return {ComponentEnd::Esc, box.current};
        case kKeyEnter:
            // box.current starts at 1 even without lines, so the count has to be tested before a
            // line is edited.
            if (s.count == 0) {
                noLines(s.noLinesEnter);
                break;
            }
            if (s.unlightToEdit) unlightListBox(box, ctx);
            if (s.editLine(box.current)) return again();
            break;
        case kKeyF1: showHelpPage(ctx, s.helpScreen); break;
        case kKeyF7:
            if (!s.editItem) break;
            unlightListBox(box, ctx);
            s.editItem();
            return again();
        case kKeyF4: {
            if (s.count == 0) {
                noLines(s.noLinesDelete);
                break;
            }
            bool yes = askYesNo(ctx.con, 13, s.deleteQuestion, ctx.colors);
            discardMousePresses(ctx.con);
            if (!yes) break;
            s.removeLine(box.current);
            closeListBox(ctx.con, box);
            return again();
        }
        default: {
            bool done = false, inserting = false;
            for (const LineInsert& in : s.inserts)
                if (in.key == k.key) {
                    inserting = true;
                    done = insert(in);
                }
            // onKey gets a key only when no insert claimed it, even if that insert was refused.
            if (!inserting && s.onKey) done = s.onKey(k.key, box.current, box);
            if (done) return again();
            break;
        }
        }
    }
}

ItemScreenEnd runItemLines(const ComponentScreen& screen, ItemVisit& visit, const CatalogContext& ctx) {
    const ComponentRun run = runComponentScreen(screen, visit.line, ctx);
    visit.line = run.line;
    return run.end == ComponentEnd::Esc ? ItemScreenEnd::Esc : ItemScreenEnd::Again;
}
