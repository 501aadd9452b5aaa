// Number pictures and the program's number-to-text conversions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ---- Number pictures ----------------------------------------------------------
// A mask ("$$####,.##"): "+" a sign, "$$" a floating dollar sign, "**"
// stars filling the left, "#" a digit, "," thousands separators, "." the
// point. A picture rounds half up on the value's decimal digits and is
// exactly as wide as its mask. Too wide: "%" leads and the most significant
// digits are lost (a minus sign is kept when there is room for it and a
// digit). A value rounding to zero shows no minus sign. A mask with any
// other character gives ""; a value that cannot be read, "%" and blanks.
//
// A mask is read where it is given; a report that lays out the same
// columns on every line reads each once into a NumberPicture.
struct NumberPicture {
    bool plus = false, dollar = false, stars = false, commas = false, hasPoint = false;
    int field = 0;    // positions left of the point, prefix included
    int decimals = 0; // "#" after the point
    size_t width = 0; // the mask's; 0 for a mask pictures refuse
    NumberPicture() = default;
    NumberPicture(std::string_view mask);
    NumberPicture(const char* mask) : NumberPicture(std::string_view(mask)) {}
    NumberPicture(const std::string& mask) : NumberPicture(std::string_view(mask)) {}
};

// A number given as its decimal text (optional "-", "E"/"D" exponent).
std::string formatPicture(std::string_view valueText, const NumberPicture& pic);
// The same into out, which has room for pic.width characters; returns how
// many were written. Allocates nothing for any value a number text gives.
size_t formatPictureTo(std::string_view valueText, const NumberPicture& pic, char* out);
// A single or a double from its shortest decimal text (singleText,
// doubleText), without writing that text out first: as a text, appended to
// a line, or into out (room for pic.width; returns the length).
std::string picture(double v, const NumberPicture& pic);
std::string picture(float v, const NumberPicture& pic);
std::string& appendPicture(std::string& line, double v, const NumberPicture& pic);
std::string& appendPicture(std::string& line, float v, const NumberPicture& pic);
size_t pictureTo(char* out, double v, const NumberPicture& pic);
size_t pictureTo(char* out, float v, const NumberPicture& pic);

// ---- Number texts ---------------------------------------------------------------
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
