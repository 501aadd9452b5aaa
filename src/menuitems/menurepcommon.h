// What the menu item reports share: the listing entries they walk, the
// menu item file read by number, and (with the item screen) how a figure
// stands in its column.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalog/listing.h"
#include "kitchen/records.h"
#include "storage/recreader.h"

struct Files;

// The listing's entries (catalog/listing.h); a menu item entry holds its
// department at 25.
constexpr int kMenuEntryDeptAt = 25;
int entryCount(std::span<const uint8_t> entries);
const uint8_t* entryAt(std::span<const uint8_t> entries, int i); // 1-based
int32_t entryNumber(std::span<const uint8_t> entries, int i);
std::string entryDescription(std::span<const uint8_t> entries, int i); // 25 characters
std::string entryDepartment(std::span<const uint8_t> entries, int i);  // 8 characters
// Up to the last entry whose description is not blank.
int shownEntryCount(std::span<const uint8_t> entries);

// How a figure of an item shows in its place: its text; "*BROKEN*" when
// the stored number it is holds no usable number; blanks when it is worked
// out from such a number.
enum class FigureShown : uint8_t { Text, Broken, Blank };
inline FigureShown storedFigure(bool broken) { return broken ? FigureShown::Broken : FigureShown::Text; }
inline FigureShown workedOutFigure(bool broken) { return broken ? FigureShown::Blank : FigureShown::Text; }
// Puts that over the figure's text, line[from, end): the mark ends where
// the text ends (over the blanks before it when the text is narrower).
void showFigureAs(std::string& line, size_t from, FigureShown how);
// Appends a figure in its picture, suffix ("%") with it, shown as how says.
std::string& appendFigure(std::string& line, double v, std::string_view mask, FigureShown how,
                          std::string_view suffix = "");
std::string& appendFigure(std::string& line, float v, std::string_view mask, FigureShown how,
                          std::string_view suffix = "");
