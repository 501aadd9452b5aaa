/*
 * Moves the user's settings between a packed 54-byte record and a struct, and works out the values
 * in effect. Loading and saving go through the same pair of converters, so both must agree on
 * every offset. Stored zeros stay zeros in the struct; defaults are applied only by the accessors,
 * so saving does not turn a default into a choice. A sort order change reloads, compares, stores
 * and saves in that order.
 */
#include "storage/settings.h"

#include <cmath>

#include "storage/randomio.h"

// Fields are moved one by one because the record is packed: the multiplier starts at odd offset
// 19, where the struct in memory would have padding.
void decodeSettings(const uint8_t* r, Settings& s) {
    s.ingredientSort = getI16(r + 0);
    s.ingredientTopMargin = getI16(r + 2);
    s.ingredientBottomMargin = getI16(r + 4);
    s.ingredientLinesPerPage = getI16(r + 6);
    s.ingredientNotes = r[8];
    s.ingredientHeadings = r[9];
    s.recipeSort = getI16(r + 10);
    s.recipeTopMargin = getI16(r + 12);
    s.recipeBottomMargin = getI16(r + 14);
    s.recipeLinesPerPage = getI16(r + 16);
    s.recipeStyle = r[18];
    s.recipeMultiplier = getF32(r + 19);
    s.recipeNotes = r[23];
    s.recipeHeadings = r[24];
    s.menuItemSort = getI16(r + 25);
    s.menuItemTopMargin = getI16(r + 27);
    s.menuItemBottomMargin = getI16(r + 29);
    s.menuItemLinesPerPage = getI16(r + 31);
    s.menuItemStyle = r[33];
    s.menuItemNotes = r[34];
    s.menuItemHeadings = r[35];
    s.percentPriceMinimum = getI64(r + 36);
    s.dollarPriceMinimum = getI64(r + 44);
    s.printerPort = getI16(r + 52);
}

// Writes every byte from 0 to 53, so a caller may pass an uninitialised buffer. A new or moved
// field must change here and in decodeSettings alike.
void encodeSettings(const Settings& s, uint8_t* r) {
    putI16(r + 0, s.ingredientSort);
    putI16(r + 2, s.ingredientTopMargin);
    putI16(r + 4, s.ingredientBottomMargin);
    putI16(r + 6, s.ingredientLinesPerPage);
    r[8] = s.ingredientNotes;
    r[9] = s.ingredientHeadings;
    putI16(r + 10, s.recipeSort);
    putI16(r + 12, s.recipeTopMargin);
    putI16(r + 14, s.recipeBottomMargin);
    putI16(r + 16, s.recipeLinesPerPage);
    r[18] = s.recipeStyle;
    putF32(r + 19, s.recipeMultiplier);
    r[23] = s.recipeNotes;
    r[24] = s.recipeHeadings;
    putI16(r + 25, s.menuItemSort);
    putI16(r + 27, s.menuItemTopMargin);
    putI16(r + 29, s.menuItemBottomMargin);
    putI16(r + 31, s.menuItemLinesPerPage);
    r[33] = s.menuItemStyle;
    r[34] = s.menuItemNotes;
    r[35] = s.menuItemHeadings;
    putI64(r + 36, s.percentPriceMinimum);
    putI64(r + 44, s.dollarPriceMinimum);
    putI16(r + 52, s.printerPort);
}

bool loadSettings(Files& files, Settings& s) {
    if (!fileExists(files, kSettingsFile)) return false;
    int h = openFile(files, kSettingsFile);
    if (h < 0) return false;
    // Bytes the file lacks keep what the copy held.
    uint8_t rec[kSettingsRecordLen];
    // Without this a short read would leave the rest of the buffer uninitialised and
    // decodeSettings would take it for settings.
    encodeSettings(s, rec);
    int got = readRecord(files, h, rec, 1, kSettingsRecordLen);
    closeFile(files, h);
    if (got > 0) decodeSettings(rec, s);
    return got > 0;
}

bool saveSettings(Files& files, const Settings& s) {
    uint8_t rec[kSettingsRecordLen];
    encodeSettings(s, rec);
    return replaceFile(files, kSettingsFile, rec, kSettingsRecordLen);
}

namespace {

int orDefault(int stored, int fallback) {
    return stored != 0 ? stored : fallback;
}
char charOr(uint8_t stored, char fallback) {
    return stored != 0 ? char(stored) : fallback;
}

// The braces fill ReportLayout by position, so they must follow its field order. All zeros give
// margins 0 and 0, 60 lines, 'Y', 'A' and 'S'.
ReportLayout layout(int16_t top, int16_t bottom, int16_t lines, uint8_t notes, uint8_t headings,
                    uint8_t style) {
    return {top > 0 ? top : 0,  bottom > 0 ? bottom : 0, lines > 0 ? lines : 60,
            charOr(notes, 'Y'), charOr(headings, 'A'),   charOr(style, 'S')};
}

} // namespace

int ingredientSortOrder(const Settings& s) {
    return orDefault(s.ingredientSort, 2);
}
int recipeSortOrder(const Settings& s) {
    return orDefault(s.recipeSort, 2);
}
int menuItemSortOrder(const Settings& s) {
    return orDefault(s.menuItemSort, 2);
}
int sortOrderAt(const Settings& s, int offset) {
    switch (offset) {
    case kIngredientSortOffset: return ingredientSortOrder(s);
    case kRecipeSortOffset: return recipeSortOrder(s);
    case kMenuItemSortOffset: return menuItemSortOrder(s);
    default: return 0;
    }
}

bool validIngredientSortOrder(int order) {
    return order >= 1 && order <= kIngredientSortOrders;
}
bool validRecipeSortOrder(int order) {
    return order >= 1 && order <= kRecipeSortOrders;
}
bool validMenuItemSortOrder(int order) {
    return order >= 1 && order <= kMenuItemSortOrders;
}

SettingsChange changeSortOrder(Files& files, Settings& s, int offset, int newOrder) {
    // A pointer to member lets the three lists share the code below; it and the number of orders
    // are chosen together.
    int16_t Settings::*field;
    int orders;
    if (offset == kIngredientSortOffset) {
        field = &Settings::ingredientSort;
        orders = kIngredientSortOrders;
    } else if (offset == kRecipeSortOffset) {
        field = &Settings::recipeSort;
        orders = kRecipeSortOrders;
    } else if (offset == kMenuItemSortOffset) {
        field = &Settings::menuItemSort;
        orders = kMenuItemSortOrders;
    } else {
        return SettingsChange::Unchanged;
    }
    // The save writes the whole record, so the other settings are refreshed first. The result is
    // not needed: without a file the copy stays as it is.
    loadSettings(files, s);
    int16_t old = s.*field;
    // Compared with the order in effect, not the stored one: with 0 stored, asking for 2 writes
    // nothing, while asking for 3 does.
    if (newOrder < 1 || newOrder > orders || newOrder == orDefault(old, 2))
        return SettingsChange::Unchanged;
    s.*field = int16_t(newOrder);
    if (saveSettings(files, s)) return SettingsChange::Saved;
    // Puts the copy back in step with the file, which still has the old order.
    s.*field = old;
    return SettingsChange::Failed;
}

ReportLayout ingredientReportLayout(const Settings& s) {
    // Ingredients have no style setting; the 0 passed here comes out as 'S'.
    return layout(s.ingredientTopMargin, s.ingredientBottomMargin, s.ingredientLinesPerPage,
                  s.ingredientNotes, s.ingredientHeadings, 0);
}

ReportLayout recipeReportLayout(const Settings& s) {
    return layout(s.recipeTopMargin, s.recipeBottomMargin, s.recipeLinesPerPage, s.recipeNotes,
                  s.recipeHeadings, s.recipeStyle);
}

ReportLayout menuItemReportLayout(const Settings& s) {
    return layout(s.menuItemTopMargin, s.menuItemBottomMargin, s.menuItemLinesPerPage,
                  s.menuItemNotes, s.menuItemHeadings, s.menuItemStyle);
}

ReportLayout reportLayout(const Settings& s, ReportKind kind) {
    switch (kind) {
    case ReportKind::Recipe: return recipeReportLayout(s);
    case ReportKind::MenuItem: return menuItemReportLayout(s);
    default: return ingredientReportLayout(s);
    }
}

void storeReportLayout(Settings& s, ReportKind kind, const ReportLayout& l) {
    // Takes the fields by reference, so one body serves all three reports. The casts narrow to the
    // stored widths without a range check.
    auto store = [&](int16_t& top, int16_t& bottom, int16_t& lines, uint8_t& notes, uint8_t& headings) {
        top = int16_t(l.topMargin);
        bottom = int16_t(l.bottomMargin);
        lines = int16_t(l.linesPerPage);
        notes = uint8_t(l.notes);
        headings = uint8_t(l.headings);
    };
    switch (kind) {
    case ReportKind::Recipe:
        store(s.recipeTopMargin, s.recipeBottomMargin, s.recipeLinesPerPage, s.recipeNotes, s.recipeHeadings);
        s.recipeStyle = uint8_t(l.style);
        break;
    case ReportKind::MenuItem:
        store(s.menuItemTopMargin, s.menuItemBottomMargin, s.menuItemLinesPerPage, s.menuItemNotes,
              s.menuItemHeadings);
        s.menuItemStyle = uint8_t(l.style);
        break;
    default:
        store(s.ingredientTopMargin, s.ingredientBottomMargin, s.ingredientLinesPerPage, s.ingredientNotes,
              s.ingredientHeadings);
        break;
    }
}

int menuMixLinesPerPage(const Settings& s) {
    // Shares the menu item field but not its default: a stored 0 means 66 here and 60 in the menu
    // item report.
    return s.menuItemLinesPerPage > 0 ? s.menuItemLinesPerPage : 66;
}

float recipeMultiplier(const Settings& s) {
    float m = s.recipeMultiplier;
    // Only zero, infinities and NaN fall back to 1; a negative multiplier is returned as stored.
    return m == 0.0f || !std::isfinite(m) ? 1.0f : m;
}

int64_t percentPriceMinimum(const Settings& s) {
    return s.percentPriceMinimum != 0 ? s.percentPriceMinimum : 100;
}
int64_t dollarPriceMinimum(const Settings& s) {
    return s.dollarPriceMinimum != 0 ? s.dollarPriceMinimum : 100;
}

int printerPort(const Settings& s) {
    return s.printerPort >= 1 && s.printerPort <= 3 ? s.printerPort : 1;
}

int64_t currencyFromDouble(double amount) {
    // Tested first because a NaN fails both range comparisons below and would reach the integer
    // cast, which is undefined for it.
    if (std::isnan(amount)) return 0;
    // 1.25 becomes 12500. Rounding matters because a product may land just under the whole number,
    // and the cast alone would cut it down.
    double units = std::round(amount * 10000.0);
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (units >= 9223372036854775808.0) return INT64_MAX;
    if (units <= -9223372036854775808.0) return INT64_MIN;
    return int64_t(units);
}

double currencyToDouble(int64_t units) {
    // 12500 gives 1.25. Beyond 2^53 units a double cannot hold every integer, so very large
    // amounts lose their last digits.
    return double(units) / 10000.0;
}
