/*
 * Lists the records that use an item, page by page, over a saved copy of the screen. showWhereUsed
 * draws the title and calls runPass for each pass; runPass scans one record file and feeds the
 * matches to a UsesPage, which writes the rows and waits at each page's end. The passes share one
 * list window, so each page is cleared before the next rows are written.
 */
#include "catalog/whereused.h"

#include <vector>

#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/screen/scrndisp.h"
#include "storage/fields.h"
#include "storage/randomio.h"

namespace {

// One pass's place in the list window. line restarts with each page, while found stays set for the
// whole pass, so the not-used message cannot follow a page that listed something.
struct UsesPage {
    const WhereUsedScreen& screen;
    const CatalogContext& ctx;
    int line = 0;
    bool found = false;

    void put(std::string_view descr, std::string_view dept) {
        std::string text = std::string(descr) + "  " + std::string(dept);
        writeAt(ctx.con, text, screen.firstRow + line, screen.firstCol + 1, ctx.colors.textAttr);
        found = true;
        ++line;
    }
    // After a full window or the last record: wait, clear, start again at the top.
    void end(const UsesPass& pass) {
        const bool box = !found;
        if (box) {
            locate(ctx.con, 11, 1);
            messageBox(ctx.con, pass.notUsed, ctx.colors);
        }
        waitKeyOrClick(ctx.con);
        if (box) closeMessageBox(ctx.con);
        line = 0;
        // The text window is narrowed to the list so that the clearing spares the frame around it,
        // then set back to the full screen.
        defineWindow(ctx.con, screen.firstRow, screen.firstCol, screen.firstRow + screen.rows - 1,
                     screen.lastCol);
        clearWindow(ctx.con, ctx.colors.textAttr);
        defineWindow(ctx.con, 1, 1, kScreenRows, kScreenCols);
        discardMousePresses(ctx.con);
    }
};

void runPass(const WhereUsedScreen& screen, int32_t num, const UsesPass& pass, const CatalogContext& ctx) {
    if (!pass.heading.empty()) writeAt(ctx.con, pass.heading, 5, pass.headingCol, ctx.colors.textAttr);
    const UseScan scan = pass.scan(num);
    const RecordFile& file = scan.file;
    // Counted before the scan, so that the callback can tell the last record by seen == count.
    const int32_t count = recordCount(ctx.files, file.name, file.recordLen);
    if (count == 0) {
        locate(ctx.con, 11, 1);
        showNoticeUntilKey(ctx.con, 11, pass.noneDefined, ctx.colors);
        return;
    }
    UsesPage page{screen, ctx};
    int32_t seen = 0;
    scanRecords(ctx.files, file.name, file.recordLen, [&](int32_t, const uint8_t* rec) {
        ++seen;
        if (scan.usedIn(rec)) page.put(scan.descr(rec), scan.dept(rec));
        // One test covers both reasons, so a last record that also fills the window ends the page
        // once, not twice.
        if (page.line == screen.rows || seen == count) page.end(pass);
        return true;
    });
    // A file cut short mid-way still ends its last page.
    if (seen < count && seen > 0 && page.line > 0) page.end(pass);
}

} // namespace

void showWhereUsed(const WhereUsedScreen& screen, int32_t num, std::span<const UsesPass> passes,
                   const CatalogContext& ctx) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, screen.screenName, ctx.displayMode);
    defineWindow(ctx.con, 2, 21, 2, 59);
    windowLocate(ctx.con, 1, 2);
    windowWrite(ctx.con, trimRight(screen.itemDescr) + " used in:", ctx.colors.screenAttr);
    defineWindow(ctx.con, 1, 1, kScreenRows, kScreenCols);
    // The scan may run long before anything waits for input, so the title is shown here
    // explicitly.
    refreshScreen(ctx.con); // seen while the files are searched
    for (const UsesPass& pass : passes) runPass(screen, num, pass, ctx);
    locate(ctx.con, 1, 1, false);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}
