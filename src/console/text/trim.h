// Blank-padded text, trimmed, padded and compared in this one place: the
// fixed-width fields of the data files, the texts of forms and screens,
// the lines of reports and files from outside.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// What pads a stored field: blanks and characters 0.
constexpr std::string_view kPadding{" \0", 2};

// Without trailing (or leading and trailing) padding: the characters of
// padding, kPadding unless said.
std::string_view trimmedRight(std::string_view s, std::string_view padding = kPadding);
std::string trimRight(std::string_view s, std::string_view padding = kPadding);
std::string trimBoth(std::string_view s, std::string_view padding = kPadding);
// Exactly width characters: cut, or padded with blanks (none below 1).
std::string padTo(std::string_view s, std::ptrdiff_t width);
// The same appended to out: a line built field by field allocates once.
std::string& appendPadded(std::string& out, std::string_view s, std::ptrdiff_t width);
// Nothing but blanks and characters 0.
bool isBlankText(std::string_view s);
// a-z raised to A-Z; nothing else changes.
std::string upperText(std::string_view s);
// Equal when a-z and A-Z are taken as the same (same length required).
bool sameTextNoCase(std::string_view a, std::string_view b);
