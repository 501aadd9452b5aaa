// The price history of PRICELOG.CSV: every change, newest first, and per
// ingredient the first and last price of the period.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/clicmds.h"
#include "app/csv.h"
#include "storage/dates.h"
#include "kitchen/records.h"
#include "kitchen/pricelog.h"
#include "storage/csvin.h"
#include "storage/randomio.h"

namespace {

// A price that is not known shows as a blank, which keeps it apart from a real 0.00.
std::string money(const std::optional<double>& v) { return v ? fixedText(*v, 2) : ""; }

std::string percent(const std::optional<double>& a, const std::optional<double>& b) {
    return a && b ? percentChangeText(*a, *b) : "";
}

// The day of a time stamp (its first ten characters).
int dayOf(const std::string& when) {
    CsvDate d;
    // A stamp shorter than ten characters is offered to the parser whole; what does not parse
    // gives kUnreadableDate.
    return parseCsvDate(when.substr(0, 10), d) ? dayNumber(d.year, d.month, d.day) : kUnreadableDate;
}

// "2026-03-16T09:30:00+01:00" as "2026-03-16 09:30".
std::string shownTime(const std::string& when) {
    // Sixteen characters end after the minutes, dropping the seconds and the zone offset. The size
    // test below keeps a shorter stamp from being read past its end.
    std::string t = when.substr(0, 16);
    if (t.size() > 10 && t[10] == 'T') t[10] = ' ';
    return t;
}

// The ingredient a command names: a number, or a description that matches
// one ingredient. 0 with why set when it names none or several.
int32_t namedIngredient(Files& files, const std::string& name, std::string& why) {
    char* end = nullptr;
    long n = std::strtol(name.c_str(), &end, 10);
    // The name is a number only if strtol used all of it, so "12 oz" is looked up as a
    // description. An empty name also leaves end at the terminator, hence the first test.
    if (!name.empty() && !*end) {
        // Tested before the cast, so that where long is wider than 32 bits a number such as
        // 3000000000 is refused and not cut down to another one. Whether the file has such a
        // record is not looked up.
        if (n >= 1 && n <= INT32_MAX) return int32_t(n);
        why = "there is no ingredient number " + name;
        return 0;
    }
    // The one text looked for, each ingredient offered as the file is read:
    // no description is kept.
    const std::string wanted = csvTextToCp437(name);
    MatchQueries query;
    // The text has to be in the query before the scan, as each record is offered once and only in
    // passing.
    query.add(wanted);
    constexpr RecordFile f = kRecordFile<Ingredient>;
    scanActiveRecords(files, f.name, f.recordLen, f.numOffset, [&](int32_t recNo, const uint8_t* rec) {
        query.offer(recNo, stored<&Ingredient::descr>(rec), {});
    });
    std::vector<int32_t> found = query.find(wanted);
    if (found.size() == 1) return found[0];
    if (found.empty()) {
        why = "no ingredient is \"" + name + "\"";
    } else {
        why = "ingredients";
        // Three matches read "ingredients 3, 7 and 9 are all": a space before the first, " and "
        // before the last, commas between.
        for (size_t k = 0; k < found.size(); ++k)
            why += (k ? (k + 1 == found.size() ? " and " : ", ") : " ") + std::to_string(found[k]);
        why += " are all \"" + name + "\"; give the number";
    }
    return 0;
}

} // namespace

// Opens dayOf to other source files, which cannot reach into the unnamed namespace.
int priceLogDay(const std::string& when) {
    return dayOf(when);
}

// Returns false only when the log cannot be read or the ingredient is not settled, with the reason
// in said. Unreadable lines are added to said too but do not stop it. The results are appended, so
// sel should come in empty.
bool selectPriceHistory(Files& files, const HistoryRequest& r, PriceSelection& sel,
                        std::vector<std::string>& said) {
    PriceLog log;
    if (!readPriceLog(files, log)) {
        said.push_back(std::string(kPriceLogFile) + ": " + log.error);
        return false;
    }
    for (int line : log.badLines)
        said.push_back(std::string(kPriceLogFile) + " line " + std::to_string(line) +
                       ": holds no readable price change; passed over");
    if (!r.ingredient.empty()) {
        std::string why;
        sel.only = namedIngredient(files, r.ingredient, why);
        // A sel.only of 0 means no filter in the loop below, so going on after a failed lookup
        // would list every ingredient.
        if (!sel.only) {
            said.push_back(why);
            return false;
        }
    }
    // Newest first; changes made in the same second keep the order written.
    for (auto it = log.changes.rbegin(); it != log.changes.rend(); ++it) {
        if (sel.only && it->num != sel.only) continue;
        if (r.sinceGiven && dayOf(it->when) < r.since) continue;
        // Moved out of the log, which is not read again after this loop.
        sel.shown.push_back(std::move(*it));
    }
    // Nineteen characters reach to the seconds, and stamps of this form sort as text in order of
    // time; the zone offset is not weighed. The list was filled from the end of the log, and a
    // stable sort keeps that order for equal stamps, so the later written comes first.
    std::stable_sort(sel.shown.begin(), sel.shown.end(), [](const PriceChange& a, const PriceChange& b) {
        return a.when.substr(0, 19) > b.when.substr(0, 19);
    });

    // Per ingredient, oldest change first: the price before it, then the latest.
    std::map<int32_t, PricePeriod> periods;
    for (auto it = sel.shown.rbegin(); it != sel.shown.rend(); ++it) {
        const PriceChange& c = *it;
        PricePeriod& p = periods[c.num];
        // True only for an ingredient's oldest change in the selection, which fixes where the
        // period starts; the count goes up either way.
        if (p.changes++ == 0) {
            p.num = c.num;
            // The period starts at the price before its first change. Changes from 4.00 to 5.00
            // and then to 6.00 give first 4.00, last 6.00 and 2 changes. Without an old cost the
            // first new one stands in, and the date follows the same choice.
            p.first = c.oldCost ? c.oldCost : c.newCost;
            p.firstDate = c.oldCost ? c.oldDate : c.newDate;
        }
        // Overwritten at each change, so the newest one's description, price and date remain.
        p.descr = c.descr;
        p.last = c.newCost;
        p.lastDate = c.newDate;
    }
    // The map is ordered by ingredient number, and so are the periods.
    for (auto& [num, p] : periods) sel.periods.push_back(std::move(p));
    return true;
}

// Returns 1 when there is anything in said, even if the history was written in full, so a
// passed-over log line shows in the exit status. The caller prints said.
int priceHistory(Files& files, const HistoryRequest& r, Output& out, std::vector<std::string>& said) {
    PriceSelection sel;
    if (!selectPriceHistory(files, r, sel, said)) return 1;
    const int32_t only = sel.only;
    std::vector<const PriceChange*> shown;
    // The pointers lead into sel.shown, which must not grow or be reordered while they are in use.
    for (const PriceChange& c : sel.shown) shown.push_back(&c);
    const std::vector<PricePeriod>& periods = sel.periods;

    if (r.csv) {
        out.put(csvHeader({"Kind", "Time", "Number", "Description", "Vendor", "Purchase unit", "Old cost",
                           "New cost", "Change %", "Old cost date", "New cost date", "Source"}));
        CsvRow row;
        // Puts exactly one cell, filled or empty, so a missing price does not shift the columns
        // after it.
        auto cost = [&](const std::optional<double>& v) -> CsvRow& { return v ? row.number(*v, 2) : row.empty(); };
        auto pct = [&](const std::optional<double>& a, const std::optional<double>& b) -> CsvRow& {
            // An old price of 0 has no percentage and would divide by zero. From 4.00 to 5.00
            // gives 25.0.
            if (!a || !b || *a == 0) return row.empty();
            return row.number((*b - *a) / *a * 100, 1);
        };
        for (const PriceChange* c : shown) {
            row.text("change").text(c->when).integer(c->num).text(c->descr).text(c->vendor).text(c->purcUnit);
            cost(c->oldCost);
            cost(c->newCost);
            pct(c->oldCost, c->newCost);
            row.date(c->oldDate).date(c->newDate).text(c->source);
            out.put(row.end());
        }
        for (const PricePeriod& p : periods) {
            // Period rows share the header of the change rows: the first price goes under old
            // cost, the last under new cost, and time, vendor, purchase unit and source stay
            // empty. Each row must come to twelve cells.
            row.text("period").empty().integer(p.num).text(p.descr).empty().empty();
            cost(p.first);
            cost(p.last);
            pct(p.first, p.last);
            row.date(p.firstDate).date(p.lastDate).empty();
            out.put(row.end());
        }
        return said.empty() ? 0 : 1;
    }

    std::string t = "Price changes";
    if (only) t += " of ingredient " + std::to_string(only);
    if (r.sinceGiven) t += " since " + isoDate(r.since);
    t += ": " + std::to_string(shown.size()) + "\n";
    // With no changes selected only the line with the count is written, and neither table.
    if (!shown.empty()) {
        t += "\n";
        t += tableLine({{"When", -16}, {"", 1}, {"No.", 5}, {"", 1}, {"Ingredient", -26}, {"Vendor", -11},
                        {"Old cost", 9}, {"New cost", 9}, {"Change", 8}, {"", 2}, {"Source", -1}});
        for (const PriceChange* c : shown)
            t += tableLine({{shownTime(c->when), -16},
                            {"", 1},
                            {std::to_string(c->num), 5},
                            {"", 1},
                            {utf8Text(c->descr), -26},
                            {utf8Text(c->vendor), -11},
                            {money(c->oldCost), 9},
                            {money(c->newCost), 9},
                            {percent(c->oldCost, c->newCost), 8},
                            {"", 2},
                            {c->source, -1}});
        t += "\nOver the period\n";
        t += tableLine({{"No.", 5}, {"", 1}, {"Ingredient", -26}, {"Changes", 8}, {"First", 9}, {"Last", 9},
                        {"Change", 8}});
        for (const PricePeriod& p : periods)
            t += tableLine({{std::to_string(p.num), 5},
                            {"", 1},
                            {utf8Text(p.descr), -26},
                            {std::to_string(p.changes), 8},
                            {money(p.first), 9},
                            {money(p.last), 9},
                            {percent(p.first, p.last), 8}});
    }
    out.put(t);
    return said.empty() ? 0 : 1;
}
