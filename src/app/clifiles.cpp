/*
 * Checks the data files a command reads, words the notes on damaged or dangling records, loads a
 * named mix and takes the kitchen for commands that write. Notes gather in the caller's Problems,
 * and the functions that return false on an unreadable or missing file set its fatal flag as well.
 * loadNamedMix runs checkDataFile on the mix and its three catalogues before it loads anything,
 * then fills two parallel lists that noteBroken later reads by one index. noteBroken and
 * noteMenuItemProblems find what is wrong and leave the wording of record faults to noteDamaged
 * and noteMenuLines.
 */
#include "app/clifiles.h"

#include <sys/stat.h>

#include "app/csv.h"
#include "console/platform/files.h"
#include "kitchen/records.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/kitchenfiles.h"
#include "storage/kitchenlock.h"
#include "storage/randomio.h"

#include <ctime>

bool checkDataFile(Files& files, const char* name, int recLen, Problems& p) {
    // Something of that name that is no file (a directory) cannot be read.
    struct stat st;
    // Both tests failing means nothing has that name, which passes without a note. When only the
    // second succeeds, something other than a file is there; h then stays -1 and the check ends as
    // fatal.
    if (!fileExists(files, name) && files.fs.stat(name, &st, true) != 0) return true;
    int h = fileExists(files, name) ? openFile(files, name) : -1;
    if (h < 0) {
        p.add(std::string(name) + ": cannot be read");
        p.fatal = true;
        return false;
    }
    int64_t size = handleFileSize(files, h);
    closeFile(files, h);
    // Opening the file was only needed for its size. With records of 100 bytes, a size of 250
    // notes 50 bytes after record 2; an empty file leaves no remainder and no note.
    if (size % recLen != 0)
        p.add(std::string(name) + ": " + std::to_string(size % recLen) + " bytes after record " +
              std::to_string(size / recLen) + " are not a whole record of " +
              std::to_string(recLen) + " bytes; ignored");
    return true;
}

std::string quotedText(std::string_view cp437) {
    // The round brackets matter: with braces this would be a list of two characters, the one with
    // code 1 and the quote.
    std::string q(1, '"');
    q.append(utf8Text(cp437)).push_back('"');
    return q;
}

// The argument damaged is read only when f is Damaged; for the other faults its value has no
// effect.
std::string faultText(RecordFault f, StoredNumber damaged, const char* kind, int32_t num, const char* file) {
    std::string what = std::string(kind) + " " + std::to_string(num);
    if (f == RecordFault::Damaged) {
        const std::string said(rangeOf(damaged).said);
        // The line's own quantity, or a number of the record it names.
        if (damaged == StoredNumber::LineQty) return "its quantity holds no usable number";
        return what + " of " + file + " holds no usable number in: " + said;
    }
    // Damaged has already returned above. Its case is still listed so that the switch needs no
    // default, and a compiler can warn of an enumerator without a case.
    switch (f) {
    case RecordFault::None:
        return what;
    case RecordFault::OutOfRange:
        // A number below 1 can never be a slot, so 0 reads "ingredient number 0 names no record",
        // while 77 in a shorter file lies beyond its end.
        return num < 1 ? std::string(kind) + " number " + std::to_string(num) + " names no record"
                       : what + " lies beyond the end of " + file;
    case RecordFault::FreeSlot:
        return what + " is a free (deleted) record of " + file;
    case RecordFault::Damaged:
        break;
    }
    return what;
}

bool noteDamaged(Problems& p, const char* file, const char* kind, int32_t recNo, std::string_view quotedDescr,
                 std::initializer_list<std::pair<StoredNumber, double>> fields, std::string_view then) {
    std::string bad;
    // The names are joined in the order the caller lists the fields, with a comma between them, so
    // a record with several damaged numbers still gets one note.
    for (const auto& [field, v] : fields)
        if (damagedNumber(v, field)) bad += (bad.empty() ? "" : ", ") + std::string(rangeOf(field).said);
    if (bad.empty()) return false;
    p.add(std::string(file) + ": " + kind + " " + std::to_string(recNo) + " " + std::string(quotedDescr) +
          " holds no usable number in: " + bad + "; " + std::string(then));
    return true;
}

void noteMenuLines(Problems& p, int32_t recNo, const uint8_t* rec, const MenuCost& c, std::string_view broken,
                   std::string_view inside) {
    int shown = 0;
    for (const MenuLineCost& l : c.line) {
        if (!l.present()) continue;
        ++shown;
        if (!l.broken() && !l.brokenInside) continue;
        std::string where = std::string(kMenuFile) + ": menu item " + std::to_string(recNo) + " " +
                            quotedText(stored<&MenuItem::descrip>(rec)) + ", line " +
                            std::to_string(shown) + ": ";
        const char* kind = l.isRecipe() ? "recipe" : "ingredient";
        const char* file = l.isRecipe() ? kRecipeFile : kIngredFile;
        // A line's own fault goes first; brokenInside is told only for a line that can itself be
        // costed, so a line gets one note at most.
        if (l.broken())
            p.add(where + faultText(l.fault, l.damaged, kind, l.num, file) + "; " + std::string(broken));
        else
            p.add(where + "recipe " + std::to_string(l.num) + " has " + std::to_string(l.brokenInside) +
                  " ingredient line(s) that cost 0" + (inside.empty() ? "" : "; " + std::string(inside)));
    }
}

// Just one of given_ and own_ is set, and lock() relies on that. The Files object is held by
// reference and must outlive this one.
CommandKitchen::CommandKitchen(Files& f, KitchenLock* given)
    : files_(f), given_(given), own_(given ? nullptr : std::make_unique<KitchenLock>()) {}

CommandKitchen::~CommandKitchen() {
    // Only a lock made here is let go. One that was given stays taken, as the run that owns it may
    // go on writing.
    if (own_) releaseKitchen(files_, *own_);
}

bool takeKitchen(Files& files, KitchenLock& lock, std::string_view command, std::string& refusal) {
    const std::string since = timeText(std::time(nullptr), "%Y-%m-%d %H:%M:%S");
    KitchenHolder holder;
    // Only InUse refuses; every other result lets the command go on, and refusal is then left as
    // it was.
    if (takeKitchen(files, lock, command, since, holder) != KitchenTake::InUse) return true;
    refusal = "the kitchen is in use by " + holderText(holder);
    return false;
}

std::string newMixFileFor(const std::string& given) {
    std::string stem = given;
    const std::string ext(kMixExtension);
    // The size test keeps the subtraction from wrapping below zero, and leaves a name that is
    // nothing but the extension uncut. "lunch.mmx" becomes "lunch", as case is ignored.
    if (stem.size() > ext.size() && sameTextNoCase(stem.substr(stem.size() - ext.size()), ext))
        stem.resize(stem.size() - ext.size());
    // Blanks the mix file list would trim are no part of a name given here.
    const std::string name = newMixFileName(stem);
    return trimBoth(stem) == stem && isValidFileName(name) ? name : std::string();
}

std::string findMixFile(Files& files, const std::string& given) {
    // The order decides: a file with exactly the given name wins over one with the extension
    // added.
    for (const std::string& name : {given, given + std::string(kMixExtension)})
        if (fileExists(files, name)) return storedFileName(files, name);
    return {};
}

bool loadNamedMix(Files& files, const std::string& given, LoadedMix& mix, Problems& p) {
    mix.name = findMixFile(files, given);
    if (mix.name.empty()) {
        p.add(given + ": no such mix file");
        p.fatal = true;
        return false;
    }
    // The checks stop at the first file that fails, which has then already set fatal and noted
    // why. A missing catalogue passes.
    if (!checkDataFile(files, mix.name.c_str(), kMixRecordLen, p) ||
        !checkDataFile(files, kMenuFile, kMenuRecordLen, p) ||
        !checkDataFile(files, kRecipeFile, kRecipeRecordLen, p) ||
        !checkDataFile(files, kIngredFile, kIngredRecordLen, p))
        return false;
    bool readable = true;
    MixLoadNotes notes;
    mix.entries = loadMix(files, mix.name, readable, &notes);
    if (!readable) {
        p.add(mix.name + ": cannot be read");
        p.fatal = true;
        return false;
    }
    for (const auto& [entry, num] : notes.noItem)
        p.add(mix.name + ": entry " + std::to_string(entry) + " names menu item " + std::to_string(num) +
              ", which is not in " + kMenuFile + "; left out");
    // Must stay in step with entries: noteBroken takes fileEntry[i] for entries[i]. If entry 2 of
    // three was left out, index 1 stands for entry 3 of the file.
    mix.fileEntry = std::move(notes.kept);
    return true;
}

void noteBroken(Problems& p, const LoadedMix& mix, size_t i, const MixLine& l, MenuReader& items,
                CostingFiles& costing, const std::string& then) {
    const std::string entry = mix.name + " entry " + std::to_string(mix.fileEntry[i]);
    // Null when the menu has no such record; the price and costing cases then add no note, having
    // no record to describe.
    const uint8_t* rec = items.find(mix.entries[i].menuNum);
    switch (l.fault) {
    case MixFault::None:
        return;
    case MixFault::Quantity:
        p.add(mix.name + ": entry " + std::to_string(mix.fileEntry[i]) + " holds no usable number in: " +
              std::string(rangeOf(StoredNumber::MixQty).said) + "; " + then);
        return;
    case MixFault::Price:
        if (rec)
            noteDamaged(p, kMenuFile, "menu item", mix.entries[i].menuNum,
                        quotedText(stored<&MenuItem::descrip>(rec)),
                        {{StoredNumber::Price, stored<&MenuItem::currPrc>(rec)}}, entry + " " + then);
        return;
    case MixFault::Costing:
        // The mix line tells only that costing failed, so the item is costed again to learn which
        // lines are at fault. The same ending serves for broken lines and for recipes with broken
        // lines inside.
        if (rec) noteMenuLines(p, mix.entries[i].menuNum, rec, costMenuItem(rec, costing), entry + " " + then,
                               entry + " " + then);
        return;
    case MixFault::TooLarge:
        p.add(entry + ": its revenue or food cost is more than " +
              fixedText(rangeOf(StoredNumber::MixLineMoney).high, 2) + "; " + then);
        return;
    }
}

void noteMenuItemProblems(Problems& p, int32_t recNo, const uint8_t* rec, const MenuCost& c,
                          std::string_view numbersThen) {
    using enum StoredNumber;
    // The empty last argument ends a note on a recipe's inner lines at "cost 0", without repeating
    // it as "costed 0".
    noteMenuLines(p, recNo, rec, c, "costed 0", "");
    noteDamaged(p, kMenuFile, "menu item", recNo, quotedText(stored<&MenuItem::descrip>(rec)),
                {{Price, stored<&MenuItem::currPrc>(rec)},
                 {DesiredGP, stored<&MenuItem::dgpDllar>(rec)},
                 {DesiredGPPct, stored<&MenuItem::dgpPrcnt>(rec)}},
                numbersThen);
}
