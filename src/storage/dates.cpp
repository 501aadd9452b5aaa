/*
 * Converts between calendar dates, day numbers and date texts by counting days from 01-01-1900 in
 * four-year cycles of 1461 days. dayNumber and splitDayNumber are the two directions. Texts made
 * from a day number take their date from splitDayNumber, which also refuses numbers outside the
 * range; dateToDay reads a text, counts with dayNumber and checks the range itself.
 */
#include "storage/dates.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console/platform/console.h"

namespace {

constexpr int kDaysTo1980 = 29220; // 01-01-1900 .. 12-31-1979
constexpr int kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Rounds down where C++ division rounds toward zero, so a value below zero lands in the earlier
// group: floorDiv(-1, 12) is -1, not 0.
int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool leap(int year) { return floorDiv(year, 4) * 4 == year; }

// Days from 01-01-1900 to 01-01 of year.
int yearStart(int year) {
    int y = year - 1900;
    // The + 3 counts the leap days already past, 1900's included: for 1901, y is 1 and the result
    // is 365 + 1 = 366.
    return y * 365 + floorDiv(y + 3, 4);
}

int monthStart(int month, bool isLeap) { return kMonthStart[month - 1] + (isLeap && month > 2 ? 1 : 0); }

} // namespace

int dayNumber(int year, int month, int day) {
    // Counting in whole months makes a month outside 1..12 carry into the year: 2023 with month 14
    // gives 24289, which is month 2 of 2024.
    int total = year * 12 + (month - 1);
    int y = floorDiv(total, 12);
    int m = total - y * 12 + 1;
    return yearStart(y) + monthStart(m, leap(y)) + (day - 1) - kDaysTo1980 + 1;
}

bool splitDayNumber(int dayNo, int& year, int& month, int& day) {
    if (dayNo < kFirstDay || dayNo > kLastDay) return false;
    int k = dayNo - kFirstDay; // days since 01-01-1900
    year = 1900 + 4 * (k / 1461);
    int rem = k % 1461;
    // The first year of a cycle is the long one, the other three have 365 days. Day number 367
    // gives k = 29586, so 20 cycles and rem 366: one year past 1980, day 0, which is 01-01-1981.
    if (rem >= 366) {
        rem -= 366;
        year += 1 + rem / 365;
        rem %= 365;
    }
    // The month of each day of the year, looked up: reports convert a date
    // for every item they print.
    static const auto kMonthOf = [] {
        std::array<std::array<uint8_t, 366>, 2> t{};
        for (int l = 0; l < 2; ++l)
            for (int d = 0, m = 1; d < 366; ++d) {
                while (m < 12 && d >= monthStart(m + 1, l == 1)) ++m;
                t[size_t(l)][size_t(d)] = uint8_t(m);
            }
        return t;
    }();
    const bool isLeap = leap(year);
    month = kMonthOf[isLeap][size_t(rem)];
    day = rem - monthStart(month, isLeap) + 1;
    return true;
}

namespace {

// "mm-dd-yyyy" (day first when asked) into out, ten characters.
void dateTextTo(int dayNo, bool dayFirst, char* out) {
    int y, m, d;
    if (!splitDayNumber(dayNo, y, m, d)) {
        std::memset(out, '%', 10);
        return;
    }
    // Written by hand: reports convert a date for every item they print.
    auto two = [](char* p, int v) {
        p[0] = char('0' + v / 10 % 10);
        p[1] = char('0' + v % 10);
    };
    two(out, dayFirst ? d : m);
    out[2] = '-';
    two(out + 3, dayFirst ? m : d);
    out[5] = '-';
    two(out + 6, y / 100);
    // Only the last two digits are written, so the full year can be passed: 1985 gives "85".
    two(out + 8, y);
}

} // namespace

std::string dayToDate(int dayNo, bool dayFirst) {
    char buf[10];
    dateTextTo(dayNo, dayFirst, buf);
    return std::string(buf, 10);
}

int dateToDay(std::string_view s, bool dayFirst) {
    size_t p = 0;
    auto group = [&](int maxDigits, int& value) {
        // The separator is optional, so "1-5-85" and "010585" both read as January 5, 1985.
        if (p < s.size() && (s[p] == '-' || s[p] == '/' || s[p] == '.')) ++p;
        int count = 0;
        value = 0;
        while (p < s.size() && count < maxDigits && s[p] >= '0' && s[p] <= '9') {
            value = value * 10 + (s[p] - '0');
            ++p;
            ++count;
        }
        return count;
    };
    int first, second, year;
    if (group(2, first) == 0 || group(2, second) == 0) return kUnreadableDate;
    int yearDigits = group(4, year);
    if (yearDigits == 2)
        year += 1900;
    else if (yearDigits != 4 || year < 1900 || year > 2065)
        return kUnreadableDate;
    // Months and days are not checked one by one but carry over in dayNumber, so the range check
    // must follow: 00-10-1900 lands in December 1899 and is refused.
    int n = dayFirst ? dayNumber(year, second, first) : dayNumber(year, first, second);
    if (n < kFirstDay || n > kLastDay) return kUnreadableDate;
    return n;
}

size_t isoDateTo(int dayNo, char* out) {
    int y, m, d;
    if (!splitDayNumber(dayNo, y, m, d)) return 0;
    // The range holds four-digit years only: 1900 to 2065.
    auto two = [](char* p, int v) {
        p[0] = char('0' + v / 10 % 10);
        p[1] = char('0' + v % 10);
    };
    two(out, y / 100);
    two(out + 2, y);
    out[4] = '-';
    two(out + 5, m);
    out[7] = '-';
    two(out + 8, d);
    return 10;
}

std::string isoDate(int dayNo) {
    char buf[10];
    return std::string(buf, isoDateTo(dayNo, buf));
}

int daysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    // December has no next month start in the table to subtract from.
    return month == 12 ? 31 : monthStart(month + 1, leap(year)) - monthStart(month, leap(year));
}

std::string shortDateText(int dayNo) {
    char buf[8];
    return std::string(buf, shortDateTextTo(dayNo, buf));
}

size_t shortDateTextTo(int dayNo, char* out) {
    char buf[10];
    // Outside the range this is ten "%", so the short text becomes eight of them.
    dateTextTo(dayNo, false, buf); // mm-dd-yyyy
    std::memcpy(out, buf, 6);
    std::memcpy(out + 6, buf + 8, 2);
    return 8;
}


int todayDayNumber(Console& con) {
    std::tm t = localNow(con);
    return dayNumber(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::string todayDateText(Console& con) {
    std::tm t = localNow(con);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    return buf;
}

std::string todayShortDateText(Console& con) {
    std::string t = todayDateText(con);
    return t.substr(0, 6) + t.substr(8, 2);
}
