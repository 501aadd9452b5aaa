// Damaged and foreign data files through the whole program: it keeps
// running, shows what the bytes say (or a marker), and leaves files it only
// read as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "storage/settings.h"
#include "console/platform/printer.h"
#include "fixtures.h"
#include "support/harness.h"

namespace {

using FileSet = std::map<std::string, std::string>;

// Whether a text showed in any frame; the descriptions the editor showed.
struct SeenAndEdited {
    std::string all, edited;
    explicit SeenAndEdited(Headless& h) {
        // The hook keeps this object's address, so the object must be built before the program
        // runs and stay in place while frames are presented.
        h.hb.onPresent = [this](const Grid& g) {
            std::string frame;
            for (int r = 1; r <= 25; ++r) {
                // A row takes 81 characters in frame, 80 cells and a newline, and the offset below
                // counts on that.
                for (int c = 1; c <= 80; ++c) frame += char(g.at(r, c).ch);
                frame += '\n';
            }
            if (frame.find("Ingredient description:") != std::string::npos) {
                // Offset 4 * 81 + 40 is row 5, column 41, where the editor shows the description.
                // Seven characters hold a name such as "Item 01".
                std::string d = frame.substr(4 * 81 + 40, 7);
                // A text already listed is not added again, however many frames show it, so the
                // expected strings hold each description once, in the order the editor showed
                // them.
                if (edited.find(d) == std::string::npos) edited += d + "|";
            }
            all += frame;
        };
    }
    bool has(const std::string& t) const { return all.find(t) != std::string::npos; }
};

// Settings of 54 bytes, all zero but the sort order in the first two, low byte first: 999 is
// stored as E7 03, and 1 lists the entries in file order.
std::string settingsWithOrder(int order) {
    std::string s(54, '\0');
    s[0] = char(order & 0xFF);
    s[1] = char(order >> 8 & 0xFF);
    return s;
}

// change gets the 1-based number and the finished sample, so a case overrides only the fields it
// damages.
std::string kitchenFile(int n, const std::function<void(int, Ingredient&)>& change = {}) {
    std::vector<Ingredient> list;
    for (int i = 1; i <= n; ++i) {
        list.push_back(sampleIngredient(i, numbered(i)));
        if (change) change(i, list.back());
    }
    return ingredientFile(list);
}

// Overwrites bytes of a file at an offset.
std::string patched(std::string s, size_t at, const std::string& bytes) {
    // Equal lengths go out and in, so later records keep their offsets as long as the new bytes
    // end within s. An offset past the end throws std::out_of_range.
    s.replace(at, bytes.size(), bytes);
    return s;
}

// Low byte first, as the record holds its number: -5 becomes FB FF FF FF.
std::string i32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = char(uint32_t(v) >> (8 * i));
    return s;
}

// Visits every ingredient screen that only reads: where-used of the first
// entry, the editor (left with Esc) on the first and last entries, the sort
// menu (left with Esc), the export and the print screen.
void readingTour(HeadlessBackend& hb) {
    hb.key(kKeyHome).key(kKeyF5);
    // Where-used waits for a key at each page or message, first for recipes and then for menu
    // items, and the spaces step past them.
    for (int i = 0; i < 4; ++i) hb.key(' ');
    hb.key(kKeyEnter).key(kKeyEsc).key(kKeyEnd).key(kKeyEnter).key(kKeyEsc);
    hb.key(kKeyF2).key(kKeyEsc);
    hb.key(kKeyF8).type("Y");
    // The first F10 opens the print screen and the second prints, which is what puts text on the
    // test's paper.
    hb.key(kKeyF10).key(kKeyF10).key(kKeyEsc);
}

} // namespace

// Each case gets its own directory and program, plays the same tour and is judged by three things:
// the texts seen in any frame, the descriptions the editor showed, and the bytes left in the
// files.
TEST(DamagedFiles, TheProgramKeepsRunningAndLeavesReadFilesAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        FileSet files;
        std::vector<std::string> shown; // texts that must show at some point
        std::string edited;              // the first and last entries' editor
    };
    // The offsets follow from the 257-byte record with its number at byte 245. Cutting at 2 * 257
    // + 100 leaves a third record of 100 bytes, which is not listed, so Item 02 is last. Padding
    // with 300 bytes makes one whole third record and 43 bytes over, so the last editor shows
    // seven 0xFF characters.
    const Case cases[] = {
        {"truncated mid-record",
         {{"INGRED.DAT", kitchenFile(3).substr(0, 2 * 257 + 100)}},
         {"Item 02", "Ingredients were written"},
         "Item 01|Item 02|"},
        {"padded with garbage",
         {{"INGRED.DAT", kitchenFile(2) + std::string(300, char(0xFF))}},
         {"Item 02", "Ingredients were written"},
         "Item 01|\xFF\xFF\xFF\xFF\xFF\xFF\xFF|"},
        {"NaN, infinite and huge numbers",
         {{"INGRED.DAT", kitchenFile(4, [&](int i, Ingredient& g) {
               // The shifted indexes bring all four values to each field over the four
               // ingredients. Ingredient 1 gets a NaN purchase cost, a unit cost of 1e300, an
               // infinite pack count and a yield of minus infinity.
               double v[] = {nan, inf, -inf, 1e300};
               g.purcCost = v[i - 1];
               g.unitCost = v[4 - i];
               g.packCnt = float(v[i % 4]);
               g.yield = float(v[(i + 1) % 4]);
           })}},
         {"Item 04", "Ingredients were written"},
         "Item 01|Item 04|"},
        {"dates out of range",
         {{"INGRED.DAT", kitchenFile(3, [](int i, Ingredient& g) {
               // Both ends of the 16-bit range and a negative day just below zero; the row of
               // percent signs expected below is the marker for a date that cannot be shown.
               int16_t d[] = {-32768, 32767, -1};
               g.costDate = d[i - 1];
           })}},
         {"Item 03", "%%%%%%%%", "Ingredients were written"},
         "Item 01|Item 03|"},
        {"INGRNUM not its slot, negative, huge",
         {{"INGRED.DAT", patched(patched(patched(kitchenFile(4), 245, i32(3)), 257 + 245, i32(-5)),
                                 2 * 257 + 245, i32(2000000000))}},
         {"Item 01", "Item 04", "Ingredients were written"},
         "Item 01|Item 04|"},
        {"lines pointing at 0, -5 and beyond the file",
         {{"INGRED.DAT", kitchenFile(2)},
          {"RECIPE.DAT", fileOf(std::vector{recipeUsing(1, "Sauce", {0, -5, 99, 1})})},
          {"MENU.DAT", fileOf(std::vector{menuItemUsing(1, "Plate", kLineIngredient, -5),
                                          menuItemUsing(2, "Bowl", kLineIngredient, 99)})}},
         {"Sauce", "Ingredient is not used in menu items."},
         "Item 01|Item 02|"},
        {"one-byte SETUP.DAT", {{"INGRED.DAT", kitchenFile(2)}, {"SETUP.DAT", "\x07"}},
         {"Item 02"},
         "Item 01|Item 02|"},
        {"sort order 999", {{"INGRED.DAT", kitchenFile(2)}, {"SETUP.DAT", settingsWithOrder(999)}},
         {"Item 02", "NO SORTING"},
         "Item 01|Item 02|"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
        Headless h;
        auto printer = std::make_unique<MemoryPrinter>();
        // The port takes ownership of the printer, so this pointer is good only until the port is
        // cleared, and the paper must be checked before that.
        MemoryPrinter* paper = printer.get();
        setPrinterPort(h.printers, 1, std::move(printer));
        SeenAndEdited seen(h);
        h.hb.key(' ').type("1");
        readingTour(h.hb);
        EXPECT_FALSE(h.runProgram()) << c.what; // still running, back at the listing
        EXPECT_NE(h.dump().find("Ingredient Listing"), std::string::npos) << c.what << h.dump();
        for (const auto& t : c.shown) EXPECT_TRUE(seen.has(t)) << c.what << ": " << t;
        EXPECT_FALSE(paper->received.empty()) << c.what;
        setPrinterPort(h.printers, 1, nullptr);
        EXPECT_EQ(seen.edited, c.edited) << c.what;
        for (const auto& [name, bytes] : c.files) {
            // The print screen saves its settings during the tour, so this file is not held to its
            // old bytes.
            if (name == "SETUP.DAT") continue;
            EXPECT_EQ(dir.read(name), bytes) << c.what << ": " << name;
        }
    }
}

// Deletion must go by the slot the entry was read from, not by the number stored in it. Going by
// the number would blank slot 3 and leave the highlighted record in place.
TEST(DamagedFiles, DeleteBlanksTheSlotThatWasShown) {
    // Slot 1 claims to be ingredient 3, slot 3 is ingredient 3.
    TempDir dir;
    std::string before = patched(kitchenFile(3), 245, i32(3));
    dir.write("INGRED.DAT", before);
    dir.write("SETUP.DAT", settingsWithOrder(1));
    Headless h;
    h.hb.key(kKeyHome).key(kKeyF4).type("y");
    EXPECT_FALSE(runCatalogue(h));
    IngredBytes blank = freeRecord<Ingredient>();
    std::string after = dir.read("INGRED.DAT");
    // The slot is blanked in place, so the file keeps its length; the comparisons after this cut
    // both strings at the same record boundary.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 257), std::string(blank.begin(), blank.end()));
    EXPECT_EQ(after.substr(257), before.substr(257));
    // Row 5 is the first row of the listing, so the blanked slot is no longer listed and Item 02
    // has moved up.
    EXPECT_EQ(h.text(5, 14, 7), "Item 02") << h.dump();
    h.settings = Settings{};
}
