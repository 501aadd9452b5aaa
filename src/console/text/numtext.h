// Number pictures and the program's number-to-text conversions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Formats a number given as its shortest decimal text (optional "-", "E"/"D"
// exponent) to exactly the width of mask ("+", "$$", "**", "#", ",", ".").
// Rounds half up on the decimal digits. Too wide: "%" leads, the most
// significant digits are lost (a minus sign is kept when there is room for
// it and a digit). A value rounding to zero shows no minus sign. A mask with
// any other character gives ""; an unreadable value gives "%" and blanks.
std::string formatPicture(std::string_view valueText, std::string_view mask);
// The same into out, which has room for mask.size() characters; returns how
// many were written. Allocates nothing for any value a number text gives.
size_t formatPictureTo(std::string_view valueText, std::string_view mask, char* out);
// formatPicture of the shortest decimal text of a double (doubleText) or a
// single (singleText), without writing that text out first.
std::string pictureOfDouble(double v, std::string_view mask);
std::string pictureOfSingle(float v, std::string_view mask);
// The same into out (room for mask.size()); returns the length.
size_t pictureOfDoubleTo(double v, std::string_view mask, char* out);
size_t pictureOfSingleTo(float v, std::string_view mask, char* out);
// The same appended to a line; returns it.
std::string& appendPictureOfDouble(std::string& line, double v, std::string_view mask);
std::string& appendPictureOfSingle(std::string& line, float v, std::string_view mask);

// A mask read once, for a report that lays out the same columns on every
// line. A mask pictures refuse has width 0 and gives nothing.
struct NumberPicture {
    bool plus = false, dollar = false, stars = false, commas = false, hasPoint = false;
    int field = 0;    // positions left of the point, prefix included
    int decimals = 0; // "#" after the point
    size_t width = 0; // the mask's
};
NumberPicture numberPicture(std::string_view mask);
// pictureOfDoubleTo and pictureOfSingleTo of a mask read once: into out
// (room for pic.width); returns the length.
size_t pictureOfDoubleTo(double v, const NumberPicture& pic, char* out);
size_t pictureOfSingleTo(float v, const NumberPicture& pic, char* out);

// Shortest decimal text of a single (7 significant digits) or double (16,
// exponent with "D"); no "0" before the point (".5556"). signBlank puts a
// blank before values that are not negative.
// Fixed notation is used while it needs no more digit places than the limit
// (7 or 16): up to 9999999 and down to .0000001 for a single. Otherwise one
// digit, the rest after a point, and a signed two-or-more-digit exponent:
// "1E+07", "1.5E-07", "-3.402823E+38", "1D+16". NaN and infinities give
// "NAN", "INF" and "-INF".
std::string singleText(float v, bool signBlank = false);
std::string doubleText(double v, bool signBlank = false);
// The same into out (room for kNumberTextMax); returns the length.
constexpr size_t kNumberTextMax = 32;
size_t singleTextTo(float v, char* out, bool signBlank = false);
size_t doubleTextTo(double v, char* out, bool signBlank = false);

// A number with a fixed count of decimals, rounded as formatPicture rounds
// the value's shortest text (as a single when single): no separators, "0"
// before the point, "-" unless it rounds to zero. "" for NaN and infinities.
std::string fixedPointText(double v, int decimals, bool single = false);
// The same into out, which has room for kFixedPointTextMax + decimals
// characters; returns the length.
constexpr size_t kFixedPointTextMax = 312; // sign, up to 310 integer digits, point
size_t fixedPointTextTo(double v, int decimals, char* out, bool single = false);

// Values as the screens show them (a double's or a single's shortest
// decimal text), rounded half up at `decimals` (0 to 6) as formatPicture
// rounds - alone, or the exact decimal product of two - as a whole count of
// those units (cents for 2). False for NaN, infinities and counts of 10^15
// or more.
bool shownUnits(double v, int decimals, int64_t& units);
bool shownUnits(float v, int decimals, int64_t& units);
bool shownProductUnits(float a, double b, int decimals, int64_t& units);
bool shownProductUnits(float a, float b, int decimals, int64_t& units);

// A double rounded half up at its third decimal on its shortest decimal text
// (so 4.0005 gives 4.001 although its binary value lies just below):
// fixedPointText with three decimals, read back. NaN and infinities pass.
double roundToThreeDecimals(double v);

// ---- Reading numbers ---------------------------------------------------------

// Reads a number from a typed or displayed text, ignoring "$", "," and blanks
// ("$1,234.50" is 1234.5, "12 kg" 12, "1.2.3" 1.2). error is set, with 0, for
// a value beyond the double range.
double parseNumber(std::string_view text, bool& error);

// Reads the number at the start of text: [sign] digits [. digits] [D or E
// [sign] digits]. 0 when there is none; error (with 0) beyond the double
// range. used, when given, receives the number of characters read.
double readLeadingNumber(std::string_view text, bool& error, size_t* used = nullptr);
// How many characters that number takes (0 when text does not start with one).
size_t leadingNumberLength(std::string_view text);
