// A point of sale's item sales into a menu mix: every row matched to one
// menu item, the rows of an item added up, and the mix file built or
// updated in one step, all rows or none. The entries are what the mix editor
// would have saved had the quantities been typed, and the report's figures
// are the editor's.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/clicmds.h"
#include "app/clifiles.h"
#include "app/csv.h"
#include "app/importrows.h"
#include "console/platform/files.h"
#include "kitchen/usable.h"
#include "kitchen/costing.h"
#include "kitchen/costtables.h"
#include "kitchen/mixcost.h"
#include "kitchen/mixfile.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/kitchenlock.h"

namespace {

enum Field { kNumber, kDescription, kQuantity };
const std::vector<std::string> kFields = {"number", "description", "quantity"};

// Rows are added up in millionths and the total rounded to tenths, so that
// the parts of a plate sold on several rows are not rounded away one by one.
constexpr int kPlaces = 6;
constexpr int64_t kPerTenth = 100000;
constexpr int64_t kMostUnits = 9999900000; // 9999.9, the largest quantity of the mix form
constexpr int64_t kHugeUnits = int64_t(1) << 60;

// What sold of one menu item, in the order the file first names it.
struct Sold {
    int32_t num = 0;
    int line = 0; // its first row
    int64_t units = 0;
};

// The menu items a row may name: those in use with a description (the mix
// drops the others when it is loaded).
struct MenuItems {
    std::vector<std::string> descr; // by record number; empty: none there
    MatchQueries queries; // the descriptions the rows name
    bool has(int32_t n) const { return n >= 1 && size_t(n) < descr.size() && !descr[size_t(n)].empty(); }
};

// The menu items, each offered to the descriptions the rows name as it is read.
void readMenuItems(Files& files, const ImportFile& f, MenuItems& m, Problems& p) {
    for (const CsvInRow& row : f.in.rows) {
        const std::string descr = csvCell(row, f.col[kDescription]);
        if (csvCell(row, f.col[kNumber]).empty() && !descr.empty()) m.queries.add(csvTextToCp437(descr));
    }
    m.descr.assign(size_t(std::max(recordCount(files, kMenuFile, kMenuRecordLen), 0)) + 1, std::string());
    eachInUse<MenuItem>(files, p, [&](int32_t recNo, const uint8_t* rec) {
        std::string d = std::string(stored<&MenuItem::descrip>(rec));
        if (size_t(recNo) >= m.descr.size() || isBlankText(d)) return;
        m.queries.offer(recNo, d, {});
        m.descr[size_t(recNo)] = std::move(d);
    });
}

int64_t tenthsOf(int64_t units) { return (units + kPerTenth / 2) / kPerTenth; }

std::string unitsText(int64_t units) { return fixedText(double(units) / 1e6, 1); }

// The row's quantity in millionths.
Fault rowQuantity(const CsvInRow& row, const std::vector<int>& col, int64_t& units) {
    const std::string qtyText = csvCell(row, col[kQuantity]);
    if (qtyText.empty()) return bad("no quantity");
    if (!parseQuantity(qtyText, kPlaces, units)) return bad("the quantity " + quotedCell(qtyText) + " is no number");
    return {};
}

// Every row to the menu item it names; the quantities of an item added up.
void matchRows(const ImportFile& f, const MenuItems& items, std::vector<Sold>& sold,
               std::vector<RowFaultNote>& faults) {
    const MatchTarget target{"a", "menu item", "menu items", [&](int32_t n) { return items.has(n); },
                             [&](std::string_view d, std::string_view v) { return items.queries.find(d, v); }, false,
                             false};
    std::unordered_map<int32_t, size_t> at;
    for (const CsvInRow& row : f.in.rows) {
        int64_t units = 0;
        int32_t num = 0;
        Fault fault = rowQuantity(row, f.col, units);
        if (fault.kind == RowFault::None)
            fault = rowRecord(target, csvCell(row, f.col[kNumber]), csvCell(row, f.col[kDescription]), "", num);
        if (fault.kind != RowFault::None) {
            faults.push_back({row.line, fault.kind, std::move(fault.why)});
            continue;
        }
        auto [it, first] = at.try_emplace(num, sold.size());
        if (first) sold.push_back({num, row.line, 0});
        int64_t& total = sold[it->second].units;
        total = std::clamp(total + units, -kHugeUnits, kHugeUnits);
    }
}

enum class Change { Kept, Same, Changed, Added };

struct ReportEntry {
    bool hadOld = false, oldUsable = false; // the quantity is one the mix can use
    int64_t oldTenths = 0, newTenths = 0;
    Change change = Change::Kept;
    bool confirm = false; // still marked for confirming in the editor
};

struct Plan {
    std::string name; // the mix file
    bool exists = false;
    MixList before, after;
    std::vector<ReportEntry> report; // per entry of after
    int rows = 0, skipped = 0;
    size_t itemsSold = 0;
    int added = 0, changed = 0;
};

// The entries after the sales: a named item's first entry takes its
// quantity (or adds it, with add), later entries of the same item hold 0 so
// that the mix holds what sold (with add they stay), items not yet in the
// mix are added at the end in the file's order. A named entry takes its
// item's current description, as saving the quantity form does.
void applySales(const std::vector<Sold>& sold, const MenuItems& items, bool add, Plan& plan,
                std::vector<RowFaultNote>& faults) {
    plan.after = plan.before;
    for (const MixEntry& e : plan.before) {
        ReportEntry r;
        r.hadOld = true;
        r.oldUsable = usableNumber(e.qty, StoredNumber::MixQty);
        r.oldTenths = r.newTenths = mixQtyTenths(e.qty);
        r.confirm = e.descrip == kConfirmMarker;
        plan.report.push_back(r);
    }
    auto set = [&](size_t k, int64_t tenths) {
        MixEntry& e = plan.after[k];
        ReportEntry& r = plan.report[k];
        e.qty = float(double(tenths) / 10.0);
        e.descrip = items.descr[size_t(e.menuNum)];
        r.newTenths = tenths;
        r.confirm = false;
        r.change = !r.hadOld                                ? Change::Added
                   : r.oldUsable && r.oldTenths == tenths ? Change::Same
                                                          : Change::Changed;
    };
    for (const Sold& s : sold) {
        const std::string& descr = items.descr[size_t(s.num)];
        const std::string named = "menu item " + std::to_string(s.num) + " " + quotedText(descr);
        size_t first = plan.before.size();
        for (size_t k = 0; k < plan.before.size() && first == plan.before.size(); ++k)
            if (plan.before[k].menuNum == s.num) first = k;
        const bool there = first < plan.before.size();
        const int64_t oldTenths = there ? plan.report[first].oldTenths : 0;
        const int64_t total = add ? s.units + oldTenths * kPerTenth : s.units;
        if (total < 0) {
            faults.push_back({s.line, RowFault::Bad,
                              named + " adds up to " + unitsText(total) + " sold; a quantity is 0 or more"});
            continue;
        }
        if (total > kMostUnits) {
            std::string why = add && there ? named + " would hold " + unitsText(total) + " in " + plan.name + " (" +
                                                 unitsText(oldTenths * kPerTenth) + " there and " +
                                                 unitsText(s.units) + " sold)"
                                           : named + " adds up to " + unitsText(total) + " sold";
            faults.push_back({s.line, RowFault::Bad, why + ", more than the 9999.9 a mix entry holds"});
            continue;
        }
        if (!there) {
            plan.after.push_back({descr, 0, s.num});
            plan.report.push_back({});
            first = plan.after.size() - 1;
        }
        set(first, tenthsOf(total));
        if (add) continue;
        for (size_t k = first + 1; k < plan.before.size(); ++k)
            if (plan.before[k].menuNum == s.num) set(k, 0);
    }
    for (const ReportEntry& r : plan.report) {
        plan.added += r.change == Change::Added;
        plan.changed += r.change == Change::Changed;
    }
}

std::string encoded(const MixList& mix) {
    std::string bytes(mix.size() * kMixRecordLen, '\0');
    for (size_t k = 0; k < mix.size(); ++k)
        encodeRecordInto(mix[k], reinterpret_cast<uint8_t*>(bytes.data()) + k * kMixRecordLen);
    return bytes;
}

const char* changeName(const ReportEntry& r, const MixLine& l) {
    switch (r.change) {
    case Change::Added: return "added";
    case Change::Changed: return "changed";
    case Change::Same: return "same";
    case Change::Kept: return l.broken() ? "broken" : r.confirm ? "confirm" : "";
    }
    return "";
}

// "1 row", "2 rows".
std::string counted(int64_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}


enum class Outcome { Written, Created, DryRun, Nothing };

void report(Files& files, const Plan& plan, const SalesImportRequest& r, Outcome outcome,
            Output& out, Problems& p) {
    // Each entry's record read alone (a mix names few of the menu items),
    // costed from the tables.
    MenuReader items(files);
    const CostTables tables = costTablesOf(files);
    CostingFiles costing(files, tables);
    // The mix as it is now (or would be), for what is said of its lines.
    LoadedMix now{plan.name, plan.after, {}};
    for (size_t k = 0; k < plan.after.size(); ++k) now.fileEntry.push_back(int64_t(k + 1));
    std::vector<MixLine> lines;
    MixTotals totals;
    int64_t oldQty = 0, newQty = 0;
    for (size_t k = 0; k < plan.after.size(); ++k) {
        const MixLine& l = lines.emplace_back(mixLine(plan.after[k], items, costing));
        oldQty += plan.report[k].hadOld ? plan.report[k].oldTenths : 0;
        // A line without figures is left out, as the editor leaves it out.
        if (l.broken()) {
            noteBroken(p, now, k, l, items, costing, "left out of the totals");
            continue;
        }
        totals.add(l);
        newQty += l.qtyTenths;
    }
    auto description = [&](const MixEntry& e) {
        const uint8_t* rec = items.find(e.menuNum);
        return rec ? std::string(stored<&MenuItem::descrip>(rec)) : e.descrip;
    };
    if (r.csv) {
        out.put(csvHeader({"Entry", "Menu item", "Description", "Old quantity", "New quantity", "Change", "Price",
                           "Revenue", "Unit food cost", "Food cost", "Gross profit", "Food cost %"}));
        CsvRow row;
        for (size_t k = 0; k < plan.after.size(); ++k) {
            const MixEntry& e = plan.after[k];
            const ReportEntry& re = plan.report[k];
            const MixLine& l = lines[k];
            row.integer(int64_t(k + 1)).integer(e.menuNum).text(description(e));
            if (re.oldUsable) row.number(double(re.oldTenths) / 10.0, 1);
            else row.empty();
            if (l.fault == MixFault::Quantity) row.empty();
            else row.number(double(l.qtyTenths) / 10.0, 1);
            row.text(changeName(re, l));
            if (l.broken()) {
                out.put(row.empty().empty().empty().empty().empty().empty().end());
                continue;
            }
            row.cents(l.priceCents).cents(l.revenueCents).single(l.unitCost, 4).cents(l.foodCostCents);
            row.cents(l.profitCents);
            if (l.revenueCents) row.number(foodCostPercent(l.foodCostCents, l.revenueCents), 1);
            else row.empty();
            out.put(row.end());
        }
        row.empty().empty().text("Totals");
        if (plan.exists) row.number(double(oldQty) / 10.0, 1);
        else row.empty();
        row.number(double(newQty) / 10.0, 1);
        row.empty().empty().cents(totals.revenueCents).empty().cents(totals.foodCostCents);
        row.cents(totals.profitCents()).number(totals.foodCostPct(), 1);
        out.put(row.end());
        return;
    }

    const int64_t kept = int64_t(plan.after.size()) - plan.added - plan.changed;
    std::string t = "Sales from " + r.file + ": " + counted(plan.rows, "row", "rows") + " for " +
                    counted(int64_t(plan.itemsSold), "menu item", "menu items");
    if (plan.skipped) t += ", " + counted(plan.skipped, "row", "rows") + " skipped";
    t += ".\n" + plan.name + ": " + counted(plan.added, "entry", "entries") + " added, " +
         std::to_string(plan.changed) + " changed, " + std::to_string(kept) + (kept == 1 ? " as it was" : " as they were") + ".\n";
    switch (outcome) {
    case Outcome::Written: t += plan.name + " updated.\n"; break;
    case Outcome::Created: t += plan.name + " created.\n"; break;
    case Outcome::DryRun: t += "Dry run: nothing was written.\n"; break;
    case Outcome::Nothing: t += "Nothing to change.\n"; break;
    }
    if (!plan.after.empty()) {
        t += "\n";
        t += tableLine({{"No.", 5}, {"", 1}, {"Menu item", -25}, {"Old qty", 9}, {"New qty", 9}, {"Revenue", 11},
                        {"Food cost", 11}, {"", 2}, {"Change", -7}});
        for (size_t k = 0; k < plan.after.size(); ++k) {
            const MixEntry& e = plan.after[k];
            const ReportEntry& re = plan.report[k];
            const MixLine& l = lines[k];
            t += tableLine({{std::to_string(e.menuNum), 5},
                            {"", 1},
                            {utf8Text(description(e)), -25},
                            {re.oldUsable ? tenthsText(re.oldTenths) : "", 9},
                            {l.fault == MixFault::Quantity ? "" : tenthsText(l.qtyTenths), 9},
                            {l.broken() ? "" : moneyText(l.revenueCents), 11},
                            {l.broken() ? "" : moneyText(l.foodCostCents), 11},
                            {"", 2},
                            {changeName(re, l), -7}});
        }
        t += tableLine({{"", 6}, {"Totals", -25}, {plan.exists ? tenthsText(oldQty) : "", 9}, {tenthsText(newQty), 9},
                        {moneyText(totals.revenueCents), 11}, {moneyText(totals.foodCostCents), 11}});
    }
    t += "\nRevenue:       " + padText(moneyText(totals.revenueCents), 12, true) + "\n";
    t += "Food cost:     " + padText(moneyText(totals.foodCostCents), 12, true) + "\n";
    t += "Gross profit:  " + padText(moneyText(totals.profitCents()), 12, true) + "\n";
    t += "Food cost %:   " + padText(fixedText(totals.foodCostPct(), 1), 12, true) + "\n";
    out.put(t);
}

// The mix file the name stands for: one there already, or the name a new
// one gets. False with why when it is no name for a mix.
bool findMix(Files& files, const std::string& given, Plan& plan, std::string& why) {
    const std::string fresh = newMixFileFor(given);
    if (fresh.empty()) {
        why = "--mix " + given + ": " + std::string(kNoMixName);
        return false;
    }
    plan.name = findMixFile(files, given);
    plan.exists = !plan.name.empty();
    if (!plan.exists) plan.name = fresh;
    return true;
}

} // namespace

int importSales(Files& files, const SalesImportRequest& r, Output& out, std::vector<std::string>& said) {
    Problems p;
    auto fail = [&](const std::string& what) {
        for (auto& n : p.notes) said.push_back(n);
        said.push_back(what);
        return 1;
    };
    Plan plan;
    std::string why;
    if (!findMix(files, r.mix, plan, why)) return fail(why);
    ImportFile file;
    if (!readImportFile(files, r.file, kFields, r.columns, {{kQuantity}, {kNumber, kDescription}}, file, why))
        return fail(r.file + ": " + why);

    // The kitchen is taken before the mix is read, so that nothing can
    // change it between the reading and the writing.
    CommandKitchen kitchen(files, r.kitchen);
    if (!r.dryRun && !takeKitchen(files, kitchen.lock(), "zarvo import sales", why)) {
        said.push_back(why + "; nothing imported");
        return 3;
    }
    std::string image;
    if (plan.exists) {
        LoadedMix mix;
        if (!loadNamedMix(files, plan.name, mix, p) || !readWholeFile(files, plan.name.c_str(), image))
            return fail("nothing imported: " + plan.name + " cannot be read");
        plan.before = std::move(mix.entries);
    } else if (!checkDataFile(files, kMenuFile, kMenuRecordLen, p) ||
               !checkDataFile(files, kRecipeFile, kRecipeRecordLen, p) ||
               !checkDataFile(files, kIngredFile, kIngredRecordLen, p)) {
        return fail("nothing imported: the kitchen's files cannot be read");
    }
    MenuItems items;
    readMenuItems(files, file, items, p);
    std::vector<Sold> sold;
    std::vector<RowFaultNote> faults;
    matchRows(file, items, sold, faults);
    plan.rows = int(file.in.rows.size());
    plan.itemsSold = sold.size();
    applySales(sold, items, r.add, plan, faults);
    std::stable_sort(faults.begin(), faults.end(),
                     [](const RowFaultNote& a, const RowFaultNote& b) { return a.line < b.line; });
    if (sayRowFaults(r.file, faults, r.skipUnknown, plan.skipped, said)) {
        for (auto& n : p.notes) said.push_back(n);
        return 1;
    }

    const std::string next = encoded(plan.after);
    Outcome outcome = Outcome::Nothing;
    if (plan.exists ? next != image : !plan.after.empty()) outcome = r.dryRun ? Outcome::DryRun : Outcome::Written;
    if (outcome == Outcome::Written) {
        if (!saveMix(files, plan.after, plan.name))
            return fail(plan.name + " could not be written; nothing imported" +
                        (plan.exists ? ", the mix is as it was" : ""));
        if (!plan.exists) outcome = Outcome::Created;
    }
    report(files, plan, r, outcome, out, p);
    for (auto& n : p.notes) said.push_back(n);
    return p.notes.empty() ? 0 : 1;
}
