// Comma-separated values for spreadsheets: a header row, texts quoted with
// inner quotes doubled, numbers with a point, UTF-8, LF line ends.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct CsvRow {
    // Stored code page 437 text, trailing blanks dropped.
    CsvRow& text(std::string_view cp437);
    // Fixed decimals, rounded half up on the shortest decimal text of the
    // value, as the screens' pictures round; a value that is no number or
    // the stored blank (a field never filled in) gives an empty field.
    CsvRow& number(double v, int decimals);
    CsvRow& single(float v, int decimals);
    CsvRow& integer(int64_t v);
    // Whole cents to the cent.
    CsvRow& cents(int64_t v);
    // A day number as yyyy-mm-dd; empty when it is no date.
    CsvRow& date(int dayNo);
    CsvRow& empty();
    // The line with its LF, valid until the row is used again.
    std::string_view end();

  private:
    // Fields are written straight into a buffer kept from row to row; only
    // its first len_ bytes are the row.
    std::string buf_;
    size_t len_ = 0;
    int fields_ = 0;
    bool ended_ = false;
    // Where the next field goes, after its comma, with room for `most`.
    char* field(size_t most);
    char* room(size_t most);
    void done(const char* end) { len_ = size_t(end - buf_.data()); }
};

// A header row of plain names.
std::string csvHeader(std::initializer_list<std::string_view> names);

// The decimal text of a number as the screens' pictures round it: fixed
// decimals, no separators, "0" before the point; "" for no number.
std::string fixedText(double v, int decimals);
std::string fixedSingleText(float v, int decimals);
// Stored code page 437 text in UTF-8, trailing blanks dropped.
std::string utf8Text(std::string_view cp437);
// Whole cents with two decimals, tenths with one: "12.30", "4.0".
std::string moneyText(int64_t cents);
std::string tenthsText(int64_t tenths);
// UTF-8 text padded with blanks to a width in characters, at the left when
// right-aligned; a wider text is kept whole.
std::string padText(const std::string& utf8, size_t width, bool right);
// A line of a text table: each text padded to its width (a negative width
// aligns it left), trailing blanks dropped, LF at the end.
std::string tableLine(const std::vector<std::pair<std::string, int>>& columns);
// The same line made cell by cell in a buffer kept from line to line, for
// reports of many lines; each cell as its text function above writes it.
struct TableLine {
    TableLine& text(std::string_view utf8, int width);
    TableLine& cp437(std::string_view cp437, int width); // as utf8Text
    TableLine& integer(int64_t v, int width);
    TableLine& fixed(double v, int decimals, int width);        // as fixedText
    TableLine& fixedSingle(float v, int decimals, int width);   // as fixedSingleText
    TableLine& percentChange(double from, double to, int width); // as percentChangeText
    // The line with its LF, valid until the line is used again.
    std::string_view end();

  private:
    std::string buf_;
    size_t len_ = 0;
    bool ended_ = false;
    // Room for most bytes of the next cell, which starts at the returned place.
    char* cell(size_t most);
    // The cell written from start to end (chars characters) padded to width.
    void pad(char* start, char* end, size_t chars, int width);
};
// The change from one amount to another in percent, signed, one decimal
// ("+6.0%"); "" when the first is 0 or either is no number.
std::string percentChangeText(double from, double to);
