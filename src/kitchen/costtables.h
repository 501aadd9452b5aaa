// Cost tables: the two things costing asks of the kitchen (an ingredient's
// unit cost, a recipe line's sum of its recipe), worked out for every record
// at once. One pass over INGRED.DAT gives every ingredient's UNITCOST; one
// over RECIPE.DAT then sums every recipe from those, with the same functions
// the record-by-record costing uses, so every figure comes out bit for bit
// the same. Each pass reads its file in stretches, each read and worked on
// a core of its own. A pass over many menu items or a mix then costs
// each item from its own record alone: memory holds figures, never records.
//
// The tables know what they were made from (each file's size and change
// time). A command or a read-only copy builds them for one pass; the program
// that holds the kitchen keeps them for the run and tells them of its own
// saves: a recipe saved is summed again at once, an ingredient saved changes
// its unit cost and moves the ingredient generation on, and the recipe sums
// made from an older generation are summed again - lazily, in one pass over
// RECIPE.DAT, the next time a sum is asked for. A file changed in any other
// way (its size or change time differs) has its table made anew.
#pragma once
#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "console/platform/files.h"
#include "kitchen/costing.h"

struct CostTables {
    // By record number from 1 (at index num - 1).
    // UNITCOST as stored (0 for a free slot) beside its fault, None or
    // FreeSlot: one look-up reads one place.
    std::vector<IngredientCost> ingredients;
    std::vector<RecipeSum> recipes;

    bool ingredientsMade = false, recipesMade = false;
    uint64_t ingredientGeneration = 0; // moves on with every change of a unit cost
    uint64_t recipesFrom = 0;          // the generation the sums were made from
    FileStamp ingredientStamp, recipeStamp;

    int32_t ingredientCount() const { return int32_t(ingredients.size()); }
    int32_t recipeCount() const { return int32_t(recipes.size()); }
    // As CostingFiles reads them from the files. Inline: costing asks one
    // for every line it sums.
    IngredientCost ingredient(int32_t num) const {
        if (num < 1 || num > ingredientCount()) return {0, RecordFault::OutOfRange};
        return ingredients[size_t(num - 1)];
    }
    RecipeSum recipe(int32_t num) const {
        if (num < 1 || num > recipeCount()) {
            RecipeSum s;
            s.fault = RecordFault::OutOfRange;
            return s;
        }
        return recipes[size_t(num - 1)];
    }
};

// ---- Made in one pass ----------------------------------------------------------

// Every record of a file as a pass reads it, in file order, free slots too.
using RecordSeen = std::function<void(int32_t recNo, const uint8_t* rec)>;

// Both tables from the files as they are now; without recipes only the
// ingredients' (for passes over recipes, which sum them themselves). What a
// caller keeps of the records (the texts its lines show) it takes from the
// same passes, by ingredientSeen and recipeSeen.
void buildCostTables(Files& files, CostTables& t, bool recipes = true, const RecordSeen& ingredientSeen = {},
                     const RecordSeen& recipeSeen = {});
CostTables costTablesOf(Files& files, bool recipes = true);
// The ingredient table from INGRED.DAT's bytes held in memory (records not
// yet written); the recipe sums then from RECIPE.DAT over it.
void buildIngredientTable(const uint8_t* image, size_t bytes, CostTables& t);

// ---- Costs beside a table --------------------------------------------------------

// Which numbers a sorted list holds, and at what place: a bit per number
// and, for each word of bits, the entries before it. A look-up is a test of
// one bit, with no search.
struct NumberIndex {
    std::vector<uint64_t> bits;
    std::vector<uint32_t> before;
    template <class Entry> void make(const std::vector<Entry>& sorted) {
        bits.assign(sorted.empty() ? 0 : size_t(sorted.back().first) / 64 + 1, 0);
        before.assign(bits.size(), 0);
        for (const Entry& e : sorted) bits[size_t(e.first) / 64] |= uint64_t(1) << (e.first % 64);
        uint32_t n = 0;
        for (size_t w = 0; w < bits.size(); ++w) {
            before[w] = n;
            n += uint32_t(std::popcount(bits[w]));
        }
    }
    // Its place in the list, or -1.
    int64_t place(int32_t num) const {
        const size_t w = size_t(num) / 64;
        if (num < 0 || w >= bits.size()) return -1;
        const uint64_t bit = uint64_t(1) << (num % 64);
        if (!(bits[w] & bit)) return -1;
        return int64_t(before[w]) + std::popcount(bits[w] & (bit - 1));
    }
};

// A few costs that differ from a table's (the new unit costs of an import
// and the sums of the recipes that use them), sorted by number: costing
// given a table with one answers from it first, from the table otherwise.
// Two sets of costs in a handful of entries, not two tables. Its entries
// are set by the functions below, which index them.
struct CostOverlay {
    std::vector<std::pair<int32_t, IngredientCost>> ingredients;
    std::vector<std::pair<int32_t, RecipeSum>> recipes;
    NumberIndex ingredientIndex, recipeIndex;
    const IngredientCost* ingredient(int32_t num) const {
        const int64_t at = ingredientIndex.place(num);
        return at < 0 ? nullptr : &ingredients[size_t(at)].second;
    }
    const RecipeSum* recipe(int32_t num) const {
        const int64_t at = recipeIndex.place(num);
        return at < 0 ? nullptr : &recipes[size_t(at)].second;
    }
};
// The overlay's ingredient costs from the records as they will be, in any
// order, as setIngredientCost would put them into a table.
void setOverlayIngredients(CostOverlay& o, std::span<const std::pair<int32_t, const uint8_t*>> records);

// What a pass costs with: a table, and an overlay over it or none.
struct CostSource {
    const CostTables* tables = nullptr;
    const CostOverlay* overlay = nullptr;
};

// The recipe sums from RECIPE.DAT over the table's ingredient costs, in one
// pass; seen(recNo, record) gets every record in file order. With an
// overlay, the recipes again(record) picks (asked on all cores) are summed in
// the same pass with its ingredient costs too, and their sums become its
// recipes, in file order: a picked record's is the last of them by the
// time seen() gets the record.
void buildRecipeTable(Files& files, CostTables& t, const RecordSeen& seen = {}, CostOverlay* overlay = nullptr,
                      const std::function<bool(const uint8_t* rec)>& again = {});
// Ingredient num as the record rec now holds it (in memory, not yet
// written); the generation moves on when its cost changed.
void setIngredientCost(CostTables& t, int32_t num, const uint8_t* rec);

// The menu items in use in file order, a batch at a time: each one wanted(rec)
// picks is costed with every source given, on all cores; then seen(recNo,
// rec, totals) gets every item in use on the calling thread, in file order,
// with its total food cost T by each source (empty when not wanted).
void costMenuItemsWith(Files& files, std::span<const CostSource> sources,
                       const std::function<bool(const uint8_t* rec)>& wanted,
                       const std::function<void(int32_t recNo, const uint8_t* rec, std::span<const float> totals)>& seen);

// Hints that the costs a recipe's lines (or a menu item's) look up are to
// be read soon: for passes that cost records in an order of their own, a
// few records before each is costed, as the look-ups land all over tables
// larger than the caches.
void fetchRecipeCosts(const CostTables& t, const uint8_t* recipe);
void fetchMenuItemCosts(const CostTables& t, const uint8_t* item);

// ---- Kept for a run ------------------------------------------------------------

// Brings kept tables up to date: a table whose file changed behind them is
// made anew, recipe sums of an older ingredient generation are summed again.
// Returns t.
CostTables& currentCostTables(Files& files, CostTables& t, bool recipes = true);

// What a save of this program did, with the record as now written (a free
// slot after a delete); the file's new stamp is taken, so the change is not
// mistaken for someone else's. Tables not yet made are left alone.
void noteIngredientWritten(Files& files, CostTables& t, int32_t num, const uint8_t* rec);
void noteRecipeWritten(Files& files, CostTables& t, int32_t num, const uint8_t* rec);
