// Reading CSV files that other programs wrote: a vendor's price list, a
// till's sales export, the price history. Files come as their makers wrote
// them: comma, semicolon or tab between fields, UTF-8 (with or without a
// byte-order mark) or Windows-1252, CRLF or LF line ends, RFC 4180 quoting.
// Parsing is libcsv's; this adds what every import needs around it: line
// numbers, the header's columns, keys to match records by, money and dates.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct Files;

enum class CsvEncoding : uint8_t { Utf8, Utf8Bom, Windows1252 };

struct CsvInRow {
    int line = 0; // the file line the row starts on, from 1
    std::vector<std::string> fields; // UTF-8
};

struct CsvInput {
    char separator = ',';
    CsvEncoding encoding = CsvEncoding::Utf8;
    std::vector<std::string> header; // UTF-8, as written
    std::vector<CsvInRow> rows;      // after the header; blank lines are no rows
    // The bytes after the last line end, when they do not make a whole row
    // (the file was cut short while a line was written): left out of rows.
    bool tornTail = false;
    std::string error; // why the bytes are no CSV; empty when they are
};

// Parses a whole file's bytes. With dropTornTail, a last line without its
// line end is left out (an append cut short); otherwise it is a row.
bool parseCsv(std::string_view bytes, CsvInput& out, bool dropTornTail = false);
// Reads the file through the file services and parses it. False with
// out.error set when it cannot be read or is no CSV.
bool readCsvFile(Files& files, std::string_view name, CsvInput& out, bool dropTornTail = false);

// ---- Columns -------------------------------------------------------------------
// A header matches a field name with letter case and blanks ignored
// ("Case Price" is "caseprice"). An override names a field's own header
// instead ("--column price=Case Price").
// A header as fields are named: lower case, no blanks.
std::string csvHeaderKey(std::string_view header);
struct CsvOverride {
    std::string field, header;
};
// Reads "FIELD=HEADER"; false when there is no "=" or either side is empty.
bool parseCsvOverride(std::string_view text, CsvOverride& out);
// The column of each field (-1 when the header has none). False with error
// set when an override's header is missing or a field is found twice.
bool findCsvColumns(const std::vector<std::string>& header, const std::vector<std::string>& fields,
                    const std::vector<CsvOverride>& overrides, std::vector<int>& columns,
                    std::string& error);
// The text of a field (empty when the column is absent or the row short),
// surrounding blanks removed.
std::string csvCell(const CsvInRow& row, int column);

// ---- Texts and keys ------------------------------------------------------------
// UTF-8 in the characters the data files hold (code page 437); the others
// become their look-alikes by the table typed input goes through.
std::string csvTextToCp437(std::string_view utf8);
// What two stored texts are compared by: letter case, surrounding blanks and
// runs of blanks do not count.
std::string matchKey(std::string_view cp437);

// Records found by description, and by vendor when one is given, without
// keeping the records: the texts looked for are added first, then each
// record is offered once, in file order, and every text gets the records
// that match it.
class MatchQueries {
  public:
    // Texts that match as keys (matchKey) are one query.
    void add(std::string_view descrCp437, std::string_view vendorCp437 = {});
    bool empty() const { return queries_.empty(); }
    // Notes the record under every query it matches. True when it is the
    // first record of one of them: the one a text that names a single
    // record names.
    bool offer(int32_t recNo, std::string_view descrCp437, std::string_view vendorCp437);
    // Every record offered whose description matches (and whose vendor
    // matches, when vendor is not blank), in the order offered; nothing for
    // texts never added.
    std::vector<int32_t> find(std::string_view descrCp437, std::string_view vendorCp437 = {}) const;

  private:
    struct Query {
        uint64_t hash; // of the description's key
        std::string key, vendor;
        std::vector<int32_t> found;
        uint32_t next = 0; // the next query of the same hash, from 1; 0: none
    };
    std::vector<Query> queries_;
    std::unordered_map<std::string, uint32_t> byTexts_; // key, '\0', vendor key
    // Open addressing by hash: the first query of that hash, from 1; 0: free.
    std::vector<uint32_t> slots_;
    uint32_t slotOf(uint64_t hash) const;
};

// ---- Numbers and dates ---------------------------------------------------------
// Money as vendors write it: an optional currency sign before or after,
// thousands separators "," between groups of three, "." before the
// decimals. cents: rounded half up to the cent; exact: the value as
// written. False when the text is no amount (a minus sign included).
bool parseMoney(std::string_view text, int64_t& cents, double& exact);
// Whole cents as the decimal text a form reads ("12.50").
std::string centsText(int64_t cents);
// A quantity as a till writes it: an optional minus sign, digits with ","
// between groups of three, an optional "." and decimals. units: the value in
// 10^-places, rounded half away from zero; a value of more than 12 whole
// digits is held as 10^(12 + places), with its sign. False when the text is
// no number.
bool parseQuantity(std::string_view text, int places, int64_t& units);

// A calendar date written YYYY-MM-DD or MM-DD-YYYY (months and days of one
// or two digits). False when the text is neither or the day does not exist.
struct CsvDate {
    int year = 0, month = 0, day = 0;
};
bool parseCsvDate(std::string_view text, CsvDate& out);
