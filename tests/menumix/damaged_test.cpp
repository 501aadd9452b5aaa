// Damaged mix and menu files: the mix still opens, costs, prints and saves.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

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
