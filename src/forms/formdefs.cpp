/*
 * Answers questions about form tables for the editing code: which types share a behaviour, how
 * wide a field shows, where mask literals stand, and which rows make up a section. Nothing here
 * keeps state; each function reads only its arguments. The type tests expect an effective type, so
 * aliases go through effectiveType first. The section functions follow header rows, where
 * `position` is a row count rather than a byte offset.
 */
#include "forms/formdefs.h"

#include <algorithm>
#include <charconv>

// The first column naming the field wins. With entry 0 as "3, 7", field 7 matches on the second
// pass, after its blank is trimmed.
int choiceColumnFor(const ChoiceTable& choices, int field) {
    for (size_t c = 0; c < choices.columns.size(); ++c) {
        const auto& col = choices.columns[c];
        if (col.empty()) continue;
        std::string_view users = col[0];
        while (!users.empty()) {
            size_t comma = users.find(',');
            std::string_view item = users.substr(0, comma);
            while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
            while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
            int n = 0;
            auto r = std::from_chars(item.data(), item.data() + item.size(), n);
            // The whole item must be a number, so "7x" or an empty item between commas matches
            // nothing.
            if (r.ec == std::errc() && r.ptr == item.data() + item.size() && n == field)
                return static_cast<int>(c);
            if (comma == std::string_view::npos) break;
            users.remove_prefix(comma + 1);
        }
    }
    return -1;
}

// A column of -1, the "none" result of choiceColumnFor, gives an empty list.
std::vector<std::string> choiceEntries(const ChoiceTable& choices, int column) {
    std::vector<std::string> out;
    if (column < 0 || column >= static_cast<int>(choices.columns.size())) return out;
    const auto& col = choices.columns[column];
    for (size_t r = 1; r < col.size() && !col[r].empty(); ++r) out.push_back(col[r]);
    return out;
}

// An alias is resolved one step only.
int effectiveType(const FieldDef& f) { return f.type == kFieldAlias ? f.extra : f.type; }

int displayWidth(const FieldDef& f) { return std::max(0, f.lastColumn - f.firstColumn + 1); }

bool isHeaderRow(const FieldDef& f) { return f.type == kFieldHeader; }

bool isNumberType(int t) {
    return t == kFieldInteger || t == kFieldLong || t == kFieldSingle || t == kFieldDouble ||
           t == kFieldCurrency;
}

bool isDateType(int t) { return t == kFieldDate || t == kFieldDateDayFirst; }

bool isPatternType(int t) { return t == kFieldPhone || t == kFieldIdNumber || t == kFieldZipCode; }

bool hasFixedSize(int t) { return fixedSize(t) > 0; }

int fixedSize(int t) {
    switch (t) {
    case kFieldInteger:
    case kFieldDate:
    case kFieldDateDayFirst: return 2;
    case kFieldLong:
    case kFieldSingle: return 4;
    case kFieldDouble:
    case kFieldCurrency: return 8;
    case kFieldPhone: return 10;
    case kFieldIdNumber:
    case kFieldZipCode: return 9;
    default: return 0;
    }
}

std::string_view fieldTemplate(int t) {
    switch (t) {
    case kFieldDate:
    case kFieldDateDayFirst: return "  -  -19  ";
    // These literals must stay at the positions isMaskLiteral reports. The "19" is not among them,
    // so it can be typed over.
    case kFieldPhone: return "(   )    -    ";
    case kFieldIdNumber: return "   -  -    ";
    case kFieldZipCode: return "     -    ";
    default: return "";
    }
}

bool isMaskLiteral(int t, int pos) {
    switch (t) {
    case kFieldDate:
    case kFieldDateDayFirst: return pos == 3 || pos == 6;
    case kFieldPhone: return pos == 1 || pos == 5 || pos == 6 || pos == 10;
    case kFieldIdNumber: return pos == 4 || pos == 7;
    case kFieldZipCode: return pos == 6;
    default: return false;
    }
}

char toggleChoice(const FieldDef& f, int which) {
    // For choices "Y/N" this picks index 0 or 2, skipping the separator.
    size_t i = which == 1 ? 0 : 2;
    return i < f.choices.size() ? f.choices[i] : ' ';
}

bool toggleAccepts(const FieldDef& f, char c) { return c == toggleChoice(f, 1) || c == toggleChoice(f, 2); }

std::string fieldName(const FieldDef& f) {
    return trimRight(f.name, " ");
}

// Visits the header rows of the chain: 0, then every further non-zero
// `position` row right after a section.
template <class F>
static void forEachSection(const FieldTable& t, F&& f) {
    int size = static_cast<int>(t.size());
    int base = 0;
    while (base < size) {
        // A negative count is taken as 0, so the walk still advances by at least one row.
        int last = std::min(size - 1, base + std::max<int>(0, t[base].position));
        if (!f(base, last)) return;
        int next = last + 1;
        if (next >= size || t[next].position == 0) return;
        base = next;
    }
}

int lastFieldIndex(const FieldTable& t) {
    int result = 0;
    forEachSection(t, [&](int, int last) {
        result = last;
        return true;
    });
    return result;
}

int sectionLast(const FieldTable& t, int base) {
    if (base < 0 || base >= static_cast<int>(t.size())) return base;
    return std::min<int>(static_cast<int>(t.size()) - 1, base + std::max<int>(0, t[base].position));
}

// A header belongs to its own section. With sections 0..3 and 4..6, index 4 gives 4; an index past
// the end gives the last header.
int sectionBase(const FieldTable& t, int index) {
    int found = 0;
    forEachSection(t, [&](int base, int last) {
        found = base;
        return index > last;
    });
    return found;
}

int recordLength(const FieldTable& t) { return t.empty() ? 0 : std::max<int>(0, t[0].row); }
