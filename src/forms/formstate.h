// The caller-owned state of a running form: the members a caller reads and
// sets to drive the editor, and what the editing step keeps between calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "console/platform/grid.h"
#include "console/screen/vertmenu.h"
#include "forms/fieldentry.h"
#include "forms/formdefs.h"

// What the step keeps between calls besides the caller's members. Callers
// leave it alone; resetFormEditor closes what it holds open.
struct FormEditor {
    FieldEntry entry;           // class, mask and replace state of the current field
    std::string entryText;      // the text at entry, put back when a check fails
    bool forceEnter = false;    // enter the current field afresh at the next call
    int travelDir = 0;          // direction of the next entry (0: from current against previous)
    bool sectionSwitch = false; // drawing a section the cursor moved into keeps recordModified

    // The help box (F1 or a failed check) and the cells under it.
    struct Help {
        bool open = false;
        int top = 0, left = 0, bottom = 0, right = 0;
        std::vector<Cell> saved;
        std::string text; // its lines joined by "\r"
    } help;

    // The pick list of the current field while it is open.
    MenuWindow list;
};

struct FormState {
    int16_t base = 0;           // header row of the section being edited
    int16_t current = 0;        // current field
    int16_t previous = 0;       // field current when the editor last returned
    int16_t fieldChanged = 0;   // -1 once the current field's text changed
    int16_t key = 0;            // event handed back to the caller
    int16_t cursor = 1;         // 1-based cursor position in the field
    int16_t insertMode = 0;     // -1 insert, 0 overwrite
    int16_t mousePressed = 0;   // left presses seen in this step
    int16_t mouseRow = 0;       // row of the last left click
    int16_t mouseColumn = 0;    // column of the last left click
    int16_t listOpen = 0;       // -1 while a pick list is open
    int16_t recordModified = 0; // -1 once a field was stored; caller clears it
    ChoiceTable choices;        // the PickList fields' lists, set before the first step
    FormEditor editor;
};
