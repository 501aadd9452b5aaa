/*
 * Runs a section as a loop: build the listing, let the user browse it, act on what the runner
 * returns. Keys the runner passes on go through catalogueKey, while opening an item answers with
 * an Opened value that tells the loop to go on, build again or leave. The place kept in the
 * context is changed by reference, so the highlighted entry and item line are still there when the
 * section is next entered.
 */
#include "catalog/catalogue.h"

#include <vector>

#include "catalog/memory.h"
#include "console/platform/console.h"
#include "console/screen/keybar.h"
#include "console/screen/scrndisp.h"

namespace {

// How opening an item ended for the listing.
struct Opened {
    // Back keeps the listing as built, Rebuild has the loop build it again, Leave ends the whole
    // section.
    enum What { Back, Rebuild, Leave } what = Back;
    int32_t follow = 0; // after Rebuild: the highlight goes to this record's entry (0: it stays)
};

// Enter or F3 on an item screen: shown afresh after every completed action
// until it is left.
Opened visitItem(const Catalogue& cat, ItemVisit& v, CataloguePlace& place, const CatalogContext& ctx) {
    locate(ctx.con, 3, 2);
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    ItemScreenRun run = cat.newVisit();
    ItemScreenEnd end;
    do {
        showNamedScreen(ctx.con, cat.itemScreen, ctx.displayMode);
        // The line goes in from the kept place and comes back after each run, so the next item
        // opened starts on the line where this one was left.
        v.line = place.line;
        end = run(v, ctx);
        place.line = v.line;
        // Cleared after the first run; otherwise showing the screen again would start another new
        // item.
        v.isNew = false;
        ++v.runs;
    } while (end == ItemScreenEnd::Again);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    if (end == ItemScreenEnd::NewAbandoned) return {Opened::Leave};
    // Read only after the last run, because a new item's record number is found during the visit.
    return v.formSaved ? Opened{Opened::Rebuild, v.recordNo} : Opened{};
}

Opened open(const Catalogue& cat, std::optional<int32_t> recordNo, CataloguePlace& place,
            const CatalogContext& ctx) {
    // A form in the catalogue takes precedence over an item screen. No record to follow is
    // returned, so the highlight keeps its position number after a rebuild.
    if (cat.editInForm) return {cat.editInForm(ctx, recordNo) ? Opened::Rebuild : Opened::Back};
    ItemVisit v;
    v.isNew = !recordNo;
    v.recordNo = recordNo.value_or(0);
    return visitItem(cat, v, place, ctx);
}

// The entry of a record in the listing; 0 when it is not listed.
int entryOf(const Listing& listing, int32_t recordNo) {
    // Entries count from 1, which leaves 0 free to mean not listed.
    for (int i = 1; i <= listing.count(); ++i)
        if (listing.recordNo(i) == recordNo) return i;
    return 0;
}

} // namespace

ListingStep catalogueKey(const Catalogue& cat, int key, const Listing& listing, int position,
                         const CatalogContext& ctx) {
    switch (key) {
    case kKeyF3: return ListingStep::New;
    case kKeyF4:
        // The position is tested first, so no record number is asked for an invalid entry, and a
        // deletion that did not happen leaves the listing alone.
        return listing.valid(position) && deleteItem(cat.remove, listing.recordNo(position), ctx)
                   ? ListingStep::Deleted
                   : ListingStep::Stay;
    case kKeyF5:
        if (!cat.uses.empty() && listing.valid(position))
            showWhereUsed({cat.whereUsedScreen, listing.descr(position)},
                          listing.recordNo(position), cat.uses, ctx);
        return ListingStep::Stay;
    case kKeyF10:
        if (cat.print) cat.print(ctx, listing, position);
        return ListingStep::Stay;
    default:
        // The position is handed on unchecked, here as for F10, so these hooks must test it
        // themselves.
        if (cat.otherKey) cat.otherKey(ctx, key, listing, position);
        return ListingStep::Stay;
    }
}

void runCatalogue(const Catalogue& cat, const CatalogContext& ctx) {
    CataloguePlace& place = ctx.kept.placeOf(cat.sorts->catalogue);
    int& position = place.position;
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, cat.listingScreen, ctx.displayMode);

    Listing listing;
    ListingScreen screen;
    screen.sorts = cat.sorts;
    screen.box = cat.box;
    screen.line = cat.line ? cat.line : [&cat](const uint8_t* e, int order) {
        return leadingColumns(*cat.sorts, order, e);
    };
    screen.keyBar = keyBarOf(cat.listingScreen);
    screen.helpScreen = cat.helpScreen;
    // The listing is captured by reference and rebuilt in place, so keys act on the latest build.
    screen.onKey = [&](int key, int pos) { return catalogueKey(cat, key, listing, pos, ctx); };

    bool found = false;
    // The listing built afresh; "Sorting ....." shows while it is built.
    auto build = [&](bool showScreen, int32_t follow) {
        if (showScreen) showNamedScreen(ctx.con, cat.listingScreen, ctx.displayMode);
        refreshScreen(ctx.con);
        found = buildListing(ctx, listing, cat.file, cat.fill, *cat.sorts);
        // A record that is not in the new listing leaves the highlight where it was.
        if (follow)
            if (int i = entryOf(listing, follow)) position = i;
    };
    build(false, 0);

    for (;;) {
        Opened end;
        if (!found) {
            if (!askDefineFirst(cat.emptyQuestion, ctx)) break;
            end = open(cat, std::nullopt, place, ctx);
            if (end.what == Opened::Leave) break;
            // A first item that was not kept leaves the section.
            build(cat.showScreenOnRebuild, end.follow);
            if (!found) break;
            continue;
        }
        if (position < 1) position = 1;
        const ListingEnd run = runListing(screen, listing, position, ctx);
        position = run.position;
        if (run.action == ListingAction::Leave) break;
        // The highlight keeps its position number here, so after sorting it may stand on another
        // record.
        if (run.action == ListingAction::Resort) {
            build(cat.showScreenOnRebuild, 0);
            continue;
        }
        if (run.action == ListingAction::Edit && !listing.valid(position)) continue;
        end = open(cat, run.action == ListingAction::New ? std::nullopt : std::optional(listing.recordNo(position)),
                   place, ctx);
        if (end.what == Opened::Leave) break;
        if (end.what == Opened::Rebuild) build(cat.showScreenOnRebuild, end.follow);
    }
    // Each way out of the loop is a break to this point, so the hook runs and the caller's screen
    // comes back even when the empty-file question was declined.
    if (cat.onLeave) cat.onLeave(ctx);
    locate(ctx.con, 1, 1);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}
