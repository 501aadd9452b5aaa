/*
 * Alternates between a listing and the item screens opened from it, inside one saved copy of the
 * screen. Each pass of the loop rebuilds the listing if asked to, gets an action from the listing
 * or the empty-catalogue question, and opens a visit; how the visit ended decides whether the next
 * pass goes on, rebuilds or leaves. The caller's position is changed directly, so the highlight
 * outlives the call, while the listing's bytes are cleared on leaving.
 */
#include "catalog/itemcat.h"

#include <vector>

#include "console/platform/console.h"
#include "console/screen/scrndisp.h"

namespace {

enum class VisitEnd { Continue, Resort, Leave };

// Enter or F3: the item screen until it is left.
VisitEnd visitItem(const CatalogContext& ctx, const ItemCatalogue& cat, ItemVisit& v) {
    locate(ctx.con, 3, 2);
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    ItemScreenEnd end;
    do {
        showNamedScreen(ctx.con, cat.itemScreen, cat.displayMode);
        end = cat.runItem(v);
        // Cleared after the first run, so a saved new item is run as an existing one from then on.
        v.isNew = false;
        ++v.runs;
    } while (end == ItemScreenEnd::Again);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    if (end == ItemScreenEnd::NewAbandoned) return VisitEnd::Leave;
    // A form saved in any run of the visit forces the rebuild, even when the last run ended with
    // Esc.
    return v.formSaved ? VisitEnd::Resort : VisitEnd::Continue;
}

// The entry of a record in the listing; 0 when it is not listed.
int entryOf(const Listing& listing, int32_t recordNo) {
    for (int i = 1; i <= listing.count(); ++i)
        if (listing.recordNo(i) == recordNo) return i;
    return 0;
}

} // namespace

void runItemCatalogue(const ItemCatalogue& cat, Listing& listing, int& position,
                      const CatalogContext& ctx) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, cat.listingScreen, cat.displayMode);
    refreshScreen(ctx.con); // "Sorting ....." shows while the listing builds
    bool found = cat.build(listing);
    int32_t follow = 0; // after a saved form the highlight goes to that item

    bool rebuild = false;
    for (;;) {
        if (rebuild) {
            showNamedScreen(ctx.con, cat.listingScreen, cat.displayMode);
            refreshScreen(ctx.con);
            found = cat.build(listing);
            // position stays as it was when the saved item is not in the new listing.
            if (follow)
                if (int i = entryOf(listing, follow)) position = i;
            follow = 0;
            rebuild = false;
        }
        ListingAction action;
        if (!found) {
            if (!askDefineFirst({cat.emptyQuestion, 31}, ctx)) break;
            action = ListingAction::New;
        } else {
            locate(ctx.con, cat.listing.top, cat.listing.left);
            if (position < 1) position = 1;
            action = runListing(cat.listing, listing, position, ctx);
        }
        if (action == ListingAction::Leave) break;
        if (action == ListingAction::Resort) {
            rebuild = true;
            continue;
        }
        ItemVisit v;
        v.isNew = action == ListingAction::New;
        if (!v.isNew) {
            if (!listing.valid(position)) continue;
            v.recordNo = listing.recordNo(position);
        }
        VisitEnd end = visitItem(ctx, cat, v);
        if (end == VisitEnd::Leave) break;
        if (end == VisitEnd::Resort) {
            // For a new item this is the number its run filled in, so the highlight can land on
            // the item just defined.
            follow = v.recordNo;
            rebuild = true;
        }
    }
    if (cat.onLeave) cat.onLeave();
    listing.bytes.clear();
    locate(ctx.con, 1, 1);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}
