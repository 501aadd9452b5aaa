// Writes that fail, through the whole program: each says so, none is
// announced as done, and the files keep what they held.
#include <gtest/gtest.h>

#include <functional>

#include "storage/settings.h"
#include "console/platform/printer.h"
#include "fixtures.h"
#include "support/fsfaults.h"
#include "support/harness.h"

namespace {

std::string sortedByDescription() {
    std::string s(54, '\0');
    s[0] = 12;
    return s;
}

} // namespace

TEST(FailedWrites, SaidAndNeverAnnouncedAsDone) {
    struct Case {
        const char* what;
        char section;         // the main menu choice
        const char* blocked;  // "" or a file (or ".") made immutable
        bool fullDisk;        // no file may grow past a few bytes
        std::function<void(HeadlessBackend&)> keys;
        const char* failure;
        const char* success;
    };
    // A new purchase cost for the first ingredient, saved.
    auto priceChange = [](HeadlessBackend& hb) {
        hb.key(kKeyEnter).key(kKeyCtrlHome);
        for (int i = 1; i < 10; ++i) hb.key(kKeyTab);
        hb.type("24.50").key(kKeyTab).key(kKeyF6);
    };
    const Case cases[] = {
        {"editing an ingredient", '1', "INGRED.DAT", false,
         [](HeadlessBackend& hb) { hb.key(kKeyEnter).key(kKeyCtrlHome).type("Dill").key(kKeyF6); },
         "NOT saved", "Ingredient saved."},
        {"a price change, history closed", '1', "PRICELOG.CSV", false, priceChange,
         "PRICELOG.CSV could not be written", "Ingredient saved."},
        {"a price change, record closed", '1', "INGRED.DAT", false, priceChange, "NOT saved",
         "Ingredient saved."},
        {"deleting an ingredient", '1', "INGRED.DAT", false,
         [](HeadlessBackend& hb) { hb.key(kKeyF4).type("y"); }, "could not be deleted", ""},
        {"changing the sort order", '1', "", true,
         [](HeadlessBackend& hb) { hb.key(kKeyF2).key(kKeyDown).key(kKeyEnter); },
         "sort order could not be saved", "DESCRIPTION           DEPT      VENDOR"},
        {"the export", '1', "", true, [](HeadlessBackend& hb) { hb.key(kKeyF8).type("y"); },
         "INGRED.TXT could not be written", "Ingredients were written"},
        {"sort order, directory closed to new files", '1', ".", false,
         [](HeadlessBackend& hb) { hb.key(kKeyF2).key(kKeyDown).key(kKeyEnter); },
         "sort order could not be saved", "DESCRIPTION           DEPT      VENDOR"},
        {"export, directory closed to new files", '1', ".", false,
         [](HeadlessBackend& hb) { hb.key(kKeyF8).type("y"); }, "INGRED.TXT could not be written",
         "Ingredients were written"},
        {"the print settings", '1', "", true,
         [](HeadlessBackend& hb) { hb.key(kKeyF10).key(kKeyF10); },
         "print settings could not be saved", ""},
        {"deleting a recipe", '2', "RECIPE.DAT", false,
         [](HeadlessBackend& hb) { hb.key(kKeyF4).type("y"); }, "The recipe could not be deleted",
         ""},
        {"the recipe print settings", '2', "", true,
         [](HeadlessBackend& hb) { hb.key(kKeyF10).key(kKeyF10); },
         "print settings could not be saved", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string ingredients = ingredientFileOf(3);
        dir.write("INGRED.DAT", ingredients);
        dir.write("SETUP.DAT", sortedByDescription());
        dir.write("INGRED.TXT", "old\r\n");
        dir.write("PRICELOG.CSV", "old history\n");
        const std::string recipes = fileOf(std::vector<RecipeBytes>{recipeUsing(1, "Stock", {})});
        dir.write("RECIPE.DAT", recipes);
        if (*c.blocked && !setImmutable(c.blocked, true)) {
            GTEST_SKIP() << "the file system keeps no immutable flag";
        }
        std::unique_ptr<FileSizeLimit> limit;
        if (c.fullDisk) limit = std::make_unique<FileSizeLimit>(40);
        Headless h;
        setPrinterPort(h.printers, 1, std::make_unique<MemoryPrinter>());
        Seen seen(h);
        h.hb.key(' ').type(std::string(1, c.section)).key(kKeyHome);
        c.keys(h.hb);
        h.hb.gapTicks(200).key(kKeyEsc);
        EXPECT_FALSE(h.runProgram()) << c.what;
        limit.reset();
        if (*c.blocked) setImmutable(c.blocked, false);
        setPrinterPort(h.printers, 1, nullptr);
        EXPECT_TRUE(seen.has(c.failure)) << c.what << "\n" << h.dump();
        if (*c.success) {
            EXPECT_FALSE(seen.has(c.success)) << c.what;
        }
        EXPECT_EQ(dir.read("INGRED.DAT"), ingredients) << c.what;
        EXPECT_EQ(dir.read("SETUP.DAT"), sortedByDescription()) << c.what;
        EXPECT_EQ(dir.read("INGRED.TXT"), "old\r\n") << c.what;
        EXPECT_EQ(dir.read("PRICELOG.CSV"), "old history\n") << c.what;
        EXPECT_EQ(dir.read("RECIPE.DAT"), recipes) << c.what;
    }
}
