/*
 * Turns the figures of a mix into fixed-width text rows for the screen table and the printed
 * report. The row functions make a text of each figure, widening its picture when needed, and hand
 * the texts with their end columns to layRow, which places them from right to left. A broken entry
 * skips layRow and is put together from left to right. The totals stand under the line columns by
 * fixed end numbers, so a changed picture width needs new numbers there too.
 */
#include "menumix/mixfigures.h"

#include <cmath>

#include "catalog/itemscreen.h"
#include "console/text/numtext.h"
#include "kitchen/usable.h"
#include "kitchen/costing.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/recreader.h"

namespace {

double centsValue(int64_t cents) { return double(cents) / 100.0; }

// The picture lengths are also the column widths: 7, 8, 9, 9, 9 and 10. With firstEnd 25 the
// columns end at 31, 39, 48, 57, 66 and 76.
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
    add(picture(l.unitCost, kUnitPic), kUnitPic);
    // A leading '%' marks a number too wide for its picture; figureText then widens the picture.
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
    // One digit place is added at the left per turn, until the number fits or the picture has 40
    // characters.
    while (out.starts_with('%') && pic.size() < 40) {
        pic.insert(pic.begin(), '#');
        out = formatPicture(text, pic);
    }
    return out;
}

std::string centsText(int64_t cents, std::string_view picture) { return figureText(centsValue(cents), picture); }

std::string layRow(std::string_view lead, const std::vector<RowColumn>& columns, int rowWidth) {
    std::string row(size_t(rowWidth), ' ');
    int limit = rowWidth; // the next column to the left ends before this
    // Right to left, because a wide figure pushes its left neighbours. A ten-character profit
    // ending at 76 starts at 67 and sets limit to 66, so a food cost due to end at 66 ends at 65.
    for (size_t k = columns.size(); k-- > 0;) {
        const RowColumn& c = columns[k];
        int len = int(c.text.size());
        int end = std::min(c.end, limit - 1);
        int start = end - len + 1;
        // Characters that would fall left of the row are skipped, or the index would go negative.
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
    // kBrokenMark must not be longer than kPricePic: the subtraction is unsigned.
    row += std::string(kPricePic.size() - kBrokenMark.size(), ' ');
    row += kBrokenMark;
    row.resize(size_t(width), ' ');
    return row;
}

} // namespace

std::string mixTableLine(const MixEntry& e, const MixLine& l) { return mixRow("", 0, e, l, 77); }

std::string mixReportLine(const MixEntry& e, const MixLine& l) {
    std::string line = mixRow(" ", 1, e, l, 79);
    if (l.broken()) line.resize(trimmedRight(line, " ").size()); // paper needs no blanks after the mark
    return line;
}

std::string mixTableTotals(const MixTotals& t) { return layRow("", totalColumns(t, "$ TOTALS:", 9, 48), 77); }

std::string mixReportTotals(const MixTotals& t) {
    // Revenue, food cost and profit end at 50, 68 and 78, two further right than in the table, for
    // the leading blank and the gap of mixReportLine.
    return layRow(std::string(33, ' '), totalColumns(t, "$ Totals:", 41, 50), 79);
}
