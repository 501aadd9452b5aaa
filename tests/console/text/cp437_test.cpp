// Text from outside in code page 437: the look-alike of each character that
// the code page lacks, and what cannot be held at all.
#include <gtest/gtest.h>

#include "console/text/cp437.h"

namespace {

TEST(Transliteration, TextFromOutside) {
    struct Case {
        const char* utf8;
        std::string cp437;
        bool lossy;
    };
    const Case cases[] = {
        {"\xe2\x80\x9cHot\xe2\x80\x9d \xe2\x80\x98" "dog\xe2\x80\x99", "\"Hot\" 'dog'", false},
        {"9\xe2\x80\x93" "12 \xe2\x80\x94 more\xe2\x80\xa6", "9-12 - more...", false},
        {"\xe2\x82\xac" "4.50", "EUR4.50", false},
        {"b\xc5\x93uf \xc5\x92uvre", "boeuf OEuvre", false},
        {"5\xc2\xa0kg", "5 kg", false},                                  // no-break space
        {"10\xe2\x80\xaf%", "10 %", false},                              // narrow no-break space
        {"Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e", "Cr\x8Ame br\x96l\x82" "e", false}, // in the code page
        {"\xc3\x80 la Cr\xc3\x88me", "A la CrEme", false},               // capitals it lacks
        {"Pi\xc3\xb1" "a \xc3\xb1", "Pi\xA4" "a \xA4", false},
        {"Gda\xc5\x84sk \xc5\x81\xc3\xb3" "d\xc5\xba", "Gdansk L\xA2" "dz", false},
        {"\xc2\xbd cup, \xe2\x85\x93 cup, \xc2\xbe cup", "\xAB cup, 1/3 cup, 3/4 cup", false},
        {"180\xe2\x84\x83", "180\xF8" "C", false},
        {"caf\x65\xcc\x81", "cafe", false},                               // a combining accent
        {"\xef\xbb\xbfName", "Name", false},                              // a byte-order mark
        {"\xef\xbc\xa1\xef\xbc\x91", "A1", false},                        // full-width letters
        {"\xe2\x80\xa2 item \xc2\xa7 3", "\xF9 item  3", true},           // never a control glyph
        {"snow \xe2\x98\x83 man", "snow  man", true},
        {"\xf0\x9f\x8d\x95", "", true},
        {"bad \xff byte", "bad  byte", true},
        {"\xc0\xaf", "", true},                                           // an overlong '/'
        {"\xed\xa0\x80", "", true},                                       // a lone surrogate
        {"cut \xe2\x82", "cut ", true},
        {"tab\tand line\n", "tab\tand line\n", false},
    };
    for (const auto& c : cases) {
        bool lossy = false;
        EXPECT_EQ(utf8ToCp437Translit(c.utf8, &lossy), c.cp437) << c.utf8;
        EXPECT_EQ(lossy, c.lossy) << c.utf8;
    }
    EXPECT_EQ(utf8ToCp437Translit("\xe2\x80\xa6"), "...");
}

TEST(Transliteration, EveryFormIsStorableText) {
    // The code page's own characters are themselves, but for the glyphs of
    // control bytes and the no-break space.
    for (int b = 0x20; b < 0x100; ++b) {
        if (b == 0x7F || b == 0xFF) continue;
        Cp437Form f = cp437FormOf(cp437ToUnicode(static_cast<uint8_t>(b)));
        EXPECT_EQ(f.text(), std::string(1, static_cast<char>(b))) << b;
    }
    EXPECT_EQ(cp437FormOf(0x00A0).text(), " ");
    EXPECT_FALSE(cp437FormOf(0x263A).found); // the face of byte 01
    EXPECT_FALSE(cp437FormOf(0x2302).found); // the house of byte 7F
    for (char32_t cp = 0x80; cp < 0x110000; ++cp) {
        Cp437Form f = cp437FormOf(cp);
        if (!f.found) continue;
        for (char ch : f.text()) {
            auto u = static_cast<unsigned char>(ch);
            ASSERT_TRUE(u >= 0x20 && u != 0x7F) << std::hex << static_cast<uint32_t>(cp);
        }
    }
}

} // namespace
