#include "ingredients/ingrlist.h"

#include "console/platform/console.h"
#include "console/text/numtext.h"
#include "storage/dates.h"
#include "ingredients/ingrexport.h"
#include "ingredients/ingrprint.h"
#include "kitchen/records.h"
#include "ingredients/ingruse.h"
#include "storage/bytes.h"

namespace {

void fillEntry(uint8_t* e, const uint8_t* r) {
    copyStored<&Ingredient::descr>(e + lst::kDescrAt, r);
    copyStored<&Ingredient::vendor>(e + lst::kVendorAt, r);
    copyStored<&Ingredient::dept>(e + lst::kDeptAt, r);
    copyStored<&Ingredient::purcUnit>(e + lst::kUnitAt, r);
    copyStored<&Ingredient::purcCost>(e + lst::kCostAt, r);
    copyStored<&Ingredient::costDate>(e + lst::kDateAt, r);
}

} // namespace

bool loadIngredientListing(const CatalogContext& ctx, IngredientListing& listing) {
    return buildListing(ctx, listing, kRecordFile<Ingredient>, fillEntry, kIngredientSorts);
}

std::string ingredientHeading(int order) {
    return std::string(listingHeadingOf(kIngredientSorts, order));
}

std::string ingredientLine(const uint8_t* e, int order) {
    return leadingColumns(kIngredientSorts, order, e) + getText(e + lst::kUnitAt, 7) +
           formatPicture(doubleText(getF64(e + lst::kCostAt)), "$$###.##") + "  " +
           shortDateText(getI16(e + lst::kDateAt));
}

ListingAction runIngredientListing(IngredientListing& listing, int& position, int bottomLimit,
                                   const CatalogContext& ctx) {
    ListingScreen screen;
    screen.sorts = &kIngredientSorts;
    screen.top = cursorRow(ctx.con);
    screen.left = cursorCol(ctx.con);
    screen.width = 74;
    screen.bottomLimit = bottomLimit;
    screen.line = ingredientLine;
    screen.keyBar = keyBarOf("ingredient-listing");
    screen.helpScreen = "ingredient-help";
    screen.displayMode = ctx.displayMode;
    screen.onKey = [&](int key, int& pos) {
        switch (key) {
        case kKeyF3: return ListingStep::New;
        case kKeyF4: {
            bool deleted = false;
            deleteIngredient(listing, pos, deleted, ctx);
            return deleted ? ListingStep::Resort : ListingStep::Stay;
        }
        case kKeyF5: showIngredientUses(listing, pos, ctx); break;
        case kKeyF8: exportIngredients(listing, ctx); break;
        case kKeyF10: printIngredientReport(listing, pos, ctx); break;
        default: break;
        }
        return ListingStep::Stay;
    };
    return runListing(screen, listing, position, ctx);
}
