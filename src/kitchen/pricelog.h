// The price history: PRICELOG.CSV in the kitchen directory gets one line for
// every change of an ingredient's purchase cost, from the ingredient form or
// an import. Lines are only ever appended, each whole and synced; a last
// line cut short (a power cut while it was written) is passed over.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

struct Files;

constexpr const char* kPriceLogFile = "PRICELOG.CSV";

struct PriceChange {
    std::string when; // local date and time, ISO 8601 ("2026-03-16T09:30:00+01:00")
    int32_t num = 0;
    std::string descr, vendor, purcUnit; // code page 437, trailing blanks dropped
    std::optional<double> oldCost, newCost; // none: no cost (a new ingredient)
    int oldDate = 0, newDate = 0; // day numbers; outside the calendar: no date
    std::string source;           // "form", or "import" and the file's name
};

// The ISO 8601 text of a local time.
std::string priceLogTime(const std::tm& local);
// Now, from the console's clock when there is one, else the system clock.
struct Console;
std::string priceLogNow(Console* con);

// The change of one stored record (257 bytes each) to another, or nothing
// when its purchase cost stays as it was. old may be nullptr (a new slot).
std::optional<PriceChange> priceChangeOf(const uint8_t* oldRecord, const uint8_t* newRecord,
                                         const std::string& when, const std::string& source);

// The lines of these changes (with the header first when the log is new).
std::string priceLogLines(const std::vector<PriceChange>& changes, bool withHeader);

// Appends the changes; true once they are on disk. sizeBefore gets the
// log's size before, for takeBackPriceChanges.
bool appendPriceChanges(Files& files, const std::vector<PriceChange>& changes, int64_t& sizeBefore);
// Undoes an append whose companion write failed.
bool takeBackPriceChanges(Files& files, int64_t sizeBefore);

// Every whole line of the log, in file order. False with error set when
// the log exists but cannot be read; a missing log is an empty history.
struct PriceLog {
    std::vector<PriceChange> changes;
    bool tornTail = false; // a last line cut short was passed over
    std::vector<int> badLines; // lines that hold no readable change
    std::string error;
};
bool readPriceLog(Files& files, PriceLog& log);
