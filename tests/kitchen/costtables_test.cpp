// Cost tables against the record-by-record costing, on generated kitchens
// with free slots, lines naming what is not there, numbers no form allows
// and bytes after the last whole record; and kept tables told of saves.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "kitchen/costing.h"
#include "kitchen/costtables.h"
#include "kitchen/records.h"
#include "support/costfiles.h"

namespace {

// Turns a float or double into its bit pattern for comparison. Plain equality would fail on two
// identical NaNs, which the damaged kitchens do contain, and would let 0.0 pass for -0.0.
template <class T> auto bits(T v) {
    if constexpr (sizeof(T) == 8) return std::bit_cast<uint64_t>(v);
    else return std::bit_cast<uint32_t>(v);
}

// Describes one generated kitchen. The rates are chances and not strides: a freeEvery of 4 makes
// each record a free slot with a chance of one in four. The same seed gives the same kitchen
// again.
struct KitchenShape {
    const char* what;
    int ingredients, recipes, items;
    unsigned seed;
    int freeEvery;   // every n-th record a free slot (0: none)
    int strayEvery;  // every n-th line names a number beyond its file or a free slot
    int damageEvery; // every n-th number stored is one no form allows
    bool tail;       // bytes after the last whole record of every file
};

// The three strings are the file images. The menu is also kept as structs, one for each record
// including free slots, so menu[i] is record i + 1.
struct Kitchen {
    std::string ingredients, recipes, items;
    std::vector<MenuItem> menu;
};

// Picks one of six odd quantities. 3e38f is close to the largest float, so multiplying or adding
// it can overflow to infinity.
float damaged(std::mt19937& rng) {
    const float odd[] = {NAN, INFINITY, -1.0f, 3e38f, blankSingle(), 1e-30f};
    return odd[rng() % 6];
}

Kitchen generate(const KitchenShape& s) {
    std::mt19937 rng(s.seed);
    // A rate of 0 returns before a number is drawn, so switching a kind of fault off also changes
    // the random sequence that follows.
    auto every = [&](int n) { return n > 0 && int(rng() % unsigned(n)) == 0; };
    // Gives a number from 1 to count, which may still be a free slot, or 1 when the file has no
    // records.
    auto pick = [&](int count) { return count > 0 ? int32_t(rng() % unsigned(count)) + 1 : int32_t(1); };
    // Gives count + 1 to count + 5, or 0, -1 or -2. For a file of 70 that is 71 to 75 at the upper
    // end.
    auto stray = [&](int count) { return rng() % 2 ? int32_t(count + 1 + int(rng() % 5)) : int32_t(-int(rng() % 3)); };
    Kitchen k;
    for (int i = 1; i <= s.ingredients; ++i) {
        Ingredient in;
        // A skipped record keeps the number 0, which makes the encoding step below write a free
        // slot. The slot has to be written all the same, because a record is found by its position
        // in the file.
        if (!every(s.freeEvery)) {
            in.descr = "Ingredient " + std::to_string(i);
            in.ingrNum = i;
            // These ranges keep the three divisors above zero: pack 1 to 12, count 1 to 24, yield
            // 50 to 100. The unit cost thus follows the formula unless the damage step replaces
            // it.
            in.packCnt = float(1 + rng() % 12);
            in.cntPerPk = float(1 + rng() % 24);
            in.yield = float(50 + rng() % 51);
            in.purcCost = double(rng() % 99990) / 100;
            in.unitCost = ingredientUnitCost(in.purcCost, in.packCnt, in.cntPerPk, in.yield);
            if (every(s.damageEvery)) in.unitCost = rng() % 2 ? NAN : -5.0;
        }
        IngredBytes b = in.ingrNum ? encodeRecord(in) : freeRecord<Ingredient>();
        k.ingredients.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    for (int r = 1; r <= s.recipes; ++r) {
        Recipe rec;
        if (!every(s.freeEvery)) {
            rec.descrip = "Recipe " + std::to_string(r);
            rec.recipNum = r;
            // Quantities are quarters from 0 to 99.75 and yields whole percents from 0 to 100, so
            // zero occurs in sound kitchens too.
            rec.qty = every(s.damageEvery) ? damaged(rng) : float(rng() % 400) / 4;
            rec.yield = every(s.damageEvery) ? damaged(rng) : float(rng() % 101);
            const int lines = int(rng() % (kRecipeLines + 1));
            for (int l = 0; l < lines; ++l) {
                // A gap now and then: readers walk every slot.
                if (l > 0 && every(9)) continue;
                rec.ingrNum[size_t(l)] = every(s.strayEvery) ? stray(s.ingredients) : pick(s.ingredients);
                rec.ingrQty[size_t(l)] = every(s.damageEvery) ? damaged(rng) : float(rng() % 4000) / 16;
            }
        }
        RecipeBytes b = rec.recipNum ? encodeRecord(rec) : freeRecord<Recipe>();
        k.recipes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    for (int m = 1; m <= s.items; ++m) {
        MenuItem it;
        if (!every(s.freeEvery)) {
            it.descrip = "Item " + std::to_string(m);
            it.menuNum = m;
            it.currPrc = double(rng() % 3000) / 100;
            const int lines = int(rng() % (kMenuLines + 1));
            for (int l = 0; l < lines; ++l) {
                // About a third of the lines name ingredients. Of the others one in five carries
                // the source 7, and the number on such a line is drawn from the recipe range.
                const int16_t source = rng() % 3 == 0 ? kLineIngredient : int16_t(rng() % 5 == 0 ? 7 : kLineRecipe);
                const int count = source == kLineIngredient ? s.ingredients : s.recipes;
                it.lineSrc[size_t(l)] = source;
                // With no records to name, even a line that is not meant to be stray gets a stray
                // number.
                it.lineNum[size_t(l)] = every(s.strayEvery) || count == 0 ? stray(count) : pick(count);
                it.lineQty[size_t(l)] = every(s.damageEvery) ? damaged(rng) : float(rng() % 800) / 8;
            }
        }
        k.menu.push_back(it);
    }
    k.items = menuFile(k.menu);
    // Leaves an incomplete record at the end of each file. Record counts come from integer
    // division by the record length, so these bytes must not add a record.
    if (s.tail) {
        k.ingredients += "tail";
        k.recipes += std::string(100, 'x');
        k.items += "z";
    }
    return k;
}

// Other tests pick shapes by position: 2, 3 and 5 by index, and the last two by counting from the
// end. A new shape put in between would silently change what those tests run on.
const KitchenShape kShapes[] = {
    {"empty", 0, 0, 0, 1, 0, 0, 0, false},
    {"sound", 60, 40, 50, 2, 0, 0, 0, false},
    {"free slots", 80, 50, 60, 3, 4, 0, 0, false},
    {"stray lines", 70, 45, 60, 4, 0, 5, 0, false},
    {"damaged numbers", 50, 60, 70, 5, 0, 0, 6, false},
    {"all of it, and tails", 90, 70, 80, 6, 5, 6, 7, true},
    {"no ingredients", 0, 20, 20, 7, 3, 4, 5, false},
    // Several batches of recipes summed on all cores.
    {"many recipes", 400, 20000, 300, 8, 7, 11, 13, false},
    // Several batches of ingredients and of menu items.
    {"many ingredients and items", 40000, 3000, 9000, 9, 7, 11, 13, true},
};

void expectSameSum(const RecipeSum& a, const RecipeSum& b, const std::string& where) {
    EXPECT_EQ(bits(a.batch), bits(b.batch)) << where;
    EXPECT_EQ(bits(a.qty), bits(b.qty)) << where;
    EXPECT_EQ(bits(a.yield), bits(b.yield)) << where;
    EXPECT_EQ(a.broken, b.broken) << where;
    EXPECT_EQ(a.fault, b.fault) << where;
    // The damaged field is compared only when the fault says Damaged; under any other outcome the
    // two costings may leave it different.
    if (a.fault == RecordFault::Damaged) {
        EXPECT_EQ(a.damaged, b.damaged) << where;
    }
}

void expectSameItem(const MenuCost& a, const MenuCost& b, const std::string& where) {
    EXPECT_EQ(bits(a.total), bits(b.total)) << where;
    EXPECT_EQ(bits(a.totalDouble), bits(b.totalDouble)) << where;
    EXPECT_EQ(a.lines, b.lines) << where;
    EXPECT_EQ(a.broken, b.broken) << where;
    // Compares all the line slots, also those past the number of lines in use, so leftovers in
    // unused slots show up as differences.
    for (int i = 0; i < kMenuLines; ++i) {
        const MenuLineCost &x = a.line[size_t(i)], &y = b.line[size_t(i)];
        const std::string at = where + " line " + std::to_string(i + 1);
        EXPECT_EQ(bits(x.cost), bits(y.cost)) << at;
        EXPECT_EQ(bits(x.unitCost), bits(y.unitCost)) << at;
        EXPECT_EQ(x.fault, y.fault) << at;
        EXPECT_EQ(x.brokenInside, y.brokenInside) << at;
    }
}

// Every number a line could name, and every record, costed both ways.
void expectTablesMatchRecords(Files& files, const CostTables& t, const Kitchen& k, const std::string& what) {
    // Both costings read the same files, but the second is given the tables. Any difference
    // between them therefore comes from the tables.
    CostingFiles plain(files), tabled(files, t);
    const int32_t ingredients = int32_t(k.ingredients.size() / kIngredRecordLen);
    const int32_t recipes = int32_t(k.recipes.size() / kRecipeRecordLen);
    EXPECT_EQ(t.ingredientCount(), ingredients) << what;
    EXPECT_EQ(t.recipeCount(), recipes) << what;
    // Runs past both ends of the file, so zero, negative numbers and numbers just beyond the last
    // record are asked for as well; their faults must match too.
    for (int32_t n = -2; n <= ingredients + 3; ++n) {
        IngredientCost a = plain.ingredient(n), b = tabled.ingredient(n);
        EXPECT_EQ(bits(a.unitCost), bits(b.unitCost)) << what << " ingredient " << n;
        EXPECT_EQ(a.fault, b.fault) << what << " ingredient " << n;
    }
    for (int32_t n = -2; n <= recipes + 3; ++n)
        expectSameSum(plain.recipe(n), tabled.recipe(n), what + " recipe " + std::to_string(n));
    // Costs each recipe from its bytes in the image, where record n starts at n - 1 record
    // lengths. The image in k must therefore equal the file on disk when this is called.
    for (int32_t n = 1; n <= recipes; ++n) {
        const uint8_t* rec = reinterpret_cast<const uint8_t*>(k.recipes.data()) + size_t(n - 1) * kRecipeRecordLen;
        RecipeCost a = costRecipe(rec, plain), b = costRecipe(rec, tabled);
        EXPECT_EQ(bits(a.batch), bits(b.batch)) << what << " recipe " << n;
        EXPECT_EQ(bits(a.netUnitCost), bits(b.netUnitCost)) << what << " recipe " << n;
        EXPECT_EQ(a.broken, b.broken) << what << " recipe " << n;
    }
    for (const MenuItem& m : k.menu)
        expectSameItem(costMenuItem(m, plain), costMenuItem(m, tabled), what + " item " + std::to_string(m.menuNum));
}

void writeKitchen(TempDir& dir, const Kitchen& k) {
    dir.write(kIngredFile, k.ingredients);
    dir.write(kRecipeFile, k.recipes);
    dir.write(kMenuFile, k.items);
}

TEST(CostTables, EveryFigureAsTheRecordByRecordCosting) {
    for (const KitchenShape& s : kShapes) {
        Disk disk;
        TempDir dir;
        const Kitchen k = generate(s);
        writeKitchen(dir, k);
        // The tables are built from the files, so the kitchen has to be written before this call.
        const CostTables t = costTablesOf(disk.files);
        expectTablesMatchRecords(disk.files, t, k, s.what);
    }
}

// New costs for some ingredients beside a table: the recipe sums made in
// the same pass with and without them, and menu items costed on all cores
// by the table, the table with the overlay and a table made with the new
// costs put in, handed back in file order. The overlay answers bit for bit
// as that table does.
TEST(CostTables, AnOverlayCostsAsATableWithTheChangesPutIn) {
    // Takes the two large shapes, whose recipes, ingredients and menu items run to several
    // batches, so the order in which results come back is tested as well.
    for (const KitchenShape& shape : {kShapes[std::size(kShapes) - 2], kShapes[std::size(kShapes) - 1]}) {
        Disk disk;
        TempDir dir;
        const Kitchen k = generate(shape);
        writeKitchen(dir, k);
        const CostTables before = costTablesOf(disk.files);
        CostTables after = before;
        std::vector<IngredBytes> changes;
        std::vector<std::pair<int32_t, const uint8_t*>> records;
        // Indexed by ingredient number, so it has one element more than there are ingredients and
        // element 0 stays unused.
        std::vector<uint8_t> changed(size_t(before.ingredientCount()) + 1, 0);
        // Changes each fifth ingredient, counting down from the last: 40000, 39995 and so on in
        // the larger shape. Numbers divisible by 7 become free slots, so deletions are covered
        // along with new costs.
        for (int32_t n = before.ingredientCount(); n >= 1; n -= 5) {
            Ingredient in;
            in.descr = "Dearer";
            in.ingrNum = n;
            in.unitCost = 1.5 + n % 17;
            changes.push_back(n % 7 == 0 ? freeRecord<Ingredient>() : encodeRecord(in));
            changed[size_t(n)] = 1;
        }
        // A second loop, because records holds pointers into changes, and those may be taken only
        // once the vector has stopped growing. The number is worked out again from the index: i =
        // 1 gives the count less 5.
        for (size_t i = 0; i < changes.size(); ++i) {
            const int32_t n = before.ingredientCount() - 5 * int32_t(i);
            setIngredientCost(after, n, changes[i].data());
            records.push_back({n, changes[i].data()});
        }
        // The recipe sums copied from before still rest on the old costs, so they are made again
        // from the changed ones.
        buildRecipeTable(disk.files, after);

        CostOverlay overlay;
        setOverlayIngredients(overlay, records);
        // The recipe sums of t come from the buildRecipeTable call below, which fills t with the
        // old costs and the overlay with the new ones in one pass.
        CostTables t = costTablesOf(disk.files, false);
        auto usesChange = [&](const uint8_t* rec) {
            for (int l = 0; l < kRecipeLines; ++l) {
                // Stray lines can hold zero, negative numbers or numbers past the end, so the
                // range is checked before the number is used as an index.
                const int32_t n = stored<&Recipe::ingrNum>(rec, l);
                if (n >= 1 && size_t(n) < changed.size() && changed[size_t(n)]) return true;
            }
            return false;
        };
        std::vector<int32_t> seen, picked;
        buildRecipeTable(
            disk.files, t,
            [&](int32_t recNo, const uint8_t* rec) {
                seen.push_back(recNo);
                if (!usesChange(rec)) return;
                picked.push_back(recNo);
                // When a picked recipe is visited, its overlay sum must already be the last entry.
                // A failed ASSERT here leaves only the lambda, and the pass goes on.
                ASSERT_FALSE(overlay.recipes.empty()) << shape.what << " recipe " << recNo;
                EXPECT_EQ(overlay.recipes.back().first, recNo) << shape.what;
            },
            &overlay, usesChange);
        ASSERT_EQ(t.recipeCount(), before.recipeCount()) << shape.what;
        EXPECT_EQ(seen.size(), size_t(t.recipeCount())) << shape.what;
        EXPECT_FALSE(picked.empty()) << shape.what;
        // The sums in the table itself must equal those made before the changes, which shows that
        // no new cost leaked out of the overlay.
        for (int32_t n = 1; n <= t.recipeCount(); ++n)
            expectSameSum(t.recipe(n), before.recipe(n), std::string(shape.what) + " recipe " + std::to_string(n));
        ASSERT_EQ(overlay.recipes.size(), picked.size()) << shape.what;
        for (size_t i = 0; i < picked.size(); ++i) EXPECT_EQ(overlay.recipes[i].first, picked[i]) << shape.what;

        CostingFiles overlaid(disk.files, t, &overlay), made(disk.files, after);
        for (int32_t n = -2; n <= after.ingredientCount() + 3; ++n) {
            const IngredientCost a = overlaid.ingredient(n), b = made.ingredient(n);
            EXPECT_EQ(bits(a.unitCost), bits(b.unitCost)) << shape.what << " ingredient " << n;
            EXPECT_EQ(a.fault, b.fault) << shape.what << " ingredient " << n;
        }
        for (int32_t n = -2; n <= after.recipeCount() + 3; ++n)
            expectSameSum(overlaid.recipe(n), made.recipe(n), std::string(shape.what) + " recipe " + std::to_string(n));

        // The totals come back in this order: old costs, the table with the overlay, and the table
        // made with the changes. The last two must agree to the bit.
        const CostSource sources[] = {{&before, nullptr}, {&t, &overlay}, {&after, nullptr}};
        // Leaves out items whose number is divisible by 3. They are still handed back, but with no
        // totals.
        auto wanted = [](const uint8_t* rec) { return ownNumberOf<MenuItem>(rec) % 3 != 0; };
        std::vector<int32_t> items;
        costMenuItemsWith(disk.files, sources, wanted,
                          [&](int32_t recNo, const uint8_t* rec, std::span<const float> totals) {
                              items.push_back(recNo);
                              const MenuItem& m = k.menu[size_t(recNo - 1)];
                              ASSERT_EQ(ownNumberOf<MenuItem>(rec), m.menuNum);
                              // Stops this call when the count is wrong, since totals[1] and
                              // totals[2] are read further down.
                              ASSERT_EQ(totals.size(), wanted(rec) ? 3u : 0u) << "item " << recNo;
                              for (size_t c = 0; c < totals.size(); ++c) {
                                  // Costs the item again on its own with the same tables, as a
                                  // reference for the batched result.
                                  CostingFiles alone(disk.files, *sources[c].tables, sources[c].overlay);
                                  EXPECT_EQ(bits(totals[c]), bits(costMenuItem(m, alone).total))
                                      << shape.what << " item " << recNo << " source " << c;
                              }
                              if (!totals.empty()) {
                                  EXPECT_EQ(bits(totals[1]), bits(totals[2])) << "item " << recNo;
                              }
                          });
        std::vector<int32_t> inUse;
        for (const MenuItem& m : k.menu) {
            if (!m.menuNum) continue;
            inUse.push_back(m.menuNum);
            expectSameItem(costMenuItem(m, overlaid), costMenuItem(m, made),
                           std::string(shape.what) + " item " + std::to_string(m.menuNum));
        }
        // Checks two things at once: items arrive in file order, and free slots are not handed
        // back.
        EXPECT_EQ(items, inUse) << shape.what;
    }
}

TEST(CostTables, MissingFilesGiveEmptyTables) {
    Disk disk;
    TempDir dir;
    // No file has been written to the directory, so each lookup must answer OutOfRange from an
    // empty table.
    const CostTables t = costTablesOf(disk.files);
    EXPECT_EQ(t.ingredientCount(), 0);
    EXPECT_EQ(t.recipeCount(), 0);
    EXPECT_EQ(t.ingredient(1).fault, RecordFault::OutOfRange);
    EXPECT_EQ(t.recipe(1).fault, RecordFault::OutOfRange);
}

TEST(CostTables, IngredientsFromBytesHeldInMemory) {
    Disk disk;
    TempDir dir;
    const Kitchen k = generate(kShapes[5]);
    // INGRED.DAT is empty while the tables are built, so the ingredient costs can come only from
    // the memory image. The real file is written afterwards because the record-by-record costing
    // reads it.
    dir.write(kIngredFile, "");
    dir.write(kRecipeFile, k.recipes);
    CostTables t;
    buildIngredientTable(reinterpret_cast<const uint8_t*>(k.ingredients.data()), k.ingredients.size(), t);
    buildRecipeTable(disk.files, t);
    dir.write(kIngredFile, k.ingredients);
    expectTablesMatchRecords(disk.files, t, k, "from memory");
}

// A kept table after each kind of change stands as a table made afresh.
TEST(CostTables, KeptTablesFollowSavesAndChangesMadeElsewhere) {
    Disk disk;
    TempDir dir;
    Kitchen k = generate(kShapes[2]);
    dir.write(kIngredFile, k.ingredients);
    dir.write(kRecipeFile, k.recipes);
    CostTables kept = costTablesOf(disk.files);

    // Writes a record both to the image and to the file, so that the image can still serve as the
    // reference. A number past the end first extends the image with zeros: record 81 starts after
    // 80 record lengths.
    auto writeRecordAt = [&](const char* file, std::string& image, int len, int32_t num, const uint8_t* rec) {
        const size_t at = size_t(num - 1) * size_t(len);
        if (image.size() < at + size_t(len)) image.resize(at + size_t(len), '\0');
        image.replace(at, size_t(len), reinterpret_cast<const char*>(rec), size_t(len));
        const int h = openFile(disk.files, file);
        ASSERT_TRUE(writeRecord(disk.files, h, rec, num, len));
        closeFile(disk.files, h);
    };
    auto ingredient = [&](int32_t num, double unitCost) {
        Ingredient in;
        in.descr = "Saved";
        in.ingrNum = num;
        in.unitCost = unitCost;
        return encodeRecord(in);
    };
    auto recipe = [&](int32_t num, int32_t ingr) {
        Recipe r;
        r.descrip = "Saved";
        r.recipNum = num;
        r.qty = 10;
        r.yield = 90;
        r.ingrNum[0] = ingr;
        r.ingrQty[0] = 3;
        return encodeRecord(r);
    };
    // Counted once before the first step. The steps that add records refer to these counts, so
    // they must not follow the growing images.
    const int32_t ingredients = int32_t(k.ingredients.size() / kIngredRecordLen);
    const int32_t recipes = int32_t(k.recipes.size() / kRecipeRecordLen);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on one another, so their order matters. Recipe 2 is saved with the
    // ingredient added two steps after the first; once INGRED.DAT is replaced by a file of 70
    // records, that same number, 81, lies out of range.
    const Step steps[] = {
        {"an ingredient's cost saved",
         [&] {
             IngredBytes b = ingredient(3, 7.25);
             writeRecordAt(kIngredFile, k.ingredients, kIngredRecordLen, 3, b.data());
             noteIngredientWritten(disk.files, kept, 3, b.data());
         }},
        {"an ingredient deleted",
         [&] {
             IngredBytes b = freeRecord<Ingredient>();
             writeRecordAt(kIngredFile, k.ingredients, kIngredRecordLen, 5, b.data());
             noteIngredientWritten(disk.files, kept, 5, b.data());
         }},
        {"an ingredient added at the end",
         [&] {
             IngredBytes b = ingredient(ingredients + 1, 0.5);
             writeRecordAt(kIngredFile, k.ingredients, kIngredRecordLen, ingredients + 1, b.data());
             noteIngredientWritten(disk.files, kept, ingredients + 1, b.data());
         }},
        {"a recipe saved",
         [&] {
             RecipeBytes b = recipe(2, ingredients + 1);
             writeRecordAt(kRecipeFile, k.recipes, kRecipeRecordLen, 2, b.data());
             noteRecipeWritten(disk.files, kept, 2, b.data());
         }},
        {"a recipe added at the end",
         [&] {
             RecipeBytes b = recipe(recipes + 1, 3);
             writeRecordAt(kRecipeFile, k.recipes, kRecipeRecordLen, recipes + 1, b.data());
             noteRecipeWritten(disk.files, kept, recipes + 1, b.data());
         }},
        {"a recipe deleted",
         [&] {
             RecipeBytes b = freeRecord<Recipe>();
             writeRecordAt(kRecipeFile, k.recipes, kRecipeRecordLen, 1, b.data());
             noteRecipeWritten(disk.files, kept, 1, b.data());
         }},
        {"INGRED.DAT replaced by someone else",
         [&] {
             // No note call follows this write, nor the one in the last step: currentCostTables
             // has to notice the change from the file itself. Both changes alter the file size.
             k.ingredients = generate(kShapes[3]).ingredients;
             dir.write(kIngredFile, k.ingredients);
         }},
        // Within one tick of the clock a change of the same size would pass
        // unseen: tables are kept only by the program that holds the kitchen.
        {"RECIPE.DAT added to by someone else",
         [&] {
             RecipeBytes b = recipe(recipes + 2, 2);
             writeRecordAt(kRecipeFile, k.recipes, kRecipeRecordLen, recipes + 2, b.data());
         }},
    };
    for (const Step& s : steps) {
        s.change();
        // Compares after each step and not just at the end, so a failure names the change that
        // caused it, and kept goes on to the next step as it was brought up to date.
        expectTablesMatchRecords(disk.files, currentCostTables(disk.files, kept), k, s.what);
    }
}

// A recipe is summed again only when an ingredient's cost did change.
TEST(CostTables, IngredientSavedWithTheSameCostKeepsTheSums) {
    Disk disk;
    TempDir dir;
    dir.write(kIngredFile, costedIngredientFile({1.25, 0.10}));
    // The recipe uses both ingredients, so a real change to the cost of ingredient 1 would matter
    // to its sum.
    dir.write(kRecipeFile, recipeFile({{1, 10, 95, {{1, 2}, {2, 3}}}}));
    CostTables kept = costTablesOf(disk.files);
    const uint64_t generation = kept.ingredientGeneration;
    // A file of one record with the cost 1.25 has the same contents as the first record already
    // stored, so this is a save that changes no cost.
    const std::string same = costedIngredientFile({1.25});
    const int h = openFile(disk.files, kIngredFile);
    ASSERT_TRUE(writeRecord(disk.files, h, same.data(), 1, kIngredRecordLen));
    closeFile(disk.files, h);
    noteIngredientWritten(disk.files, kept, 1, reinterpret_cast<const uint8_t*>(same.data()));
    EXPECT_EQ(kept.ingredientGeneration, generation);
    currentCostTables(disk.files, kept);
    // The sums must still be marked as made from the first generation, even after the tables have
    // been asked to bring themselves up to date.
    EXPECT_EQ(kept.recipesFrom, generation);
}

} // namespace
