/*
 * Checks that date texts and day numbers convert into each other both ways, with day 1 at
 * 01-01-1980, earlier days running through 0 into negatives, and a marker value on either side for
 * what lies outside the range.
 */
#include <gtest/gtest.h>

#include "storage/dates.h"

TEST(DayNumbers, RoundTripOverTheWholeRange) {
    for (int d = kFirstDay; d <= kLastDay; ++d) {
        ASSERT_EQ(dateToDay(dayToDate(d)), d) << dayToDate(d);
        ASSERT_EQ(dateToDay(dayToDate(d, true), true), d) << dayToDate(d, true);
    }
}

TEST(DayNumbers, KnownDays) {
    struct Case { const char* text; int day; };
    // 01-01-1900 is 80 years of 365 days plus 20 leap days, 29220 days, before day 1: hence
    // -29219.
    const Case cases[] = {
        {"01-01-1980", 1},      {"12-31-1979", 0},      {"01-01-1900", -29219}, {"11-17-2065", 31368},
        {"01-01-1988", 2923},   {"03-01-1980", 61},     {"01-01-80", 1},        {"1/2/1980", 2},
        {"01.03.1980", 3},      {"0102-1980", 2},       {"11-18-2065", kUnreadableDate},
        {"12-31-1899", kUnreadableDate}, {"01-01-2066", kUnreadableDate}, {"ab-cd-efgh", kUnreadableDate},
        {"  -  -19  ", kUnreadableDate}, {"01-01-198", kUnreadableDate}, {"", kUnreadableDate},
    };
    for (const auto& c : cases) EXPECT_EQ(dateToDay(c.text), c.day) << c.text;
    EXPECT_EQ(dateToDay("17-11-2065", true), 31368);
    EXPECT_EQ(dayToDate(31368, true), "17-11-2065");
    EXPECT_EQ(dayToDate(kFirstDay - 1), "%%%%%%%%%%");
    EXPECT_EQ(dayToDate(kLastDay + 1), "%%%%%%%%%%");
    EXPECT_EQ(dayToDate(kUnreadableDate), "%%%%%%%%%%");
}

TEST(DayNumbers, EveryFourthYearIsALeapYear) {
    struct Case { const char* text; bool real; };
    const Case cases[] = {
        {"02-29-1900", true}, {"02-29-1992", true},  {"02-29-2000", true}, {"02-29-2064", true},
        {"02-29-1991", false}, {"02-30-1992", false}, {"04-31-1990", false}, {"13-01-1990", false},
        {"00-10-1990", false}, {"12-00-1990", false},
    };
    // A day or month that does not exist still gets a number; only converting back, which gives a
    // different text, shows that the date is not real.
    for (const auto& c : cases) {
        int d = dateToDay(c.text);
        EXPECT_NE(d, kUnreadableDate) << c.text;
        EXPECT_EQ(dayToDate(d) == c.text, c.real) << c.text << " -> " << dayToDate(d);
    }
    // Unlike in the Gregorian calendar, 1900 has a 02-29 here, so the two dates are two days
    // apart.
    EXPECT_EQ(dateToDay("03-01-1900") - dateToDay("02-28-1900"), 2);
}
