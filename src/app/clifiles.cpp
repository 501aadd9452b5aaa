#include "app/clifiles.h"

#include <sys/stat.h>

#include "app/csv.h"
#include "console/console.h"

bool checkDataFile(Files& files, const char* name, int recLen, Problems& p) {
    // Something of that name that is no file (a directory) cannot be read.
    struct stat st;
    if (!fileExists(files, name) && files.fs.stat(name, &st, true) != 0) return true;
    int h = fileExists(files, name) ? openFile(files, name) : -1;
    if (h < 0) {
        p.add(std::string(name) + ": cannot be read");
        p.fatal = true;
        return false;
    }
    int64_t size = handleFileSize(files, h);
    closeFile(files, h);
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
