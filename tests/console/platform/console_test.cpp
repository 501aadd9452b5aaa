/*
 * Exercises the console layer through a Headless harness: h.con is the console under test, while
 * h.hb holds scripted keys, mouse events and a virtual clock. Drawing tests write cells and read
 * them back by row and column, both counted from 1. Input tests queue their events first; the
 * script then plays out as the code under test polls or waits.
 */
#include <gtest/gtest.h>

#include "support/harness.h"

TEST(Screen, WriteAtKeepsAttributesWith255AndStopsAtColumn80) {
    Headless h;
    paintAttr(h.con, 3, 1, 3, 80, 0x1F);
    // Only columns 78 to 80 are left, so HEL fits and LO is dropped; attribute 255 leaves the
    // painted 0x1F alone.
    writeAt(h.con, "HELLO", 3, 78, 255);
    EXPECT_EQ(h.text(3, 78, 3), "HEL");
    EXPECT_EQ(h.attr(3, 79), 0x1F);
    EXPECT_EQ(h.ch(4, 1), ' '); // no wrap
    writeAt(h.con, "X", 3, 1, 0x70);
    EXPECT_EQ(h.attr(3, 1), 0x70);
}

TEST(Screen, SaveRestoreRectRoundTrip) {
    Headless h;
    writeAt(h.con, "abcdef", 5, 10, 0x1E);
    std::vector<Cell> buf;
    // Two rows of three columns give six cells, stored row by row, so buf[2] is the c of the first
    // row.
    saveRect(h.con, 5, 10, 6, 12, buf);
    ASSERT_EQ(buf.size(), 6u);
    EXPECT_EQ(buf[0].ch, 'a');
    EXPECT_EQ(buf[2].ch, 'c');
    writeAt(h.con, "zzzzzz", 5, 10, 0x07);
    restoreRect(h.con, 5, 10, 6, 12, buf);
    EXPECT_EQ(h.text(5, 10, 6), "abczzz");
    EXPECT_EQ(h.attr(5, 11), 0x1E);
}

TEST(Screen, BoxStyles) {
    struct Case { int style; unsigned char tl, h, v, br; };
    // The last case passes a character instead of a style number, and that character draws the
    // whole frame.
    const Case cases[] = {{1, 218, 196, 179, 217}, {2, 201, 205, 186, 188},
                          {3, 213, 205, 179, 190}, {4, 214, 196, 186, 189}, {'*', '*', '*', '*', '*'}};
    for (const auto& c : cases) {
        Headless h;
        drawBox(h.con, 2, 2, 5, 10, c.style, 0x71);
        EXPECT_EQ(h.ch(2, 2), c.tl) << c.style;
        EXPECT_EQ(h.ch(2, 5), c.h) << c.style;
        EXPECT_EQ(h.ch(3, 2), c.v) << c.style;
        EXPECT_EQ(h.ch(5, 10), c.br) << c.style;
        EXPECT_EQ(h.attr(5, 10), 0x71);
        EXPECT_EQ(h.ch(3, 5), ' ') << "inside untouched";
    }
}

TEST(Screen, WindowWrapsAndScrolls) {
    Headless h;
    defineWindow(h.con, 10, 5, 11, 8); // 2 rows x 4 cols
    clearWindow(h.con, 0x17);
    windowWrite(h.con, "abcdefghij", 0x17);
    // "abcd" scrolled away, "efgh" then "ij"
    EXPECT_EQ(h.text(10, 5, 4), "efgh");
    EXPECT_EQ(h.text(11, 5, 4), "ij  ");
    EXPECT_EQ(h.ch(10, 9), ' ');
    windowLocate(h.con, 9, 9); // clamped to the bottom-right cell
    // Filling the last cell does not scroll yet; Z stays put until another character needs room.
    windowWrite(h.con, "Z", 0x17);
    EXPECT_EQ(h.ch(11, 8), 'Z');
    // Attribute 255 writes, clears and scrolls characters only.
    paintAttr(h.con, 10, 5, 10, 8, 0x4E);
    windowLocate(h.con, 1, 1);
    windowWrite(h.con, "k", 255);
    EXPECT_EQ(h.ch(10, 5), 'k');
    EXPECT_EQ(h.attr(10, 5), 0x4E);
    windowLocate(h.con, 2, 4);
    // Y replaces Z in the last cell, giving "ij Y"; W then needs a new row, so that one moves up.
    windowWrite(h.con, "YW", 255); // "W" scrolls the window
    EXPECT_EQ(h.text(10, 5, 4), "ij Y");
    EXPECT_EQ(h.text(11, 5, 4), "W   ");
    // The scroll carries attributes along: the 0x4E row is gone and 0x17 came up from the row
    // below.
    EXPECT_EQ(h.attr(10, 5), 0x17);
    EXPECT_EQ(h.attr(11, 6), 0x17);
    clearWindow(h.con, 255);
    EXPECT_EQ(h.text(10, 5, 4), "    ");
    EXPECT_EQ(h.attr(10, 8), 0x17);
}

TEST(Screen, FlashKeyButtonPressedLookThenRestore) {
    Headless h;
    resetMouse(h.con);
    putCell(h.con, 25, 1, Cell{221, 0x17}); // left half block, fg 7 <= 8: fg becomes 15
    writeAt(h.con, "F", 25, 2, 0x70);       // fg 0 bg 7: swapped
    writeAt(h.con, "G", 25, 3, 0x7F);       // fg 15 lowered to 8, swapped, bg 8 AND 7
    putCell(h.con, 25, 4, Cell{222, 0x1F}); // right half block, fg 15 > 8: fg becomes 8
    std::vector<Grid> frames;
    h.hb.onPresent = [&](const Grid& g) { frames.push_back(g); };
    h.hb.press(25, 2).gapTicks(10).release(25, 2);
    ASSERT_TRUE(h.run([&] {
        mouseState(h.con);
        int64_t t0 = h.hb.now;
        flashKeyButton(h.con, 25, 1, 4);
        EXPECT_GE(h.hb.now - t0, 400); // held until the button went up
    }));
    // Guards against an empty pass: without a pressed frame the checks inside the loop would never
    // run.
    bool sawPressed = false;
    for (const Grid& g : frames) {
        if (g.at(25, 2).attr != 0x70) {
            sawPressed = true;
            EXPECT_EQ(g.at(25, 1).attr, 0x1F);
            EXPECT_EQ(g.at(25, 2).attr, 0x07);
            // From 0x7F: foreground 15 drops to 8, the swap gives 7 on 8, and 8 AND 7 is 0, hence
            // 0x07.
            EXPECT_EQ(g.at(25, 3).attr, 0x07);
            EXPECT_EQ(g.at(25, 4).attr, 0x18);
            EXPECT_EQ(g.at(25, 2).ch, 'F');
        }
    }
    EXPECT_TRUE(sawPressed);
    EXPECT_EQ(h.attr(25, 1), 0x17);
    EXPECT_EQ(h.attr(25, 2), 0x70);
    EXPECT_EQ(h.attr(25, 3), 0x7F);
    EXPECT_EQ(h.attr(25, 4), 0x1F);
}

TEST(Input, WaitKeyOrClickDiscardsTypeAheadAndWaitsForRelease) {
    Headless h;
    resetMouse(h.con);
    queueKeys(h.con, "x");
    h.hb.press(3, 4).gapMs(100).release(3, 4).type("k");
    int code = 0;
    ASSERT_TRUE(h.run([&] {
        ASSERT_EQ(mouseState(h.con).buttons, kButtonLeft); // already down when the wait starts
        code = waitKeyOrClick(h.con).code;
    }));
    EXPECT_EQ(code, 'k'); // "x" discarded, the held button waited out
}

TEST(Input, WaitKeyOrClickCodes) {
    struct Case { int button; int code; };
    for (auto c : {Case{kButtonLeft, kClickLeft}, Case{kButtonRight, kClickRight}, Case{kButtonMiddle, kClickMiddle}}) {
        Headless h;
        resetMouse(h.con);
        h.hb.click(7, 33, c.button);
        KeyOrClick in;
        ASSERT_TRUE(h.run([&] { in = waitKeyOrClick(h.con); }));
        EXPECT_EQ(in.code, c.code);
        EXPECT_EQ(in.row, 7);
        EXPECT_EQ(in.col, 33);
    }
}

TEST(Input, TwoButtonsReportNothingUntilOneIsReleased) {
    Headless h;
    resetMouse(h.con);
    // The right button goes up after 500 ms; the left one, still held, is then reported as a plain
    // left click.
    h.hb.press(5, 5, kButtonLeft | kButtonRight).gapMs(500).release(5, 5, kButtonRight);
    int code = 0;
    int64_t before = h.hb.now;
    ASSERT_TRUE(h.run([&] { code = waitKeyOrClick(h.con).code; }));
    EXPECT_EQ(code, kClickLeft);
    EXPECT_GE(h.hb.now - before, 500);
}

TEST(Input, ExtendedKeysAndPollText) {
    Headless h;
    h.hb.key(kKeyF2).type("a");
    std::string k1, k2, k3;
    h.run([&] {
        // pollKey returns an empty string when no key is ready, so the loop polls until one
        // arrives.
        while ((k1 = pollKey(h.con)).empty()) {}
        while ((k2 = pollKey(h.con)).empty()) {}
    });
    // An extended key is a zero byte plus its scan code, 0x3C or '<' for F2; the explicit length
    // keeps the leading zero.
    EXPECT_EQ(k1, std::string("\0<", 2));
    EXPECT_EQ(k2, "a");
    k3 = pollKey(h.con);
    EXPECT_EQ(k3, "");
}

TEST(Input, NoMouseMeansKeysOnly) {
    Headless h;
    h.hb.mouse = false;
    EXPECT_FALSE(resetMouse(h.con));
    // The click comes first in the script but is not reported, so q ends the wait.
    h.hb.click(2, 2).type("q");
    int code = 0;
    ASSERT_TRUE(h.run([&] { code = waitKeyOrClick(h.con).code; }));
    EXPECT_EQ(code, 'q');
}

TEST(Input, ConfinedPointerAndPressCounts) {
    Headless h;
    resetMouse(h.con);
    confineMouse(h.con, 5, 10, 8, 20);
    h.hb.press(2, 40).gapMs(10).release(2, 40).gapMs(10).press(6, 12);
    h.run([&] {
        // Polling plays the script; both presses count, though the first lies outside the confined
        // area.
        for (int i = 0; i < 30; ++i) mouseState(h.con);
    });
    const Presses first = mousePresses(h.con, 0);
    EXPECT_EQ(first.count, 2);
    EXPECT_EQ(first.row, 6);
    EXPECT_EQ(first.col, 12);
    // Reading the count clears it, but not the button state: the second press has no release, so
    // the button still shows as down.
    EXPECT_EQ(mousePresses(h.con, 0).count, 0);
    EXPECT_EQ(mouseState(h.con).buttons, kButtonLeft);
}

TEST(Time, DelaysUseVirtualClock) {
    Headless h;
    int32_t t0 = clockTicks(h.con);
    delayTicks(h.con, 90);
    int32_t t1 = clockTicks(h.con);
    EXPECT_NEAR(t1 - t0, 90, 1);
    // Zero and negative delays must return at once instead of waiting.
    delayTicks(h.con, 0);
    delayTicks(h.con, -5);
    EXPECT_NEAR(clockTicks(h.con) - t1, 0, 1);
    chirp(h.con);
    beep(h.con);
    EXPECT_EQ(h.hb.chirps(), 1);
    EXPECT_EQ(h.hb.beeps(), 1);
}
