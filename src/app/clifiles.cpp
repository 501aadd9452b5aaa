#include "app/clifiles.h"

#include <filesystem>

#include "app/csv.h"
#include "console/console.h"
#include "storage/kitchenlock.h"

#include <ctime>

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

bool takeKitchen(KitchenLock& lock, std::string_view command, std::string& refusal) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char since[32];
    std::strftime(since, sizeof since, "%Y-%m-%d %H:%M:%S", &tm);
    KitchenHolder holder;
    if (takeKitchen(lock, command, since, holder) != KitchenTake::InUse) return true;
    refusal = "the kitchen is in use by " + holderText(holder);
    return false;
}
