/*
 * Describes the recipe print screen to the shared runner: its field numbers, the report choices
 * made from the listing, and a callback that prints. The callback captures by reference, which
 * holds because runPrintScreen is called before the captured values go out of scope.
 */
#include "recipes/recipprint.h"

#include "catalog/costs.h"
#include "catalog/printscreen.h"
#include "recipes/recipreport.h"

void printRecipeReport(std::span<const uint8_t> entries, int position,
                       const CatalogContext& ctx) {
    PrintScreenDesc how;
    how.screenName = "recipe-printing";
    how.formName = "recipprint";
    how.kind = ReportKind::Recipe;
    how.fields = {.choice = 1,
                   .topMargin = 2,
                   .bottomMargin = 3,
                   .linesPerPage = 4,
                   .style = 5,
                   .multiplier = 6,
                   .notes = 7,
                   .headings = 8,
                   .port = 9};
    how.escButton = {22, 45, 49};
    how.choices = recipeReportChoices(entries, position);
    how.print = [&](PrintRun& run, const PrintChoice& choice) {
        // Declared here to outlive the printRecipes call, which takes its cost tables by pointer.
        CostTables visit;
        printRecipes(ctx.files, run, entries, position, choice,
                     passCostTables(ctx, visit, choice.choice != kRecipeReportOne, false));
    };
    runPrintScreen(how, ctx);
}
