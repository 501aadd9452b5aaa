#include "app/clifiles.h"

#include <sys/stat.h>

#include "app/csv.h"
#include "console/console.h"
#include "storage/bytes.h"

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
    std::string q(1, '"');
    q.append(utf8Text(cp437)).push_back('"');
    return q;
}

std::string faultText(RecordFault f, StoredNumber damaged, const char* kind, int32_t num, const char* file) {
    std::string what = std::string(kind) + " " + std::to_string(num);
    if (f == RecordFault::Damaged) {
        const std::string said(rangeOf(damaged).said);
        // The line's own quantity, or a number of the record it names.
        if (damaged == StoredNumber::LineQty) return "its quantity holds no usable number";
        return what + " of " + file + " holds no usable number in: " + said;
    }
    switch (f) {
    case RecordFault::None:
        return what;
    case RecordFault::OutOfRange:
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
                            quotedText(rec, menu::kDescripAt, menu::kDescripLen) + ", line " +
                            std::to_string(shown) + ": ";
        const char* kind = l.isRecipe() ? "recipe" : "ingredient";
        const char* file = l.isRecipe() ? kRecipeFile : kIngredFile;
        if (l.broken())
            p.add(where + faultText(l.fault, l.damaged, kind, l.num, file) + "; " + std::string(broken));
        else
            p.add(where + "recipe " + std::to_string(l.num) + " has " + std::to_string(l.brokenInside) +
                  " ingredient line(s) that cost 0" + (inside.empty() ? "" : "; " + std::string(inside)));
    }
}

bool takeKitchen() {
    return true;
}

void noteMenuItemProblems(Problems& p, int32_t recNo, const uint8_t* rec, const MenuCost& c,
                          std::string_view numbersThen) {
    using namespace menu;
    using enum StoredNumber;
    noteMenuLines(p, recNo, rec, c, "costed 0", "");
    noteDamaged(p, kMenuFile, "menu item", recNo, quotedText(rec, kDescripAt, kDescripLen),
                {{Price, getF64(rec + kCurrPrcAt)},
                 {DesiredGP, getF64(rec + kDGPDllarAt)},
                 {DesiredGPPct, getF32(rec + kDGPPrcntAt)}},
                numbersThen);
}
