// SETUP.DAT: the user's choices between runs, one 54-byte record read and
// written whole. The program keeps one shared copy; every screen that uses a
// setting loads it first, and every screen that changes one saves it at once.
//
// Stored values are kept as they are in the file (0 = "not chosen yet"); the
// accessors below give the value in effect, with the defaults applied.
#pragma once
#include <cstdint>
#include <string_view>

struct Files;

inline constexpr std::string_view kSettingsFile = "SETUP.DAT";
constexpr int kSettingsRecordLen = 54;

// Byte offsets of the sort orders, as changeSortOrder takes them.
constexpr int kIngredientSortOffset = 0;
constexpr int kRecipeSortOffset = 10;
constexpr int kMenuItemSortOffset = 25;

struct Settings {
    int16_t ingredientSort = 0;         // 0: 1..16
    int16_t ingredientTopMargin = 0;    // 2
    int16_t ingredientBottomMargin = 0; // 4
    int16_t ingredientLinesPerPage = 0; // 6
    uint8_t ingredientNotes = 0;        // 8: 'Y' / 'N'
    uint8_t ingredientHeadings = 0;     // 9: 'F'irst / 'A'll pages
    int16_t recipeSort = 0;             // 10: 1..3
    int16_t recipeTopMargin = 0;        // 12
    int16_t recipeBottomMargin = 0;     // 14
    int16_t recipeLinesPerPage = 0;     // 16
    uint8_t recipeStyle = 0;            // 18: 'S'ummary / 'D'etail
    float recipeMultiplier = 0;         // 19
    uint8_t recipeNotes = 0;            // 23
    uint8_t recipeHeadings = 0;         // 24
    int16_t menuItemSort = 0;           // 25: 1..3
    int16_t menuItemTopMargin = 0;      // 27
    int16_t menuItemBottomMargin = 0;   // 29
    int16_t menuItemLinesPerPage = 0;   // 31; the menu mix print screen offers it too
    uint8_t menuItemStyle = 0;          // 33
    uint8_t menuItemNotes = 0;          // 34
    uint8_t menuItemHeadings = 0;       // 35
    int64_t percentPriceMinimum = 0;    // 36: currency, ten-thousandths
    int64_t dollarPriceMinimum = 0;     // 44: currency, ten-thousandths
    int16_t printerPort = 0;            // 52: 1..3
};

void decodeSettings(const uint8_t* rec, Settings& s);
void encodeSettings(const Settings& s, uint8_t* rec);

// A run keeps one copy, all zero at start so that every default applies.

// Reads SETUP.DAT into the run's copy. A short file fills only the settings
// it holds; a missing one leaves the copy as it is. True when the file was read.
bool loadSettings(Files& files, Settings& s);
// Writes the copy as the whole file, replacing it in one step so that a
// failure leaves the old record. False when it did not reach the disk.
bool saveSettings(Files& files, const Settings& s);

// Sort orders: loads the settings, and when newOrder differs from the order
// in effect (and is one of the list's orders) stores it and saves. Nothing is
// written otherwise. On a failed save the copy keeps the old order.
enum class SettingsChange { Unchanged, Saved, Failed };
SettingsChange changeSortOrder(Files& files, Settings& s, int offset, int newOrder);

// ---- values in effect -------------------------------------------------------
// Sort orders: the stored one, 2 when 0. A value outside the list's orders is
// returned as stored: the listing then stays in file order.
int ingredientSortOrder(const Settings& s);
int recipeSortOrder(const Settings& s);
int menuItemSortOrder(const Settings& s);
// The order in effect of the sort setting at that offset (0 for another offset).
int sortOrderAt(const Settings& s, int offset);
constexpr int kIngredientSortOrders = 16;
constexpr int kRecipeSortOrders = 3;
constexpr int kMenuItemSortOrders = 3;
bool validIngredientSortOrder(int order);
bool validRecipeSortOrder(int order);
bool validMenuItemSortOrder(int order);

// Report layout. Margins below 0 count as 0; lines per page below 1 take the
// default (60; 66 for the menu mix print screen).
struct ReportLayout {
    int topMargin, bottomMargin, linesPerPage;
    char notes;    // 'Y' or 'N' as stored; 'Y' when 0
    char headings; // 'F' or 'A' as stored; 'A' when 0
    char style;    // 'S' or 'D' as stored; 'S' when 0 (recipes, menu items)
};
ReportLayout ingredientReportLayout(const Settings& s);
ReportLayout recipeReportLayout(const Settings& s);
ReportLayout menuItemReportLayout(const Settings& s);
int menuMixLinesPerPage(const Settings& s);
// The same by catalogue, and back into the settings (margins, lines per page,
// notes, headings and, for recipes and menu items, the style).
enum class ReportKind { Ingredient, Recipe, MenuItem };
ReportLayout reportLayout(const Settings& s, ReportKind kind);
void storeReportLayout(Settings& s, ReportKind kind, const ReportLayout& layout);
// 1.0 when 0 or not a number.
float recipeMultiplier(const Settings& s);
// Currency in ten-thousandths; 0.01 (100) when 0.
int64_t percentPriceMinimum(const Settings& s);
int64_t dollarPriceMinimum(const Settings& s);
// 1..3; 1 when 0 or out of range.
int printerPort(const Settings& s);

// Currency: amount x 10000 in 64 bits. The conversion from a double rounds
// to the nearest ten-thousandth, saturates, and gives 0 for a NaN.
int64_t currencyFromDouble(double amount);
double currencyToDouble(int64_t units);
