// The form editor: one input event per call for the form described by a
// field table, its texts and the caller's state record. The caller draws the
// form's screen image, then loops on editFormStep and reacts only to the keys
// it owns (save, cancel, print, buttons); moving, typing, help, pick lists,
// storing, checking and recalculating happen inside the step.
#pragma once
#include <cstdint>
#include <string_view>

#include "console/screen/screencolors.h"
#include "forms/formdefs.h"
#include "forms/formstate.h"

struct Console;

// One step. Never waits for input: with nothing pending it returns with
// state.key 0 (an open pick list reads its keys itself until it hands one
// back).
//
// init (the caller's flag): below 2 initialises the section at state.base
// (record buffer filled, texts fitted and stored, fields drawn), 2 restarts
// it without drawing; the step then sets it to 3. The step sets it to 1 when
// the cursor moved into another section, so that the next call draws it.
//
// On return state.key is the event just handled (a Button gives its extra
// code), or 0 when the step consumed it or nothing was pending. Keys the
// editor does not handle itself are returned only after the current field
// was stored and found valid; otherwise key is 0 and the cursor stays.
void editFormStep(Console& con, FieldValues& values, const FieldTable& table, FormState& state,
                  const ScreenColors& colors, int16_t& init);

// Checks every field of the current section as if its value had been typed
// (values loaded from a file may be out of range). The first that fails
// becomes the current field with the check's message, and its row is
// returned; 0 when all pass. Call it before acting on a key such as F10.
int checkFormFields(Console& con, FieldValues& values, const FieldTable& table, FormState& state,
                    const ScreenColors& colors);

// Where the pick list of field f opens (the window's top-left corner): right
// of the field, or one row lower at column 75 - widest when that would not
// fit; lifted clear of the last four rows. The window is widest wide and
// may reach row 24.
MenuPlace pickListPlace(const FieldDef& f, int widest, int count);

// Whether the form's help box (F1 or a failed check) is on the screen, and
// its text lines joined by "\r".
bool formHelpShown(const FormState& state);
std::string_view formHelpText(const FormState& state);

// Forgets the help box and closes any pick list of an abandoned form (the
// list's window gives back the cells it covered); the caller redraws after.
void resetFormEditor(Console& con, FormState& state);
