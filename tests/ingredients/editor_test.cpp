/*
 * Plays keystrokes into the ingredient form and then reads the saved record byte by byte, so the
 * tests pin the file layout as well as the screen. A record is 257 bytes, with the purchase cost
 * at 76, the cost date at 84, the ingredient number at 245 and the unit cost at 249. Each test
 * sets up its directory, queues the script and runs the program or the catalogue once per case; a
 * script that ends without Esc leaves the form up for the screen checks. The failing-save test
 * also changes limits of the whole process and has to put them back.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "ingredients/ingrlist.h"
#include "kitchen/pricelog.h"
#include "storage/bytes.h"
#include "support/harness.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// n counts from 1. A record that begins right at the end of the file comes back empty and one
// further out throws, so a test that reads fixed offsets relies on the slot having been written.
std::string recordOf(const TempDir& dir, int n) {
    return dir.read("INGRED.DAT").substr(size_t(n - 1) * 257, 257);
}
// Borrows the string's memory. With a temporary, as in bytes(recordOf(dir, 2)), the pointer lasts
// only to the end of that full expression.
const uint8_t* bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// From wherever the form's cursor was left to the purchase cost field.
void toPurchaseCost(Headless& h) {
    h.hb.key(kKeyCtrlHome);
    // The purchase cost is the tenth field, hence nine tabs from the first.
    for (int i = 1; i < 10; ++i) h.hb.key(kKeyTab);
}

std::string fileOrder() {
    std::string s(54, '\0');
    s[0] = 1;
    return s;
}

} // namespace

// Without INGRED.DAT the program asks whether to define the first ingredient, and "y" opens the
// form. Every field is then checked at its place in the record, so a shifted or resized field
// fails here.
TEST(IngredientEditor, DefineFromTheEmptyFileQuestion) {
    TempDir dir;
    Headless h;
    h.hb.key(' ').type("1").type("y");
    h.hb.type("Tomatoes, diced")
        .key(kKeyTab)
        .type("Sysco")
        .key(kKeyTab)
        .type("Grocery")
        .key(kKeyTab);
    h.hb.type("Case").key(kKeyTab).type("#10 can"); // a full field moves on by itself
    // The seven characters of "#10 can" filled the pack unit, so the 6 lands in the pack count
    // without a tab. A tab there would push each later value one field on.
    h.hb.type("6").key(kKeyTab).type("cup").key(kKeyTab).type("12").key(kKeyTab).type("90").key(
        kKeyTab);
    h.hb.type("30.00").key(kKeyTab).key(kKeyF6);
    EXPECT_FALSE(h.runProgram());
    EXPECT_EQ(h.text(12, 16, 23), "cup(S) PER #10 can     ") << h.dump();
    std::string rec = recordOf(dir, 1);
    // The reads below go as far as byte 257, so a short record has to stop the test first.
    ASSERT_EQ(rec.size(), 257u);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(rec.data());
    EXPECT_EQ(getText(p, 25), padTo("Tomatoes, diced", 25));
    EXPECT_EQ(getText(p + 25, 10), padTo("Sysco", 10));
    EXPECT_EQ(getText(p + 35, 8), padTo("Grocery", 8));
    EXPECT_EQ(getText(p + 43, 7), padTo("Case", 7));
    EXPECT_EQ(getText(p + 50, 7), "#10 can");
    EXPECT_EQ(getF32(p + 57), 6.0f);
    EXPECT_EQ(getText(p + 61, 7), padTo("cup", 7));
    EXPECT_EQ(getF32(p + 68), 12.0f);
    EXPECT_EQ(getF32(p + 72), 90.0f);
    EXPECT_EQ(getF64(p + 76), 30.0);
    // Days are counted with 1980-01-01 as day 1, which makes 2026-03-16 day 16877.
    EXPECT_EQ(getI16(p + 84), 16876 + 1); // 03-16-2026, the headless day
    // Three notes of 53 characters fill bytes 86 to 244, stored as blanks when nothing is typed.
    EXPECT_EQ(getText(p + 86, 53 * 3), std::string(159, ' '));
    EXPECT_EQ(getI32(p + 245), 1);
    // The cost is divided by packs, by units per pack and by the yield as a fraction: 30 / 6 / 12
    // / 0.9 is about 0.463 per cup.
    EXPECT_DOUBLE_EQ(getF64(p + 249), 30.0 / 6 / 12 / 0.9);
}

TEST(IngredientEditor, NewIngredientTakesTheFirstFreeSlot) {
    struct Case {
        bool deleteSecond;
        int slot;
    };
    for (const Case c : {Case{true, 2}, Case{false, 4}}) {
        TempDir dir;
        std::vector<Ingredient> list{sampleIngredient(1, "Apple"), sampleIngredient(2, "Beet"),
                                     sampleIngredient(3, "Corn")};
        // A decoded free record stands for a deleted ingredient, leaving slot 2 open between two
        // that are taken.
        if (c.deleteSecond) list[1] = decodeRecord<Ingredient>(freeRecord<Ingredient>());
        dir.write("INGRED.DAT", ingredientFile(list));
        Headless h;
        Seen seen(h);
        // Saved twice: the same record is written again.
        h.hb.key(kKeyF3)
            .key(kKeyCtrlHome)
            .type("Dill")
            .key(kKeyF6)
            .gapTicks(20)
            .key(kKeyF6)
            .gapTicks(20);
        h.hb.key(kKeyEsc);
        EXPECT_FALSE(runCatalogue(h));
        EXPECT_TRUE(seen.has("Ingredient saved."));
        EXPECT_NE(h.dump().find("Dill"), std::string::npos) << h.dump(); // the listing was rebuilt
        std::string rec = recordOf(dir, c.slot);
        EXPECT_EQ(getText(bytes(rec), 4), "Dill") << c.slot;
        EXPECT_EQ(getI32(bytes(rec) + 245), c.slot);
        // The second save must go to the slot the first one took. Filling slot 2 keeps three
        // records, appending gives four, and a save that appended again would give one more.
        EXPECT_EQ(dir.read("INGRED.DAT").size(), size_t(c.deleteSecond ? 3 : 4) * 257);
        EXPECT_EQ(
            recordOf(dir, 1),
            std::string(reinterpret_cast<const char*>(encodeRecord(list[0]).data()), 257));
    }
}

// Typed or pasted characters outside code page 437 are stored as their
// look-alikes; one with none beeps and leaves nothing.
TEST(IngredientEditor, TypedQuotesAndDashesAreStoredAsLookAlikes) {
    TempDir dir;
    dir.write("INGRED.DAT", ingredientFile({sampleIngredient(1, "Apple")}));
    Headless h;
    h.hb.key(kKeyF3).key(kKeyCtrlHome);
    h.hb.typeUtf8("\xe2\x80\x9cHot\xe2\x80\x9d \xe2\x80\x93 Caf\xc3\xa9\xe2\x80\xa6\xe2\x98\x83\xe2\x82\xac");
    h.hb.key(kKeyF6).gapTicks(20).key(kKeyEsc);
    EXPECT_FALSE(runCatalogue(h));
    // All 25 bytes are compared, so a stray character for the snowman would show. The ellipsis and
    // the euro sign each take three places, while the accented e exists in code page 437 as 0x82.
    EXPECT_EQ(getText(bytes(recordOf(dir, 2)), 25), padTo("\"Hot\" - Caf\x82...EUR", 25));
    EXPECT_EQ(h.hb.beeps(), 1); // the snowman
}

// The samples start at a cost of 20 dated 16000. Typing 25 must bring the headless day, 16877,
// even when F6 is pressed with the cursor still in the field, so saving has to take in the
// unfinished entry first.
TEST(IngredientEditor, CostDateFollowsAChangedPurchaseCostOnly) {
    struct Case {
        const char* typed;
        bool tabFirst; // else F6 straight from the cost field
        double cost;
        int16_t date;
    };
    const Case cases[] = {{"25", true, 25.0, 16877},
                          {"25", false, 25.0, 16877},
                          {"", true, 20.0, 16000},
                          {"", false, 20.0, 16000}};
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("INGRED.DAT", ingredientFileOf(1));
        Headless h;
        h.hb.key(kKeyEnter);
        toPurchaseCost(h);
        h.hb.type(c.typed);
        if (c.tabFirst) h.hb.key(kKeyTab);
        h.hb.key(kKeyF6).gapTicks(20).key(kKeyEsc);
        EXPECT_FALSE(runCatalogue(h));
        std::string rec = recordOf(dir, 1);
        EXPECT_EQ(getF64(bytes(rec) + 76), c.cost) << c.typed << c.tabFirst;
        EXPECT_EQ(getI16(bytes(rec) + 84), c.date) << c.typed << c.tabFirst;
        // The unit cost is worked out again from the stored cost: 25 / 10 / 16 is 0.15625.
        EXPECT_DOUBLE_EQ(getF64(bytes(rec) + 249), c.cost / 10 / 16);
    }
}

// A saved change of the purchase cost adds one line to the price history;
// a save that leaves the cost as it was adds none.
TEST(IngredientEditor, PriceChangesGoIntoTheHistory) {
    TempDir dir;
    dir.write("INGRED.DAT", ingredientFileOf(2));
    Headless h;
    h.hb.key(kKeyEnter);
    toPurchaseCost(h);
    h.hb.type("24.50").key(kKeyTab).key(kKeyF6).gapTicks(20);
    // The second save changes only the description. The one line expected below still says "Item
    // 01", because it was written with the first save.
    h.hb.key(kKeyCtrlHome).type("Renamed").key(kKeyF6).gapTicks(20).key(kKeyEsc);
    EXPECT_FALSE(runCatalogue(h));
    std::string log = dir.read("PRICELOG.CSV");
    std::string header = "\"Time\",\"Number\",\"Description\",\"Vendor\",\"Purchase unit\",\"Old cost\",\"New cost\","
                         "\"Old cost date\",\"New cost date\",\"Source\"\n";
    // rfind from position 0 tests that the log starts with the header; cutting the header off
    // below makes sense only if it does.
    ASSERT_EQ(log.rfind(header, 0), 0u) << log;
    std::string line = log.substr(header.size());
    // The time is the console clock's; the rest is the change.
    EXPECT_EQ(line.substr(0, 11), "2026-03-16T") << line;
    // Everything from the first comma to the end is compared, so a second line would fail too. Day
    // 16000 is written as 2023-10-21.
    EXPECT_EQ(line.substr(line.find(',')),
              ",1,\"Item 01\",\"Sysco\",\"Case\",20.00,24.50,2023-10-21,2026-03-16,\"form\"\n")
        << line;
    PriceLog read;
    ASSERT_TRUE(readPriceLog(h.files, read));
    ASSERT_EQ(read.changes.size(), 1u);
    EXPECT_EQ(read.changes[0].newCost, 24.5);
}

TEST(IngredientEditor, PurchaseCostRange) {
    struct Case {
        const char* typed;
        double stored;
    };
    for (const Case c : {Case{"999.95", 20.0}, Case{"999.9", 999.9}}) {
        TempDir dir;
        dir.write("INGRED.DAT", ingredientFileOf(1));
        Headless h;
        h.hb.key(kKeyEnter);
        toPurchaseCost(h);
        // No Esc follows, so when the value is refused the message is still on the screen that is
        // dumped.
        h.hb.type(c.typed).key(kKeyF6);
        EXPECT_FALSE(runCatalogue(h));
        // A stored cost of 20, the sample's own, marks the refused case.
        if (c.stored == 20.0) {
            EXPECT_NE(h.dump().find("Value out of range!"), std::string::npos) << h.dump();
        }
        EXPECT_EQ(getF64(bytes(recordOf(dir, 1)) + 76), c.stored) << c.typed;
    }
}

TEST(IngredientEditor, EscDropsChangesButTheListingIsRebuilt) {
    TempDir dir;
    dir.write("INGRED.DAT", ingredientFileOf(2));
    dir.write("SETUP.DAT", fileOrder());
    std::string before = dir.read("INGRED.DAT");
    struct Case {
        bool type;
        int frames;
    };
    // Both cases share one directory, which works because neither may change the file. The listing
    // is sorted once on entry and a second time only if something was typed before Esc.
    for (const Case c : {Case{true, 2}, Case{false, 1}}) {
        Headless h;
        SortingFrames frames(h);
        h.hb.key(kKeyHome).key(kKeyEnter).key(kKeyCtrlHome);
        if (c.type) h.hb.type("Changed").key(kKeyTab);
        h.hb.key(kKeyEsc);
        EXPECT_FALSE(runCatalogue(h));
        EXPECT_EQ(dir.read("INGRED.DAT"), before);
        EXPECT_EQ(frames.n, c.frames) << c.type;
        EXPECT_EQ(h.text(5, 14, 7), "Item 01");
    }
}

TEST(IngredientEditor, UsageLabelAfterTheUnitIsLeft) {
    for (int leaveBy : {kKeyTab, kKeyF6}) {
        TempDir dir;
        dir.write("INGRED.DAT", ingredientFileOf(1));
        Headless h;
        h.hb.key(kKeyEnter).key(kKeyCtrlHome);
        // Six tabs lead to the seventh field, the usage unit.
        for (int i = 1; i < 7; ++i) h.hb.key(kKeyTab);
        h.hb.type("  cup").key(leaveBy).gapTicks(20);
        EXPECT_FALSE(runCatalogue(h));
        // The label drops the leading blanks of "  cup" and starts at column 16, while the field
        // itself keeps them.
        EXPECT_EQ(h.text(12, 15, 24), " cup(S) PER pound       ") << leaveBy << h.dump();
        EXPECT_EQ(h.text(11, 41, 7), "  cup  ");
    }
}

TEST(IngredientEditor, FailedSaveIsSaidAndTheFileStaysIntact) {
    struct Case {
        bool deviceFull;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        TempDir dir;
        std::string before;
        if (c.deviceFull) {
            // Writes to /dev/full fail as on a full disk. The link is made by its bare name, so
            // the temporary directory has to be the current one.
            ASSERT_EQ(symlink("/dev/full", "INGRED.DAT"), 0);
        } else {
            before = ingredientFileOf(2);
            dir.write("INGRED.DAT", before);
        }
        // The file may not grow: appending the new record fails.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit cap = old;
        // Two records are 514 bytes, exactly the present size, so a third cannot be added. Only
        // the soft limit is lowered, which lets the process raise it again afterwards.
        cap.rlim_cur = 2 * 257;
        // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
        // into a failed write that the program can report, so this comes before the limit is set.
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        if (!c.deviceFull) setrlimit(RLIMIT_FSIZE, &cap);
        Headless h;
        Seen seen(h);
        // The main menu refuses a device as a file that cannot be read; the
        // catalogue itself, given one, asks for the first ingredient.
        if (c.deviceFull)
            h.hb.type("y");
        else
            h.hb.key(kKeyF3);
        h.hb.key(kKeyCtrlHome).type("Dill").key(kKeyF6).gapTicks(100).key(kKeyEsc);
        // With nothing on the device afterwards the catalogue is left.
        EXPECT_EQ(runCatalogue(h), c.deviceFull);
        // Limit and handler belong to the whole process, so they are restored before the checks
        // and before the next case.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(seen.has("Ingredient saved.")) << c.deviceFull;
        EXPECT_TRUE(seen.has("NOT saved")) << c.deviceFull;
        // Reading /dev/full yields zero bytes without end, so only the regular file is compared.
        if (!c.deviceFull) {
            EXPECT_EQ(dir.read("INGRED.DAT"), before);
        }
    }
}
