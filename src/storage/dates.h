// Day numbers: signed 16-bit day counts with 1 = 01-01-1980. Every fourth
// year, 1900 included, is a leap year.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

struct Console;

constexpr int kFirstDay = -29219;       // 01-01-1900
constexpr int kLastDay = 31368;         // 11-17-2065
constexpr int kUnreadableDate = -32768; // a text that is no date at all

// Day number of a calendar date; months and days out of their ranges carry
// over (02-30 is 03-01 or 03-02). No range check.
int dayNumber(int year, int month, int day);
// Calendar date of a day number; false outside kFirstDay..kLastDay.
bool splitDayNumber(int dayNo, int& year, int& month, int& day);
// "mm-dd-yyyy" ("dd-mm-yyyy" when dayFirst); ten "%" outside the range.
std::string dayToDate(int dayNo, bool dayFirst = false);
// Reads month, day and year groups (day first when dayFirst), each after an
// optional "-", "/" or "."; a two-digit year is 19yy, a four-digit one must lie
// in 1900..2065. kUnreadableDate when the text cannot be read or the day
// falls outside the range.
int dateToDay(std::string_view text, bool dayFirst = false);

// yyyy-mm-dd of a day number, "" when it is no date (outside the range).
std::string isoDate(int dayNo);
// The same into out (room for 10); returns the length, 0 for no date.
size_t isoDateTo(int dayNo, char* out);
// Days in a month of the calendar above (every fourth year a leap year).
int daysInMonth(int year, int month);

// mm-dd-yy of a day number: the first six characters of its mm-dd-yyyy text
// and the last two (a day number of 0 is 12-31-79).
std::string shortDateText(int dayNo);
// The same into out (8 characters); returns 8.
size_t shortDateTextTo(int dayNo, char* out);
// Today from the console clock: mm-dd-yyyy, mm-dd-yy and as a day number.
std::string todayDateText(Console& con);
std::string todayShortDateText(Console& con);
int todayDayNumber(Console& con);
