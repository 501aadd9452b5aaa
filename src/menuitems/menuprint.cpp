#include "menuitems/menuprint.h"

#include "console/numtext.h"
#include "forms/conversions.h"
#include "ingredients/ingrrec.h"
#include "menuitems/menucost.h"
#include "menuitems/menurepcommon.h"
#include "recipes/reciprec.h"
#include "storage/bytes.h"

namespace {

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return u;
}

std::string pic(double v, std::string_view mask) { return formatPicture(doubleText(v), mask); }
std::string picSingle(float v, std::string_view mask) { return formatPicture(singleText(v), mask); }

// Blanks and zero bytes only.
bool blank(std::string_view s) { return s.find_first_not_of(std::string_view(" \0", 2)) == s.npos; }

std::vector<const std::string*> notesToPrint(const MenuItem& m, bool notes) {
    std::vector<const std::string*> out;
    if (notes)
        for (const std::string* n : {&m.note1, &m.note2, &m.note3})
            if (!blank(*n)) out.push_back(n);
    return out;
}

} // namespace

std::array<std::string, 3> menuReportChoices(std::span<const uint8_t> entries, int position) {
    return {entryDescription(entries, position), "Dept=" + entryDepartment(entries, position), "All Menu Items"};
}

int menuReportChoiceOf(std::string_view text, const std::array<std::string, 3>& choices) {
    auto trimmed = [](std::string_view s) {
        size_t end = s.find_last_not_of(' ');
        return end == s.npos ? std::string_view() : s.substr(0, end + 1);
    };
    for (int i = 0; i < 3; ++i)
        if (trimmed(text) == trimmed(choices[size_t(i)])) return i + 1;
    return 0;
}

std::vector<std::string> menuSummaryColumnHeadings() {
    return {"  |------Description------| |-Dept-| |-Price date-|   |-Des GP%-| |-Des GP$-|",
            "    CURRENT                 FOOD     GROSS     GROSS                         ",
            "     PRICE    FOOD COST $  COST %   PROFIT $   PRFT %  REQ PRICE   REQ PRICE ",
            "  ---------- ------------  ------ -----------  ------ ----------- -----------"};
}

std::vector<std::string> menuSummaryBlock(const MenuItem& m, float total, bool notes) {
    MenuFigures f = menuFigures(total, m.currPrc, m.dgpDllar, m.dgpPrcnt);
    std::vector<std::string> lines;
    lines.push_back("  " + fitText(m.descrip, 25) + " " + fitText(m.dept, 8) + "    " + reportDate(m.priceDate) +
                    std::string(10, ' ') + picSingle(m.dgpPrcnt, "###.#") + "% " + pic(m.dgpDllar, "$$####,.####"));
    lines.push_back("  " + pic(m.currPrc, "$$####,.##") + " " + picSingle(total, "$$####,.####") + "  " +
                    pic(f.foodCostPct, "###.#") + "%" + pic(f.grossProfit, "$$####,.####") + "  " +
                    pic(f.grossProfitPct, "###.#") + "%" + " " + pic(f.reqPricePercent, "$$####,.###") +
                    pic(f.reqPriceDollars, "$$####,.###"));
    for (const std::string* n : notesToPrint(m, notes)) lines.push_back("   " + fitText(*n, 74));
    lines.push_back("");
    return lines;
}

std::vector<std::string> menuDetailPage(const MenuItem& m, const MenuCost& cost, CostingFiles& files, bool notes) {
    std::vector<std::string> lines = {
        "     Report date: " + reportDateToday(),
        "",
        "",
        "     Description: " + fitText(m.descrip, 25),
        "     Department : " + fitText(m.dept, 8),
        "",
        "SRC       DESCRIPTION           DEPT       QTY     UNIT   @ UNIT COST =   TOTAL ",
        std::string(80, '-')};
    for (const MenuLineCost& l : cost.line) {
        if (!l.present()) continue;
        std::string descr(25, ' '), dept(8, ' '), unit(7, ' ');
        std::string unitCost, lineCost;
        if (l.isRecipe()) {
            if (const uint8_t* r = files.recipes.find(l.num)) {
                descr = getText(r + recip::kDescripAt, recip::kDescripLen);
                dept = getText(r + recip::kDeptAt, recip::kDeptLen);
                unit = getText(r + recip::kUsedByAt, recip::kUsedByLen);
            }
            // Held in single precision, as the sum takes them.
            unitCost = picSingle(float(l.unitCost), "$$###.####");
            lineCost = picSingle(float(l.cost), "$$####,.####");
        } else {
            if (const uint8_t* r = files.ingredients.find(l.num)) {
                descr = getText(r + ingr::kDescrAt, ingr::kDescrLen);
                dept = getText(r + ingr::kDeptAt, ingr::kDeptLen);
                unit = getText(r + ingr::kUsedByAt, ingr::kUsedByLen);
            }
            unitCost = pic(l.unitCost, "$$###.####");
            lineCost = pic(l.cost, "$$####,.####");
        }
        lines.push_back(std::string(l.isRecipe() ? "R " : "I ") + descr + "  " + dept + "  " +
                        picSingle(l.qty, "####,.##") + "  " + unit + "  " + unitCost + lineCost);
    }
    const float t = cost.total;
    MenuFigures f = menuFigures(t, m.currPrc, m.dgpDllar, m.dgpPrcnt);
    const std::string bar(40, ' ');
    lines.push_back(std::string(80, '-'));
    lines.push_back(bar + "| Total menu item food cost:" + picSingle(t, "$$####,.####"));
    lines.push_back(bar + "|               Food cost %:  " + pic(f.foodCostPct, "####,.#") + "%");
    lines.push_back(bar + "|");
    lines.push_back(" DESIRED GROSS PROFIT    REQUIRED PRICE |     Current selling price:" +
                    pic(m.currPrc, "$$####,.##"));
    lines.push_back(" --------------------    -------------- |                Price date:    " +
                    reportDate(m.priceDate));
    lines.push_back(" Gross $:" + pic(m.dgpDllar, "$$####,.####") + "  =  " + pic(f.reqPriceDollars, "$$####,.###") +
                    "   |");
    lines.push_back(" Gross %:    " + picSingle(m.dgpPrcnt, "###.#") + "%    =  " +
                    pic(f.reqPricePercent, "$$####,.###") + "   |" + "              Gross profit:" +
                    pic(f.grossProfit, "$$####,.####"));
    lines.push_back(bar + "|            Gross profit %:  " + pic(f.grossProfitPct, "####,.#") + "%");
    lines.push_back("");
    lines.push_back("");
    if (notes) {
        for (const std::string* n : notesToPrint(m, notes)) lines.push_back("   " + fitText(*n, 74));
        lines.push_back("");
    }
    return lines;
}

void printMenuItems(PrintRun& run, std::span<const uint8_t> entries, int& position, int choice,
                    std::string_view selection, bool detail, bool notes) {
    if (choice < kMenuReportOne || choice > kMenuReportAll) return;
    const int highlighted = position;
    const std::string dept = upper(entryDepartment(entries, highlighted));
    MenuReader menu;
    CostingFiles files;
    menu.remember();
    files.remember();

    auto selected = [&](int i) {
        if (choice == kMenuReportOne) return i == highlighted;
        if (entryNumber(entries, i) == 0) return false;
        return choice == kMenuReportAll || upper(entryDepartment(entries, i)) == dept;
    };
    auto item = [&](int i, MenuItem& m, MenuCost& cost) {
        const uint8_t* rec = menu.find(entryNumber(entries, i));
        if (!rec) return false;
        m = decodeMenuItem(rec);
        cost = costMenuItem(rec, files);
        return true;
    };

    run.columnHeadings = menuSummaryColumnHeadings();
    if (!detail) {
        printTopMargin(run);
        sendReportLine(run, "  Report date " + reportDateToday() + "     Menu Item(s): " + fitText(selection, 33));
        sendReportLine(run, "");
        printColumnHeadings(run);
    }
    const int first = choice == kMenuReportOne ? highlighted : 1;
    const int last = choice == kMenuReportOne ? highlighted : entryCount(entries);
    MenuItem m;
    MenuCost cost;
    for (int i = first; i <= last && !run.cancelled; ++i) {
        if (!selected(i) || !item(i, m, cost)) continue;
        position = i;
        if (detail) {
            run.line = 1;
            printTopMargin(run);
            for (const auto& l : menuDetailPage(m, cost, files, notes)) sendReportLine(run, l);
            endSingleItemReport(run);
            continue;
        }
        std::vector<std::string> block = menuSummaryBlock(m, cost.total, notes);
        if (choice != kMenuReportOne) pageCheck(run, int(block.size()));
        for (const auto& l : block) sendReportLine(run, l);
    }
    if (!detail) {
        if (choice == kMenuReportOne) endSingleItemReport(run);
        else endReportPage(run);
    }
    position = highlighted;
}
