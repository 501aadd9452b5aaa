// Number pictures and the program's number-to-text conversions.
#pragma once
#include <string>
#include <string_view>

// Formats a number given as its shortest decimal text (optional "-", "E"/"D"
// exponent) to exactly the width of mask ("+", "$$", "**", "#", ",", ".").
std::string formatPicture(std::string_view valueText, std::string_view mask);

// Shortest decimal text of a single (7 significant digits) or double (16,
// exponent with "D"); no "0" before the point (".5556"). signBlank puts a
// blank before values that are not negative.
std::string singleText(float v, bool signBlank = false);
std::string doubleText(double v, bool signBlank = false);
