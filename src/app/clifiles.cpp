#include "app/clifiles.h"

#include <filesystem>

#include "app/csv.h"
#include "console/console.h"
#include "ingredients/ingrrec.h"
#include "menuitems/menurec.h"
#include "recipes/reciprec.h"
#include "storage/fields.h"

bool checkDataFile(const char* name, int recLen, Problems& p) {
    std::error_code ec;
    // Something of that name that is no file (a directory) cannot be read.
    if (!fileExists(name) && !std::filesystem::exists(name, ec)) return true;
    int h = fileExists(name) ? openFile(name) : -1;
    if (h < 0) {
        p.add(std::string(name) + ": cannot be read");
        p.fatal = true;
        return false;
    }
    int64_t size = handleFileSize(h);
    closeFile(h);
    if (size % recLen != 0)
        p.add(std::string(name) + ": " + std::to_string(size % recLen) + " bytes after record " +
              std::to_string(size / recLen) + " are not a whole record of " +
              std::to_string(recLen) + " bytes; ignored");
    return true;
}

std::string quotedText(std::string_view cp437) {
    return "\"" + utf8Text(cp437) + "\"";
}

std::string faultText(RecordFault f, const char* kind, int32_t num, const char* file) {
    std::string what = std::string(kind) + " " + std::to_string(num);
    switch (f) {
    case RecordFault::None:
        return what;
    case RecordFault::OutOfRange:
        return num < 1 ? std::string(kind) + " number " + std::to_string(num) + " names no record"
                       : what + " lies beyond the end of " + file;
    case RecordFault::FreeSlot:
        return what + " is a free (deleted) record of " + file;
    case RecordFault::Damaged:
        return what + " holds a cost or quantity that is no number";
    }
    return what;
}

bool readWholeFile(const char* name, std::string& bytes) {
    bytes.clear();
    if (!fileExists(name)) return true;
    int h = openFile(name);
    if (h < 0) return false;
    int64_t size = handleFileSize(h);
    bool ok = size >= 0 && size < (int64_t(1) << 31);
    if (ok && size > 0) {
        bytes.resize(size_t(size));
        ok = readDirect(h, bytes.data(), 0, int(size)) == int(size);
    }
    closeFile(h);
    return ok;
}

bool takeKitchen() {
    return true;
}

std::string newMixFileFor(const std::string& given) {
    std::string stem = given;
    const std::string ext(kMixExtension);
    if (stem.size() > ext.size() && sameTextNoCase(stem.substr(stem.size() - ext.size()), ext))
        stem.resize(stem.size() - ext.size());
    // Blanks the mix file list would trim are no part of a name given here.
    const std::string name = newMixFileName(stem);
    return trimBoth(stem) == stem && isValidFileName(name) ? name : std::string();
}

std::string findMixFile(const std::string& given) {
    for (const std::string& name : {given, given + std::string(kMixExtension)})
        if (fileExists(name)) return storedFileName(name);
    return {};
}

bool loadNamedMix(const std::string& given, LoadedMix& mix, Problems& p) {
    mix.name = findMixFile(given);
    if (mix.name.empty()) {
        p.add(given + ": no such mix file");
        p.fatal = true;
        return false;
    }
    if (!checkDataFile(mix.name.c_str(), kMixRecordLen, p) || !checkDataFile(kMenuFile, kMenuRecordLen, p) ||
        !checkDataFile(kRecipeFile, kRecipeRecordLen, p) || !checkDataFile(kIngredFile, kIngredRecordLen, p))
        return false;
    bool readable = true;
    MixLoadNotes notes;
    mix.entries = loadMix(mix.name, readable, &notes);
    if (!readable) {
        p.add(mix.name + ": cannot be read");
        p.fatal = true;
        return false;
    }
    for (const auto& [entry, num] : notes.noItem)
        p.add(mix.name + ": entry " + std::to_string(entry) + " names menu item " + std::to_string(num) +
              ", which is not in " + kMenuFile + "; left out");
    for (int64_t entry : notes.noNumberQty)
        p.add(mix.name + ": entry " + std::to_string(entry) + " holds a quantity that is no number; counted as 0");
    return true;
}
