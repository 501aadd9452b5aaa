/*
 * Chooses between the run's kept cost tables and ones built for a single visit, and passes written
 * records on to the kept set.
 */
#include "catalog/costs.h"

#include "catalog/memory.h"
#include "kitchen/records.h"

const CostTables& screenCostTables(const CatalogContext& ctx, CostTables& visit, bool recipes) {
    if (ctx.kept.keepCosts) {
        if (!ctx.kept.costs) ctx.kept.costs = std::make_shared<CostTables>();
        return currentCostTables(ctx.files, *ctx.kept.costs, recipes);
    }
    buildCostTables(ctx.files, visit, recipes);
    return visit;
}

const CostTables* passCostTables(const CatalogContext& ctx, CostTables& visit, bool many, bool recipes) {
    // One item without kept tables gets nullptr, so the caller must be ready to cost it without
    // tables.
    if (!many && !ctx.kept.keepCosts) return nullptr;
    return &screenCostTables(ctx, visit, recipes);
}

void noteRecordWritten(const CatalogContext& ctx, std::string_view file, int32_t num, const uint8_t* rec) {
    // Without a kept set there is nothing to update.
    if (!ctx.kept.costs) return;
    if (file == kIngredFile) noteIngredientWritten(ctx.files, *ctx.kept.costs, num, rec);
    else if (file == kRecipeFile) noteRecipeWritten(ctx.files, *ctx.kept.costs, num, rec);
}
