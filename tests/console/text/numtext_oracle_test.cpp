// The allocation-free number texts and pictures against the first,
// string-building ones: the same bytes for every value and mask.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "console/text/numtext.h"
#include "numtext_oracle.h"

namespace {

// Every picture the program uses, those the form fields make, and the odd
// corners of the mask grammar.
std::vector<std::string> masks() {
    // The last entry is the empty mask, which both sides must turn into an empty text.
    std::vector<std::string> m = {"$$###.##", "$$###.####", "####,.#", "###.#", "##.#", "####,.##", "####,.###",
                                  "#####,.##", "######,.##", "$$####,.####", "$$###,.####", "#######,",
                                  "##########,", "#", "+##.##", "+#.#", "+###.###", "**###.##", "**$##.##",
                                  "$$#######,.##", "$$####,.##", "$$#####,.##", ".##", "$$.##", "###.", "#.##",
                                  "+$$#", "+**$#,.#", "$$", "**", "+", ".", "#.", "+.#", "$$,", ",#.", "**#",
                                  "#,#,#", "#.#x", "$###", "##+", "#.#.#", "#.,#", ""};
    // Form fields: width, decimals, currency.
    for (int w = 1; w <= 16; ++w)
        for (int d = -1; d <= 4; ++d)
            for (bool currency : {false, true}) {
                std::string pic(size_t(w), '#');
                // Needs a place for the comma and one for the point before the decimals: width 8
                // with 2 decimals gives "####,.##". Without the check the index w - d - 2 would
                // drop below zero and wrap to a huge one. Fields too narrow stay plain "#", as do
                // those with -1 decimals.
                if (d > 0 && w - d - 1 >= 1) {
                    pic[size_t(w - d - 2)] = ',';
                    pic[size_t(w - d - 1)] = '.';
                } else if (d == 0) {
                    pic[size_t(w - 1)] = ',';
                }
                // Done last, so in narrow fields the dollar signs replace the comma and the point:
                // width 4 with 2 decimals turns ",.##" into "$$##".
                if (currency && w >= 2) pic[0] = pic[1] = '$';
                m.push_back(pic);
            }
    return m;
}

// Value texts as the number texts give them, and as people type them.
std::vector<std::string> valueTexts() {
    // Malformed texts belong here too, such as "1E", "1.2.3" or a lone point: the oracle answers
    // them with "%" and blanks, and the formatter must do the same.
    std::vector<std::string> v = {"0",       "-0",      ".5",      "-.5",      "0.5556",   "2.675",    "999.995",
                                  "99.96",   "9.999",   "1E+03",   "1.5D+03",  "1.5d3",    "-2.5E-05", " 30",
                                  "30 ",     "  -7.25 ", "+4",      "+.5",      "00012.3400", "1.",     ".",
                                  "-",       "+",       "",        " ",        "abc",      "1E",       "1E+",
                                  "NAN",     "INF",     "-INF",    "1E9999",   "1e99999",  "-1e-99999", "5e-1",
                                  "0.000",   "-0.0049", "0.005",   "-0.005",   "9999999.5", "1.2.3",  "1 2",
                                  "4.99999999999999999999", "123456789012345678901234567890.5"};
    std::mt19937_64 rng(20261224);
    std::uniform_int_distribution<int> expo(-12, 12);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 150; ++i) {
        double d = unit(rng) * std::pow(10.0, expo(rng));
        // The inputs come from the oracle's own texts, so a fault in the fast number texts cannot
        // change what the pictures are tested with.
        v.push_back(oracle::doubleText(d));
        v.push_back(oracle::singleText(float(d)));
        // Halves on the last kept decimal.
        const long k = long(rng() % 2000001) - 1000000;
        // With k = 267 and two decimals this is 267.5 / 100 = 2.675. Its binary value lies just
        // below the half, but pictures round on the decimal digits, so two decimals must give
        // 2.68.
        for (int dec = 0; dec <= 4; ++dec) v.push_back(oracle::doubleText((double(k) + 0.5) / std::pow(10.0, dec)));
    }
    return v;
}

// Values of every kind, finite and not.
std::vector<double> doubles() {
    // Many of these sit where the notation changes: a single goes over to an exponent at 1e7, a
    // double at 1e16. Others surround 16777216 and 9007199254740992, beyond which not every whole
    // number can be held.
    std::vector<double> v = {0,        -0.0,    1,        -1,       .5,      2.675,    999.995, 1e7,     1e-7,
                             1.5e-7,   12345678, 1e15,    1e16,     1e17,    1e-16,    1e-17,   DBL_MAX, -DBL_MAX,
                             DBL_MIN,  DBL_TRUE_MIN, FLT_MAX, -FLT_MAX, FLT_MIN, 1e300, -1e-300, NAN,  -NAN,
                             INFINITY, -INFINITY, .1 + .2, 1 / 3.0, 100 / 3.0, 9999999, 9999999.5, 99999995,
                             // Whole numbers about the limits of digits and of exact wholes.
                             10000000, -10000000, 16777216, 16777217, 16777218, 9999999999999998.0,
                             1e16 - 2, 9007199254740992.0, 9007199254740994.0, 9007199254740990.0, 120, -90, 1e15};
    // The neighbours of each power of ten up to 1e17, in both signs, where the number of digits
    // changes. From 1e16 on, adding 1 may give the same double again, which only repeats a value.
    for (double p = 1; p < 1e18; p *= 10)
        for (double d : {p - 1, p, p + 1}) {
            v.push_back(d);
            v.push_back(-d);
        }
    std::mt19937_64 rng(12);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach all sizes of exponent, denormals and NaNs, which evenly spread
        // values would hardly ever do. The bits are copied with memcpy, as reading them through a
        // pointer of another type is undefined.
        uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        v.push_back(d);
        uint32_t fbits = uint32_t(rng());
        float f;
        std::memcpy(&f, &fbits, sizeof f);
        v.push_back(double(f));
        // The remainder is made signed before the subtraction; in unsigned arithmetic a negative
        // result would wrap to a huge number.
        v.push_back(double(int64_t(rng() % 200000) - 100000) / 100.0);
        v.push_back(double(int64_t(rng() % 40000000) - 20000000));
        // Wholes of up to 55 bits and a sign, about 3.6e16, so many need more than the 16 digits a
        // double's text keeps.
        v.push_back(double(int64_t(rng() >> 8) - (int64_t(1) << 55)));
        v.push_back(double(int64_t(rng() % 2000000) - 1000000) / 1000.0 + 0.0005);
    }
    return v;
}

} // namespace

TEST(NumberTextOracle, SinglesAndDoublesGiveTheSameText) {
    for (double d : doubles())
        for (bool blank : {false, true}) {
            ASSERT_EQ(doubleText(d, blank), oracle::doubleText(d, blank)) << d;
            ASSERT_EQ(singleText(float(d), blank), oracle::singleText(float(d), blank)) << d;
            char buf[kNumberTextMax];
            // The length returned is all that marks the end of the text in the buffer. The call is
            // an argument of the constructor, so the buffer is filled before the string copies
            // from it.
            ASSERT_EQ(std::string(buf, doubleTextTo(d, buf, blank)), oracle::doubleText(d, blank)) << d;
            ASSERT_EQ(std::string(buf, singleTextTo(float(d), buf, blank)), oracle::singleText(float(d), blank)) << d;
        }
}

TEST(NumberTextOracle, PicturesGiveTheSameBytes) {
    const std::vector<std::string> ms = masks();
    // The longest mask has 16 characters, so 64 leaves ample room.
    std::vector<char> buf(64);
    for (const std::string& value : valueTexts())
        for (const std::string& mask : ms) {
            const std::string want = oracle::formatPicture(value, mask);
            ASSERT_EQ(formatPicture(value, mask), want) << '"' << value << "\" " << mask;
            ASSERT_EQ(std::string(buf.data(), formatPictureTo(value, mask, buf.data())), want) << value << " " << mask;
        }
}

TEST(NumberTextOracle, PicturesOfNumberTexts) {
    const std::vector<std::string> ms = masks();
    const std::vector<double> ds = doubles();
    // Each round of doubles() adds six kinds of value, and 151 is 25 * 6 + 1, so successive
    // samples move on by one kind and all six are met. About 800 of more than 120,000 values are
    // tried against every mask.
    for (size_t i = 0; i < ds.size(); i += 151)
        for (const std::string& mask : ms) {
            ASSERT_EQ(formatPicture(doubleText(ds[i]), mask), oracle::formatPicture(oracle::doubleText(ds[i]), mask))
                << ds[i] << " " << mask;
            ASSERT_EQ(formatPicture(singleText(float(ds[i])), mask),
                      oracle::formatPicture(oracle::singleText(float(ds[i])), mask))
                << ds[i] << " " << mask;
            ASSERT_EQ(picture(ds[i], mask), oracle::formatPicture(oracle::doubleText(ds[i]), mask))
                << ds[i] << " " << mask;
            // The cast picks the version for singles, which must work from the 7-digit text: 0.1
            // as a single is "0.1" there, but widened to a double it would bring in the digits
            // 0.1000000014901161.
            ASSERT_EQ(picture(float(ds[i]), mask),
                      oracle::formatPicture(oracle::singleText(float(ds[i])), mask))
                << ds[i] << " " << mask;
        }
}

TEST(NumberTextOracle, FixedPointGivesTheSameText) {
    const std::vector<double> ds = doubles();
    // Decimals start at -1 because negative counts must act as 0. With single set, a value beyond
    // the range of a float has to give an empty text, even though it is finite as a double.
    for (size_t i = 0; i < ds.size(); i += 3)
        for (int dec = -1; dec <= 6; ++dec)
            for (bool single : {false, true})
                ASSERT_EQ(fixedPointText(ds[i], dec, single), oracle::fixedPointText(ds[i], dec, single))
                    << ds[i] << " " << dec << " " << single;
}

// The report pictures over many values of the sizes ingredients hold:
// prices, counts and yields to a few decimals, halves on the kept decimal,
// and values too wide for the mask.
TEST(NumberTextOracle, ReportPicturesOfManyValues) {
    const std::vector<std::string> ms = {"$$###.##", "$$###.####", "####,.#", "###.#", "+##.##", "**$##.##",
                                         "$$####,.####", "#######,"};
    std::mt19937_64 rng(1224);
    std::uniform_int_distribution<int> expo(-7, 8);
    std::uniform_real_distribution<double> unit(-1, 1);
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, expo(rng));
        // Three kinds for each round: any value at a random scale, multiples of 0.0001 between
        // -1000 and 1000, and halves just behind the last of 0 to 4 decimals.
        const double vs[] = {unit(rng) * scale, double(int64_t(rng() % 20000001) - 10000000) / 10000.0,
                             (double(int64_t(rng() % 2000001) - 1000000) + 0.5) / std::pow(10.0, double(rng() % 5))};
        for (double d : vs)
            for (const std::string& mask : ms) {
                // The buffer comes first in pictureTo but last in formatPictureTo.
                ASSERT_EQ(std::string(buf, pictureTo(buf, d, mask)),
                          oracle::formatPicture(oracle::doubleText(d), mask))
                    << d << " " << mask;
                ASSERT_EQ(std::string(buf, pictureTo(buf, float(d), mask)),
                          oracle::formatPicture(oracle::singleText(float(d)), mask))
                    << d << " " << mask;
            }
    }
}
