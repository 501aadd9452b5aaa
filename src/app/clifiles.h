// The command line's checks of the data files it reads.
#pragma once
#include <string>
#include <string_view>

#include "app/clicmds.h"
#include "storage/randomio.h"
#include "storage/recreader.h"

struct Files;

// Before a pass over a file: a file that exists but cannot be read is fatal;
// bytes after the last whole record are noted (and ignored). A missing file
// is an empty catalogue.
bool checkDataFile(Files& files, const char* name, int recLen, Problems& p);

// Stored text for a message, in double quotes: its code page 437 characters
// in UTF-8 as the screens show them, so control bytes reach the terminal as
// their glyphs, never as commands. Trailing blanks dropped.
std::string quotedText(std::string_view cp437);
inline std::string quotedText(const uint8_t* rec, int at, int len) {
    return quotedText(std::string_view(reinterpret_cast<const char*>(rec) + at, size_t(len)));
}

// What a component line's fault means, e.g. "ingredient 77 lies beyond INGRED.DAT".
std::string faultText(RecordFault f, const char* kind, int32_t num, const char* file);

// The records in use, in file order; a record whose own number is not its
// slot is noted and still used.
template <class Visit>
void eachInUse(Files& files, const char* name, int recLen, int numOffset, Problems& p, Visit&& visit) {
    scanActiveRecords(files, name, recLen, numOffset, [&](int32_t recNo, const uint8_t* rec) {
        int32_t own = ownNumber(rec, numOffset);
        if (own != recNo)
            p.add(std::string(name) + ": record " + std::to_string(recNo) + " holds the number " +
                  std::to_string(own) + "; read as record " + std::to_string(recNo));
        visit(recNo, rec);
    });
}
