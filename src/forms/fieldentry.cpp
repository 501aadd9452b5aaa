/*
 * Applies single keystrokes to a field's display text and builds the texts for errors and help.
 * enterField sets up the accepted characters, the mask and the replace flag, and the same entry
 * then goes to typeCharacter, backspaceKey and deleteKey while the field is edited. These edit in
 * place and never change the text's width. Cursor positions count from 1, and mask literals divide
 * the text into stretches that shift separately.
 */
#include "forms/fieldentry.h"

#include <algorithm>

#include "console/text/numtext.h"
#include "storage/dates.h"

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool oneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// Judges one character at a time, so "1+-" passes here for a number; the whole text is parsed only
// when it is stored. Toggle letters pass too and are tested in typeCharacter.
bool accepts(EditClass cls, char c) {
    switch (cls) {
    case EditClass::Integer: return oneOf(c, "+- 0123456789");
    case EditClass::Masked: return oneOf(c, " 0123456789");
    case EditClass::Real: return oneOf(c, " +-.1234567890EeDd");
    case EditClass::Money: return oneOf(c, " $+-,.1234567890");
    case EditClass::List:
    case EditClass::Button: return false;
    default: return true;
    }
}

// Last 1-based position of the stretch that starts at pos: the position
// before the next literal, or the end of the text.
int stretchEnd(const FieldEntry& e, int pos, int width) {
    // With the mask "##-##-####" position 4 gives 5 and position 7 gives 10. An empty mask makes
    // the whole text one stretch.
    for (int p = pos + 1; p <= width; ++p)
        if (maskLiteral(e.mask, p)) return p - 1;
    return width;
}

// Removes the character at pos; the rest of its stretch moves left and a
// blank enters at the stretch's end.
void closeUp(std::string& text, int pos, const FieldEntry& e) {
    int width = static_cast<int>(text.size());
    int end = stretchEnd(e, pos, width);
    // With that mask, removing position 4 of "12-34-1995" gives "12-4 -1995"; the year does not
    // move.
    for (int p = pos; p < end; ++p) text[p - 1] = text[p];
    text[end - 1] = ' ';
}

// Limits in the general number form; non-negative values get a leading blank.
std::string limitText(double v) { return doubleText(v, true); }

const std::string kArrow = "\xC4\xC4\xC4\x10";

} // namespace

EditClass editClassFor(int t) {
    switch (t) {
    case kFieldUpper: return EditClass::Upper;
    case kFieldCapitalized: return EditClass::Capital;
    case kFieldDigits:
    case kFieldInteger:
    case kFieldLong: return EditClass::Integer;
    case kFieldDate:
    case kFieldDateDayFirst:
    case kFieldPhone:
    case kFieldIdNumber:
    case kFieldZipCode: return EditClass::Masked;
    case kFieldSingle:
    case kFieldDouble: return EditClass::Real;
    case kFieldCurrency: return EditClass::Money;
    case kFieldToggle: return EditClass::Toggle;
    case kFieldPickList: return EditClass::List;
    case kFieldButton: return EditClass::Button;
    default: return EditClass::Free;
    }
}

std::string inputMask(int t, int width) {
    std::string_view tpl = fieldTemplate(t);
    if (tpl.empty()) return {};
    // "#" marks a column open to typing. Columns beyond the template's end stay open.
    std::string mask(static_cast<size_t>(std::max(width, 0)), '#');
    for (int p = 1; p <= width && p <= static_cast<int>(tpl.size()); ++p)
        if (isMaskLiteral(t, p)) mask[p - 1] = tpl[p - 1];
    return mask;
}

bool maskLiteral(std::string_view mask, int pos) {
    return pos >= 1 && pos <= static_cast<int>(mask.size()) && mask[pos - 1] != '#';
}

FieldEntry enterField(const FieldDef& f) {
    FieldEntry e;
    int t = effectiveType(f);
    e.cls = editClassFor(t);
    e.mask = inputMask(t, displayWidth(f));
    // In a number field the first accepted character replaces the old value; backspaceKey and
    // deleteKey leave this flag as it is.
    e.replace = isNumberType(t);
    return e;
}

TypeResult typeCharacter(int code, const FieldDef& f, std::string& text, int& cursor, bool insertMode,
                         FieldEntry& e) {
    const int width = static_cast<int>(text.size());
    // Each refusal comes before the text, cursor or flag is changed. The cursor can be at width +
    // 1 after the last column was typed, and further characters are then dropped.
    if (code < 32 || code > 254 || cursor < 1 || cursor > width) return TypeResult::Dropped;
    char c = static_cast<char>(code);
    if (!accepts(e.cls, c)) return TypeResult::Dropped;
    if (e.cls == EditClass::Masked && maskLiteral(e.mask, cursor)) return TypeResult::Dropped;

    bool stay = false;
    switch (e.cls) {
    case EditClass::Upper: c = upper(c); break;
    case EditClass::Capital:
        if (cursor == 1 || text[cursor - 2] == ' ') c = upper(c);
        break;
    case EditClass::Toggle: {
        c = upper(c);
        const char first = toggleChoice(f, 1), second = toggleChoice(f, 2);
        if (c == ' ') {
            // A blank flips the choice: the second gives the first, and anything else gives the
            // second.
            c = text[0] == second ? first : second;
            stay = true;
        }
        if (!toggleAccepts(f, c)) return TypeResult::Dropped;
        break;
    }
    default: break;
    }

    if (e.replace) {
        // Typing "5" over "  123" leaves "5    ", wherever the cursor stood.
        text.assign(text.size(), ' ');
        cursor = 1;
    }
    e.replace = false;

    if (insertMode) {
        // Copies from the end backwards so that no character is overwritten before it has moved.
        // The stretch's last one is lost: "9" at position 4 of "12-34-1995" gives "12-93-1995".
        int end = stretchEnd(e, cursor, width);
        for (int p = end; p > cursor; --p) text[p - 1] = text[p - 2];
    }
    text[cursor - 1] = c;
    if (stay) return TypeResult::Stayed;
    ++cursor;
    return TypeResult::Typed;
}

bool backspaceKey(std::string& text, int& cursor, bool insertMode, const FieldEntry& e) {
    // The cursor moves even when the result is false, so it steps over a literal, and from column
    // 1 it ends at 0.
    --cursor;
    if (cursor < 1 || cursor > static_cast<int>(text.size()) || maskLiteral(e.mask, cursor)) return false;
    if (insertMode) closeUp(text, cursor, e);
    else text[cursor - 1] = ' ';
    return true;
}

bool deleteKey(std::string& text, int cursor, const FieldEntry& e) {
    if (cursor < 1 || cursor > static_cast<int>(text.size()) || maskLiteral(e.mask, cursor)) return false;
    closeUp(text, cursor, e);
    return true;
}

std::string rangeMessage(const FieldDef& f, std::string_view rejected) {
    std::string limits;
    int t = effectiveType(f);
    if (isDateType(t)) {
        bool dayFirst = t == kFieldDateDayFirst;
        limits = dayToDate(static_cast<int>(f.minimum), dayFirst) + " .. " +
                 dayToDate(static_cast<int>(f.maximum), dayFirst);
    } else {
        limits = limitText(f.minimum) + " .. " + limitText(f.maximum);
    }
    return "Value out of range!  " + kArrow + "(" + std::string(rejected) + ")\r" + limits;
}

std::string invalidDateMessage(std::string_view rejected) {
    return "Invalid Date!  " + kArrow + "(" + std::string(rejected) + ")";
}

std::string storeErrorMessage(int code, const FieldDef& f, std::string_view rejected) {
    // Any code but kStoreBadDate gives the range text, so call this only after a failed store.
    return code == kStoreBadDate ? invalidDateMessage(rejected) : rangeMessage(f, rejected);
}

std::vector<std::string> helpLines(std::string_view text) {
    std::vector<std::string> lines;
    const size_t w = kHelpLineWidth;
    size_t start = 0;
    while (start < text.size()) {
        std::string_view rest = text.substr(start);
        // Looks one character past the width, so a line of exactly w characters followed by a
        // return adds no empty line.
        size_t cr = rest.substr(0, w + 1).find('\r');
        if (cr != std::string_view::npos) {
            lines.emplace_back(rest.substr(0, cr));
            start += cr + 1;
            continue;
        }
        if (rest.size() <= w) {
            lines.emplace_back(rest);
            break;
        }
        size_t space = rest.substr(0, w + 1).rfind(' ');
        // A blank at index 0 would give an empty line, so it is treated like an unbroken word and
        // cut at w. Otherwise, in width 10, "press enter now" becomes "press" and "enter now".
        if (space == std::string_view::npos || space == 0) {
            lines.emplace_back(rest.substr(0, w));
            start += w;
        } else {
            lines.emplace_back(rest.substr(0, space));
            start += space + 1;
        }
    }
    return lines;
}
