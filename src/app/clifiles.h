// The command line's checks of the data files it reads.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/clicmds.h"
#include "app/csv.h"
#include "kitchen/usable.h"
#include "kitchen/costing.h"
#include "kitchen/mixcost.h"
#include "kitchen/mixfile.h"
#include "storage/randomio.h"
#include "storage/recreader.h"
#include "kitchen/records.h"

struct Files;

// Before a pass over a file: a file that exists but cannot be read is fatal;
// bytes after the last whole record are noted (and ignored). A missing file
// is an empty catalogue.
bool checkDataFile(Files& files, const char* name, int recLen, Problems& p);

// Stored text for a message, in double quotes: its code page 437 characters
// in UTF-8 as the screens show them, so control bytes reach the terminal as
// their glyphs, never as commands. Trailing blanks dropped.
std::string quotedText(std::string_view cp437);

// What a component line's fault means, e.g. "ingredient 77 lies beyond the
// end of INGRED.DAT"; for a Damaged fault, which number of which record is
// no use ("ingredient 5 of INGRED.DAT holds no usable number in: cost per
// usable unit").
std::string faultText(RecordFault f, StoredNumber damaged, const char* kind, int32_t num, const char* file);

// Names a record's stored numbers that are damaged (kitchen/usable.h)
// in one note: "MENU.DAT: menu item 2 "Chili" holds no usable number in:
// price; <then>". True when there were any.
bool noteDamaged(Problems& p, const char* file, const char* kind, int32_t recNo, std::string_view quotedDescr,
                 std::initializer_list<std::pair<StoredNumber, double>> fields, std::string_view then);

// Names each line of a menu item that cannot be costed, and each recipe
// line whose recipe has such lines: "MENU.DAT: menu item 2 "Chili", line 1:
// ingredient 9 lies beyond the end of INGRED.DAT; <broken>"; a recipe line's
// note ends with "; <inside>" unless that is empty.
void noteMenuLines(Problems& p, int32_t recNo, const uint8_t* menuRecord, const MenuCost& cost,
                   std::string_view broken, std::string_view inside);

// A menu item's lines that cost 0 (noteMenuLines, "costed 0") and its
// price and desired gross profits that are damaged (noteDamaged, with
// numbersThen).
void noteMenuItemProblems(Problems& p, int32_t recNo, const uint8_t* rec, const MenuCost& c,
                          std::string_view numbersThen);

// The records of Rec's file in use, in file order; a record whose own
// number is not its slot is noted and still used.
// A record in use whose own number is not its place is named, and read as
// the record it is.
template <class Rec> void noteOwnNumber(Problems& p, int32_t recNo, const uint8_t* rec) {
    constexpr RecordFile f = kRecordFile<Rec>;
    const int32_t own = ownNumber(rec, f.numOffset);
    if (own != recNo)
        p.add(std::string(f.name) + ": record " + std::to_string(recNo) + " holds the number " +
              std::to_string(own) + "; read as record " + std::to_string(recNo));
}

template <class Rec, class Visit> void eachInUse(Files& files, Problems& p, Visit&& visit) {
    constexpr RecordFile f = kRecordFile<Rec>;
    scanActiveRecords(files, f.name, f.recordLen, f.numOffset, [&](int32_t recNo, const uint8_t* rec) {
        noteOwnNumber<Rec>(p, recNo, rec);
        visit(recNo, rec);
    });
}

// What one part of a pass over many records made: the text of its rows and
// its notes, sent on in file order.
struct RowsPart {
    std::string text;
    Problems problems;
    CsvRow row;
};

// eachInUse on all cores, for rows made from each record alone:
// rows(recNo, rec, part) runs on any thread and puts what it makes of the
// record in part; the parts' texts then go to out and their notes to p in
// file order.
template <class Rec, class Rows> void rowsOfEachInUse(Files& files, Problems& p, Output& out, Rows&& rows) {
    constexpr RecordFile f = kRecordFile<Rec>;
    constexpr int kParts = 16;
    constexpr int32_t kPartRecords = 256;
    std::vector<RowsPart> parts(kParts);
    scanBatchesOnCores(
        files, f.name, f.recordLen, kParts * kPartRecords, kPartRecords,
        [&](const RecordStretch& s) {
            RowsPart& part = parts[size_t(s.within / kPartRecords)];
            for (int32_t j = 0; j < s.n; ++j) {
                const uint8_t* rec = s.bytes + size_t(j) * size_t(f.recordLen);
                if (ownNumber(rec, f.numOffset) == 0) continue;
                noteOwnNumber<Rec>(part.problems, s.first + j, rec);
                rows(s.first + j, rec, part);
            }
        },
        [&](int32_t, int32_t n, const uint8_t*) {
            for (int32_t k = 0; k * kPartRecords < n; ++k) {
                RowsPart& part = parts[size_t(k)];
                for (std::string& note : part.problems.notes) p.add(std::move(note));
                part.problems.notes.clear();
                p.fatal = p.fatal || part.problems.fatal;
                if (!part.text.empty()) out.put(part.text);
                part.text.clear();
            }
        });
}

// Where a command that writes the kitchen's files takes the kitchen, for
// the rest of its run (storage/kitchenlock.h): false while another holds it
// (the full-screen program, another writing command), with refusal naming
// the holder; the command then writes nothing and exits with status 3.
// command: how the holder is named to others ("zarvo restore").
struct KitchenLock;
bool takeKitchen(Files& files, KitchenLock& lock, std::string_view command, std::string& refusal);
// The lock a writing command takes the kitchen on: the run's when it is
// given one, else one of its own that is let go when the command is done
// (a command run inside a longer process, as the tests run them).
struct CommandKitchen {
    CommandKitchen(Files& f, KitchenLock* given);
    ~CommandKitchen();
    CommandKitchen(const CommandKitchen&) = delete;
    CommandKitchen& operator=(const CommandKitchen&) = delete;
    KitchenLock& lock() { return given_ ? *given_ : *own_; }

  private:
    Files& files_;
    KitchenLock* given_;
    std::unique_ptr<KitchenLock> own_;
};

// The mix file a name on the command line stands for: the name as given,
// else with ".MMX" added, by the name the directory holds for it. Empty
// when there is none.
std::string findMixFile(Files& files, const std::string& given);

// The file a new mix named on the command line gets: the name with or
// without its ".MMX", made as the mix file list makes it from a typed name
// and valid by its rule. Empty when it is no such name.
std::string newMixFileFor(const std::string& given);
constexpr std::string_view kNoMixName =
    "no mix file can be called so (no blank, at most one point, none of \"/[]*?|<>+=;,:\\, "
    "at most 64 characters with .MMX)";

struct LoadedMix {
    std::string name; // the file's own name
    MixList entries;
    std::vector<int64_t> fileEntry; // each one's entry number in the file
};
// The mix as the mix editor loads it, with what loading passed over noted.
// False (fatal) when there is no such file or it cannot be read.
bool loadNamedMix(Files& files, const std::string& given, LoadedMix& mix, Problems& p);
// Names why entry i's line has no figures; then: what became of it.
void noteBroken(Problems& p, const LoadedMix& mix, size_t i, const MixLine& l, MenuReader& items,
                CostingFiles& costing, const std::string& then);
