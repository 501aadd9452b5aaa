#include "kitchen/costtables.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>

#include "console/platform/workers.h"
#include "kitchen/records.h"
#include "storage/randomio.h"

namespace {

IngredientCost ingredientCostOf(const uint8_t* rec) {
    const bool inUse = ownNumberOf<Ingredient>(rec) != 0;
    return {inUse ? stored<&Ingredient::unitCost>(rec) : 0.0, inUse ? RecordFault::None : RecordFault::FreeSlot};
}

void setIngredient(CostTables& t, size_t i, const uint8_t* rec) {
    t.ingredients[i] = ingredientCostOf(rec);
}

RecipeSum freeRecipe() {
    RecipeSum s;
    s.fault = RecordFault::FreeSlot;
    return s;
}

// Records read and worked this many at a time (some 8 MB), the stretches
// of a batch on all cores.
constexpr int32_t kIngredientBatch = 32768, kIngredientPart = 2048;
constexpr int32_t kRecipeBatch = 16384, kRecipePart = 1024;
// A recipe's ingredients are looked up this many recipes ahead of its sum:
// the look-ups land all over a table larger than the caches.
constexpr int32_t kLookAhead = 4;

// A hint that p is to be read soon. GCC drops a loop that does nothing but
// __builtin_prefetch as a loop without effect, so on x86 the instruction.
inline void fetchSoon(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

// A pass's seen() as a batch visitor, for the records of the table (count
// of them); none without seen(), so that the pass needs no batches.
std::function<void(int32_t, int32_t, const uint8_t*)> inOrder(const RecordSeen& seen, size_t count, int recLen) {
    if (!seen) return {};
    return [&seen, count, recLen](int32_t first, int32_t n, const uint8_t* batch) {
        for (int32_t j = 0; j < n && size_t(first - 1 + j) < count; ++j) seen(first + j, batch + size_t(j) * size_t(recLen));
    };
}

} // namespace

void fetchRecipeCosts(const CostTables& t, const uint8_t* recipe) {
    for (int l = 0; l < kRecipeLines; ++l) {
        const int32_t num = stored<&Recipe::ingrNum>(recipe, l);
        if (num >= 1 && num <= t.ingredientCount()) fetchSoon(&t.ingredients[size_t(num - 1)]);
    }
}

void fetchMenuItemCosts(const CostTables& t, const uint8_t* item) {
    for (int l = 0; l < kMenuLines; ++l) {
        const int32_t num = stored<&MenuItem::lineNum>(item, l);
        if (num < 1) continue;
        if (stored<&MenuItem::lineSrc>(item, l) == kLineIngredient) {
            if (num <= t.ingredientCount()) fetchSoon(&t.ingredients[size_t(num - 1)]);
        } else if (num <= t.recipeCount()) {
            fetchSoon(&t.recipes[size_t(num - 1)]);
        }
    }
}

void buildIngredientTable(const uint8_t* image, size_t bytes, CostTables& t) {
    const size_t count = bytes / size_t(kIngredRecordLen);
    t.ingredients.assign(count, {0, RecordFault::FreeSlot});
    for (size_t i = 0; i < count; ++i) setIngredient(t, i, image + i * size_t(kIngredRecordLen));
    t.ingredientsMade = true;
    ++t.ingredientGeneration;
}

namespace {

void buildIngredientsFromFile(Files& files, CostTables& t, const RecordSeen& seen = {}) {
    // The table is as the file was when its stamp was taken: records added
    // during the pass are left for the next, as the stamp no longer holds.
    t.ingredientStamp = fileStampOf(files, kIngredFile);
    const size_t count = size_t(std::max(recordCount(files, kIngredFile, kIngredRecordLen), 0));
    t.ingredients.assign(count, {0, RecordFault::FreeSlot});
    const int32_t read = scanBatchesOnCores(
        files, kIngredFile, kIngredRecordLen, kIngredientBatch, kIngredientPart,
        [&](const RecordStretch& s) {
            const size_t from = size_t(s.first - 1), to = std::min(count, from + size_t(s.n));
            for (size_t i = from; i < to; ++i) setIngredient(t, i, s.bytes + (i - from) * size_t(kIngredRecordLen));
        },
        inOrder(seen, count, kIngredRecordLen));
    t.ingredients.resize(std::min(count, size_t(read)));
    t.ingredientsMade = true;
    ++t.ingredientGeneration;
}

} // namespace

namespace {

RecipeSum sumOf(const uint8_t* rec, CostingFiles& costing) {
    return ownNumberOf<Recipe>(rec) != 0 ? recipeSumOf(rec, costing) : freeRecipe();
}

} // namespace

void setOverlayIngredients(CostOverlay& o, std::span<const std::pair<int32_t, const uint8_t*>> records) {
    // As setIngredientCost would leave a table: no number below 1, and of
    // a number given twice the last.
    auto& v = o.ingredients;
    v.clear();
    v.reserve(records.size());
    for (const auto& [num, rec] : records)
        if (num >= 1) v.push_back({num, ingredientCostOf(rec)});
    std::stable_sort(v.begin(), v.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    size_t kept = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i + 1 < v.size() && v[i + 1].first == v[i].first) continue;
        v[kept++] = v[i];
    }
    v.resize(kept);
    o.ingredientIndex.make(v);
}

void buildRecipeTable(Files& files, CostTables& t, const RecordSeen& seen, CostOverlay* overlay,
                      const std::function<bool(const uint8_t* rec)>& again) {
    // As the file was at its stamp, as for the ingredients.
    t.recipeStamp = fileStampOf(files, kRecipeFile);
    const size_t count = size_t(std::max(recordCount(files, kRecipeFile, kRecipeRecordLen), 0));
    t.recipes.assign(count, RecipeSum{});
    // The sums with the overlay, by place in the batch; taken in file order
    // on this thread once the batch is done (the workers read only the
    // overlay's ingredients meanwhile).
    const bool both = overlay && again;
    std::vector<RecipeSum> sums(both ? size_t(kRecipeBatch) : 0);
    std::vector<uint8_t> summed(sums.size());
    if (both) {
        overlay->recipes.clear();
        overlay->recipeIndex = {};
    }
    const int32_t read = scanBatchesOnCores(
        files, kRecipeFile, kRecipeRecordLen, kRecipeBatch, kRecipePart,
        [&](const RecordStretch& s) {
            const size_t from = size_t(s.first - 1), to = std::min(count, from + size_t(s.n));
            CostingFiles costing(files, t);
            std::optional<CostingFiles> with;
            if (both) with.emplace(files, t, overlay);
            for (size_t i = from; i < to; ++i) {
                const uint8_t* rec = s.bytes + (i - from) * size_t(kRecipeRecordLen);
                if (i + kLookAhead < to) fetchRecipeCosts(t, rec + kLookAhead * size_t(kRecipeRecordLen));
                t.recipes[i] = sumOf(rec, costing);
                if (!both) continue;
                const size_t at = size_t(s.within) + (i - from);
                summed[at] = again(rec);
                if (summed[at]) sums[at] = sumOf(rec, *with);
            }
        },
        !seen && !both ? std::function<void(int32_t, int32_t, const uint8_t*)>{}
                       : [&](int32_t first, int32_t n, const uint8_t* batch) {
                             for (int32_t j = 0; j < n && size_t(first - 1 + j) < count; ++j) {
                                 if (both && summed[size_t(j)]) overlay->recipes.push_back({first + j, sums[size_t(j)]});
                                 if (seen) seen(first + j, batch + size_t(j) * size_t(kRecipeRecordLen));
                             }
                         });
    t.recipes.resize(std::min(count, size_t(read)));
    t.recipesMade = true;
    t.recipesFrom = t.ingredientGeneration;
    if (!both) return;
    while (!overlay->recipes.empty() && overlay->recipes.back().first > t.recipeCount()) overlay->recipes.pop_back();
    overlay->recipeIndex.make(overlay->recipes);
}

void costMenuItemsWith(Files& files, std::span<const CostSource> sources,
                       const std::function<bool(const uint8_t* rec)>& wanted,
                       const std::function<void(int32_t recNo, const uint8_t* rec, std::span<const float> totals)>& seen) {
    constexpr int32_t kPart = 256, kBatch = 16 * kPart;
    const size_t k = sources.size();
    std::vector<float> totals(size_t(kBatch) * k);
    std::vector<uint8_t> costed(static_cast<size_t>(kBatch));
    scanBatchesOnCores(
        files, kMenuFile, kMenuRecordLen, kBatch, kPart,
        [&](const RecordStretch& s) {
            std::vector<std::optional<CostingFiles>> costing(k);
            for (size_t c = 0; c < k; ++c) costing[c].emplace(files, *sources[c].tables, sources[c].overlay);
            for (int32_t j = 0; j < s.n; ++j) {
                const uint8_t* rec = s.bytes + size_t(j) * kMenuRecordLen;
                if (j + kLookAhead < s.n)
                    for (size_t c = 0; c < k; ++c)
                        if (c == 0 || sources[c].tables != sources[c - 1].tables)
                            fetchMenuItemCosts(*sources[c].tables, rec + kLookAhead * size_t(kMenuRecordLen));
                const size_t at = size_t(s.within + j);
                costed[at] = ownNumberOf<MenuItem>(rec) != 0 && wanted(rec);
                if (!costed[at]) continue;
                for (size_t c = 0; c < k; ++c) totals[at * k + c] = costMenuItem(rec, *costing[c]).total;
            }
        },
        [&](int32_t first, int32_t n, const uint8_t* batch) {
            for (int32_t j = 0; j < n; ++j) {
                const uint8_t* rec = batch + size_t(j) * kMenuRecordLen;
                if (ownNumberOf<MenuItem>(rec) == 0) continue;
                const std::span<const float> all(totals.data() + size_t(j) * k, costed[size_t(j)] ? k : 0);
                seen(first + j, rec, all);
            }
        });
}

void buildCostTables(Files& files, CostTables& t, bool recipes, const RecordSeen& ingredientSeen,
                     const RecordSeen& recipeSeen) {
    buildIngredientsFromFile(files, t, ingredientSeen);
    t.recipes.clear();
    t.recipesMade = false;
    if (recipes) buildRecipeTable(files, t, recipeSeen);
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
