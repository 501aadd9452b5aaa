#include "recipes/recipprint.h"

#include "catalog/printscreen.h"
#include "recipes/recipreport.h"

void printRecipeReport(std::span<const uint8_t> entries, int position, int displayMode,
                       const ScreenColors& colors) {
    PrintScreenSpec spec;
    spec.screenName = "recipe-printing";
    spec.displayMode = displayMode;
    spec.formName = "recipprint";
    spec.kind = ReportKind::Recipe;
    spec.fields = {.choice = 1,
                   .topMargin = 2,
                   .bottomMargin = 3,
                   .linesPerPage = 4,
                   .style = 5,
                   .multiplier = 6,
                   .notes = 7,
                   .headings = 8,
                   .port = 9};
    spec.escButton = {22, 45, 49};
    spec.choices = recipeReportChoices(entries, position);
    spec.print = [&](PrintRun& run, const PrintChoice& choice) {
        printRecipes(run, entries, position, choice);
    };
    runPrintScreen(spec, colors);
}
