#include "menumix/mixfigures.h"

#include <cmath>

#include "catalog/itemscreen.h"
#include "console/text/numtext.h"
#include "kitchen/usable.h"
#include "menuitems/menucost.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/recreader.h"

namespace {

// Damaged numbers count as 0 rather than overflow the sums.
template <class Made> int64_t orZero(Made&& made) {
    int64_t units = 0;
    return made(units) ? units : 0;
}

double centsValue(int64_t cents) { return double(cents) / 100.0; }

constexpr std::string_view kQtyPic = "####,.#", kPricePic = "####,.##", kRevenuePic = "#####,.##",
                           kUnitPic = "####,.###", kCostPic = "#####,.##", kProfitPic = "######,.##";

std::vector<RowColumn> figureColumns(const MixLine& l, int firstEnd) {
    std::vector<RowColumn> c;
    int end = firstEnd - 1;
    auto add = [&](std::string text, std::string_view pic) {
        end += int(pic.size());
        c.push_back({std::move(text), end, int(pic.size())});
    };
    add(figureText(double(l.qtyTenths) / 10.0, kQtyPic), kQtyPic);
    add(centsText(l.priceCents, kPricePic), kPricePic);
    add(centsText(l.revenueCents, kRevenuePic), kRevenuePic);
    add(formatPicture(singleText(l.unitCost), kUnitPic), kUnitPic);
    if (c.back().text.starts_with('%')) c.back().text = figureText(double(l.unitCost), kUnitPic);
    add(centsText(l.foodCostCents, kCostPic), kCostPic);
    add(centsText(l.profitCents, kProfitPic), kProfitPic);
    return c;
}

std::vector<RowColumn> totalColumns(const MixTotals& t, std::string label, int labelEnd, int revenueEnd) {
    return {{std::move(label), labelEnd, 0},
            {centsText(t.revenueCents, kRevenuePic), revenueEnd, int(kRevenuePic.size())},
            {centsText(t.foodCostCents, kCostPic), revenueEnd + 18, int(kCostPic.size())},
            {centsText(t.profitCents(), kProfitPic), revenueEnd + 28, int(kProfitPic.size())}};
}

} // namespace

std::string figureText(double value, std::string_view picture) {
    std::string pic(picture), text = doubleText(value);
    std::string out = formatPicture(text, pic);
    while (out.starts_with('%') && pic.size() < 40) {
        pic.insert(pic.begin(), '#');
        out = formatPicture(text, pic);
    }
    return out;
}

std::string centsText(int64_t cents, std::string_view picture) { return figureText(centsValue(cents), picture); }

int64_t mixQtyTenths(float qty) {
    if (!usableNumber(qty, StoredNumber::MixQty)) return 0;
    return orZero([&](int64_t& u) { return shownUnits(qty, 1, u); });
}

MixLine mixLineOf(float qty, double currPrc, float unitCost) {
    MixLine l;
    const bool usableQty = usableNumber(qty, StoredNumber::MixQty);
    l.qtyTenths = mixQtyTenths(qty);
    if (!usableQty) l.fault = MixFault::Quantity;
    else if (damagedNumber(currPrc, StoredNumber::Price)) l.fault = MixFault::Price;
    else if (!usableNumber(unitCost, StoredNumber::MixLineMoney)) l.fault = MixFault::TooLarge;
    if (l.broken()) return l;
    currPrc = usableOrZero(currPrc, StoredNumber::Price); // a price never set is 0
    l.unitCost = unitCost;
    l.priceCents = orZero([&](int64_t& u) { return shownUnits(currPrc, 2, u); });
    // The stored values multiplied as the screens show them (the quantity
    // 0.7, not the single just below), then rounded to the cent: for a price
    // in cents and a quantity in tenths that is the shown price times the
    // shown quantity.
    int64_t revenue = 0, cost = 0;
    const double most = rangeOf(StoredNumber::MixLineMoney).high * 100;
    if (!shownProductUnits(qty, currPrc, 2, revenue) || !shownProductUnits(qty, unitCost, 2, cost) ||
        double(revenue) > most || double(cost) > most) {
        l = MixLine{l.qtyTenths, 0, 0, 0, 0, 0, MixFault::TooLarge};
        return l;
    }
    l.revenueCents = revenue;
    l.foodCostCents = cost;
    l.profitCents = revenue - cost;
    return l;
}

MixLine mixLine(const MixEntry& e, RecordReader& menuItems, CostingFiles& costing) {
    const uint8_t* rec = menuItems.find(e.menuNum);
    if (!rec) return mixLineOf(e.qty, 0, 0);
    MenuCost cost = costMenuItem(rec, costing);
    MixLine l = mixLineOf(e.qty, stored<&MenuItem::currPrc>(rec), cost.total);
    bool inside = false;
    for (const MenuLineCost& c : cost.line) inside = inside || c.brokenInside > 0;
    // Its food cost would leave out what those lines cost.
    if (!l.broken() && (cost.broken > 0 || inside)) l = MixLine{l.qtyTenths, 0, 0, 0, 0, 0, MixFault::Costing};
    return l;
}

std::string layRow(std::string_view lead, const std::vector<RowColumn>& columns, int rowWidth) {
    std::string row(size_t(rowWidth), ' ');
    int limit = rowWidth; // the next column to the left ends before this
    for (size_t k = columns.size(); k-- > 0;) {
        const RowColumn& c = columns[k];
        int len = int(c.text.size());
        int end = std::min(c.end, limit - 1);
        int start = end - len + 1;
        int skip = start < 0 ? -start : 0;
        for (int i = skip; i < len; ++i) row[size_t(start + i)] = c.text[size_t(i)];
        // A figure that fills its column keeps a blank before it, or it would
        // read as one number with its neighbour.
        bool full = len > 0 && c.text[0] != ' ';
        limit = std::max(0, full ? start - 1 : start);
    }
    for (int i = 0; i < limit && size_t(i) < lead.size(); ++i) row[size_t(i)] = lead[size_t(i)];
    return row;
}

namespace {

// lead: what stands before the description; gap: blanks after it (the
// report has one); width: the row's.
std::string mixRow(std::string lead, int gap, const MixEntry& e, const MixLine& l, int width) {
    lead += padTo(e.descrip, kMixDescripLen);
    const int firstEnd = int(lead.size()) + gap;
    if (!l.broken()) return layRow(lead, figureColumns(l, firstEnd), width);
    // Description and quantity in their columns, the mark in the price column.
    std::string row = lead + std::string(size_t(gap), ' ');
    row += l.fault == MixFault::Quantity ? std::string(kQtyPic.size(), ' ')
                                         : figureText(double(l.qtyTenths) / 10.0, kQtyPic);
    row += std::string(kPricePic.size() - kBrokenMark.size(), ' ');
    row += kBrokenMark;
    row.resize(size_t(width), ' ');
    return row;
}

} // namespace

std::string mixTableLine(const MixEntry& e, const MixLine& l) { return mixRow("", 0, e, l, 77); }

std::string mixReportLine(const MixEntry& e, const MixLine& l) {
    std::string line = mixRow(" ", 1, e, l, 79);
    if (l.broken()) line.erase(line.find_last_not_of(' ') + 1); // paper needs no blanks after the mark
    return line;
}

std::string mixTableTotals(const MixTotals& t) { return layRow("", totalColumns(t, "$ TOTALS:", 9, 48), 77); }

std::string mixReportTotals(const MixTotals& t) {
    return layRow(std::string(33, ' '), totalColumns(t, "$ Totals:", 41, 50), 79);
}
