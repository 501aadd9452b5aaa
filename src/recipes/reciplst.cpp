#include "recipes/reciplst.h"

#include <cstring>
#include <string>
#include <vector>

#include "catalog/memory.h"
#include "catalog/itemcat.h"
#include "catalog/listing.h"
#include "catalog/listrun.h"
#include "catalog/sortorders.h"
#include "console/platform/console.h"
#include "console/screen/scrndisp.h"
#include "ingredients/ingrselect.h"
#include "recipes/recipprint.h"
#include "recipes/recipscreen.h"
#include "recipes/recipuse.h"

const RecordFile kRecipeRecords = kRecordFile<Recipe>;

namespace {

void fillEntry(uint8_t* e, const uint8_t* r) {
    copyStored<&Recipe::descrip>(e + reclst::kDescrAt, r);
    copyStored<&Recipe::dept>(e + reclst::kDeptAt, r);
}

} // namespace

bool buildRecipeListing(const CatalogContext& ctx, Listing& listing) {
    return buildListing(ctx, listing, kRecipeRecords, fillEntry, kRecipeSorts);
}

std::string recipeListingLine(const uint8_t* entry, int order) {
    return leadingColumns(kRecipeSorts, order, entry);
}

void runRecipeCatalogue(const CatalogContext& ctx) {
    const int displayMode = ctx.displayMode;
    Listing listing;
    RecipeVisit recipe;

    ItemCatalogue cat;
    cat.listingScreen = "recipe-listing";
    cat.itemScreen = "recipe";
    cat.displayMode = displayMode;
    cat.build = [&](Listing& l) { return buildRecipeListing(ctx, l); };
    cat.emptyQuestion = "There are no recipies in the file.  Would you like to define a new recipe? (Y / N)";
    cat.runItem = [&](ItemVisit& v) {
        if (v.runs == 0) recipe = RecipeVisit{}; // each visit reads its recipe afresh
        recipe.recordNo = v.recordNo;
        int& line = ctx.kept.recipeLine;
        if (line == 0) line = 1;
        RecipeScreenEnd end = runRecipeScreen(recipe, v.isNew, line, displayMode, ctx);
        v.recordNo = recipe.recordNo;
        v.formSaved = recipe.formSaved;
        switch (end) {
        case RecipeScreenEnd::Esc: return ItemScreenEnd::Esc;
        case RecipeScreenEnd::NewAbandoned: return ItemScreenEnd::NewAbandoned;
        default: return ItemScreenEnd::Again;
        }
    };
    cat.onLeave = [&] { discardIngredientSelection(ctx.kept.ingredientSelection); };

    ListingScreen& screen = cat.listing;
    screen.sorts = &kRecipeSorts;
    screen.top = 4;
    screen.left = 22;
    screen.width = 35;
    screen.bottomLimit = 23;
    screen.searchReveal = Reveal::Nearest;
    screen.line = recipeListingLine;
    // A letter scrolls the least that shows the match; clicks are timed as in
    // the pick lists.
    screen.searchReveal = Reveal::Nearest;
    screen.timing = ListTiming{};
    screen.keyBar = keyBarOf("recipe-listing");
    screen.helpScreen = "recipe-listing-help";
    screen.displayMode = displayMode;
    screen.onKey = [&](int key, int& position) {
        std::span<const uint8_t> entries = listing.bytes;
        switch (key) {
        case kKeyF3: return ListingStep::New;
        case kKeyF4: {
            bool deleted = false;
            deleteRecipe(entries, position, deleted, ctx);
            return deleted ? ListingStep::Resort : ListingStep::Stay;
        }
        case kKeyF5: showRecipeUses(entries, position, displayMode, ctx); break;
        case kKeyF10: printRecipeReport(entries, position, displayMode, ctx); break;
        default: break;
        }
        return ListingStep::Stay;
    };
    runItemCatalogue(cat, listing, ctx.kept.recipePosition, ctx);
}
