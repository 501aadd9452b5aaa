// Between display texts and the record buffer: loading, storing with range
// and date checks, number display, redrawing and the number reader.
#pragma once
#include <string>
#include <string_view>

#include "console/text/numtext.h"
#include "forms/formdefs.h"

struct Console;

// Sets the display texts of fields first..last (last 0 = the last field of the
// table) from the record buffer. Header rows, Notes and Buttons keep theirs.
void loadFieldsFromRecord(int first, int last, FieldValues& values, const FieldTable& table);

enum : int { kStoreOk = 0, kStoreRange = -1, kStoreBadDate = -2 };
// Converts field `index`'s display text into its record bytes. kStoreRange
// (outside minimum..maximum, nothing stored) or kStoreBadDate (not a real
// calendar date; the day number is still stored) on failure.
int storeFieldToRecord(int index, FieldValues& values, const FieldTable& table);

// Writes the display texts of fields first..last (last 0 = the last field) at
// their places, keeping the screen's colours. Buttons and Notes are skipped.
void redisplayFields(Console& con, int first, int last, const FieldValues& values, const FieldTable& table);

// The display text of a number for field f, exactly as wide as the field.
void formatNumber(double value, const FieldDef& f, std::string& text);

// Completes a typed date text in place before it is converted: one-digit
// month and day groups get a leading 0, "-" goes to positions 3 and 6 and a
// short year becomes 19yy. The text is made at least 10 characters wide.
void normaliseDate(std::string& text);

// The stored number or day number of a fixed-size numeric or date field;
// blank is set (with 0) for the blank value or when the bytes lie outside
// the record.
double storedNumber(const std::string& record, const FieldDef& f, bool& blank);
// Stores a number by the field's type: Integer and dates as the floor (16
// bits), Long rounded to nearest with halves to even (32 bits), Single and
// Double/Currency as IEEE values. Out-of-range integers are clamped.
void storeNumber(std::string& record, const FieldDef& f, double value);
// Stores the blank value of the field's type.
void storeBlank(std::string& record, const FieldDef& f);

// True when every character is a blank (also for "").
bool allBlank(std::string_view text);
