#include "catalog/printscreen.h"

#include <cmath>

#include "catalog/formscreen.h"
#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "console/screen/scrndisp.h"
#include "forms/conversions.h"
#include "storage/fields.h"
#include "catalog/unwritable.h"

namespace {

// The number a field's text starts with (leading blanks skipped).
double leadingNumber(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    bool error = false;
    double v = i == std::string::npos ? 0 : readLeadingNumber(std::string_view(text).substr(i), error);
    return error ? 0 : v;
}
int leadingInt(const std::string& text) {
    return int(std::lround(leadingNumber(text)));
}
char firstChar(const std::string& text) {
    return text.empty() ? ' ' : text[0];
}
std::string numberText(float v) {
    return trimBoth(singleText(v));
}

// Saves the form's settings; a failure is said.
PrintChoice saveFromForm(const PrintScreenDesc& how, const FieldValues& values, const CatalogContext& ctx) {
    PrintChoice c = readPrintChoice(how, values);
    if (!savePrintSettings(ctx, how.kind, c.settings)) {
        chirp(ctx.con);
        showNotice(ctx.con, 11,
                   notWrittenText(ctx, {"The print settings could not be saved: SETUP.DAT could not be written.", 40}), 90,
                   ctx.colors);
    }
    return c;
}

// The values in effect of settings as stored: margins below 0 count as 0,
// and a 0 page length, port or multiplier takes its default.
PrintSettings inEffect(const Settings& st, ReportKind kind) {
    return {reportLayout(st, kind), printerPort(st), recipeMultiplier(st)};
}
void store(Settings& st, ReportKind kind, const PrintSettings& p) {
    storeReportLayout(st, kind, p.layout);
    st.printerPort = int16_t(p.port);
    if (kind == ReportKind::Recipe) st.recipeMultiplier = p.multiplier;
}

// F10: saves the settings, then prints the chosen report.
void printFromForm(const PrintScreenDesc& how, const FieldValues& values, const CatalogContext& ctx) {
    // The report still prints with the values on the screen.
    PrintChoice c = saveFromForm(how, values, ctx);
    // A field left blank is stored as 0, which the screen offers next time
    // as its default; the report uses that default too, not a page length
    // of 0 (a footer after every block), port 0 or a multiplier of 0.
    Settings typed{};
    store(typed, how.kind, c.settings);
    c.settings = inEffect(typed, how.kind);
    if (c.choice == 0) return;
    if (how.beforePrint && !how.beforePrint(c)) return;
    PrintRun run = printRunFor(c, how.escButton, ctx);
    if (!beginPrintRun(run) && how.print) how.print(run, c);
    endPrintRun(run);
}

} // namespace

PrintSettings loadPrintSettings(const CatalogContext& ctx, ReportKind kind) {
    if (!fileExists(ctx.files, kSettingsFile)) createFile(ctx.files, kSettingsFile);
    loadSettings(ctx.files, ctx.settings);
    return inEffect(ctx.settings, kind);
}

bool savePrintSettings(const CatalogContext& ctx, ReportKind kind, const PrintSettings& p) {
    loadSettings(ctx.files, ctx.settings); // the other settings as they are now
    store(ctx.settings, kind, p);
    return saveSettings(ctx.files, ctx.settings);
}

PrintChoice readPrintChoice(const PrintScreenDesc& how, const FieldValues& values) {
    const PrintFormFields& f = how.fields;
    auto text = [&](int field) -> const std::string& {
        static const std::string none;
        return field > 0 && size_t(field) < values.text.size() ? values.text[size_t(field)] : none;
    };
    PrintChoice c;
    c.selection = text(f.choice);
    const std::string chosen = trimRight(c.selection);
    for (size_t i = 0; i < how.choices.size(); ++i)
        if (chosen == trimRight(how.choices[i])) {
            c.choice = int(i) + 1;
            break;
        }
    ReportLayout& l = c.settings.layout;
    l.topMargin = leadingInt(text(f.topMargin));
    l.bottomMargin = leadingInt(text(f.bottomMargin));
    l.linesPerPage = leadingInt(text(f.linesPerPage));
    l.notes = firstChar(text(f.notes));
    l.headings = firstChar(text(f.headings));
    if (f.style) l.style = firstChar(text(f.style));
    c.settings.port = leadingInt(text(f.port));
    if (f.multiplier) c.settings.multiplier = float(leadingNumber(text(f.multiplier)));
    return c;
}

PrintRun printRunFor(const PrintChoice& c, ButtonSpan cancelButton, const CatalogContext& ctx) {
    PrintRun run{ctx.con, ctx.printers};
    run.port = c.settings.port;
    run.cancelButton = cancelButton;
    run.topMargin = c.settings.layout.topMargin;
    run.bottomMargin = c.settings.layout.bottomMargin;
    run.linesPerPage = c.settings.layout.linesPerPage;
    run.headingsOnAllPages = headingsOnAllPages(c.settings.layout.headings);
    run.colors = ctx.colors;
    return run;
}

void runPrintScreen(const PrintScreenDesc& how, const CatalogContext& ctx) {
    ScreenForm form(how.formName);
    const PrintFormFields& f = how.fields;
    PrintSettings s = loadPrintSettings(ctx, how.kind);
    auto set = [&](int field, std::string text) {
        if (field > 0 && size_t(field) < form.values.text.size()) form.values.text[size_t(field)] = std::move(text);
    };
    set(f.choice, how.choices.empty() ? std::string() : how.choices[0]);
    set(f.topMargin, std::to_string(s.layout.topMargin));
    set(f.bottomMargin, std::to_string(s.layout.bottomMargin));
    set(f.linesPerPage, std::to_string(s.layout.linesPerPage));
    set(f.style, std::string(1, s.layout.style));
    set(f.multiplier, numberText(s.multiplier));
    set(f.notes, std::string(1, s.layout.notes));
    set(f.headings, std::string(1, s.layout.headings));
    set(f.port, std::to_string(s.port));
    form.state.choices.columns = {{"1"}};
    for (const std::string& c : how.choices) form.state.choices.columns[0].push_back(c);
    form.state.current = f.choice;

    runScreenForm(
        form, how.screenName,
        [&](ScreenForm& fm) {
            if (fm.state.key == kKeyEsc) {
                if (how.saveOnEsc) saveFromForm(how, fm.values, ctx);
                return FormNext::Done;
            }
            // Values from a damaged SETUP.DAT are checked like typed ones first.
            if (fm.state.key == kKeyF10 && fm.fieldsValid(ctx)) {
                printFromForm(how, fm.values, ctx);
                if (how.redrawAfterPrint) fm.init = kFormDraw;
            }
            return FormNext::Go;
        },
        ctx);
}
