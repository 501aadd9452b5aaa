/*
 * Checks how stored screen images are unpacked, recoloured for a display mode and brought onto the
 * console. An image either goes straight to the screen through showScreen, or through expandScreen
 * into a CellBuffer that showBuffer draws with an effect. Small images are written out byte by
 * byte in the tests, and the embedded ones are looked up by name. Effects that run over time are
 * checked by collecting each presented grid and by reading the headless clock before and after.
 */
#include <gtest/gtest.h>

#include "console/screen/scrndisp.h"
#include "support/harness.h"

namespace {

// An image starts with top, left, bottom and right, counted from 1. Pairs of character and
// attribute follow, row by row. A 7 starts a run: 7, n, character, attribute stands for n + 1
// cells, so 7, 3, 'b', 0x1E is four cells, and a real character 7 is written as 7, 0, 7,
// attribute. One byte left over at the end is the effect.
std::vector<uint8_t> img(std::initializer_list<int> bytes) {
    std::vector<uint8_t> v;
    for (int b : bytes) v.push_back(static_cast<uint8_t>(b));
    return v;
}

CellBuffer fullBuffer(uint8_t ch, uint8_t attr) {
    CellBuffer b;
    // A corner keeps its row in the low byte and its column in the high byte; a cell keeps the
    // character low and the attribute high.
    b.corner1 = 1 | (1 << 8);
    b.corner2 = 25 | (80 << 8);
    b.cells.fill(static_cast<uint16_t>(ch | (attr << 8)));
    return b;
}

} // namespace

TEST(StoredImage, DecodesRunsAcrossRowsAndRealSeven) {
    Headless h;
    // 2 x 3 at row 4, column 10: "a", a run of 4 "b" crossing into row 5, a real 7.
    auto image = img({4, 10, 5, 12, 'a', 0x1F, 7, 3, 'b', 0x1E, 7, 0, 7, 0x70});
    ASSERT_TRUE(showScreen(h.con, image, 0));
    EXPECT_EQ(h.text(4, 10, 3), "abb");
    EXPECT_EQ(h.text(5, 10, 2), "bb");
    EXPECT_EQ(h.ch(5, 12), 7);
    EXPECT_EQ(h.attr(4, 10), 0x1F);
    EXPECT_EQ(h.attr(5, 11), 0x1E);
    EXPECT_EQ(h.attr(5, 12), 0x70);
    EXPECT_EQ(h.ch(4, 9), ' ');
    EXPECT_EQ(h.ch(4, 13), ' ');
}

TEST(StoredImage, PartialImageLeavesOtherRowsAndMalformedDrawsNothing) {
    Headless h;
    writeAt(h.con, "keep", 14, 1, 0x07);
    writeAt(h.con, "keep", 23, 1, 0x07);
    // rows 15-22, one run for all 8 x 80 cells (5 repeats of 128)
    std::vector<uint8_t> image = {15, 1, 22, 80};
    // A count of 127 gives 128 cells, and five such runs make 640 = 8 x 80.
    for (int i = 0; i < 5; ++i) image.insert(image.end(), {7, 127, 'x', 0x1F});
    ASSERT_TRUE(showScreen(h.con, image, 0));
    EXPECT_EQ(h.text(14, 1, 4), "keep");
    EXPECT_EQ(h.text(23, 1, 4), "keep");
    EXPECT_EQ(h.rowText(15), std::string(80, 'x'));
    EXPECT_EQ(h.rowText(22), std::string(80, 'x'));
    // In turn: no header at all, a top row of 0, a bottom row above the top row, and a bottom row
    // of 26 on a screen of 25.
    for (auto bad : {img({}), img({0, 1, 1, 1, 'z', 7}), img({5, 5, 4, 5, 'z', 7}), img({1, 1, 26, 80, 'z', 7})})
        EXPECT_FALSE(showScreen(h.con, bad, 0));
    EXPECT_EQ(h.ch(1, 1), ' ');
}

TEST(StoredImage, DisplayModes) {
    struct Case { int attr, m0, m1, m2, m3, m4; };
    // Mode 0 leaves the attribute alone. In this table modes 3 and 4 differ only for 0x1E and
    // 0x71. The blink bit 0x80 is carried over: 0x9F gives what 0x1F gives with 0x80 added, such
    // as 0x8F and 0xF8.
    const Case cases[] = {
        {0x1F, 0x1F, 0x0F, 0x78, 0x0F, 0x0F}, // white on blue
        {0x1E, 0x1E, 0x0F, 0x78, 0x0F, 0x78}, // yellow titles
        {0x70, 0x70, 0x07, 0x70, 0x70, 0x70}, // fields and buttons
        {0x71, 0x71, 0x07, 0x70, 0x07, 0x70}, // frames
        {0x08, 0x08, 0x0F, 0x78, 0x78, 0x78}, // shadows
        {0x17, 0x17, 0x07, 0x70, 0x07, 0x07},
        {0x9F, 0x9F, 0x8F, 0xF8, 0x8F, 0x8F}, // blink stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayAttr(c.attr, 0), c.m0) << std::hex << c.attr;
        EXPECT_EQ(displayAttr(c.attr, 1), c.m1) << std::hex << c.attr;
        EXPECT_EQ(displayAttr(c.attr, 2), c.m2) << std::hex << c.attr;
        EXPECT_EQ(displayAttr(c.attr, 3), c.m3) << std::hex << c.attr;
        EXPECT_EQ(displayAttr(c.attr, 4), c.m4) << std::hex << c.attr;
    }
    Headless h;
    showScreen(h.con, img({1, 1, 1, 2, 'a', 0x1F, 'b', 0x70}), 3);
    EXPECT_EQ(h.attr(1, 1), 0x0F);
    EXPECT_EQ(h.attr(1, 2), 0x70);
}

TEST(StoredImage, ExpandIntoCellBuffer) {
    Headless h;
    CellBuffer b;
    EXPECT_EQ(expandScreen(img({3, 5, 3, 6, 'p', 0x1F, 'q', 0x70, 4}), b), 4);
    EXPECT_EQ(b.corner1, 3 | (5 << 8));
    EXPECT_EQ(b.corner2, 3 | (6 << 8));
    // Cells are stored by their place on the full screen, whatever the image's size: row 3, column
    // 5 is index 2 * 80 + 4 = 164.
    EXPECT_EQ(b.cells[(3 - 1) * 80 + (5 - 1)], 'p' | (0x1F << 8));
    EXPECT_EQ(b.at(3, 6), 'q' | (0x70 << 8));
    EXPECT_EQ(expandScreen(img({3, 5, 3, 5, 'p', 0x1F}), b), 0); // no effect byte
    // The buffer still holds the image before this one. A malformed image must empty it, so that
    // old cells can't be shown by mistake.
    EXPECT_EQ(expandScreen(img({9}), b), -1);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(h.ch(3, 5), ' '); // nothing shown
}

TEST(StoredImage, GrowingWindowStaysInsideAndPauses) {
    struct Case { int top, left, bottom, right, steps, firstRow, firstCol; };
    const Case cases[] = {{1, 1, 25, 80, 20, 13, 40}, {5, 21, 15, 60, 10, 10, 40}};
    for (const auto& c : cases) {
        Headless h;
        CellBuffer b = fullBuffer('#', 0x1F);
        // Only the corners shrink; all 2000 cells still hold '#', so drawing outside the window
        // would show at once.
        b.corner1 = static_cast<uint16_t>(c.top | (c.left << 8));
        b.corner2 = static_cast<uint16_t>(c.bottom | (c.right << 8));
        std::vector<Grid> frames;
        h.hb.onPresent = [&](const Grid& g) { frames.push_back(g); };
        int64_t t0 = h.hb.now;
        showBuffer(h.con, b, 0, 4);
        refreshScreen(h.con);
        ASSERT_GE(frames.size(), static_cast<size_t>(c.steps));
        auto drawn = [](const Grid& g) {
            int n = 0;
            for (const Cell& cell : g.cells) n += cell.ch == '#';
            return n;
        };
        // The window grows from its middle cell: rows 5 to 15 and columns 21 to 60 give row 10 and
        // column (21 + 60) / 2 = 40.
        EXPECT_EQ(drawn(frames.front()), 1);
        EXPECT_EQ(frames.front().at(c.firstRow, c.firstCol).ch, '#');
        int distinct = 0, last = 0;
        for (const Grid& g : frames) {
            for (int r = 1; r <= 25; ++r)
                for (int col = 1; col <= 80; ++col)
                    if (r < c.top || r > c.bottom || col < c.left || col > c.right) {
                        ASSERT_EQ(g.at(r, col).ch, ' ') << r << "," << col;
                    }
            // The same picture may be presented more than once, so a step counts only when the
            // number of drawn cells changes.
            if (drawn(g) != last) {
                ++distinct;
                last = drawn(g);
            }
        }
        EXPECT_EQ(last, (c.bottom - c.top + 1) * (c.right - c.left + 1));
        EXPECT_GE(distinct, c.steps);
        // The full screen pauses 11 units of 1/44 tick after each of its 20 steps.
        if (c.steps == 20) {
            // 20 steps of 11/44 tick are 5 ticks, about 275 ms at 18.2 ticks a second.
            EXPECT_NEAR(static_cast<double>(h.hb.now - t0), 20 * 11 * 1000.0 / 18.2 / 44, 20);
        }
    }
}

TEST(StoredImage, BlindsAndClearingEffects) {
    Headless h;
    CellBuffer b = fullBuffer('#', 0x1F);
    std::vector<Grid> frames;
    h.hb.onPresent = [&](const Grid& g) { frames.push_back(g); };
    int64_t t0 = h.hb.now;
    // Mode 3 and effect 10. The mode turns the buffer's 0x1F into the 0x0F expected below.
    showBuffer(h.con, b, 3, 10);
    EXPECT_GE(h.hb.now - t0, 10 * 1000 / 19); // a tick after each of ten passes
    ASSERT_FALSE(frames.empty());
    // After the first pass one column of each strip: 1, 11, ... 71.
    const Grid& first = frames.front();
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(first.at(7, col).ch == '#', (col - 1) % 10 == 0) << col;
    EXPECT_EQ(h.attr(25, 80), 0x0F); // mode applied
    EXPECT_EQ(h.ch(25, 80), '#');

    struct Case { int effect; bool clears; };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{7, true}}) {
        // Lies outside the one-cell image at row 2, column 2, so it survives unless the effect
        // clears the screen first. It is written again each time round because a clearing effect
        // removes it.
        writeAt(h.con, "old", 1, 1, 0x07);
        CellBuffer small;
        expandScreen(img({2, 2, 2, 2, 'n', 0x70}), small);
        showBuffer(h.con, small, 0, c.effect);
        EXPECT_EQ(h.text(1, 1, 3) == "old", !c.clears) << c.effect;
        EXPECT_EQ(h.ch(2, 2), 'n');
    }
}

TEST(StoredImage, EmbeddedScreensAreWholeScreens) {
    Headless h;
    for (std::string_view name : {"title", "main-menu", "main-menu-help"}) {
        ASSERT_TRUE(haveScreenImage(name)) << name;
        CellBuffer b;
        int effect = expandScreen(screenImage(name), b);
        EXPECT_EQ(effect, name == "title" ? 4 : 0) << name;
        EXPECT_EQ(b.top(), 1);
        EXPECT_EQ(b.bottom(), 25);
        EXPECT_EQ(b.right(), 80);
    }
    EXPECT_FALSE(haveScreenImage("no-such-screen"));
    // Asking for an unknown name ends the process with that name in the message, so a caller that
    // isn't sure has to ask haveScreenImage first.
    EXPECT_DEATH(screenImage("no-such-screen"), "no-such-screen");
}

TEST(StoredImage, PointerNeverLandsInTheCells) {
    Headless h;
    resetMouse(h.con);
    showMouse(h.con);
    h.hb.move(1, 2);
    // Polling the mouse takes in the scripted move, so the pointer already stands on row 1, column
    // 2 when the image is drawn under it.
    ASSERT_TRUE(h.run([&] { mouseState(h.con); }));
    showScreen(h.con, img({1, 1, 1, 3, 'a', 0x1F, 'b', 0x1F, 'c', 0x1F}), 0);
    refreshScreen(h.con);
    EXPECT_TRUE(h.hb.pointer.shown);
    EXPECT_EQ(h.hb.pointer.col, 2);
    EXPECT_EQ(h.attr(1, 2), 0x1F); // the pointer's inverted look is drawn over the cell, not into it
    std::vector<Cell> saved;
    // Saved cells are what a closing box puts back. If the pointer's inverted colours were in
    // them, they would stay on the screen after the pointer had moved on.
    saveRect(h.con, 1, 1, 1, 3, saved);
    EXPECT_EQ(saved[1], (Cell{'b', 0x1F}));
}
