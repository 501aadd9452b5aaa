/*
 * Fills a menu item, encodes it to its fixed record and reads the bytes back with the storage
 * getters at literal offsets, so a shifted field fails even if encoder and decoder agree with each
 * other. The same item then serves for the lookup that tells whether a stored record uses a given
 * ingredient or recipe.
 */
#include <gtest/gtest.h>

#include "ingredients/ingrrec.h"
#include "menuitems/menurec.h"
#include "storage/bytes.h"

TEST(MenuItemRecord, LayoutAndUse) {
    MenuItem m;
    m.descrip = "Spaghetti";
    m.dept = "Entree";
    m.dgpPrcnt = 70;
    m.dgpDllar = 8.5;
    m.currPrc = 12.95;
    m.priceDate = 16000;
    m.note3 = "x";
    m.menuNum = 2;
    m.lineSrc[0] = kLineIngredient;
    m.lineNum[0] = 5;
    m.lineQty[0] = 4;
    m.lineSrc[29] = kLineRecipe;
    m.lineNum[29] = 6;
    m.lineQty[29] = 0.5f;
    MenuBytes b = encodeMenuItem(m);
    const uint8_t* p = b.data();
    EXPECT_EQ(getText(p, 25), padTo("Spaghetti", 25));
    EXPECT_EQ(getText(p + 25, 8), padTo("Entree", 8));
    EXPECT_EQ(getF32(p + 33), 70.0f);
    EXPECT_EQ(getF64(p + 37), 8.5);
    EXPECT_EQ(getF64(p + 45), 12.95);
    EXPECT_EQ(getI16(p + 53), 16000);
    EXPECT_EQ(getText(p + 203, 74), padTo("x", 74));
    EXPECT_EQ(getI32(p + 277), 2);
    EXPECT_EQ(getI16(p + 281), 1);
    // The last of 30 slots sits at 29 times the element size: 58 bytes on for the two-byte
    // sources, 116 for the four-byte numbers and quantities.
    EXPECT_EQ(getI16(p + 281 + 58), 2);
    EXPECT_EQ(getI32(p + 341), 5);
    EXPECT_EQ(getI32(p + 341 + 116), 6);
    EXPECT_EQ(getF32(p + 461), 4.0f);
    EXPECT_EQ(getF32(p + 461 + 116), 0.5f);
    EXPECT_EQ(encodeMenuItem(decodeMenuItem(b)), b);

    struct Case {
        int32_t menuNum;
        int16_t src;
        int32_t num;
        bool used;
    };
    // A number matches only together with its source, and a record with menu number 0 uses
    // nothing.
    const Case cases[] = {{2, 1, 5, true},  {2, 1, 6, false}, {2, 2, 6, true},
                          {0, 1, 5, false}, {2, 2, 5, false}, {2, 1, 7, false},
                          {2, 2, 7, true} /* line source 3 costs as a recipe */};
    m.lineSrc[1] = 3;
    m.lineNum[1] = 7;
    for (const auto& c : cases) {
        m.menuNum = c.menuNum;
        EXPECT_EQ(menuItemUses(encodeMenuItem(m).data(), c.src, c.num), c.used)
            << c.src << " " << c.num;
    }
    EXPECT_EQ(menuItemNumber(freeMenuRecord().data()), 0);
}
