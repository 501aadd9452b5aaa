#include "catalog/listrun.h"

#include <algorithm>

#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/screen/scrndisp.h"

void showHelpPage(const CatalogContext& ctx, std::string_view screenName, int displayMode) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, screenName, displayMode);
    int row, col;
    waitKeyOrClick(ctx.con, row, col);
    discardMousePresses(ctx.con);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}

bool askDefineFirst(MessageText question, const CatalogContext& ctx) {
    chirp(ctx.con);
    locate(ctx.con, 10, 1);
    return askYesNo(ctx.con, 10, question, ctx.colors);
}

ListingAction runListing(const ListingScreen& screen, Listing& listing, int& position,
                         const CatalogContext& ctx) {
    const int order = storedSortOrder(ctx, *screen.sorts);

    ListBox box;
    ListBoxConfig& c = box.cfg;
    c.top = screen.top;
    c.left = screen.left;
    c.width = screen.width;
    c.bottomLimit = screen.bottomLimit;
    c.saveUnder = false; // the runner keeps the whole area below the heading
    c.openReveal = Reveal::Top;
    c.searchReveal = screen.searchReveal;
    c.timing = screen.timing;
    c.keyBar = screen.keyBar;
    // All descriptions blank still leaves the first entry reachable.
    c.count = listing.count() > 0 ? std::max(1, listing.shownCount()) : 0;
    c.rowText = [&](int i) { return screen.line(listing.entry(i), order); };
    c.searchChar = [&](int i) { return char(listing.entry(i)[kListingDescrAt]); };

    std::vector<Cell> saved;
    saveRect(ctx.con, screen.top, screen.left, kScreenRows - 1, kScreenCols, saved);
    auto finish = [&](ListingAction a) {
        closeListBox(ctx.con, box);
        restoreRect(ctx.con, screen.top, screen.left, kScreenRows - 1, kScreenCols, saved);
        return a;
    };

    writeAt(ctx.con, listingHeadingOf(*screen.sorts, order), screen.top - 1, screen.left,
            ctx.colors.textAttr);
    box.current = position;
    openListBox(ctx.con, box, ctx.colors);
    if (c.count == 0) return finish(ListingAction::Leave);

    for (;;) {
        ListKey k = runListBox(ctx.con, box, ctx.colors);
        position = box.current;
        ListingStep step = ListingStep::Stay;
        switch (k.key) {
        case kKeyEnter: step = ListingStep::Edit; break;
        case kKeyEsc: step = ListingStep::Leave; break;
        case kKeyF1:
            if (!screen.helpScreen.empty()) showHelpPage(ctx, screen.helpScreen, screen.displayMode);
            break;
        case kKeyF2:
            if (chooseSortOrder(*screen.sorts, ctx)) step = ListingStep::Resort;
            break;
        default:
            if (screen.onKey) step = screen.onKey(k.key, position);
            box.current = std::clamp(position, 1, std::max(1, c.count));
            break;
        }
        switch (step) {
        case ListingStep::Stay: break;
        case ListingStep::Resort: return finish(ListingAction::Resort);
        case ListingStep::New: return finish(ListingAction::New);
        case ListingStep::Edit: return finish(ListingAction::Edit);
        case ListingStep::Leave: return finish(ListingAction::Leave);
        }
    }
}
