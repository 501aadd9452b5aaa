/*
 * Builds a pick list once per visit, runs it in a list box over a stored screen and returns the
 * record number picked. prepareSelection fills the Selection, runSelection reads it, and
 * discardSelection empties it so that the next prepareSelection builds it again. The highlight
 * sits in the same Selection but outlasts a discard, so it is checked against the list before each
 * run.
 */
#include "catalog/selection.h"

#include "console/platform/console.h"
#include "console/platform/keys.h"
#include "console/screen/listbox.h"
#include "console/screen/keybar.h"
#include "console/screen/msgbox.h"
#include "console/screen/scrndisp.h"

void prepareSelection(Selection& sel, std::string_view notice,
                      const std::function<void(Listing&)>& build, const CatalogContext& ctx) {
    if (sel.built) return;
    locate(ctx.con, 11, cursorCol(ctx.con));
    messageBox(ctx.con, notice, ctx.colors);
    refreshScreen(ctx.con); // the notice shows while the files are read
    build(sel.list);
    sel.built = true;
    closeMessageBox(ctx.con);
}

void discardSelection(Selection& sel) {
    sel.list.bytes.clear();
    // clear() alone would keep the buffer's capacity for the rest of the run.
    sel.list.bytes.shrink_to_fit();
    sel.built = false;
}

std::optional<int32_t> runSelection(Selection& sel, const SelectionView& view, const SelectionPlace& at,
                                    const CatalogContext& ctx) {
    const ScreenImage image = screenImage(at.screenName);
    // Bytes 0 and 2 of the image serve as its first and last row; with an image too short to hold
    // them, the whole screen is saved.
    const int top = image.size() >= 4 ? image[0] : 1, bottom = image.size() >= 4 ? image[2] : kScreenRows;
    std::vector<Cell> under;
    saveRect(ctx.con, top, 1, bottom, kScreenCols, under);
    showScreen(ctx.con, image, ctx.displayMode);

    const int order = storedSortOrder(ctx, *view.sorts);
    const std::string_view heading = selectionHeadingOf(*view.sorts, order);
    if (!view.headingInFrame) writeAt(ctx.con, heading, at.top - 1, at.left, ctx.colors.textAttr);

    ListBox box;
    box.cfg.top = at.top;
    box.cfg.left = at.left;
    box.cfg.width = view.width;
    box.cfg.bottomLimit = at.bottomLimit;
    box.cfg.shadow = true;
    box.cfg.shadowFromTop = view.shadowFromTop;
    if (view.headingInFrame) box.cfg.headerLine = std::string(heading);
    box.cfg.count = sel.list.shownCount();
    box.cfg.rowText = [&](int i) { return view.line(sel.list.entry(i), order); };
    box.cfg.searchChar = [&](int i) { return char(sel.list.entry(i)[kListingDescrAt]); };
    box.cfg.keyBar = keyBarOf(image);
    box.cfg.returnUnhandled = false;
    // A rebuilt list may be shorter than the one the highlight came from: with 5 entries, a kept 9
    // goes back to 1.
    if (sel.highlight < 1 || sel.highlight > box.cfg.count) sel.highlight = 1;
    box.current = sel.highlight;

    openListBox(ctx.con, box, ctx.colors);
    ListKey k;
    do {
        k = runListBox(ctx.con, box, ctx.colors);
    } while (k.key != kKeyEnter && k.key != kKeyEsc);
    closeListBox(ctx.con, box);
    restoreRect(ctx.con, top, 1, bottom, kScreenCols, under);
    // Stored before the key is tested, so leaving with Esc keeps the place too.
    sel.highlight = box.current;
    if (k.key != kKeyEnter || !sel.list.valid(box.current)) return std::nullopt;
    return sel.list.recordNo(box.current);
}
