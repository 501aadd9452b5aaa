// The print-settings screen every catalogue's F10 opens: a stored screen with
// a form of report choice, margins, page length, notes, headings, port (and
// for some catalogues summary/detail and a multiplier). The runner loads the
// settings, fills the form, runs it; F10 saves the settings, picks the report
// from the choice field and prints it on a PrintRun whose cancel button is
// the screen's own Esc button; Esc leaves, without saving unless the screen
// asks for it.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/report.h"
#include "catalog/context.h"
#include "forms/formdefs.h"
#include "storage/settings.h"

// Field numbers of the standard fields in the form (0: the form has none).
struct PrintFormFields {
    int choice = 1;
    int topMargin = 2, bottomMargin = 3, linesPerPage = 4;
    int style = 0;      // "S D" toggle
    int multiplier = 0; // a number, the recipe multiplier
    int notes = 5, headings = 6, port = 7;
};

// A catalogue's print settings in SETUP.DAT, defaults applied (Settings:
// reportLayout, printerPort, recipeMultiplier).
struct PrintSettings {
    ReportLayout layout{0, 0, 60, 'Y', 'A', 'S'};
    int port = 1;
    float multiplier = 1; // recipes only
};
// Creates an empty SETUP.DAT when it is missing, then reads.
PrintSettings loadPrintSettings(const CatalogContext& ctx, ReportKind kind);
// Stores them (the other settings as the file has them now) and saves;
// false when SETUP.DAT could not be written.
bool savePrintSettings(const CatalogContext& ctx, ReportKind kind, const PrintSettings& s);

// The values of one F10, read from the form (numbers: the one their text
// starts with, rounded; characters: the first of their text).
struct PrintChoice {
    int choice = 0;        // 1..n: the choice whose text the field holds; 0 none
    std::string selection; // the choice field's text
    PrintSettings settings;
    bool notes() const { return settings.layout.notes == 'Y' || settings.layout.notes == 'y'; }
    bool detail() const { return settings.layout.style == 'D' || settings.layout.style == 'd'; }
};

struct PrintScreenDesc {
    std::string_view screenName; // stored screen
    std::string_view formName;   // form definition (data/forms)
    ReportKind kind = ReportKind::Ingredient;
    PrintFormFields fields;
    ButtonSpan escButton;            // cancels in the printer-not-ready question
    std::vector<std::string> choices; // the report choice list, choice 1 first
    // After the settings are saved and before the run begins: false prints
    // nothing (the callback shows its own notice).
    std::function<bool(const PrintChoice&)> beforePrint;
    // Prints on a begun run (margins, page length, headings set from the choice).
    std::function<void(PrintRun& run, const PrintChoice& choice)> print;
    // Esc saves the settings on the way out as well.
    bool saveOnEsc = false;
    // The form is drawn afresh after each F10.
    bool redrawAfterPrint = false;
};

// Reads the form's values as one F10 does (choice matched against the list
// without trailing blanks, first equal wins).
PrintChoice readPrintChoice(const PrintScreenDesc& how, const FieldValues& values);
// A run on the choice's port with the choice's page layout.
PrintRun printRunFor(const PrintChoice& choice, ButtonSpan cancelButton, const CatalogContext& ctx);

// Saves the screen, shows it, runs the form until Esc, restores the screen.
void runPrintScreen(const PrintScreenDesc& how, const CatalogContext& ctx);
