/*
 * Runs a catalogue's listing as one pass that ends with an action and a position, leaving the
 * caller to act on them. runListing reads the stored sort order, sets up a list box over the
 * caller's entries, then loops on its keys until one ends the run. Each way out goes through one
 * lambda that closes the box and puts the saved cells back.
 */
#include "catalog/listrun.h"

#include <algorithm>

#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/screen/scrndisp.h"

void showHelpPage(const CatalogContext& ctx, std::string_view screenName) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, screenName, ctx.displayMode);
    waitKeyOrClick(ctx.con);
    // Presses still queued would otherwise reach the list box once it is back.
    discardMousePresses(ctx.con);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}

bool askDefineFirst(MessageText question, const CatalogContext& ctx) {
    chirp(ctx.con);
    locate(ctx.con, 10, 1);
    return askYesNo(ctx.con, 10, question, ctx.colors);
}

ListingEnd runListing(const ListingScreen& screen, const Listing& listing, int position,
                      const CatalogContext& ctx) {
    // Read once per run, so the heading and the lines agree; a changed order has to end the run.
    const int order = storedSortOrder(ctx, *screen.sorts);
    const ListingBox& at = screen.box;

    ListBox box;
    ListBoxConfig& c = box.cfg;
    c.top = at.top;
    c.left = at.left;
    c.width = at.width;
    c.bottomLimit = at.bottomLimit;
    c.saveUnder = false; // the runner keeps the whole area below the heading
    c.openReveal = Reveal::Top;
    c.searchReveal = at.searchReveal;
    c.timing = at.timing;
    c.keyBar = screen.keyBar;
    // All descriptions blank still leaves the first entry reachable.
    c.count = listing.count() > 0 ? std::max(1, listing.shownCount()) : 0;
    c.rowText = [&](int i) { return screen.line(listing.entry(i), order); };
    c.searchChar = [&](int i) { return char(listing.entry(i)[kListingDescrAt]); };

    std::vector<Cell> saved;
    // The heading's row, top - 1, lies outside the saved area: with top 4, row 3 keeps the heading
    // after the run.
    saveRect(ctx.con, at.top, at.left, kScreenRows - 1, kScreenCols, saved);
    auto finish = [&](ListingAction a, int pos) {
        closeListBox(ctx.con, box);
        restoreRect(ctx.con, at.top, at.left, kScreenRows - 1, kScreenCols, saved);
        return ListingEnd{a, pos};
    };

    writeAt(ctx.con, listingHeadingOf(*screen.sorts, order), at.top - 1, at.left, ctx.colors.textAttr);
    box.current = position;
    openListBox(ctx.con, box, ctx.colors);
    if (c.count == 0) return finish(ListingAction::Leave, position);

    for (;;) {
        ListKey k = runListBox(ctx.con, box, ctx.colors);
        switch (k.key) {
        case kKeyEnter: return finish(ListingAction::Edit, box.current);
        case kKeyEsc: return finish(ListingAction::Leave, box.current);
        case kKeyF1:
            if (!screen.helpScreen.empty()) showHelpPage(ctx, screen.helpScreen);
            break;
        case kKeyF2:
            if (chooseSortOrder(*screen.sorts, ctx)) return finish(ListingAction::Resort, box.current);
            break;
        default:
            // With no onKey set, other keys leave the list as it is.
            switch (screen.onKey ? screen.onKey(k.key, box.current) : ListingStep::Stay) {
            case ListingStep::Stay: break;
            case ListingStep::Resort: return finish(ListingAction::Resort, box.current);
            case ListingStep::New: return finish(ListingAction::New, box.current);
            // Deleting entry 5 returns 4; deleting entry 1 returns 0, which the next run takes as
            // 1.
            case ListingStep::Deleted: return finish(ListingAction::Resort, box.current - 1);
            }
            break;
        }
    }
}
