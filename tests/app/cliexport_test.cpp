// The line exports, run as the built program: every byte of what they write
// for lines naming ingredients and recipes in use, deleted, beyond their
// file, with numbers no form allows and with texts that start alike.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "clirun.h"
#include "kitchen/records.h"
#include "support/costfiles.h"

using namespace clirun;

namespace {

// Encodes one ingredient record as raw bytes ready to be joined to others. The stored unit cost is
// set on its own and not worked out from the fixed cost, pack and yield fields, so a caller can
// give any value, even NaN.
std::string ingredientBytes(int32_t num, const std::string& descr, const std::string& dept,
                            const std::string& usedBy, double unitCost) {
    Ingredient in;
    in.descr = descr;
    in.dept = dept;
    in.usedBy = usedBy;
    in.packCnt = 1;
    in.cntPerPk = 1;
    in.yield = 100;
    in.purcCost = 1;
    in.ingrNum = num;
    in.unitCost = unitCost;
    IngredBytes b = encodeRecord(in);
    // The length is passed because a binary record can hold zero bytes, at which a conversion from
    // a plain C string would stop.
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Lets makeRecipe build the record from its shape, then sets the three texts before encoding, so
// that each exported text can be told from the others.
std::string recipeBytes(const RecipeShape& shape, const std::string& descr, const std::string& dept,
                        const std::string& usedBy) {
    Recipe r = makeRecipe(shape);
    r.descrip = descr;
    r.dept = dept;
    r.usedBy = usedBy;
    RecipeBytes b = encodeRecord(r);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Twenty ingredients (2 deleted, 3 with a unit cost that is no number, 18
// without texts), so that a recipe's lines reach past the first sixteen.
void writeLinesKitchen(const TempDir& dir) {
    const IngredBytes free = freeRecord<Ingredient>();
    // Records are found by their place in the file, so the free record has to stand second for
    // number 2 to read as deleted. The 0xA4 byte must come out as the UTF-8 pair C3 B1, and the
    // quotes doubled.
    std::string in = ingredientBytes(1, "Jalape\xA4o \"hot\"", "Grocery", "ounce", 1.25) +
                     std::string(reinterpret_cast<const char*>(free.data()), free.size()) +
                     ingredientBytes(3, "Salt", "Grocery", "pinch", std::nan(""));
    // Department and cost follow from the number, so a row that took its texts from the wrong
    // record shows: 17 is Produce at 0.17, 16 is Cans at 0.16. Only 17 is used by the can.
    for (int32_t i = 4; i <= 20; ++i)
        in += i == 18 ? ingredientBytes(i, "", "", "", 0.5)
                      : ingredientBytes(i, "Tomato paste " + std::to_string(i), i % 2 ? "Produce" : "Cans",
                                        i == 17 ? "can" : "ounce", 0.01 * i);
    dir.write(kIngredFile, in);
    const RecipeBytes freeRecipe = freeRecord<Recipe>();
    // Recipe 1 meets each outcome: 2 is deleted, 3 damaged, 99 missing, and 18 is sound but has
    // empty texts. Its sound lines come to 2.5 + 0.085 + 0.5 = 3.085; divided by 8 and by 90 %
    // that gives the 0.4285 the menu export shows.
    dir.write(kRecipeFile,
              recipeBytes({1, 8, 90, {{1, 2}, {2, 1}, {3, 1}, {17, 0.5f}, {99, 1}, {18, 1}}}, "Salsa", "Sauce", "quart") +
                  std::string(reinterpret_cast<const char*>(freeRecipe.data()), freeRecipe.size()) +
                  recipeBytes({3, 10, 100, {{20, 1}, {16, 2}}}, "Stock \"brown\"", "Soup", "litre"));
    // Each line is kind, number, quantity. Kinds 2 and 7 both come out as Recipe. Recipe 9 and
    // ingredient 21 lie beyond their files.
    MenuItem a = makeMenuItem(
        1, {{1, 1, 2}, {2, 1, 1}, {2, 2, 1}, {7, 3, 1}, {1, 17, 1}, {2, 9, 1}, {1, 2, 1}, {1, 21, 1}}, 12);
    a.descrip = "Taco plate";
    MenuItem soup = makeMenuItem(3, {{2, 3, 0.25f}, {1, 18, 1}}, 6);
    soup.descrip = "Soup";
    // The default item holds place 2 and gives no rows, so the export goes from item 1 to item 3.
    dir.write(kMenuFile, menuFile({a, MenuItem{}, soup}));
}

TEST(LineExports, EveryLineWithTheTextsOfWhatItNames) {
    TempDir dir;
    writeLinesKitchen(dir);
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    // Empty texts of a record that exists are written as quoted "", while those of a deleted or
    // missing one are left bare; the Salt row keeps its texts though its cost counts as 0. Numbers
    // are never quoted.
    const Case cases[] = {
        {{"export", "recipes", "--lines"},
         "\"Recipe\",\"Recipe description\",\"Line\",\"Ingredient\",\"Ingredient description\",\"Department\",\"Quantity\",\"Usage unit\",\"Unit cost\",\"Line cost\",\"Problem\"\n"
         "1,\"Salsa\",1,1,\"Jalape\xC3\xB1o \"\"hot\"\"\",\"Grocery\",2.00,\"ounce\",1.2500,2.5000,\"\"\n"
         "1,\"Salsa\",2,2,,,1.00,,0.0000,0.0000,\"deleted\"\n"
         "1,\"Salsa\",3,3,\"Salt\",\"Grocery\",1.00,\"pinch\",0.0000,0.0000,\"damaged\"\n"
         "1,\"Salsa\",4,17,\"Tomato paste 17\",\"Produce\",0.50,\"can\",0.1700,0.0850,\"\"\n"
         "1,\"Salsa\",5,99,,,1.00,,0.0000,0.0000,\"missing\"\n"
         "1,\"Salsa\",6,18,\"\",\"\",1.00,\"\",0.5000,0.5000,\"\"\n"
         "3,\"Stock \"\"brown\"\"\",1,20,\"Tomato paste 20\",\"Cans\",1.00,\"ounce\",0.2000,0.2000,\"\"\n"
         "3,\"Stock \"\"brown\"\"\",2,16,\"Tomato paste 16\",\"Cans\",2.00,\"ounce\",0.1600,0.3200,\"\"\n"},
        {{"export", "menu", "--lines"},
         "\"Menu item\",\"Menu item description\",\"Line\",\"Source\",\"Number\",\"Description\",\"Department\",\"Quantity\",\"Usage unit\",\"Unit cost\",\"Line cost\",\"Problem\"\n"
         "1,\"Taco plate\",1,\"Ingredient\",1,\"Jalape\xC3\xB1o \"\"hot\"\"\",\"Grocery\",2.00,\"ounce\",1.2500,2.5000,\"\"\n"
         "1,\"Taco plate\",2,\"Recipe\",1,\"Salsa\",\"Sauce\",1.00,\"quart\",0.4285,0.4285,\"\"\n"
         "1,\"Taco plate\",3,\"Recipe\",2,,,1.00,,0.0000,0.0000,\"deleted\"\n"
         "1,\"Taco plate\",4,\"Recipe\",3,\"Stock \"\"brown\"\"\",\"Soup\",1.00,\"litre\",0.0520,0.0520,\"\"\n"
         "1,\"Taco plate\",5,\"Ingredient\",17,\"Tomato paste 17\",\"Produce\",1.00,\"can\",0.1700,0.1700,\"\"\n"
         "1,\"Taco plate\",6,\"Recipe\",9,,,1.00,,0.0000,0.0000,\"missing\"\n"
         "1,\"Taco plate\",7,\"Ingredient\",2,,,1.00,,0.0000,0.0000,\"deleted\"\n"
         "1,\"Taco plate\",8,\"Ingredient\",21,,,1.00,,0.0000,0.0000,\"missing\"\n"
         "3,\"Soup\",1,\"Recipe\",3,\"Stock \"\"brown\"\"\",\"Soup\",0.25,\"litre\",0.0520,0.0130,\"\"\n"
         "3,\"Soup\",2,\"Ingredient\",18,\"\",\"\",1.00,\"\",0.5000,0.5000,\"\"\n"},
    };
    for (const Case& c : cases) {
        ProcessRun r = zarvo(c.args);
        // Problem lines make the exit status 1, yet every row is still written.
        EXPECT_EQ(r.status, 1) << c.args[1];
        EXPECT_EQ(r.out, c.out) << c.args[1];
    }
}

// More recipes than one batch of the export's parts: rows and notes still
// come in file order, each once.
TEST(LineExports, ManyRecordsKeepTheirOrder) {
    TempDir dir;
    dir.write(kIngredFile, ingredientBytes(1, "Salt", "Grocery", "pinch", 0.1));
    constexpr int32_t kRecipes = 5000;
    std::vector<RecipeShape> recipes;
    // Every third recipe names the ingredient of its own number, from 3 up, which the one-record
    // file lacks; the others name Salt. So 1666 of the 5000 recipes have a problem to be noted.
    for (int32_t r = 1; r <= kRecipes; ++r) recipes.push_back({r, 10, 100, {{r % 3 ? 1 : r, 1}}});
    dir.write(kRecipeFile, recipeFile(recipes));
    ProcessRun run = zarvo({"export", "recipes", "--lines"});
    EXPECT_EQ(run.status, 1);
    Table t = parseCsv(run.out);
    // One row for each recipe and the heading, which is row 0, so recipe r is in row r. The
    // assertion stops the test before the loop could reach past the table.
    ASSERT_EQ(t.size(), size_t(kRecipes) + 1);
    size_t said = 0;
    for (int32_t r = 1; r <= kRecipes; ++r) {
        ASSERT_EQ(cell(t, size_t(r), "Recipe"), std::to_string(r));
        if (r % 3) continue;
        const std::string note = "recipe " + std::to_string(r) + " \"Recipe " + std::to_string(r) + "\", line 1";
        // The search starts after the previous note, so a note written out of order is not found.
        // The quote after the number keeps recipe 3 from matching recipe 30.
        const size_t at = run.err.find(note, said);
        ASSERT_NE(at, std::string::npos) << note;
        said = at + note.size();
    }
}

} // namespace
