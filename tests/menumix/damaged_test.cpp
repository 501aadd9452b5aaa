// Damaged mix and menu files: the mix still opens, costs, prints and saves.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "kitchen/records.h"
#include "mixfix.h"
#include "storage/bytes.h"
#include "support/printout.h"

TEST(DamagedMix, OpensPrintsAndSaves) {
    auto entry = [](float qty, int32_t num, char fill = 'x') {
        std::string s(kMixRecordLen, fill);
        putF32(reinterpret_cast<uint8_t*>(s.data()) + 25, qty);
        putI32(reinterpret_cast<uint8_t*>(s.data()) + 29, num);
        return s;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::string mix;
        size_t kept; // entries shown
        bool outOfRange = false; // F6 refuses the first entry's quantity
    };
    const Case cases[] = {
        {"not a number", entry(nan, 1), 1},
        {"infinite", entry(-inf, 1), 1},
        {"huge", entry(3e38f, 1) + entry(-3e38f, 1), 2, true},
        {"numbers nowhere", entry(1, -5) + entry(1, 2147483647) + entry(1, 0), 0},
        {"control bytes", entry(2, 1, '\0') + entry(2, 1, '\x1b'), 2},
        {"a partial record", entry(1, 1) + "abc", 1},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeKitchen(dir, {{"Chili", "Soups", 4.50, 1.234}});
        // A menu item with an unusable price and a partial record after it.
        std::string menu = dir.read("MENU.DAT");
        putF64(reinterpret_cast<uint8_t*>(menu.data()) + 45, std::bit_cast<double>(uint64_t(0x7FF8000000000001)));
        dir.write("MENU.DAT", menu + "partial");
        dir.write("WEEK.MMX", c.mix);
        Headless h;
        OnPort<> lpt1(h.printers, 1);
        toMixFiles(h);
        h.hb.key(kKeyEnter).key(kKeyF10).key(kKeyF10);
        if (c.kept) h.hb.key(kKeyEnter).key(kKeyF6); // a save writes what was shown
        if (c.outOfRange) h.hb.key(kKeyEsc).key(kKeyEsc); // ...or, refused (the notice, the window), nothing
        EXPECT_FALSE(h.runProgram()) << c.what;
        EXPECT_EQ(printedPages(lpt1->received).size(), 1u) << c.what;
        if (c.kept) {
            EXPECT_EQ(dir.read("WEEK.MMX").size(), c.kept * kMixRecordLen) << c.what;
        }
        EXPECT_EQ(h.text(22, 3, 9), "$ TOTALS:") << c.what << "\n" << h.dump();
    }
}

// A line whose figures cannot be had - a menu item with a huge component
// quantity, a price that is no number or far beyond any price, a quantity
// beyond any the form allows - shows its description and quantity in their
// columns and "*BROKEN*" in the price column, and adds nothing to the
// totals, on screen and on paper.
TEST(DamagedMix, BrokenLinesKeepTheirColumns) {
    struct Case {
        const char* what;
        int at;        // the byte of item 2's record to patch, -1 none
        double price;  // item 2's price when at is the price
        float value;   // else the single put there
        float qty;     // entry 2's quantity
        const char* qtyShown;
    };
    const Case cases[] = {
        {"a component quantity of 3e38", kField<&MenuItem::lineQty>.at, 0, 3e38f, 2, "    2.0"},
        {"a price that is no number", kField<&MenuItem::currPrc>.at, std::nan(""), 0, 2, "    2.0"},
        {"a price of 1e300", kField<&MenuItem::currPrc>.at, 1e300, 0, 2, "    2.0"},
        {"a quantity of 3.4e38", -1, 0, 0, 3.4e38f, "       "},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeKitchen(dir, {{"Chili", "Soups", 4.50, 1.234}, {"Broth", "Soups", 3.00, 0.5}});
        std::string menu = dir.read("MENU.DAT");
        uint8_t* item2 = reinterpret_cast<uint8_t*>(menu.data()) + kMenuRecordLen;
        if (c.at == kField<&MenuItem::currPrc>.at) putF64(item2 + c.at, c.price);
        else if (c.at >= 0) putF32(item2 + c.at, c.value);
        dir.write("MENU.DAT", menu);
        dir.write("WEEK.MMX", mixBytes({{"Chili", 10, 1}, {"Broth", c.qty, 2}}));
        Headless h;
        OnPort<> lpt1(h.printers, 1);
        toMixFiles(h);
        h.hb.key(kKeyEnter).key(kKeyF10).key(kKeyF10);
        EXPECT_FALSE(h.runProgram()) << c.what;
        EXPECT_EQ(h.text(5, 2, 77), padTo("Chili", 25) + "   10.0    4.50    45.00    1.234    12.34     32.66")
            << c.what << "\n" << h.dump();
        EXPECT_EQ(h.text(6, 2, 77), padTo("Broth", 25) + c.qtyShown + "*BROKEN*" + std::string(37, ' '))
            << c.what << "\n" << h.dump();
        EXPECT_EQ(h.text(22, 42, 37), "    45.00" + std::string(9, ' ') + "    12.34     32.66") << c.what;
        auto pages = printedPages(lpt1->received);
        ASSERT_EQ(pages.size(), 1u) << c.what;
        EXPECT_EQ(pages[0][8], " " + padTo("Broth", 25) + " " + c.qtyShown + "*BROKEN*")
            << c.what;
    }
}
