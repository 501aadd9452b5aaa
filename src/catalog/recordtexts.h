// Long reports and exports of one text per listed record. The records are
// gathered a batch at a time; the texts of each stretch of a batch are
// made on all cores, then taken in the listing's order.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "console/screen/report.h"

struct Files;

// make(rec, text) appends the record's text to text (lines ended with
// endLine for a report), or nothing when the record is left out. It runs
// on several threads at once: it may only read the record and data that
// nothing changes meanwhile.
using RecordTextMaker = std::function<void(const uint8_t* rec, ReportText& text)>;
// ahead(rec), when given, sees each record a few entries before its text is
// made, on the same thread, to fetch what the text will look up (costs in
// tables larger than the caches) while earlier texts are made.
using RecordLookAhead = std::function<void(const uint8_t* rec)>;

// The texts one part of a stretch made, in the listing's order: after each
// entry, where its text ends and how many lines the part holds up to there.
struct MadeTexts {
    ReportText text;
    std::vector<std::pair<size_t, int>> ends;
    bool missing = false; // an entry's record is not wholly in the file
};

// Entries 1..count of a listing, recNoOf(i) the record number of entry i,
// from the open file handle of recLen-byte records. take(part) gets the
// parts in order and returns false to stop.
void makeRecordTexts(Files& files, int handle, int recLen, int count,
                     const std::function<int32_t(int)>& recNoOf, const RecordTextMaker& make,
                     const std::function<bool(const MadeTexts&)>& take, const RecordLookAhead& ahead = {});

// A report of one block per record: runs of blocks that fit on the page go
// in one send, page breaks between them. Entries whose record is missing
// print nothing. Stops when the run is cancelled.
void printRecordBlocks(Files& files, PrintRun& run, int handle, int recLen, int count,
                       const std::function<int32_t(int)>& recNoOf, const RecordTextMaker& make,
                       const RecordLookAhead& ahead = {});
