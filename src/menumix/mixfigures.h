// The figures of a mix as the editor's table, its totals box and the
// printed report lay them out (the figures themselves: kitchen/mixcost.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kitchen/mixcost.h"
#include "kitchen/mixfile.h"

// The table line of an entry without separators (77 characters): description
// or marker, quantity, price, revenue, unit food cost, food cost, profit.
std::string mixTableLine(const MixEntry& e, const MixLine& l);
// The same figures as a printed report line (79 characters; a broken line
// ends at its mark).
std::string mixReportLine(const MixEntry& e, const MixLine& l);
// The totals under the revenue, food cost and profit columns of the table
// (77 characters from column 2, "$ TOTALS:" at its place) and of the report.
std::string mixTableTotals(const MixTotals& t);
std::string mixReportTotals(const MixTotals& t);

// ---- layout ------------------------------------------------------------------
// A number in its picture; when it is too wide the picture gains digit places
// at its left, so that no digit is ever lost.
std::string figureText(double value, std::string_view picture);
std::string centsText(int64_t cents, std::string_view picture);

// A row of right-aligned columns: each text ends at its column (0-based) when
// there is room. A text that fills its column, or is wider and grows to the
// left, keeps one blank before it: the texts to its left move left as far as
// needed. The lead (a description) fills the start of the row and is cut
// where a column needs its room.
struct RowColumn {
    std::string text;
    int end = 0, width = 0;
};
std::string layRow(std::string_view lead, const std::vector<RowColumn>& columns, int rowWidth);
