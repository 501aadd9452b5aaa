/*
 * Scans record files for the records that use an item and shows them a page at a time over a saved
 * screen. showWhereUsed prepares the screen and runs the passes in order. Each pass has its own
 * UsesPage, which writes matches as they are found and waits for the user when the window is full
 * or the records run out.
 */
#include "catalog/whereused.h"

#include <vector>

#include "console/console.h"
#include "console/msgbox.h"
#include "console/scrndisp.h"
#include "storage/fields.h"
#include "storage/randomio.h"

namespace {

struct UsesPage {
    const WhereUsedScreen& screen;
    const ScreenColors& colors;
    int line = 0;
    bool found = false;

    void put(const uint8_t* descr, const uint8_t* dept) {
        std::string text = getText(descr, 25) + "  " + getText(dept, 8);
        writeAt(text, screen.firstRow + line, screen.firstCol + 1, colors.textAttr);
        found = true;
        ++line;
    }
    // After a full window or the last record: wait, clear, start again at the top.
    void end(const UsesPass& pass) {
        // found is not reset between pages, so the notice appears only when the whole pass has had
        // no match so far.
        const bool box = !found;
        if (box) {
            locate(11, 1);
            messageBox(pass.notUsed, pass.notUsedWidth, colors);
        }
        int r, c;
        waitKeyOrClick(r, c);
        if (box) messageBox("", 0, colors);
        line = 0;
        // Narrowed to the list rows, 7 to 21 by default, so that the clear spares the title and
        // heading, then widened to the full screen again.
        defineWindow(screen.firstRow, screen.firstCol, screen.firstRow + screen.rows - 1, screen.lastCol);
        clearWindow(colors.textAttr);
        defineWindow(1, 1, kScreenRows, kScreenCols);
        discardMousePresses();
    }
};

void runPass(const WhereUsedScreen& screen, const UsesPass& pass, const ScreenColors& colors) {
    if (!pass.heading.empty()) writeAt(pass.heading, 5, pass.headingCol, colors.textAttr);
    const int32_t count = recordCount(pass.file.name, pass.file.recordLen);
    if (count == 0) {
        locate(11, 1);
        showNoticeUntilKey(11, pass.noneDefined, pass.noneWidth, colors);
        return;
    }
    UsesPage page{screen, colors};
    int32_t seen = 0;
    scanRecords(pass.file.name, pass.file.recordLen, [&](int32_t, const uint8_t* rec) {
        // Counted before the test, so records that are skipped or do not match still bring the
        // scan to its last page.
        ++seen;
        if (ownNumber(rec, pass.file.numOffset) != 0 && pass.uses && pass.uses(rec))
            page.put(rec + pass.descrAt, rec + pass.deptAt);
        // One test covers both reasons, so a match that fills the window and is also the last
        // record waits once, not twice.
        if (page.line == screen.rows || seen == count) page.end(pass);
        return true;
    });
    // A file cut short mid-way still ends its last page.
    if (seen < count && seen > 0 && page.line > 0) page.end(pass);
}

} // namespace

void showWhereUsed(const WhereUsedScreen& screen, std::span<const UsesPass> passes, const ScreenColors& colors) {
    std::vector<Cell> saved;
    saveRect(1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(screen.screenName, screen.displayMode);
    defineWindow(2, 21, 2, 59);
    windowLocate(1, 2);
    windowWrite(trimRight(screen.itemDescr) + " used in:", colors.screenAttr);
    defineWindow(1, 1, kScreenRows, kScreenCols);
    refreshScreen(); // seen while the files are searched
    for (const UsesPass& pass : passes) runPass(screen, pass, colors);
    locate(1, 1, false);
    restoreRect(1, 1, kScreenRows, kScreenCols, saved);
}
