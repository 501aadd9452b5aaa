// Inside one field of a running form: which keys a field takes and how they
// change its text, the input masks of dates and fixed-pattern numbers, and
// the messages shown when a stored value fails its check. The number reader
// (parseNumber) and the date completion (normaliseDate) live with the record
// conversions and are used from there.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "forms/conversions.h"
#include "forms/formdefs.h"

// How typing works in a field, from its effective type.
enum class EditClass {
    Free,    // any character 32..254
    Upper,   // upper-cased as typed
    Capital, // upper-cased at position 1 and after a blank
    Integer, // "+", "-", blank, digits
    Masked,  // blank and digits in the digit positions of the mask
    Real,    // " +-.1234567890EeDd"
    Money,   // " $+-,.1234567890"
    Toggle,  // one of the two choice characters
    List,    // typing opens the pick list
    Button,  // typing is ignored
};
EditClass editClassFor(int effType);

// The mask of a masked type as wide as its display text: '#' marks a digit
// position, anything else is the literal that stands there. "" without a mask.
std::string inputMask(int effType, int width);
// 1-based position pos holds a literal of the mask.
bool maskLiteral(std::string_view mask, int pos);

// The field being edited: its class and mask, and whether the next printable
// key replaces the whole contents (numeric fields, right after entering).
struct FieldEntry {
    EditClass cls = EditClass::Free;
    std::string mask;
    bool replace = false;
};
// The entry state of field f just entered.
FieldEntry enterField(const FieldDef& f);

enum class TypeResult {
    Dropped, // not accepted: nothing changed
    Typed,   // text changed; the cursor moved one right
    Stayed,  // text changed; the cursor stays (a blank on a Toggle)
};
// Applies printable key ch (32..254) at 1-based cursor. List and Button
// fields drop every key (the editor opens lists itself).
TypeResult typeCharacter(int ch, const FieldDef& f, std::string& text, int& cursor, bool insertMode, FieldEntry& entry);

// Backspace: moves the cursor one left and, unless that leaves the field or
// lands on a literal, deletes (insert mode) or blanks (overwrite) the
// character there. True when the text changed.
bool backspaceKey(std::string& text, int& cursor, bool insertMode, const FieldEntry& entry);
// Delete: removes the character at the cursor, closing up the stretch to the
// next literal with a blank at its end. True when the text changed.
bool deleteKey(std::string& text, int cursor, const FieldEntry& entry);

// The text shown when storing the field failed with code kStoreRange or
// kStoreBadDate; rejected is the text as typed. Lines are split at "\r".
std::string rangeMessage(const FieldDef& f, std::string_view rejected);
std::string invalidDateMessage(std::string_view rejected);
std::string storeErrorMessage(int code, const FieldDef& f, std::string_view rejected);

// A help text cut into lines of at most 64 characters, each ending at a
// carriage return or at the last blank that fits.
constexpr int kHelpLineWidth = 64;
std::vector<std::string> helpLines(std::string_view text);
