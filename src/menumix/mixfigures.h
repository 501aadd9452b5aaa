// The figures of a mix: per entry the quantity, price, revenue, unit and
// total food cost and gross profit; the totals of the whole mix. The editor's
// table, its totals box and the printed report all come from here.
//
// Every money figure is held in whole cents as it is shown, and every total
// is the sum of the figures shown in its column, so a long mix adds up to the
// cent on screen, on paper and in a spreadsheet of the same figures. A line's
// gross profit is its revenue less its food cost as shown.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "menumix/mixfile.h"

struct CostingFiles;
class RecordReader;

// Why a line has no figures. Such a line shows its description, its
// quantity when that is usable, and "*BROKEN*" in the price column; it adds
// nothing to the totals.
enum class MixFault : uint8_t {
    None,
    Quantity, // the entry's quantity is no usable number
    Price,    // its menu item's price is no usable number
    Costing,  // a line of its menu item cannot be costed (missing, or a number that is no use)
    TooLarge, // its food cost or revenue is more than a line can add up to the cent
};

struct MixLine {
    int64_t qtyTenths = 0;  // the quantity to its one decimal
    int64_t priceCents = 0; // CurrPrc
    float unitCost = 0;     // U, the menu item costing's total food cost
    int64_t revenueCents = 0, foodCostCents = 0, profitCents = 0;
    MixFault fault = MixFault::None;
    bool broken() const { return fault != MixFault::None; }
};

// Food cost as a percentage of revenue; 0 without revenue.
inline double foodCostPercent(int64_t foodCostCents, int64_t revenueCents) {
    return revenueCents != 0 ? double(foodCostCents) / double(revenueCents) * 100.0 : 0.0;
}

struct MixTotals {
    int64_t revenueCents = 0, foodCostCents = 0;
    int64_t profitCents() const { return revenueCents - foodCostCents; }
    double foodCostPct() const { return foodCostPercent(foodCostCents, revenueCents); }
    void add(const MixLine& l) {
        if (l.broken()) return;
        revenueCents += l.revenueCents;
        foodCostCents += l.foodCostCents;
    }
};

// One entry's figures from its menu item record as it is now (a record that
// cannot be read gives a line of zeros).
MixLine mixLine(const MixEntry& e, RecordReader& menuItems, CostingFiles& costing);
MixLine mixLineOf(float qty, double currPrc, float unitCost);
// A stored quantity to its one decimal, as the table shows it (0 when it is
// no usable number).
int64_t mixQtyTenths(float qty);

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
