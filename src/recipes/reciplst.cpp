#include "recipes/reciplst.h"

#include <cstring>
#include <string>
#include <vector>

#include "catalog/listing.h"
#include "catalog/listrun.h"
#include "catalog/sortorders.h"
#include "console/console.h"
#include "console/scrndisp.h"
#include "ingredients/ingrselect.h"
#include "recipes/recipprint.h"
#include "recipes/recipscreen.h"
#include "recipes/recipuse.h"

using namespace recip;

const RecordFile kRecipeRecords{kRecipeFile, kRecipeRecordLen, kRecipNumAt};

namespace {

// Kept for the whole run: the highlighted recipe and ingredient line.
int gPosition = 1;
int gLineIndex = 1;

void fillEntry(uint8_t* e, const uint8_t* r) {
    std::memcpy(e + reclst::kDescrAt, r + kDescripAt, kDescripLen);
    std::memcpy(e + reclst::kDeptAt, r + kDeptAt, kDeptLen);
}

enum class VisitEnd { Continue, Resort, Leave };

// Enter or F3: the recipe screen, shown afresh after every completed action
// until it is left.
VisitEnd visitRecipe(int32_t recordNo, bool isNew, int32_t& savedRecord, int displayMode,
                     const ScreenColors& colors) {
    RecipeVisit v;
    v.recordNo = recordNo;
    if (gLineIndex == 0) gLineIndex = 1;
    locate(3, 2);
    std::vector<Cell> saved;
    saveRect(1, 1, kScreenRows, kScreenCols, saved);
    RecipeScreenEnd end;
    do {
        showNamedScreen("recipe", displayMode);
        end = runRecipeScreen(v, isNew, gLineIndex, displayMode, colors);
        isNew = false;
    } while (end == RecipeScreenEnd::Again);
    restoreRect(1, 1, kScreenRows, kScreenCols, saved);
    if (end == RecipeScreenEnd::NewAbandoned) return VisitEnd::Leave;
    if (!v.formSaved) return VisitEnd::Continue;
    savedRecord = v.recordNo;
    return VisitEnd::Resort;
}

// The entry of a record in the listing; 0 when it is not listed.
int entryOf(const Listing& listing, int32_t recordNo) {
    for (int i = 1; i <= listing.count(); ++i)
        if (listing.recordNo(i) == recordNo) return i;
    return 0;
}

} // namespace

void startRecipeCatalogue() {
    gPosition = 1;
    gLineIndex = 1;
    discardIngredientSelection(ingredientSelection());
    ingredientSelection().highlight = 1;
}

bool buildRecipeListing(Listing& listing) {
    return buildListing(listing, kRecipeRecords, fillEntry, kRecipeSorts);
}

std::string recipeListingLine(const uint8_t* entry, int order) {
    return leadingColumns(kRecipeSorts, order, entry);
}

void runRecipeCatalogue(const ScreenColors& colors, int displayMode) {
    std::vector<Cell> saved;
    saveRect(1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen("recipe-listing", displayMode);
    refreshScreen(); // "Sorting ....." shows while the listing builds
    Listing listing;
    bool found = buildRecipeListing(listing);
    // After a saved form the highlight goes to that recipe in its new place.
    int32_t follow = 0;

    ListingScreen screen;
    screen.sorts = &kRecipeSorts;
    screen.top = 4;
    screen.left = 22;
    screen.width = 35;
    screen.bottomLimit = 23;
    screen.line = recipeListingLine;
    // A letter scrolls the least that shows the match; clicks are timed as in
    // the pick lists.
    screen.searchReveal = Reveal::Nearest;
    screen.timing = ListTiming{};
    screen.keyBar = {{2, 10, kKeyF1},  {13, 21, kKeyF2},  {24, 31, kKeyF3}, {34, 44, kKeyF4},
                     {47, 60, kKeyF5}, {63, 73, kKeyF10}, {75, 79, kKeyEsc}};
    screen.helpScreen = "recipe-listing-help";
    screen.displayMode = displayMode;
    std::span<const uint8_t> entries;
    screen.onKey = [&](int key, int& position) {
        entries = listing.bytes;
        switch (key) {
        case kKeyF3: return ListingStep::New;
        case kKeyF4: {
            bool deleted = false;
            deleteRecipe(entries, position, deleted, colors);
            return deleted ? ListingStep::Resort : ListingStep::Stay;
        }
        case kKeyF5: showRecipeUses(entries, position, displayMode, colors); break;
        case kKeyF10: printRecipeReport(entries, position, displayMode, colors); break;
        default: break;
        }
        return ListingStep::Stay;
    };

    bool rebuild = false;
    for (;;) {
        if (rebuild) {
            showNamedScreen("recipe-listing", displayMode);
            refreshScreen();
            found = buildRecipeListing(listing);
            if (follow)
                if (int i = entryOf(listing, follow)) gPosition = i;
            follow = 0;
            rebuild = false;
        }
        ListingAction action;
        if (!found) {
            if (!askDefineFirst("There are no recipies in the file.  Would you like to define a "
                                "new recipe? (Y / N)",
                                31, colors))
                break;
            action = ListingAction::New;
        } else {
            locate(4, 22);
            if (gPosition < 1) gPosition = 1;
            action = runListing(screen, listing, gPosition, colors);
        }
        if (action == ListingAction::Leave) break;
        if (action == ListingAction::Resort) {
            rebuild = true;
            continue;
        }
        bool isNew = action == ListingAction::New;
        if (!isNew && !listing.valid(gPosition)) continue;
        VisitEnd end = visitRecipe(isNew ? 0 : listing.recordNo(gPosition), isNew, follow,
                                   displayMode, colors);
        if (end == VisitEnd::Leave) break;
        rebuild = end == VisitEnd::Resort;
    }
    discardIngredientSelection(ingredientSelection());
    listing.bytes.clear();
    locate(1, 1);
    restoreRect(1, 1, kScreenRows, kScreenCols, saved);
}
