// Writes that fail, through the whole program: each says so, none is
// announced as done, and the files keep what they held.
#include <gtest/gtest.h>

#include <functional>

#include "storage/kitchenlock.h"
#include "storage/settings.h"
#include "console/platform/printer.h"
#include "fixtures.h"
#include "support/fsfaults.h"
#include "support/harness.h"

namespace {

// Byte 0 of the 54-byte settings record is the ingredient sort order, and 12 stands for by
// description. The other settings are left at zero.
std::string sortedByDescription() {
    std::string s(54, '\0');
    s[0] = 12;
    return s;
}

struct Case {
    const char* what;
    char section;         // the main menu choice
    const char* blocked;  // "" or a file (or ".") made immutable
    bool fullDisk;        // no file may grow past a few bytes
    std::function<void(HeadlessBackend&)> keys;
    const char* failure;
    const char* success;
};

// Every kind of save the screens make, each with what it says when the
// write fails and when it is done.
std::vector<Case> saves() {
    // A new purchase cost for the first ingredient, saved.
    auto priceChange = [](HeadlessBackend& hb) {
        hb.key(kKeyEnter).key(kKeyCtrlHome);
        for (int i = 1; i < 10; ++i) hb.key(kKeyTab);
        hb.type("24.50").key(kKeyTab).key(kKeyF6);
    };
    return {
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
}

// The kitchen the saves are tried on, and a check that it is unchanged.
struct Kitchen {
    const std::string ingredients = ingredientFileOf(3);
    const std::string recipes = fileOf(std::vector<RecipeBytes>{recipeUsing(1, "Stock", {})});
    explicit Kitchen(const TempDir& dir) {
        dir.write("INGRED.DAT", ingredients);
        dir.write("SETUP.DAT", sortedByDescription());
        dir.write("INGRED.TXT", "old\r\n");
        dir.write("PRICELOG.CSV", "old history\n");
        dir.write("RECIPE.DAT", recipes);
    }
    void expectUnchanged(const TempDir& dir, const char* what) const {
        EXPECT_EQ(dir.read("INGRED.DAT"), ingredients) << what;
        EXPECT_EQ(dir.read("SETUP.DAT"), sortedByDescription()) << what;
        EXPECT_EQ(dir.read("INGRED.TXT"), "old\r\n") << what;
        EXPECT_EQ(dir.read("PRICELOG.CSV"), "old history\n") << what;
        EXPECT_EQ(dir.read("RECIPE.DAT"), recipes) << what;
    }
};

} // namespace

TEST(FailedWrites, SaidAndNeverAnnouncedAsDone) {
    for (const auto& c : saves()) {
        TempDir dir;
        Kitchen kitchen(dir);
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
        kitchen.expectUnchanged(dir, c.what);
    }
}

// A second copy on a kitchen another holds: once, after the title, it says
// who holds it; then every save is refused with a notice saying it is
// read-only and nothing is written, and the holder keeps the kitchen.
TEST(ReadOnlyCopy, SaysWhoHoldsTheKitchenAndSavesNothing) {
    for (const auto& c : saves()) {
        TempDir dir;
        Kitchen kitchen(dir);
        Disk otherCopy;
        KitchenLock other;
        KitchenHolder h;
        ASSERT_EQ(takeKitchen(otherCopy.files, other, "the full-screen program", "2027-01-04 09:30", h),
                  KitchenTake::Held);
        const std::string held = dir.read("ZARVO.LCK");
        Headless head;
        setPrinterPort(head.printers, 1, std::make_unique<MemoryPrinter>());
        Seen seen(head);
        head.hb.key(' ').key(' ').type(std::string(1, c.section)).key(kKeyHome);
        c.keys(head.hb);
        head.hb.gapTicks(200).key(kKeyEsc);
        EXPECT_FALSE(head.runProgram()) << c.what;
        setPrinterPort(head.printers, 1, nullptr);
        std::string words; // the screens' text, blanks and frames run together
        for (char ch : seen.all) {
            const bool letter = ch > ' ' && uint8_t(ch) < 0x80;
            if (letter || (!words.empty() && words.back() != ' ')) words += letter ? ch : ' ';
        }
        EXPECT_NE(words.find("This kitchen is in use by the full-screen program (process " +
                             std::to_string(getpid()) + " of "), std::string::npos) << c.what << "\n" << words;
        EXPECT_NE(words.find("since 2027-01-04 09:30). This copy is read-only: nothing can be saved in it."),
                  std::string::npos) << c.what;
        EXPECT_EQ(head.dump().find("read-only"), std::string::npos) << c.what; // said once, then gone
        // The refusal says why, not that a file could not be written.
        EXPECT_TRUE(seen.has("This copy is read-only: the kitchen is"))
            << c.what << "\n" << head.dump();
        EXPECT_FALSE(seen.has(c.failure)) << c.what;
        if (*c.success) {
            EXPECT_FALSE(seen.has(c.success)) << c.what;
        }
        kitchen.expectUnchanged(dir, c.what);
        EXPECT_EQ(dir.read("ZARVO.LCK"), held) << c.what;
        releaseKitchen(otherCopy.files, other);
    }
}
