// Pages of HTML from the command line: a mix's menu-engineering matrix and
// the menu's food costs against the desired. Their figures come from the
// same worksheet and costing as analyse and the exports, as the same texts.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "app/clicmds.h"
#include "app/clifiles.h"
#include "app/csv.h"
#include "console/text/charts.h"
#include "console/text/html.h"
#include "kitchen/pricelog.h"
#include "kitchen/costing.h"
#include "kitchen/costtables.h"
#include "kitchen/linetexts.h"
#include "storage/bytes.h"
#include "storage/dates.h"
#include "storage/randomio.h"

namespace {

// Changes the ASCII letters A to Z and leaves other bytes alone, whatever the locale. The results
// serve as style classes, so "Star" becomes "star", the spelling writeMatrix lists for its
// quadrants.
std::string lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return s;
}

// A percentage to one decimal as a count of tenths, compared as shown.
int64_t shownTenths(double pct) {
    // Goes through the displayed text, so two percentages that print alike compare equal: 33.34
    // and 33.31 both print as "33.3", lose the point and give 333. A minus sign survives, so -2.5
    // gives -25.
    std::string t = fixedText(pct, 1);
    t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
    // Stays 0 when the text is no number, because from_chars then leaves its target untouched.
    int64_t v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// A table of a single row. Its cells come in the order of the headings, so a new figure has to be
// put at the same place in both lists.
void writeMixTotals(Html& h, const Worksheet& w) {
    const WorksheetTotalTexts x = worksheetTotalTexts(w);
    HtmlTable t;
    t.caption = "Totals";
    t.headings = {"Items sold",  "Total revenue", "Total food cost", "Food cost %",
                  "Total contribution margin", "Average CM", "High MM % from"};
    t.numeric.assign(t.headings.size(), true);
    t.rows.push_back({{x.sold, x.revenue, x.foodCost, x.foodCostPct, x.cm, x.averageCm,
                       x.mmThresholdPct}, "totals"});
    writeTable(h, t);
}

// Draws one dot per worksheet row. Positions and threshold lines use the unrounded numbers, while
// labels and tooltips use the worksheet's texts, so a dot very near a line still falls on its true
// side.
void writeMatrix(Html& h, const MixWorksheet& mix) {
    const Worksheet& w = mix.sheet;
    const WorksheetTotalTexts tot = worksheetTotalTexts(w);
    ScatterChart c;
    c.cls = "matrix";
    c.title = "Menu engineering matrix of " + mix.file;
    c.desc = "Each menu item as a dot: across, its menu mix % (its share of the " + tot.sold +
             " plates sold); up, its contribution margin per plate. The dashed lines are the "
             "high menu mix % from " + tot.mmThresholdPct + " % (70 % of an equal share) and the "
             "average contribution margin " + tot.averageCm + "; they part the Stars (top right), "
             "Plowhorses (bottom right), Puzzles (top left) and Dogs (bottom left).";
    c.xName = "Menu mix % (share of the plates sold)";
    c.yName = "Contribution margin per plate";
    c.xSuffix = " %";
    c.xLine = ThresholdLine{w.mmThresholdPct, "High MM from", tot.mmThresholdPct + " %"};
    c.yLine = ThresholdLine{w.averageCm, "Average CM", tot.averageCm};
    // Named in reading order: top left, top right, bottom left, bottom right. This must agree with
    // the description above and with the classes on the next line, which pair with the names by
    // position.
    c.quadrants = {"Puzzle", "Star", "Dog", "Plowhorse"};
    c.quadrantClasses = {"puzzle", "star", "dog", "plowhorse"};
    for (const auto& r : w.rows) {
        const WorksheetRowTexts x = worksheetRowTexts(r);
        const std::string name = utf8Text(r.in.descrip);
        // The initializer goes by position: name, tooltip, the across and up values, the style
        // class, and the menu number as a key. The class is the lowercased class text, so a dot
        // takes the style of its quadrant.
        c.points.push_back({name,
                            name + ": " + x.sold + " sold, menu mix " + x.mixPct + " %, CM " +
                                x.cm + " (price " + x.price + ", food cost " + x.unitCost + "); " +
                                x.cls + " (CM " + x.cmClass + ", MM " + x.mmClass + ")",
                            r.mixPct, r.cm, lower(x.cls), std::to_string(r.in.menuNum)});
    }
    writeScatter(h, c);
}

// One row per menu item in worksheet order, then a totals row. Headings, numeric flags, row cells
// and foot are parallel lists of eleven, so a column must be added or moved in all four.
void writeWorksheet(Html& h, const Worksheet& w) {
    HtmlTable t;
    t.caption = "Worksheet";
    t.headings = {"Menu item", "Sold",     "Menu mix %", "Price",    "Food cost", "CM",
                  "Total CM",  "Food cost %", "MM",      "CM",       "Class"};
    // The first column is the item's name and the last three are class texts, hence the false
    // flags at both ends. The second "CM" heading is the high or low class, not the amount.
    t.numeric = {false, true, true, true, true, true, true, true, false, false, false};
    t.rowHeadings = true;
    for (const auto& r : w.rows) {
        const WorksheetRowTexts x = worksheetRowTexts(r);
        t.rows.push_back({{utf8Text(r.in.descrip), x.sold, x.mixPct, x.price, x.unitCost, x.cm,
                           x.totalCm, x.foodCostPct, x.mmClass, x.cmClass, x.cls},
                          lower(x.cls)});
    }
    const WorksheetTotalTexts x = worksheetTotalTexts(w);
    // The foot's cells are not simply the totals in order: the average goes under "CM" and the sum
    // under "Total CM". The menu mix of all rows together is written as a fixed 100.0, left blank
    // when there are no rows.
    t.foot = {"Totals", x.sold, w.rows.empty() ? "" : "100.0", "", "", x.averageCm, x.cm,
              x.foodCostPct, "", "", ""};
    writeTable(h, t);
    h.leaf("p", "CM: contribution margin, the price less the food cost of one plate; "
                "Total CM is that of the plates sold, and the CM of the Totals row is the "
                "average per plate. MM: menu mix, the share of the plates sold.",
           {{"class", "note"}});
}

// Draws the mix's items as bars against the food cost % of the whole mix. Items without revenue
// have no percentage to draw and come last, labelled as not sold.
void writeFoodCostBars(Html& h, const Worksheet& w) {
    const WorksheetTotalTexts tot = worksheetTotalTexts(w);
    BarChart c;
    c.cls = "food-cost";
    c.title = "Food cost % per plate";
    c.desc = "Each menu item's food cost as a share of its revenue, highest first, against the "
             "food cost % of the whole mix, " + tot.foodCostPct + " %.";
    c.suffix = " %";
    c.line = ThresholdLine{w.foodCostPct, "Mix food cost", tot.foodCostPct + " %"};
    c.overName = "above the mix's food cost %";
    // Pointers into w.rows, so the worksheet itself keeps its order; they hold as long as w is not
    // changed.
    std::vector<const WorksheetRow*> order;
    for (const auto& r : w.rows) order.push_back(&r);
    // Revenue decides first, so an item without any sorts after those that have some, whatever its
    // foodCostPct holds. Items that tie keep their worksheet order.
    std::stable_sort(order.begin(), order.end(), [](const WorksheetRow* a, const WorksheetRow* b) {
        if ((a->in.revenueCents != 0) != (b->in.revenueCents != 0)) return a->in.revenueCents != 0;
        return a->foodCostPct > b->foodCostPct;
    });
    for (const WorksheetRow* r : order) {
        const WorksheetRowTexts x = worksheetRowTexts(*r);
        ChartBar b;
        b.label = utf8Text(r->in.descrip);
        b.key = std::to_string(r->in.menuNum);
        if (r->in.revenueCents != 0) {
            b.value = r->foodCostPct;
            b.valueText = x.foodCostPct + " %";
            // Compared as printed: 35.04 against a mix figure of 35.01 shows as 35.0 against 35.0
            // and is not marked as over.
            b.over = shownTenths(r->foodCostPct) > shownTenths(w.foodCostPct);
            b.tooltip = b.label + ": food cost " + x.foodCost + " of revenue " + x.revenue +
                        ", " + x.foodCostPct + " %";
        } else {
            b.valueText = "not sold";
            b.tooltip = b.label + ": not sold";
        }
        c.bars.push_back(b);
    }
    writeBars(h, c);
}

} // namespace

// Builds the whole page in memory and hands it over in one put. When the mix cannot be loaded it
// returns before anything is put out, and the reasons are left in p.
void reportMixHtml(Files& files, const std::string& mixFile, Output& out, Problems& p) {
    MixWorksheet mix;
    if (!loadMixWorksheet(files, mixFile, mix, p)) return;
    const Worksheet& w = mix.sheet;
    Html h;
    const std::string title = "Menu engineering: " + mix.file;
    beginPage(h, title);
    // The heading and totals go with the matrix and its table onto the
    // first printed page.
    h.open("section", {{"class", "sheet"}});
    h.leaf("h1", title);
    h.leaf("p", std::to_string(w.rows.size()) + (w.rows.size() == 1 ? " menu item, " : " menu items, ") +
                    worksheetTotalTexts(w).sold + " plates sold.");
    // An empty mix still gets a valid page with its heading and a sentence, and the chart writers
    // below are never called without rows.
    if (w.rows.empty()) {
        h.leaf("p", "This mix has no menu items, so there is nothing to draw.");
        endPage(h);
        out.put(h.out);
        return;
    }
    writeMixTotals(h, w);
    h.leaf("h2", "Menu engineering matrix");
    writeMatrix(h, mix);
    writeWorksheet(h, w);
    h.close();
    h.open("section", {{"class", "sheet"}});
    h.leaf("h2", "Food cost % per plate");
    writeFoodCostBars(h, w);
    h.close();
    endPage(h);
    out.put(h.out);
}

namespace {

// What the menu page shows of one item: the figures it is worked out from
// (its name and department are kept in a pool by its number).
struct MenuLine {
    // The inputs menuFigures needs, kept instead of its results; figuresOf works those out again
    // whenever they are wanted. num is the record number, which also finds the item's texts in the
    // pool.
    double price, dgpDllar;
    int32_t num;
    float dgpPrcnt, total;
};

// The page's figures of one item, worked out again from its line.
struct MenuLineFigures {
    // hasDesired tells whether a desired percentage was set; over can be true only when it was.
    MenuFigures f;
    bool hasDesired, over;
};

// The count in the page's opening, the sort, the bars and the table all get their figures here, so
// they cannot disagree about an item.
MenuLineFigures figuresOf(const MenuLine& l) {
    MenuLineFigures x;
    x.f = menuFigures(l.total, l.price, l.dgpDllar, l.dgpPrcnt);
    // No desired gross profit % set: no desired food cost either.
    x.hasDesired = l.dgpPrcnt > 0;
    // The desired food cost is what the desired gross profit leaves of 100: with 65 it is 35.0. A
    // food cost of 35.04 shows as 35.0 (350 against 350) and is not over; 35.12 shows as 35.1 (351
    // against 350) and is.
    x.over = x.hasDesired && shownTenths(x.f.foodCostPct) > shownTenths(100.0 - l.dgpPrcnt);
    return x;
}

// Hands what the page holds so far to the output, which writes it on.
void drain(Html& h, Output& out) {
    // Below 64 KiB nothing is handed on, so many small rows share one put. Whatever is left under
    // that size when the loops end has to be put out by the caller.
    if (h.out.size() < (size_t(1) << 16)) return;
    out.put(h.out);
    h.out.clear();
}

} // namespace

// Reads the menu once to cost the items and measure the chart, sorts them, then writes the bars
// and the table in the same order while draining the page. Since parts of the page leave early,
// all that its opening needs, such as the count of items over, must be known before the first
// write.
void reportMenuHtml(Files& files, Output& out, Problems& p) {
    // The checks stop at the first file that fails, and no output has been made by then.
    if (!checkDataFile(files, kMenuFile, kMenuRecordLen, p) ||
        !checkDataFile(files, kRecipeFile, kRecipeRecordLen, p) ||
        !checkDataFile(files, kIngredFile, kIngredRecordLen, p))
        return;
    // The page is written as it is made; of each item only its figures and
    // texts are kept for it, the tables let go before the page begins.
    std::vector<MenuLine> lines;
    lines.reserve(size_t(recordCount(files, kMenuFile, kMenuRecordLen)));
    LineTextPool texts;
    BarExtent extent;
    size_t over = 0;
    {
        const CostTables tables = costTablesOf(files);
        CostingFiles costing(files, tables);
        // Gathers three things in one pass: the lines, their texts and the extent of the chart.
        // Problems with an item are noted in p, but the item is still listed.
        eachInUse<MenuItem>(files, p, [&](int32_t recNo, const uint8_t* rec) {
            MenuCost c = costMenuItem(rec, costing);
            noteMenuItemProblems(p, recNo, rec, c, "counted as 0");
            MenuLine l;
            l.num = recNo;
            // A stored number that cannot be used goes in as 0. For the desired gross profits, 0
            // then reads as not set.
            l.price = usableOrZero(stored<&MenuItem::currPrc>(rec), StoredNumber::Price);
            l.dgpDllar = usableOrZero(stored<&MenuItem::dgpDllar>(rec), StoredNumber::DesiredGP);
            l.dgpPrcnt = usableOrZero(stored<&MenuItem::dgpPrcnt>(rec), StoredNumber::DesiredGPPct);
            l.total = c.total;
            texts.add(recNo, true, stored<&MenuItem::descrip>(rec), stored<&MenuItem::dept>(rec), {});
            const MenuLineFigures x = figuresOf(l);
            // Adds 1 for an item over its desired food cost and 0 otherwise.
            over += x.over;
            // The extent has to see the same labels, values and marks that the bars will draw,
            // because the layout is fixed from it before the first bar is written. A change to a
            // bar's label or value below needs the same change here.
            ++extent.count;
            extent.label(utf8Text(texts.find(recNo).descr()));
            extent.value(x.f.foodCostPct);
            if (x.hasDesired) extent.value(100.0 - l.dgpPrcnt);
            lines.push_back(l);
        });
    }
    // Must stay ahead of the first drain or put, so that a fatal problem leaves no partial page.
    if (p.fatal) return;
    // Highest food cost % first, items of the same in file order.
    struct Key {
        // The percentage is kept with the line's index, so comparing two items does not work out
        // their figures again and the lines themselves stay where they are.
        double foodCostPct;
        uint32_t line;
    };
    std::vector<Key> order;
    order.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        order.push_back({figuresOf(lines[i]).f.foodCostPct, uint32_t(i)});
    std::stable_sort(order.begin(), order.end(),
                     [](const Key& a, const Key& b) { return a.foodCostPct > b.foodCostPct; });

    Html h;
    const std::string title = "Menu items by food cost %";
    beginPage(h, title);
    h.open("section", {{"class", "sheet"}});
    h.leaf("h1", title);
    h.leaf("p", std::to_string(lines.size()) +
                    (lines.size() == 1 ? " menu item; " : " menu items; ") + std::to_string(over) +
                    (over == 1 ? " is above its" : " are above their") + " desired food cost %.");
    if (lines.empty()) {
        h.leaf("p", "There are no menu items, so there is nothing to draw.");
        endPage(h);
        out.put(h.out);
        return;
    }
    h.leaf("h2", "Food cost % against the desired");
    BarChart c;
    c.cls = "food-cost";
    c.title = "Food cost % of every menu item against its desired food cost %";
    c.desc = "Each menu item's total food cost as a share of its price, highest first. The black "
             "mark is its desired food cost %, 100 less its desired gross profit %; a red bar is "
             "above it.";
    c.suffix = " %";
    c.markName = "desired food cost % (100 less the desired gross profit %)";
    c.overName = "above its desired food cost %";
    // The layout comes from the extent alone, without the bars. The calls then go in a fixed
    // order: beginBars, one writeBar per item with its position, endBars.
    const BarLayout bars = barFrame(c, extent);
    beginBars(h, c, bars);
    // One bar is reused for all items, so a field that is set for some items only must be cleared
    // in each round.
    ChartBar b;
    // i is the bar's place in the drawing, while order[i].line is the item's place in lines; the
    // two differ once sorted.
    for (size_t i = 0; i < order.size(); ++i) {
        const MenuLine& l = lines[order[i].line];
        const MenuLineFigures x = figuresOf(l);
        const std::string pct = fixedText(x.f.foodCostPct, 1);
        b.label = utf8Text(texts.find(l.num).descr());
        b.key = std::to_string(l.num);
        b.value = x.f.foodCostPct;
        b.valueText = pct + " %";
        // Without this, an item with no desired percentage would carry the mark of the item drawn
        // before it.
        b.mark.reset();
        if (x.hasDesired) b.mark = 100.0 - l.dgpPrcnt;
        b.over = x.over;
        b.tooltip = b.label + ": food cost " + fixedSingleText(l.total, 4) + " of price " +
                    fixedText(l.price, 2) + ", " + pct + " %" +
                    (x.hasDesired ? "; desired " + fixedText(100.0 - l.dgpPrcnt, 1) + " %"
                                  : "; no desired gross profit %");
        writeBar(h, bars, i, b);
        drain(h, out);
    }
    endBars(h, c, bars);
    HtmlTable t;
    t.caption = "Menu items";
    // Eleven headings, matched by position with the numeric flags and with the cells built for
    // each row below.
    t.headings = {"Menu item",
                  "Department",
                  "Price",
                  "Total food cost",
                  "Food cost %",
                  "Desired food cost %",
                  "Over by",
                  "Gross profit",
                  "Price for the desired gross profit %",
                  "Desired gross profit $",
                  "Price for the desired gross profit $"};
    t.numeric = {false, false, true, true, true, true, true, true, true, true, true};
    t.rowHeadings = true;
    beginTable(h, t);
    HtmlTable::Row row;
    for (const Key& k : order) {
        const MenuLine& l = lines[k.line];
        const MenuLineFigures x = figuresOf(l);
        const std::string desired = x.hasDesired ? fixedText(100.0 - l.dgpPrcnt, 1) : "";
        // Subtracts the figures as printed, so the column always equals the difference of the two
        // beside it: 35.1 against 30.0 is 351 - 300 = 51 tenths, written 5.1. It is blank for an
        // item that is not over.
        const std::string by =
            x.over ? fixedText(double(shownTenths(x.f.foodCostPct) -
                                      shownTenths(100.0 - l.dgpPrcnt)) / 10.0, 1)
                   : "";
        const LineText named = texts.find(l.num);
        // The percent and dollar goals are tested separately, as an item may have either, both or
        // neither; the price for a goal that is not set stays blank rather than showing a figure
        // worked out from 0.
        row.cells = {utf8Text(named.descr()), utf8Text(named.dept),
                     fixedText(l.price, 2), fixedSingleText(l.total, 4),
                     fixedText(x.f.foodCostPct, 1), desired, by, fixedText(x.f.grossProfit, 4),
                     x.hasDesired ? fixedText(x.f.reqPricePercent, 3) : "",
                     l.dgpDllar > 0 ? fixedText(l.dgpDllar, 4) : "",
                     l.dgpDllar > 0 ? fixedText(x.f.reqPriceDollars, 3) : ""};
        // Set in both cases because the row is reused; otherwise the style would carry over to the
        // items that follow.
        row.cls = x.over ? "over" : "";
        writeRow(h, t, row);
        drain(h, out);
    }
    endTable(h, t);
    h.leaf("p", "Over by: how many points the food cost % is above the desired. The prices for "
                "the desired gross profit are the selling prices at which the item earns it, in "
                "percent or in dollars; a blank desired figure was never set.",
           {{"class", "note"}});
    h.close();
    endPage(h);
    // Hands over the last part of the page, which drain held back or which was added after its
    // last call.
    out.put(h.out);
}

namespace {

// Relies on isoDate giving an empty text for a number that stands for no date.
bool isDay(int day) {
    return !isoDate(day).empty();
}

// A missing cost gives an empty text, which keeps it apart from a cost of zero, shown as 0.00.
std::string costText(const std::optional<double>& v) {
    return v ? fixedText(*v, 2) : "";
}

// One ingredient's cost over the period: a step chart of its dated costs
// and the table of its changes, oldest first.
void writeIngredientCosts(Html& h, const PricePeriod& period, const std::vector<const PriceChange*>& changes,
                          int today) {
    const std::string name = utf8Text(period.descr);
    // changes must not be empty, as its first and last elements are taken unchecked. The last is
    // the newest, so the heading names the vendor and unit most recently recorded.
    const PriceChange& last = *changes.back();
    h.open("section", {{"class", "block"}});
    std::string heading = std::to_string(period.num) + " " + name;
    const std::string vendor = utf8Text(last.vendor), unit = utf8Text(last.purcUnit);
    // The parentheses appear when at least one of the two is known, the comma only when both are.
    if (!vendor.empty() || !unit.empty())
        heading += " (" + vendor + (vendor.empty() || unit.empty() ? "" : ", ") + unit + ")";
    h.leaf("h3", heading);

    StepChart c;
    c.cls = "cost";
    c.yPrefix = "$";
    // Dates a point by its cost date or, when that is no date, by the day the change was recorded.
    // With neither, the point is dropped from the chart, though its change still gets a table row.
    auto point = [&](int day, const std::string& when, double v, const std::string& what) {
        const int d = isDay(day) ? day : priceLogDay(when);
        if (!isDay(d)) return;
        c.points.push_back({d, isoDate(d), v, fixedText(v, 2), isoDate(d) + ": " + fixedText(v, 2) + what});
    };
    const PriceChange& first = *changes.front();
    // Only the first change adds its old cost, so that the line starts at the cost before the
    // period's changes; after that the new costs carry it on.
    if (first.oldCost) point(first.oldDate, first.when, *first.oldCost, ", before the first change");
    for (const PriceChange* ch : changes)
        if (ch->newCost) point(ch->newDate, ch->when, *ch->newCost, " (" + ch->source + ")");
    // Changes come in the order they were recorded, and a later one may carry an earlier cost
    // date. Stability matters for points of the same day: they keep the order recorded, with the
    // starting cost ahead of the first new cost.
    std::stable_sort(c.points.begin(), c.points.end(),
                     [](const DatedPoint& a, const DatedPoint& b) { return a.day < b.day; });
    c.untilDay = today;
    c.untilText = isoDate(today);
    c.title = "Purchase cost of " + name;
    c.desc = "A step line of the cost of one purchase unit at each cost date";
    // Runs after the sort, so the spoken description lists the costs in the order of the drawing.
    for (const auto& p : c.points) c.desc += "; " + p.dayText + " " + p.valueText;
    c.desc += ".";
    writeSteps(h, c);

    HtmlTable t;
    t.caption = "Changes of " + name;
    t.headings = {"Cost date", "Old cost", "New cost", "Change", "Source"};
    t.numeric = {false, true, true, true, false};
    t.rowHeadings = true;
    for (const PriceChange* ch : changes) {
        // The zeros merely fill the number fields when a cost is missing. They reach no text,
        // since changeText is called only when both costs are there.
        ValueChange v{name, "", costText(ch->oldCost), costText(ch->newCost),
                      ch->oldCost.value_or(0), ch->newCost.value_or(0)};
        // The same fallback as for the chart's points, so a change has the same date in both. With
        // no usable date the cell is blank.
        const int day = isDay(ch->newDate) ? ch->newDate : priceLogDay(ch->when);
        t.rows.push_back({{isoDate(day), v.fromText, v.toText,
                           ch->oldCost && ch->newCost ? changeText(v) : "", ch->source},
                          ""});
    }
    writeTable(h, t);
    h.close();
}

} // namespace

// Returns 1 when the history cannot be selected, and also when a page was written but said holds
// messages; 0 means a page and nothing to tell.
int reportPricesHtml(Files& files, const HistoryRequest& r, int today, Output& out,
                     std::vector<std::string>& said) {
    PriceSelection sel;
    if (!selectPriceHistory(files, r, sel, said)) return 1;
    Html h;
    std::string title = "Price changes";
    // sel.only is the number of the one ingredient asked for; 0 means there was no such limit.
    if (sel.only) {
        title += " of ingredient " + std::to_string(sel.only);
        if (!sel.periods.empty()) title += " " + utf8Text(sel.periods.front().descr);
    }
    if (r.sinceGiven) title += " since " + isoDate(r.since);
    beginPage(h, title);
    h.open("section", {{"class", "sheet"}});
    h.leaf("h1", title);
    if (sel.shown.empty()) {
        h.leaf("p", "No price changes are recorded" +
                        std::string(r.sinceGiven ? " since " + isoDate(r.since) : "") +
                        (sel.only ? " for this ingredient" : "") +
                        ". Each change of a purchase cost, in the ingredient form or by import prices, "
                        "is kept in " + kPriceLogFile + ".");
        endPage(h);
        out.put(h.out);
        return said.empty() ? 0 : 1;
    }
    // sel.shown runs from newest to oldest, so its back gives the start of the range and its front
    // the end.
    h.leaf("p", std::to_string(sel.shown.size()) +
                    (sel.shown.size() == 1 ? " price change of " : " price changes of ") +
                    std::to_string(sel.periods.size()) +
                    (sel.periods.size() == 1 ? " ingredient, recorded " : " ingredients, recorded ") +
                    isoDate(priceLogDay(sel.shown.back().when)) + " to " +
                    isoDate(priceLogDay(sel.shown.front().when)) + ".");
    std::vector<ValueChange> changes;
    // A period lacking its first or last cost has no change to rank. It is left out of both tables
    // here but still gets its own chart below.
    for (const PricePeriod& p : sel.periods)
        if (p.first && p.last)
            changes.push_back({std::to_string(p.num) + " " + utf8Text(p.descr),
                               isoDate(p.firstDate) + " to " + isoDate(p.lastDate),
                               costText(p.first), costText(p.last), *p.first, *p.last});
    const std::vector<std::string> headings = {"Ingredient", "Cost dates", "From", "To", "Change"};
    h.leaf("h2", "Largest rises and falls");
    // The same list is passed twice, first for rises and then for falls; a direction with no rows
    // gets a sentence in place of an empty table.
    for (bool up : {true, false}) {
        HtmlTable t = changeTable(up ? "Largest rises" : "Largest falls", headings, changes, up, 10);
        if (t.rows.empty())
            h.leaf("p", up ? "No cost rose over the period." : "No cost fell over the period.");
        else
            writeTable(h, t);
    }
    h.close();
    h.open("section", {{"class", "sheet"}});
    h.leaf("h2", "Purchase cost over time");
    h.open("div", {{"class", "blocks"}});
    for (const PricePeriod& p : sel.periods) {
        // Walks sel.shown backwards, because writeIngredientCosts needs the oldest change first.
        // The pointers lead into sel.shown, which must not change while they are in use.
        std::vector<const PriceChange*> its;
        for (auto it = sel.shown.rbegin(); it != sel.shown.rend(); ++it)
            if (it->num == p.num) its.push_back(&*it);
        writeIngredientCosts(h, p, its, today);
    }
    // Two closes: the first ends the div of blocks, the second the section around it.
    h.close();
    h.close();
    endPage(h);
    out.put(h.out);
    return said.empty() ? 0 : 1;
}
