/*
 * Prints menu items either as short summary blocks that follow one another down the page or as a
 * detail page for each item. The print screen turns the user's choice into a call of
 * printMenuItems, which selects listing entries, costs each record and hands the item and its cost
 * to the summary or detail layout. Both layouts take their derived figures from menuFigures, so
 * they agree on the numbers. Cost tables are prepared before a report on several items, because
 * its summary blocks are made on several cores that all read them.
 */
#include "menuitems/menuprint.h"

#include <algorithm>
#include <optional>

#include "catalog/costs.h"
#include "catalog/printscreen.h"
#include "catalog/recordtexts.h"
#include "console/text/numtext.h"
#include "forms/conversions.h"
#include "storage/dates.h"
#include "kitchen/records.h"
#include "kitchen/costing.h"
#include "kitchen/costtables.h"
#include "menuitems/menurepcommon.h"
#include "recipes/linetexts.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/randomio.h"
#include "storage/recgather.h"

namespace {

bool noteToPrint(const std::string& note) { return !isBlankText(note); }

std::string pic(double v, std::string_view mask) { return picture(v, mask); }
// The float parameter narrows a double argument to single precision before the picture is made,
// which can change the last digits shown.
std::string picSingle(float v, std::string_view mask) { return picture(v, mask); }

// A line whose last figure is blank ends before it, as a broken mix line
// ends at its mark.
std::string& trimmedEnd(std::string& line) { return line.erase(line.find_last_not_of(' ') + 1); }
// Takes a temporary and returns a string of its own, so no reference to the temporary gets out. A
// line of blanks alone becomes empty, since npos + 1 is 0.
std::string trimmedEnd(std::string&& line) { return std::move(trimmedEnd(line)); }

// The pointers lead into m, so m must outlive the result. With notes off the result is empty.
std::vector<const std::string*> notesToPrint(const MenuItem& m, bool notes) {
    std::vector<const std::string*> out;
    if (notes)
        for (const std::string* n : {&m.note1, &m.note2, &m.note3})
            if (noteToPrint(*n)) out.push_back(n);
    return out;
}

} // namespace

// The order matters: menuReportChoiceOf turns the place in this array into the choice number, 1
// for the highlighted item, 2 for its department and 3 for all.
std::array<std::string, 3> menuReportChoices(std::span<const uint8_t> entries, int position) {
    return {entryDescription(entries, position), "Dept=" + entryDepartment(entries, position), "All Menu Items"};
}

// Blanks at the end are ignored on both sides. The first match wins, so an item whose description
// equals a later choice counts as 1; a text that matches nothing gives 0, which printMenuItems
// answers by printing nothing.
int menuReportChoiceOf(std::string_view text, const std::array<std::string, 3>& choices) {
    for (int i = 0; i < 3; ++i)
        if (trimRight(text) == trimRight(choices[size_t(i)])) return i + 1;
    return 0;
}

std::vector<std::string> menuSummaryColumnHeadings() {
    // The first heading belongs to the first line of a summary block, the rest to its second line.
    // A change of column widths in menuSummaryBlock has to be made here too.
    return {"  |------Description------| |-Dept-| |-Price date-|   |-Des GP%-| |-Des GP$-|",
            "    CURRENT                 FOOD     GROSS     GROSS                         ",
            "     PRICE    FOOD COST $  COST %   PROFIT $   PRFT %  REQ PRICE   REQ PRICE ",
            "  ---------- ------------  ------ -----------  ------ ----------- -----------"};
}

// Rewrites lines completely for one item: two lines of figures, the notes that are not blank, then
// an empty line. The caller can pass the same vector for item after item.
void menuSummaryBlock(const MenuItem& m, float total, bool notes, std::vector<std::string>& lines) {
    MenuFigures f = menuFigures(total, m.currPrc, m.dgpDllar, m.dgpPrcnt);
    const std::string* shown[3];
    size_t noteLines = 0;
    if (notes)
        for (const std::string* n : {&m.note1, &m.note2, &m.note3})
            if (noteToPrint(*n)) shown[noteLines++] = n;
    // The strings are kept from item to item: a long report writes many.
    lines.resize(3 + noteLines);
    // Clearing removes the previous item's text, as everything below appends. The last line is
    // never filled and so separates the blocks: with two notes there are five lines, the notes at
    // 2 and 3 and the blank at 4.
    for (auto& l : lines) l.clear();
    // Food cost percent, gross profit and gross profit percent are all worked out from the selling
    // price, so a broken price marks all three. The required prices depend on the desired percent
    // and the desired dollars instead, and each follows its own flag.
    const FigureShown fromPrice = workedOutFigure(f.priceBroken);
    std::string& a = lines[0];
    appendPadded(a.append("  "), m.descrip, 25).append(" ");
    appendPadded(a, m.dept, 8).append("    ");
    a.append(shortDateText(m.priceDate)).append(10, ' ');
    appendFigure(a, m.dgpPrcnt, "###.#", storedFigure(f.percentBroken), "%").append(" ");
    appendFigure(a, m.dgpDllar, "$$####,.####", storedFigure(f.dollarsBroken));
    std::string& b = lines[1];
    appendFigure(b.append("  "), m.currPrc, "$$####,.##", storedFigure(f.priceBroken)).append(" ");
    appendPicture(b, total, "$$####,.####").append("  ");
    appendFigure(b, f.foodCostPct, "###.#", fromPrice, "%");
    appendFigure(b, f.grossProfit, "$$####,.####", fromPrice).append("  ");
    appendFigure(b, f.grossProfitPct, "###.#", fromPrice, "%").append(" ");
    appendFigure(b, f.reqPricePercent, "$$####,.###", workedOutFigure(f.percentBroken));
    appendFigure(b, f.reqPriceDollars, "$$####,.###", workedOutFigure(f.dollarsBroken));
    trimmedEnd(b);
    for (size_t i = 0; i < noteLines; ++i) appendPadded(lines[2 + i].append("   "), *shown[i], 74);
}

std::vector<std::string> menuSummaryBlock(const MenuItem& m, float total, bool notes) {
    std::vector<std::string> lines;
    menuSummaryBlock(m, total, notes, lines);
    return lines;
}

// The cost must have been worked out from the same record as m. The files are needed only for the
// component texts, since the line costs and the total are taken from cost as they stand.
std::vector<std::string> menuDetailPage(Console& con, const MenuItem& m, const MenuCost& cost,
                                        CostingFiles& files, bool notes) {
    std::vector<std::string> lines = {
        "     Report date: " + todayShortDateText(con),
        "",
        "",
        "     Description: " + padTo(m.descrip, 25),
        "     Department : " + padTo(m.dept, 8),
        "",
        "SRC       DESCRIPTION           DEPT       QTY     UNIT   @ UNIT COST =   TOTAL ",
        std::string(80, '-')};
    // Slots without a component are skipped, so the printed lines close up and keep the order of
    // the slots. A broken line is still printed, with the texts its lookup gives for that case.
    for (const MenuLineCost& l : cost.line) {
        if (!l.present()) continue;
        std::string unitCost, lineCost;
        const ComponentTexts t = l.isRecipe() ? recipeLineTexts(l.num, l.broken(), files.recipes)
                                              : ingredientLineTexts(l.num, l.broken(), files.ingredients);
        if (l.isRecipe()) {
            // Held in single precision, as the sum takes them.
            unitCost = picSingle(float(l.unitCost), "$$###.####");
            lineCost = picSingle(float(l.cost), "$$####,.####");
        } else {
            unitCost = pic(l.unitCost, "$$###.####");
            lineCost = pic(l.cost, "$$####,.####");
        }
        lines.push_back(std::string(l.isRecipe() ? "R " : "I ") + padTo(t.descr, 25) + "  " + padTo(t.dept, 8) +
                        "  " + picSingle(l.qty, "####,.##") + "  " + padTo(t.unit, 7) + "  " + unitCost + lineCost);
    }
    const float t = cost.total;
    MenuFigures f = menuFigures(t, m.currPrc, m.dgpDllar, m.dgpPrcnt);
    const std::string bar(40, ' ');
    const FigureShown fromPrice = workedOutFigure(f.priceBroken);
    // Returns the figure as a string of its own so that it can stand in the middle of a
    // concatenation.
    auto figure = [](double v, std::string_view mask, FigureShown how, std::string_view suffix = "") {
        std::string text;
        appendFigure(text, v, mask, how, suffix);
        return text;
    };
    lines.push_back(std::string(80, '-'));
    lines.push_back(bar + "| Total menu item food cost:" + picSingle(t, "$$####,.####"));
    lines.push_back(
        trimmedEnd(bar + "|               Food cost %:  " + figure(f.foodCostPct, "####,.#", fromPrice, "%")));
    lines.push_back(bar + "|");
    lines.push_back(" DESIRED GROSS PROFIT    REQUIRED PRICE |     Current selling price:" +
                    figure(m.currPrc, "$$####,.##", storedFigure(f.priceBroken)));
    lines.push_back(" --------------------    -------------- |                Price date:    " +
                    shortDateText(m.priceDate));
    lines.push_back(" Gross $:" + figure(m.dgpDllar, "$$####,.####", storedFigure(f.dollarsBroken)) + "  =  " +
                    figure(f.reqPriceDollars, "$$####,.###", workedOutFigure(f.dollarsBroken)) + "   |");
    // The mark is wider than the percent: it takes two of the blanks before it.
    std::string gross = " Gross %:    ";
    appendFigure(gross, m.dgpPrcnt, "###.#", storedFigure(f.percentBroken), "%");
    gross += "    =  " + figure(f.reqPricePercent, "$$####,.###", workedOutFigure(f.percentBroken)) + "   |";
    lines.push_back(trimmedEnd(gross + "              Gross profit:" + figure(f.grossProfit, "$$####,.####", fromPrice)));
    lines.push_back(
        trimmedEnd(bar + "|            Gross profit %:  " + figure(f.grossProfitPct, "####,.#", fromPrice, "%")));
    lines.push_back("");
    lines.push_back("");
    if (notes) {
        for (const std::string* n : notesToPrint(m, notes)) lines.push_back("   " + padTo(*n, 74));
        lines.push_back("");
    }
    return lines;
}

// Expects a run already begun, with its margins set. The highlighted position also supplies the
// department for choice 2, while selection is only the text shown in the summary's heading.
void printMenuItems(Files& files, PrintRun& run, std::span<const uint8_t> entries, int highlighted, int choice,
                    std::string_view selection, bool detail, bool notes, const CostTables* tables) {
    if (choice < kMenuReportOne || choice > kMenuReportAll) return;
    const std::string dept = entryDepartment(entries, highlighted);
    MenuReader menu(files);
    CostTables own;
    // A single item can be costed straight from the files, but the other choices need tables: the
    // summary branch below dereferences the pointer on every record. own is declared before pass
    // so that it outlives the costing that refers to it.
    if (!tables && choice != kMenuReportOne) {
        buildCostTables(files, own);
        tables = &own;
    }
    std::optional<CostingFiles> pass;
    if (tables) pass.emplace(files, *tables);
    else pass.emplace(files);
    CostingFiles& costing = *pass;
    // A detail report shows each line's texts: each part of the files read once.
    if (detail || !tables) costing.remember();

    // A single item is chosen by its position alone. For the other choices an entry numbered 0 is
    // left out, and departments are compared without regard to case, so "BAR" also takes in "Bar".
    auto selected = [&](int i) {
        if (choice == kMenuReportOne) return i == highlighted;
        if (entryNumber(entries, i) == 0) return false;
        return choice == kMenuReportAll || sameTextNoCase(entryDepartment(entries, i), dept);
    };

    run.columnHeadings = menuSummaryColumnHeadings();
    if (!detail) {
        printTopMargin(run);
        sendReportLine(run, "  Report date " + todayShortDateText(run.con) +
                                "     Menu Item(s): " + padTo(selection, 33));
        sendReportLine(run, "");
        printColumnHeadings(run);
    }
    MenuItem m;
    std::vector<std::string> block;
    // Reuses m and block from call to call, so it may only run for one record at a time. The
    // summary of several items therefore does not use it.
    auto print = [&](const uint8_t* rec) {
        decodeRecord(rec, m);
        const MenuCost cost = costMenuItem(rec, costing);
        if (detail) {
            // Each detail item has pages of its own, so the line count starts again before the
            // margin and the report is ended after every item.
            run.line = 1;
            printTopMargin(run);
            for (const auto& l : menuDetailPage(run.con, m, cost, costing, notes)) sendReportLine(run, l);
            endSingleItemReport(run);
            return;
        }
        menuSummaryBlock(m, cost.total, notes, block);
        // The whole block is asked for at once so that an item is not split between pages: with
        // three notes it needs 6 lines. A single item has only the headings above it and skips the
        // check.
        if (choice != kMenuReportOne) pageCheck(run, int(block.size()));
        sendReportLines(run, block);
    };
    // If the record cannot be found the item is left out, yet a summary still gets its headings
    // and its proper end.
    if (choice == kMenuReportOne) {
        if (const uint8_t* rec = menu.find(entryNumber(entries, highlighted))) print(rec);
    } else if (!detail) {
        // The blocks made on all cores from the records and the tables alone.
        const int h = fileExists(files, kMenuFile) ? openFile(files, kMenuFile) : -1;
        printRecordBlocks(
            files, run, h, kMenuRecordLen, entryCount(entries),
            [&](int i) { return selected(i) ? entryNumber(entries, i) : 0; },
            [&](const uint8_t* rec, ReportText& t) {
                // A free slot is no menu item.
                if (ownNumberOf<MenuItem>(rec) == 0) return;
                // These are local because several cores run this at once; sharing m and block from
                // above would mix the items.
                MenuItem item;
                decodeRecord(rec, item);
                std::vector<std::string> lines;
                menuSummaryBlock(item, costMenuItem(rec, costing).total, notes, lines);
                for (const std::string& l : lines) {
                    t.bytes += l;
                    t.endLine();
                }
            },
            [&](const uint8_t* rec) { fetchMenuItemCosts(*tables, rec); });
        if (h >= 0) closeFile(files, h);
    } else {
        // Read a batch at a time in file order, printed in the listing's.
        const int h = fileExists(files, kMenuFile) ? openFile(files, kMenuFile) : -1;
        // Entries that are not selected are given as 0. This branch prints one item after another,
        // so it can share print.
        gatherRecords(files,
            h, kMenuRecordLen, entryCount(entries),
            [&](int i) { return selected(i) ? entryNumber(entries, i) : 0; },
            [&](int, const uint8_t* rec) {
                // A free slot is no menu item.
                if (rec && ownNumberOf<MenuItem>(rec) != 0) print(rec);
                // Returning false ends the gathering, so a cancelled run does not go on reading
                // and costing the remaining items.
                return !run.cancelled;
            });
        if (h >= 0) closeFile(files, h);
    }
    // Detail pages were already ended one by one inside print; ending the run here again would
    // apply to a page that has nothing on it.
    if (!detail) {
        if (choice == kMenuReportOne) endSingleItemReport(run);
        else endReportPage(run);
    }
}

// ---- The "Menu Item Printing" screen -------------------------------------------

void printMenuItemReport(std::span<const uint8_t> entries, int position,
                         const CatalogContext& ctx) {
    auto choices = menuReportChoices(entries, position);
    PrintScreenDesc how;
    how.screenName = "menu-item-printing";
    how.formName = "menuprint";
    how.kind = ReportKind::MenuItem;
    // These are field numbers of the menuprint form, so a change to that form's field order must
    // be repeated here.
    how.fields.choice = 1;
    how.fields.topMargin = 2;
    how.fields.bottomMargin = 3;
    how.fields.linesPerPage = 4;
    how.fields.style = 5;
    how.fields.notes = 6;
    how.fields.headings = 7;
    how.fields.port = 8;
    how.escButton = {21, 45, 49};
    how.choices.assign(choices.begin(), choices.end());
    how.saveOnEsc = true;
    how.redrawAfterPrint = true;
    how.print = [&](PrintRun& run, const PrintChoice& c) {
        // visit must last until printMenuItems returns, as the tables passed to it may be held
        // there. The last argument is false for a single item, which is the choice that can do
        // without tables.
        CostTables visit;
        printMenuItems(ctx.files, run, entries, position, c.choice, c.selection, c.detail(), c.notes(),
                       passCostTables(ctx, visit, c.choice != kMenuReportOne));
    };
    runPrintScreen(how, ctx);
}
