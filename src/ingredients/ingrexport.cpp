#include "ingredients/ingrexport.h"

#include <cmath>
#include <cstdio>

#include "console/console.h"
#include "console/numtext.h"
#include "forms/datenum.h"

namespace {

constexpr const char* kTempFile = "INGRED.$$$";

std::string quoted(std::string_view s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}

// The unit cost as the file gives it: to 7 decimals, half up, as a single.
float exportedUnitCost(double v) {
    double r = std::floor(v * 1e7 + 0.5) / 1e7;
    return std::isfinite(r) ? float(r) : float(v);
}

} // namespace

std::string ingredientExportLine(const Ingredient& in) {
    const std::string c = ",";
    return quoted(padTo(in.descr, 25)) + c + quoted(padTo(in.vendor, 10)) + c + quoted(padTo(in.dept, 8)) + c +
           quoted(padTo(in.purcUnit, 7)) + c + quoted(padTo(in.packUnit, 7)) + c + singleText(in.packCnt) + c +
           quoted(padTo(in.usedBy, 7)) + c + singleText(in.cntPerPk) + c + singleText(in.yield) + c +
           doubleText(in.purcCost) + c + singleText(exportedUnitCost(in.unitCost)) + c +
           quoted(dayToDate(in.costDate)) + c + quoted(padTo(in.note1, 53)) + c + quoted(padTo(in.note2, 53)) + c +
           quoted(padTo(in.note3, 53));
}

bool writeIngredientExport(const IngredientListing& listing) {
    int n = listing.shownCount();
    std::string text;
    int h = fileExists(kIngredFile) ? openFile(kIngredFile) : -1;
    if (h < 0) return false;
    bool ok = true;
    IngredBytes rec{};
    for (int i = 1; i <= n && ok; ++i) {
        ok = readRecord(h, rec.data(), listing.ingrNum(i), kIngredRecordLen) == kIngredRecordLen;
        if (ok) text += ingredientExportLine(decodeIngredient(rec)) + "\r\n";
    }
    closeFile(h);
    if (!ok || !createFile(kTempFile)) return false;
    int out = openFile(kTempFile);
    ok = out >= 0;
    if (ok && !text.empty()) ok = writeRecord(out, text.data(), 1, int(text.size()));
    if (ok) ok = flushFile(out);
    if (out >= 0) ok = closeFile(out) && ok;
    // Replacing by rename keeps the earlier file whole until the new one is.
    if (ok) ok = std::rename(kTempFile, kExportFile) == 0;
    if (!ok) deleteFile(kTempFile);
    return ok;
}
