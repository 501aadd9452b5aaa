/*
 * Checks the turning of numbers into text and back: fixed-width pictures built from a mask, the
 * shortest text of floats and doubles, fixed-point text, counts of decimal units, and the reading
 * of typed numbers. Tables pair inputs with the exact results expected. The shortest decimal text
 * is the reference for the rest: pictures taken straight from a value, fixed-point text and unit
 * counts must round as that text does, not as the binary value behind it. Each test stands alone
 * and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <limits>

#include "console/text/numtext.h"

// A sign needs a column of its own: -.5 in #.## gives up the leading zero and prints -.50, where
// .5 prints 0.50. A negative that rounds to zero loses its sign, so -0.001 in ##.## comes out as
// 0.00 behind a blank.
TEST(FormatPicture, Table) {
    struct Case { const char *value, *mask, *want; };
    // Rounding comes before the check of the width: 99.96 in ###.# becomes 100.0 and fits, while
    // 999.995 in ###.## becomes 1000.00, one column too wide, so a % takes the first column and
    // the last digits follow. A minus survives that cut, a dollar does not. A bad mask gives empty
    // text, a bad value a % and blanks.
    const Case cases[] = {
        {"1234.5", "####,.##", "1,234.50"},
        {".5556", "$$###.####", "   $0.5556"},
        {"0.5556", "$$###.####", "   $0.5556"},
        {"-3", "$$###.##", "  -$3.00"},
        {"2345.6", "###.#", "%45.6"},
        {"99.96", "###.#", "100.0"},
        {"9.999", "##.##", "10.00"},
        {"999.995", "###.##", "%00.00"},
        // Half up on the decimal text, not on the nearest binary value.
        {"2.675", "#.##", "2.68"},
        {"12.344", "##.##", "12.34"},
        // Sign.
        {"5", "+##.##", " +5.00"},
        {"-5", "+##.##", " -5.00"},
        {"0", "+#.#", "+0.0"},
        {"-12.3456", "+###.###", " -12.346"},
        // Asterisk fill, with and without the dollar.
        {"5.5", "**###.##", "****5.50"},
        {"-5.5", "**###.##", "***-5.50"},
        {"5.5", "**$##.##", "***$5.50"},
        // Floating dollar with thousands.
        {"1234567.891", "$$#######,.##", "$1,234,567.89"},
        {"1234567.891", "$$####,.##", "%34,567.89"},
        {"-1234.567", "$$#####,.##", " -$1,234.57"},
        {"999999", "#######,", " 999,999"},
        {"-1234567", "####,.##", "%-567.00"},
        // Leading zero, and values below 1.
        {".5", "#.##", "0.50"},
        {".5", ".##", ".50"},
        {"0", "###", "  0"},
        {"-.5", "#.##", "-.50"},
        {"-.5", "$$.##", "-$.50"},
        {"-0.001", "##.##", " 0.00"},
        {"123", "###.", "123."},
        // Exponent inputs.
        {"1.5D+03", "####.#", "1500.0"},
        {"1.5d3", "#####", " 1500"},
        {"-2.5E-05", "#.######", "-.000025"},
        {"-2.5E-05", "##.####", " 0.0000"},
        {"1E+03", "###", "%00"},
        {"-3.402823E+38", "$$####,.##", "%-0,000.00"},
        {" 30", "###", " 30"},
        // Bad masks and values.
        {"1", "#.#x", ""},
        {"1", "$###", ""},
        {"1", "##+", ""},
        {"1", "#.#.#", ""},
        {"1", "#.,#", ""},
        {"1", "", ""},
        {"abc", "###", "%  "},
        {"1E", "###", "%  "},
        {"NAN", "#.#", "%  "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatPicture(c.value, c.mask), c.want) << c.value << " " << c.mask;
}

TEST(NumberText, Single) {
    // blank asks for a blank in the sign's column when the value is not negative: 30 gives " 30",
    // while -3 stays as it is. Negative zero counts as not negative.
    struct Case { float v; bool blank; const char* want; };
    const float inf = std::numeric_limits<float>::infinity();
    // Seven significant digits are kept, so 12345678 becomes 1.234568E+07. Below 1 the places
    // after the point count: 1.2e-6 needs exactly seven and stays plain, 1.23e-6 needs eight and
    // takes an exponent.
    const Case cases[] = {
        {30, false, "30"},   {30, true, " 30"},    {-3, true, "-3"},       {0, false, "0"},
        {-0.0f, true, " 0"}, {.5556f, false, ".5556"}, {-.25f, false, "-.25"}, {1234.5f, false, "1234.5"},
        {1.1f, false, "1.1"}, {1 / 3.0f, false, ".3333333"}, {.01f, false, ".01"},
        // Exponent form beyond seven digit places, on both sides.
        {9999999, false, "9999999"}, {1e7f, false, "1E+07"}, {12345678, false, "1.234568E+07"},
        {1e-7f, false, ".0000001"}, {1.5e-7f, false, "1.5E-07"}, {1.2e-6f, false, ".0000012"},
        {1.23e-6f, false, "1.23E-06"}, {-FLT_MAX, false, "-3.402823E+38"}, {1e20f, true, " 1E+20"},
        {std::nanf(""), false, "NAN"}, {inf, false, "INF"}, {-inf, false, "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(singleText(c.v, c.blank), c.want) << c.want;
}

TEST(NumberText, Double) {
    struct Case { double v; const char* want; };
    // Doubles keep sixteen digits and mark the exponent with D. Rounding to sixteen hides the
    // binary tail, so .1 + .2 prints .3; 1e16 has seventeen digits and goes to exponent form.
    const Case cases[] = {
        {1e20, "1D+20"}, {1e16, "1D+16"}, {1e15, "1000000000000000"},
        {1234567890123456.0, "1234567890123456"}, {.1 + .2, ".3"}, {1 / 3.0, ".3333333333333333"},
        {2 / 3.0, ".6666666666666666"}, {100 / 3.0, "33.33333333333334"}, {.5556, ".5556"},
        {-3, "-3"}, {1e-16, ".0000000000000001"}, {1e-17, "1D-17"}, {-2.5e-5, "-.000025"},
        {DBL_MAX, "1.797693134862316D+308"}, {-1.5e-300, "-1.5D-300"},
    };
    for (const auto& c : cases) EXPECT_EQ(doubleText(c.v), c.want) << c.want;
    EXPECT_EQ(doubleText(2.5, true), " 2.5");
}

TEST(NumberText, FeedsPictures) {
    // The value is far too wide for the mask, yet the result keeps the mask's ten columns.
    EXPECT_EQ(formatPicture(singleText(-3.402823e38f), "$$####,.##").size(), 10u);
    EXPECT_EQ(formatPicture(doubleText(1e-17), "#.##"), "0.00");
    EXPECT_EQ(formatPicture(doubleText(1234.5), "$$####,.##"), " $1,234.50");
}

TEST(NumberText, RoundToThreeDecimals) {
    struct Case {
        double v, want;
    };
    // Halves go away from zero, 4.0005 to 4.001 and -4.0005 to -4.001. EXPECT_EQ compares exactly,
    // so a result must be the very double its literal gives. It takes -0.0 and 0.0 as equal, so
    // the sign of a zero result is not checked.
    const Case cases[] = {{4.0004, 4.0},   {4.0001, 4.0},       {4.0005, 4.001},  {9.9996, 10.0},
                          {0.5, 0.5},      {0.0004, 0.0},       {-4.0005, -4.001}, {-0.0004, 0.0},
                          {1234.5678, 1234.568}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(roundToThreeDecimals(c.v), c.want) << c.v;
}

TEST(NumberText, PictureOfAValueIsThePictureOfItsText) {
    const double values[] = {0, -0.0, 4.0005, 2.5, -2, 1234567.891, 0.00049, 99.95, 1e20, -3.402823e38, 1e-9,
                             1.0 / 3, std::nan(""), INFINITY};
    const char* masks[] = {"$$####,.##", "$$####,.####", "###.#", "####,.#", "+##.###", "$$###.####", "#"};
    for (double v : values)
        for (const char* m : masks) {
            EXPECT_EQ(picture(v, m), formatPicture(doubleText(v), m)) << v << " " << m;
            // A float must go by its own seven-digit text. Read as a double, 4.0005f would bring
            // further binary digits into the rounding.
            EXPECT_EQ(picture(float(v), m), formatPicture(singleText(float(v)), m)) << v << " " << m;
        }
}

// Values of few decimals take a shorter way; they must come out the same.
TEST(NumberText, PictureOfManyValues) {
    uint64_t x = 12345;
    // A fixed seed and unsigned arithmetic that wraps at 64 bits give the same values in every
    // run, so a failure can be repeated.
    auto next = [&] { return x = x * 6364136223846793005ull + 1442695040888963407ull; };
    const double scale[] = {1, 10, 100, 1000, 10000, 100000, 3};
    for (int i = 0; i < 8000; ++i) {
        uint64_t r = next();
        // The shift leaves 44 bits, so the cast cannot turn negative. Powers of ten give at most
        // five decimals; dividing by 3 can give an endless fraction.
        double wide = double(int64_t(r >> 20) % 2000000000) / scale[(r >> 8) % 7];
        double small = double((r >> 24) % 5120000) / 10000; // floats below 512 of four decimals
        // Random bits read as a double reach huge and tiny magnitudes, and can be NaN or infinite.
        double any = std::bit_cast<double>(next());
        for (double v : {wide, -small, small, any}) {
            float f = float(v);
            for (const char* m : {"$$####,.####", "###.#"}) {
                // ASSERT stops at the first mismatch; there are 16 checks a round, 128,000 in the
                // whole test.
                ASSERT_EQ(picture(v, m), formatPicture(doubleText(v), m)) << v << " " << m;
                ASSERT_EQ(picture(f, m), formatPicture(singleText(f), m)) << f << " " << m;
            }
        }
    }
}

TEST(NumberText, FixedPointRoundsAsThePictures) {
    // The same rounding as a picture of the shortest text, without the picture.
    const double values[] = {0,      0.5,     -0.5,       2.80000001, 0.294736842, 1.2344999999999999,
                             9.99995, -9.99995, 12345.6789, 1e-9,      -0.00004,    0.30000000000000004,
                             1e16,   123.455, 2.5,        -2.5,       999999.995,  0.125};
    for (double v : values)
        for (int dec = 0; dec <= 4; ++dec) {
            // Twenty places hold the widest value here, 1e16 with its seventeen digits, so no %
            // gets into the comparison. With dec 0 the mask has no point either.
            std::string mask = std::string(20, '#') + (dec ? "." + std::string(size_t(dec), '#') : "");
            for (bool single : {false, true}) {
                std::string pic = formatPicture(single ? singleText(float(v)) : doubleText(v), mask);
                // The blanks must go first, or starts_with would not see the point or the minus. A
                // picture may leave out the zero before the point, as in -.50, and it is put back
                // because fixedPointText is expected to write it.
                pic.erase(0, pic.find_first_not_of(' '));
                if (pic.starts_with('.')) pic.insert(0, "0");
                if (pic.starts_with("-.")) pic.insert(1, "0");
                EXPECT_EQ(fixedPointText(v, dec, single), pic) << v << " " << dec << " " << single;
            }
        }
    EXPECT_EQ(fixedPointText(NAN, 2), "");
    // 1e300 is beyond a float's range, so as a single it gives no text.
    EXPECT_EQ(fixedPointText(1e300, 2, true), "");
    EXPECT_EQ(fixedPointText(-0.004, 2), "0.00");
    // Past the few decimals counted in whole units, and the widest double.
    EXPECT_EQ(fixedPointText(0, 10), "0.0000000000");
    EXPECT_EQ(fixedPointText(-1.25, 12), "-1.250000000000");
    // A minus, 309 digits, then the point and one decimal.
    EXPECT_EQ(fixedPointText(-1.7976931348623157e308, 1).size(), size_t(1 + 309 + 2));
}

// Values as shown, rounded as their pictures round them, alone or
// multiplied exactly.
TEST(NumberText, ShownUnits) {
    struct Case {
        const char* what;
        bool made;
        int64_t units, want;
    };
    int64_t u[9] = {};
    // Members of a braced list are evaluated left to right, so each call has filled its slot of u
    // before the next member copies it; with units placed ahead of made, the slot would be read
    // too early. 0.7 x 4.25 is 2.975 and goes up to 298 cents, where the binary value of 0.7f, a
    // little under 0.7, would give 297.
    const Case cases[] = {
        {"0.35 as a single, to tenths", shownUnits(0.35f, 1, u[0]), u[0], 4},
        {"2.675 to cents", shownUnits(2.675, 2, u[1]), u[1], 268},
        {"a half cent below zero", shownUnits(-0.005, 2, u[2]), u[2], -1},
        {"0.7 x 4.25", shownProductUnits(0.7f, 4.25, 2, u[3]), u[3], 298},
        {"8571.5 x 5876.65", shownProductUnits(8571.5f, 5876.65, 2, u[4]), u[4], 5037170548},
        {"9999.9 x 1.234", shownProductUnits(9999.9f, 1.234f, 2, u[5]), u[5], 1233988},
        {"tiny", shownProductUnits(1e-30f, 1e-30, 2, u[6]), u[6], 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.made) << c.what;
        EXPECT_EQ(c.units, c.want) << c.what;
    }
    int64_t none = 0;
    EXPECT_FALSE(shownUnits(std::nan(""), 2, none));
    EXPECT_FALSE(shownUnits(1e13, 2, none)); // 10^15 cents
    // One cent less is 999999999999999 units, fifteen digits, and is accepted.
    EXPECT_TRUE(shownUnits(9999999999999.99, 2, none));
    EXPECT_EQ(none, 999999999999999);
    EXPECT_FALSE(shownProductUnits(3e38f, 1e300, 2, none));
}

TEST(NumberTexts, ParseNumber) {
    struct Case { const char* text; double value; bool error; };
    // Too large a number gives 0 with an error, too small a one gives 0 without. Reading stops at
    // a second point, so 1.2.3 is 1.2.
    const Case cases[] = {
        {"$1,234.50", 1234.5, false}, {"12 kg", 12, false}, {"1.2.3", 1.2, false},   {"1e5", 100000, false},
        {"e5", 5, false},             {"9D400", 0, true},   {"", 0, false},          {"  -3  ", -3, false},
        {"1D-400", 0, false},         {"1E-400", 0, false},  {"+-+5", 0, false},   {"1.5D+2", 150, false},  {"abc", 0, false},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected flag catches a call that fails to set it.
        bool err = !c.error;
        EXPECT_DOUBLE_EQ(parseNumber(c.text, err), c.value) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
    }
    bool err = false;
    // 309 ones are about 1.1E+308, still below the largest double, yet the error flag is expected.
    parseNumber(std::string(309, '1'), err);
    EXPECT_TRUE(err);
}

TEST(NumberTexts, LeadingNumber) {
    struct Case { const char* text; double value; bool error; size_t used; };
    // An exponent letter counts only with digits after it, so 1E and 1E+ use one character. Range
    // is judged on the whole value: 0.01E309 is 1e307 and is read, while 10E308 is 1e309 and
    // fails, its six characters still counted as used.
    const Case cases[] = {
        {"12abc", 12, false, 2},      {"+1.5e2x", 150, false, 6}, {"-.5", -0.5, false, 3},
        {"1E", 1, false, 1},          {"1E+", 1, false, 1},       {"1d-2", 0.01, false, 4},
        {".", 0, false, 0},           {"+", 0, false, 0},         {"", 0, false, 0},
        {"1E-400", 0, false, 6},      {"0.001E-330", 0, false, 10}, {"10E308", 0, true, 6},
        {"0.01E309", 1e307, false, 8}, {"-1D999", 0, true, 6},    {"5.", 5, false, 2},
    };
    for (const auto& c : cases) {
        bool err = !c.error;
        // No case expects 99, so a call that leaves the count unwritten fails.
        size_t used = 99;
        EXPECT_DOUBLE_EQ(readLeadingNumber(c.text, err, &used), c.value) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
        EXPECT_EQ(leadingNumberLength(c.text), c.used) << c.text;
    }
}
