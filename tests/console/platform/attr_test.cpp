/*
 * Checks that splitAttr undoes makeAttr.
 */
#include <gtest/gtest.h>

#include "console/platform/console.h"

TEST(Attr, PairRoundTrip) {
    struct Case { int fg, bg, attr; };
    // Foreground 30 on background 1 sets the top bit: 0x80 + 0x10 + 0x0E = 0x9E.
    const Case cases[] = {{15, 1, 0x1F}, {0, 7, 0x70}, {1, 7, 0x71}, {8, 0, 0x08}, {16 + 14, 1, 0x9E}};
    for (const auto& c : cases) {
        EXPECT_EQ(makeAttr(c.fg, c.bg), c.attr);
        int fg = -1, bg = -1;
        splitAttr(c.attr, fg, bg);
        EXPECT_EQ(fg, c.fg);
        EXPECT_EQ(bg, c.bg);
    }
}
