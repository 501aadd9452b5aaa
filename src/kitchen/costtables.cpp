#include "kitchen/costtables.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>

#include "console/platform/workers.h"
#include "kitchen/records.h"
#include "storage/randomio.h"

IngredientCost CostTables::ingredient(int32_t num) const {
    if (num < 1 || num > ingredientCount()) return {0, RecordFault::OutOfRange};
    return ingredients[size_t(num - 1)];
}

RecipeSum CostTables::recipe(int32_t num) const {
    if (num < 1 || num > recipeCount()) {
        RecipeSum s;
        s.fault = RecordFault::OutOfRange;
        return s;
    }
    return recipes[size_t(num - 1)];
}

namespace {

void setIngredient(CostTables& t, size_t i, const uint8_t* rec) {
    const bool inUse = ownNumberOf<Ingredient>(rec) != 0;
    t.ingredients[i] = {inUse ? stored<&Ingredient::unitCost>(rec) : 0.0, inUse ? RecordFault::None : RecordFault::FreeSlot};
}

RecipeSum freeRecipe() {
    RecipeSum s;
    s.fault = RecordFault::FreeSlot;
    return s;
}

// Recipes summed this many at a time, the parts of a batch on all cores.
constexpr int32_t kRecipeBatch = 16384;
constexpr int32_t kRecipePart = 1024;

} // namespace

void buildIngredientTable(const uint8_t* image, size_t bytes, CostTables& t) {
    const size_t count = bytes / size_t(kIngredRecordLen);
    t.ingredients.assign(count, {0, RecordFault::FreeSlot});
    for (size_t i = 0; i < count; ++i) setIngredient(t, i, image + i * size_t(kIngredRecordLen));
    t.ingredientsMade = true;
    ++t.ingredientGeneration;
}

namespace {

void buildIngredientsFromFile(Files& files, CostTables& t, const RecordSeen& seen = {}) {
    t.ingredientStamp = fileStampOf(files, kIngredFile);
    t.ingredients.clear();
    const int32_t expected = recordCount(files, kIngredFile, kIngredRecordLen);
    t.ingredients.reserve(size_t(std::max(expected, 0)));
    scanRecords(files, kIngredFile, kIngredRecordLen, [&](int32_t recNo, const uint8_t* rec) {
        t.ingredients.emplace_back();
        setIngredient(t, t.ingredients.size() - 1, rec);
        if (seen) seen(recNo, rec);
        return true;
    });
    t.ingredientsMade = true;
    ++t.ingredientGeneration;
}

} // namespace

void buildRecipeTables(Files& files, std::span<CostTables* const> tables, const RecordSeen& seen) {
    const FileStamp stamp = fileStampOf(files, kRecipeFile);
    const int32_t count = std::max(recordCount(files, kRecipeFile, kRecipeRecordLen), 0);
    for (CostTables* t : tables) {
        t->recipeStamp = stamp;
        t->recipes.clear();
        t->recipes.reserve(size_t(count));
    }
    // Read in file order a batch at a time; the batch summed on all cores,
    // each part with its own reader of each table.
    scanBatches(files, kRecipeFile, kRecipeRecordLen, kRecipeBatch, [&](int32_t first, int32_t n, const uint8_t* batch) {
        if (seen)
            for (int32_t j = 0; j < n; ++j) seen(first + j, batch + size_t(j) * kRecipeRecordLen);
        for (CostTables* t : tables) {
            const size_t at = t->recipes.size();
            t->recipes.resize(at + size_t(n));
            runParts((n + kRecipePart - 1) / kRecipePart, [&](int part) {
                CostingFiles costing(files, *t);
                const int32_t from = part * kRecipePart, to = std::min(n, from + kRecipePart);
                for (int32_t j = from; j < to; ++j) {
                    const uint8_t* rec = batch + size_t(j) * kRecipeRecordLen;
                    t->recipes[at + size_t(j)] =
                        ownNumberOf<Recipe>(rec) != 0 ? recipeSumOf(rec, costing) : freeRecipe();
                }
            });
        }
    });
    for (CostTables* t : tables) {
        t->recipesMade = true;
        t->recipesFrom = t->ingredientGeneration;
    }
}

void costMenuItemsWith(Files& files, std::span<const CostTables* const> tables,
                       const std::function<bool(const uint8_t* rec)>& wanted,
                       const std::function<void(int32_t recNo, const uint8_t* rec, std::span<const float> totals)>& seen) {
    constexpr int32_t kPart = 256, kBatch = 16 * kPart;
    const size_t k = tables.size();
    std::vector<float> totals;
    std::vector<uint8_t> costed;
    scanBatches(files, kMenuFile, kMenuRecordLen, kBatch, [&](int32_t first, int32_t n, const uint8_t* batch) {
        totals.assign(size_t(n) * k, 0.0f);
        costed.assign(size_t(n), 0);
        runParts((n + kPart - 1) / kPart, [&](int part) {
            std::vector<std::optional<CostingFiles>> costing(k);
            for (size_t t = 0; t < k; ++t) costing[t].emplace(files, *tables[t]);
            for (int32_t j = part * kPart; j < std::min(n, (part + 1) * kPart); ++j) {
                const uint8_t* rec = batch + size_t(j) * kMenuRecordLen;
                if (ownNumberOf<MenuItem>(rec) == 0 || !wanted(rec)) continue;
                costed[size_t(j)] = 1;
                for (size_t t = 0; t < k; ++t) totals[size_t(j) * k + t] = costMenuItem(rec, *costing[t]).total;
            }
        });
        for (int32_t j = 0; j < n; ++j) {
            const uint8_t* rec = batch + size_t(j) * kMenuRecordLen;
            if (ownNumberOf<MenuItem>(rec) == 0) continue;
            const std::span<const float> all(totals.data() + size_t(j) * k, costed[size_t(j)] ? k : 0);
            seen(first + j, rec, all);
        }
    });
}

void buildRecipeTable(Files& files, CostTables& t) {
    CostTables* one[] = {&t};
    buildRecipeTables(files, one, {});
}

void buildCostTables(Files& files, CostTables& t, bool recipes, const RecordSeen& ingredientSeen,
                     const RecordSeen& recipeSeen) {
    buildIngredientsFromFile(files, t, ingredientSeen);
    t.recipes.clear();
    t.recipesMade = false;
    if (!recipes) return;
    CostTables* one[] = {&t};
    buildRecipeTables(files, one, recipeSeen);
}

CostTables costTablesOf(Files& files, bool recipes) {
    CostTables t;
    buildCostTables(files, t, recipes);
    return t;
}

CostTables& currentCostTables(Files& files, CostTables& t, bool recipes) {
    if (!t.ingredientsMade || fileStampOf(files, kIngredFile) != t.ingredientStamp) buildIngredientsFromFile(files, t);
    const bool stale = !t.recipesMade || t.recipesFrom != t.ingredientGeneration ||
                       fileStampOf(files, kRecipeFile) != t.recipeStamp;
    if (stale && recipes) buildRecipeTable(files, t);
    else if (stale) {
        // Not made now: nothing may read sums that no longer hold.
        t.recipes.clear();
        t.recipesMade = false;
    }
    return t;
}

namespace {

// A table of count records after a write of record num: the file holds
// exactly that many whole records, else it changed some other way too.
bool fileHolds(const FileStamp& s, int32_t count, int recLen) {
    return s.size >= 0 && s.size / recLen == count;
}

} // namespace

void setIngredientCost(CostTables& t, int32_t num, const uint8_t* rec) {
    if (num < 1) return;
    const int32_t before = t.ingredientCount();
    if (num > before) {
        // A record written past the end: the slots between hold nothing.
        t.ingredients.resize(size_t(num), {0, RecordFault::FreeSlot});
    }
    const size_t i = size_t(num - 1);
    const IngredientCost was = t.ingredients[i];
    setIngredient(t, i, rec);
    // Bit for bit: a cost that is stored anew as the same value changes nothing.
    const IngredientCost& now = t.ingredients[i];
    const bool same = num <= before && was.fault == now.fault &&
                      std::bit_cast<uint64_t>(was.unitCost) == std::bit_cast<uint64_t>(now.unitCost);
    if (!same) ++t.ingredientGeneration;
}

void noteIngredientWritten(Files& files, CostTables& t, int32_t num, const uint8_t* rec) {
    if (!t.ingredientsMade || num < 1) return;
    setIngredientCost(t, num, rec);
    t.ingredientStamp = fileStampOf(files, kIngredFile);
    if (!fileHolds(t.ingredientStamp, t.ingredientCount(), kIngredRecordLen)) t.ingredientsMade = false;
}

void noteRecipeWritten(Files& files, CostTables& t, int32_t num, const uint8_t* rec) {
    if (!t.recipesMade || num < 1) return;
    if (!t.ingredientsMade) {
        t.recipesMade = false;
        return;
    }
    if (num > t.recipeCount()) t.recipes.resize(size_t(num), freeRecipe());
    if (ownNumberOf<Recipe>(rec) == 0) {
        t.recipes[size_t(num - 1)] = freeRecipe();
    } else {
        CostingFiles costing(files, t);
        t.recipes[size_t(num - 1)] = recipeSumOf(rec, costing);
    }
    t.recipeStamp = fileStampOf(files, kRecipeFile);
    if (!fileHolds(t.recipeStamp, t.recipeCount(), kRecipeRecordLen)) t.recipesMade = false;
}
