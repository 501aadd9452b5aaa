// The cost tables a screen costs from (kitchen/costtables.h). While this
// program holds the kitchen nobody else writes its files, so the run keeps
// one set of tables in its catalogue memory and every save and delete made
// here tells them what it wrote. A copy that only reads (another holds the
// kitchen) or a kitchen without locks makes them afresh for each visit.
#pragma once
#include <cstdint>
#include <string_view>

#include "catalog/context.h"
#include "kitchen/costtables.h"

// The tables as the files are now: the run's own, brought up to date, or
// made into visit (which the caller keeps while it costs). Without recipes
// the recipe sums may be missing (a pass over recipes sums its own).
const CostTables& screenCostTables(const CatalogContext& ctx, CostTables& visit, bool recipes = true);
// For one pass: the run's own tables when it keeps them; made into visit
// for a pass over many items; none (record by record) for one item alone.
const CostTables* passCostTables(const CatalogContext& ctx, CostTables& visit, bool many, bool recipes = true);

// A record of file written (or blanked) by this program at num.
void noteRecordWritten(const CatalogContext& ctx, std::string_view file, int32_t num, const uint8_t* rec);
