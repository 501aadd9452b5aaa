/*
 * Reads the kitchen's data files and gathers what is wrong in them as a list of faults. The
 * ingredient, recipe and menu item files are loaded whole before any record is checked, because
 * recipes refer to ingredients, menu items to both, and the mix files to menu items. One Checker
 * carries the current file, record and item name through all checks, and each fault is stamped
 * with them, so at() has to be called before a fault is reported. The settings and the price log
 * stand alone and come last.
 */
#include "menumix/kitchencheck.h"

#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>

#include "console/console.h"
#include "ingredients/ingrcost.h"
#include "ingredients/ingrrec.h"
#include "ingredients/pricelog.h"
#include "ingredients/usable.h"
#include "menuitems/menurec.h"
#include "menumix/mixfile.h"
#include "recipes/reciprec.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/kitchenlock.h"
#include "storage/randomio.h"
#include "storage/settings.h"

namespace {

using Num = StoredNumber;

// Ten significant digits: 9999.99 prints as it stands, without the trailing digits of its binary
// form.
std::string numText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// What is wrong with a stored number, by the rules every screen and command
// costs with; empty when it can be used (or is a blank its form allows).
std::string numberFault(double v, Num field) {
    // damagedNumber alone decides whether there is a fault; the tests after it only choose the
    // wording.
    if (!damagedNumber(v, field)) return {};
    if (std::isnan(v)) return "is no number (NaN)";
    if (std::isinf(v)) return "is infinite";
    const NumberRange& r = rangeOf(field);
    const std::string range = numText(r.low) + " to " + numText(r.high);
    if (r.form.empty()) return numText(v) + " is outside " + range + ", more than any it can be";
    return numText(v) + " is outside " + range + ", the range its form allows";
}

// "LineNum 3": a field of one of a record's lines.
std::string lineField(const char* name, int line) {
    std::string s(name);
    s += ' ';
    s += std::to_string(line);
    return s;
}

// Records of one file: its bytes, count, and which slots hold an item.
struct RecordFile {
    RecordFile(const char* n, int len, int at) : name(n), recLen(len), numAt(at) {}
    const char* name;
    int recLen, numAt;
    // count stays 0 when the file is missing or cannot be read, so the loops over its records then
    // do nothing.
    bool present = false, readable = true;
    std::string bytes;
    int32_t count = 0;
    std::vector<uint8_t> inUse; // by record number; [0] unused
    // n counts from 1 and is not checked here. The offset is worked out in 64 bits, so a large n
    // times recLen does not overflow an int.
    const uint8_t* rec(int32_t n) const { return reinterpret_cast<const uint8_t*>(bytes.data()) + int64_t(n - 1) * recLen; }
    // The range is tested before inUse is indexed, so any number found in a record may be asked
    // about, negative ones included.
    bool used(int32_t n) const { return n >= 1 && n <= count && inUse[size_t(n)]; }
};

struct TextField {
    const char* name;
    int at, len;
};
// single tells a 4-byte float from an 8-byte double at that offset; rule picks the range the value
// is held against. name is the field name a fault reports.
struct NumberField {
    const char* name;
    int at;
    bool single;
    Num rule;
};

constexpr TextField kIngredTexts[] = {
    {"ITMDESCR", ingr::kDescrAt, ingr::kDescrLen},      {"VENDOR", ingr::kVendorAt, ingr::kVendorLen},
    {"DEPT", ingr::kDeptAt, ingr::kDeptLen},            {"PURCUNIT", ingr::kPurcUnitAt, ingr::kPurcUnitLen},
    {"PACKUNIT", ingr::kPackUnitAt, ingr::kPackUnitLen}, {"USEDBY", ingr::kUsedByAt, ingr::kUsedByLen},
    {"INOTE1", ingr::kNote1At, ingr::kNoteLen},         {"INOTE2", ingr::kNote2At, ingr::kNoteLen},
    {"INOTE3", ingr::kNote3At, ingr::kNoteLen},
};
constexpr NumberField kIngredNumbers[] = {
    {"PACKCNT", ingr::kPackCntAt, true, Num::PackCount},
    {"CNTPERPK", ingr::kCntPerPkAt, true, Num::CountPerPack},
    {"YIELD", ingr::kYieldAt, true, Num::Yield},
    {"PURCCOST", ingr::kPurcCostAt, false, Num::PurchaseCost},
};
constexpr TextField kRecipeTexts[] = {
    {"RDescrip", recip::kDescripAt, recip::kDescripLen}, {"RDept", recip::kDeptAt, recip::kDeptLen},
    {"RUsedBy", recip::kUsedByAt, recip::kUsedByLen},    {"Note1", recip::kNote1At, recip::kNoteLen},
    {"Note2", recip::kNote2At, recip::kNoteLen},         {"Note3", recip::kNote3At, recip::kNoteLen},
};
constexpr NumberField kRecipeNumbers[] = {
    {"RQty", recip::kQtyAt, true, Num::RecipeQty},
    {"RYield", recip::kYieldAt, true, Num::RecipeYield},
};
constexpr TextField kMenuTexts[] = {
    {"MDescrip", menu::kDescripAt, menu::kDescripLen}, {"MDept", menu::kDeptAt, menu::kDeptLen},
    {"Note1", menu::kNote1At, menu::kNoteLen},         {"Note2", menu::kNote2At, menu::kNoteLen},
    {"Note3", menu::kNote3At, menu::kNoteLen},
};
constexpr NumberField kMenuNumbers[] = {
    {"DGPPrcnt", menu::kDGPPrcntAt, true, Num::DesiredGPPct},
    {"DGPDllar", menu::kDGPDllarAt, false, Num::DesiredGP},
    {"CurrPrc", menu::kCurrPrcAt, false, Num::Price},
};
// The ingredient form's cost dates: 01-01-1988 to 11-17-2065.
constexpr int kFirstCostDate = 2923, kLastCostDate = 31368;
constexpr TextField kMixTexts[] = {{"description", 0, kMixDescripLen}};

// Holds where the checks stand at the moment. file is a pointer and not a copy, so the name given
// to at() must stay alive until at() is called with another.
struct Checker {
    KitchenCheck& out;
    const char* file = "";
    int64_t record = 0;
    std::string item;

    void fault(std::string field, std::string what) {
        out.faults.push_back({file, record, item, std::move(field), std::move(what)});
    }
    // Without bytes the item name is empty, as for a fault of the whole file, which is reported as
    // record 0. With bytes, the description is taken from the record's first descrLen bytes.
    void at(const char* f, int64_t rec, const uint8_t* bytes, int descrLen) {
        file = f;
        record = rec;
        item = bytes ? trimRight(getText(bytes, descrLen)) : std::string();
    }

    void texts(const uint8_t* rec, std::span<const TextField> fields) {
        for (const TextField& t : fields)
            for (int i = 0; i < t.len; ++i) {
                const uint8_t c = rec[t.at + i];
                // Bytes from 0x80 up pass as text; only 0x00 to 0x1F and 0x7F are faults.
                if (c >= 0x20 && c != 0x7F) continue;
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", c);
                fault(t.name, std::string("holds the control byte ") + hex + " at character " + std::to_string(i + 1));
                // One fault per field is enough: a field with 0x07 as its third and fifth bytes is
                // reported once, at character 3.
                break;
            }
    }
    // True when every one can be used.
    bool numbers(const uint8_t* rec, std::span<const NumberField> fields) {
        // The loop goes on after a fault so that every bad number is reported. The result matters
        // to checkIngredients, which works out a unit cost only from usable fields.
        bool usable = true;
        for (const NumberField& n : fields) {
            const double v = n.single ? double(getF32(rec + n.at)) : getF64(rec + n.at);
            std::string why = numberFault(v, n.rule);
            if (why.empty()) continue;
            fault(n.name, why);
            usable = false;
        }
        return usable;
    }
};

// Reads a record file whole and notes what is wrong with it as a file and
// with each record's own number.
void readRecords(Files& files, RecordFile& f, Checker& c) {
    c.at(f.name, 0, nullptr, 0);
    // A name that is taken counts as present even when fileExists says no, so it goes on to the
    // read and can be reported as unreadable.
    f.present = fileExists(files, f.name) || nameTaken(files, f.name);
    // A missing file is no fault in itself; records that refer into it are reported by
    // referenceFault.
    if (!f.present) return;
    f.readable = readWholeFile(files, f.name, f.bytes);
    if (!f.readable) {
        c.fault("", "cannot be read");
        return;
    }
    ++c.out.files;
    // Whole records only: 1200 bytes of 581-byte records count as 2, and the 38 bytes left over
    // are reported below.
    f.count = int32_t(f.bytes.size() / size_t(f.recLen));
    c.out.records += f.count;
    if (const size_t extra = f.bytes.size() % size_t(f.recLen))
        c.fault("", std::to_string(extra) + " bytes after record " + std::to_string(f.count) +
                        " are not a whole record of " + std::to_string(f.recLen) + " bytes");
    // One slot more than there are records, so that a record number is its own index.
    f.inUse.assign(size_t(f.count) + 1, 0);
    // A stored number of 0 marks a free record, which the checks pass over.
    for (int32_t n = 1; n <= f.count; ++n) f.inUse[size_t(n)] = getI32(f.rec(n) + f.numAt) != 0;
}

// References are followed by place in the file, so a record in use has to hold the number of its
// own place. A record at place 7 holding 9 is reported, while a reference to 7 still finds it.
void ownNumber(const RecordFile& f, int32_t n, const char* field, Checker& c) {
    const int32_t own = getI32(f.rec(n) + f.numAt);
    if (own != n) c.fault(field, "holds the number " + std::to_string(own) + ", not its place " + std::to_string(n));
}

// What is wrong with a reference to record num of target; empty when it
// names an item in use.
std::string referenceFault(const RecordFile& target, const char* kind, int32_t num) {
    const std::string what = std::string(kind) + " " + std::to_string(num);
    if (num < 1) return "names " + std::string(kind) + " number " + std::to_string(num) + ", which is no record";
    // This has to come before the test for a free record, since used() is also false beyond the
    // end and the two cases get different messages.
    if (!target.present || num > target.count)
        return "names " + what + ", beyond the end of " + target.name;
    if (!target.used(num)) return "names " + what + ", a free (deleted) record of " + target.name;
    return {};
}

// Checks each ingredient in use twice over: its fields one by one, then its stored unit cost
// against the one its other fields give.
void checkIngredients(const RecordFile& f, Checker& c) {
    for (int32_t n = 1; n <= f.count; ++n) {
        if (!f.used(n)) continue;
        const uint8_t* rec = f.rec(n);
        c.at(f.name, n, rec, ingr::kDescrLen);
        ownNumber(f, n, "INGRNUM", c);
        c.texts(rec, kIngredTexts);
        const bool usable = c.numbers(rec, kIngredNumbers);
        const int16_t date = getI16(rec + ingr::kCostDateAt);
        // A blank date is allowed. Days count from 1980-01-01 as day 1: the eight years up to the
        // end of 1987 have 2922 days, which makes 1988-01-01 day 2923.
        if (date != kBlankInt16 && (date < kFirstCostDate || date > kLastCostDate))
            c.fault("COSTDATE", "day " + std::to_string(date) + " is outside 1988-01-01 to 2065-11-17");
        const double stored = getF64(rec + ingr::kUnitCostAt);
        std::string why = numberFault(stored, Num::UnitCost);
        if (!why.empty()) c.fault("UNITCOST", why);
        // What the fields give is worth saying only when they can be used.
        if (!why.empty() || !usable) continue;
        const double own = ingredientUnitCost(getF64(rec + ingr::kPurcCostAt), getF32(rec + ingr::kPackCntAt),
                                              getF32(rec + ingr::kCntPerPkAt), getF32(rec + ingr::kYieldAt));
        // The tolerance grows with the cost but does not fall below 1e-9: at 250 it is 2.5e-7, at
        // 0.05 it is 1e-9. Rounding in the last digits therefore passes, and a result that is not
        // finite is not compared.
        if (std::isfinite(own) && std::fabs(stored - own) > 1e-9 * std::max(1.0, std::fabs(own)))
            c.fault("UNITCOST", "is " + numText(stored) +
                                    "; its purchase cost, pack count, count per pack and "
                                    "yield give " +
                                    numText(own));
    }
}

void checkRecipes(const RecordFile& f, const RecordFile& ingredients, Checker& c) {
    for (int32_t n = 1; n <= f.count; ++n) {
        if (!f.used(n)) continue;
        const uint8_t* rec = f.rec(n);
        c.at(f.name, n, rec, recip::kDescripLen);
        ownNumber(f, n, "RECIPNUM", c);
        c.texts(rec, kRecipeTexts);
        c.numbers(rec, kRecipeNumbers);
        for (int line = 1; line <= kRecipeLines; ++line) {
            const int32_t ingr = getI32(rec + recip::kIngrNumAt + 4 * (line - 1));
            // A line with number 0 is empty and its quantity is not looked at. The loop goes on,
            // because used lines may follow an empty one.
            if (ingr == 0) continue;
            std::string why = referenceFault(ingredients, "ingredient", ingr);
            if (!why.empty()) c.fault(lineField("RIngrNum", line), why);
            why = numberFault(getF32(rec + recip::kIngrQtyAt + 4 * (line - 1)), Num::LineQty);
            if (!why.empty()) c.fault(lineField("RIngrQty", line), why);
        }
    }
}

// A single component line can bring up to three faults: its kind, the record it names and its
// quantity.
void checkMenuItems(const RecordFile& f, const RecordFile& ingredients, const RecordFile& recipes,
                    Checker& c) {
    for (int32_t n = 1; n <= f.count; ++n) {
        if (!f.used(n)) continue;
        const uint8_t* rec = f.rec(n);
        c.at(f.name, n, rec, menu::kDescripLen);
        ownNumber(f, n, "MENUNUM", c);
        c.texts(rec, kMenuTexts);
        c.numbers(rec, kMenuNumbers);
        for (int line = 1; line <= kMenuLines; ++line) {
            const int32_t num = getI32(rec + menu::kLineNumAt + 4 * (line - 1));
            if (num == 0) continue;
            const int16_t src = getI16(rec + menu::kLineSrcAt + 2 * (line - 1));
            if (src != kLineIngredient && src != kLineRecipe)
                c.fault(
                    lineField("LineSrc", line),
                    "kind " + std::to_string(src) +
                        " is neither an ingredient (1) nor a recipe (2); it is costed as a recipe");
            // Any kind other than 1 is looked up among the recipes, so an odd kind is checked
            // against the file it is costed from.
            std::string why = src == kLineIngredient ? referenceFault(ingredients, "ingredient", num)
                                                     : referenceFault(recipes, "recipe", num);
            if (!why.empty()) c.fault(lineField("LineNum", line), why);
            why = numberFault(getF32(rec + menu::kLineQtyAt + 4 * (line - 1)), Num::LineQty);
            if (!why.empty()) c.fault(lineField("LineQty", line), why);
        }
    }
}

// Checks one mix file, whose entries hold a menu item's number, a copy of its description and a
// quantity. The copy is compared with the item's present description, so an item renamed since
// shows up here.
void checkMix(Files& files, const std::string& name, const RecordFile& menuItems, Checker& c) {
    c.at(name.c_str(), 0, nullptr, 0);
    std::string bytes;
    if (!readWholeFile(files, name, bytes)) {
        c.fault("", "cannot be read");
        return;
    }
    ++c.out.files;
    const int64_t count = int64_t(bytes.size() / kMixRecordLen);
    c.out.records += count;
    if (const size_t extra = bytes.size() % kMixRecordLen)
        c.fault("", std::to_string(extra) + " bytes after entry " + std::to_string(count) +
                        " are not a whole entry of " + std::to_string(kMixRecordLen) + " bytes");
    for (int64_t e = 1; e <= count; ++e) {
        const uint8_t* entry = reinterpret_cast<const uint8_t*>(bytes.data()) + (e - 1) * kMixRecordLen;
        const int32_t num = getI32(entry + kMixNumAt);
        // An entry with number 0 is passed over before at() is called, so its text and quantity
        // are not checked.
        if (num == 0) continue;
        c.at(name.c_str(), e, entry, kMixDescripLen);
        c.texts(entry, kMixTexts);
        std::string why = referenceFault(menuItems, "menu item", num);
        if (!why.empty()) {
            c.fault("menu item", why);
        } else {
            // menuItems.rec(num) may be read only here, after referenceFault has found num to be a
            // record in use and so within the file.
            const std::string now = trimRight(getText(menuItems.rec(num) + menu::kDescripAt, menu::kDescripLen));
            // c.item is the entry's own description, already trimmed by at().
            if (!sameMixDescription(c.item, now))
                c.fault("description", "differs from menu item " + std::to_string(num) + "'s, now \"" +
                                           now + "\"");
        }
        // Checked whether or not the menu item was found, so a bad quantity is not hidden by a bad
        // reference.
        why = numberFault(getF32(entry + kMixQtyAt), Num::MixQty);
        if (!why.empty()) c.fault("quantity", why);
    }
}

void checkSettings(Files& files, Checker& c) {
    c.at(kSettingsFile.data(), 0, nullptr, 0);
    // No settings file is no fault, and it is then left out of the file and record counts.
    if (!fileExists(files, kSettingsFile) && !nameTaken(files, kSettingsFile)) return;
    std::string bytes;
    if (!readWholeFile(files, kSettingsFile, bytes)) {
        c.fault("", "cannot be read");
        return;
    }
    ++c.out.files;
    ++c.out.records;
    if (bytes.size() != size_t(kSettingsRecordLen))
        c.fault("", "holds " + std::to_string(bytes.size()) + " bytes, not one record of " +
                        std::to_string(kSettingsRecordLen));
    // A short record is filled with zero bytes and a long one cut, so the offsets below can be
    // read whatever the file's size. The wrong size has been reported by then.
    bytes.resize(size_t(kSettingsRecordLen), '\0');
    const auto* rec = reinterpret_cast<const uint8_t*>(bytes.data());
    // Faults up to here concern the file and carry record 0; the choices belong to its one record.
    c.record = 1;
    struct Choice {
        const char* field;
        int at, last;
    };
    for (const Choice& ch : {Choice{"ingredient sort order", kIngredientSortOffset, 16},
                             Choice{"recipe sort order", kRecipeSortOffset, 3},
                             Choice{"menu item sort order", kMenuItemSortOffset, 3}, Choice{"printer port", 52, 3}}) {
        const int16_t v = getI16(rec + ch.at);
        // A choice of 0 passes too, which is what a choice lost from a short record reads as after
        // the filling above.
        if (v < 0 || v > ch.last)
            c.fault(ch.field, std::to_string(v) + " is none of 1 to " + std::to_string(ch.last));
    }
}

void checkPriceLog(Files& files, Checker& c) {
    c.at(kPriceLogFile, 0, nullptr, 0);
    if (!fileExists(files, kPriceLogFile) && !nameTaken(files, kPriceLogFile)) return;
    PriceLog log;
    if (!readPriceLog(files, log)) {
        c.fault("", "cannot be read: " + log.error);
        return;
    }
    ++c.out.files;
    c.out.records += int64_t(log.changes.size());
    for (int line : log.badLines) {
        // For the log, the record of a fault is the number of the bad line.
        c.record = line;
        c.fault("", "holds no readable price change");
    }
    // Back to 0, so that the cut-off tail is reported for the file and not for the last bad line.
    c.record = 0;
    if (log.tornTail) c.fault("", "its last line is cut short (a write that was cut off); it is passed over");
}

} // namespace

KitchenCheck checkKitchen(Files& files) {
    KitchenCheck out;
    Checker c{out, "", 0, {}};
    // Built before the first read and alive until the function returns, so every read below falls
    // within it.
    DataPass moment(files);
    RecordFile ingredients(kIngredFile, kIngredRecordLen, ingr::kIngrNumAt);
    RecordFile recipes(kRecipeFile, kRecipeRecordLen, recip::kRecipNumAt);
    RecordFile menuItems(kMenuFile, kMenuRecordLen, menu::kMenuNumAt);
    // All three are loaded before the first check, since the checks look up records in files other
    // than their own.
    for (RecordFile* f : {&ingredients, &recipes, &menuItems}) readRecords(files, *f, c);
    checkIngredients(ingredients, c);
    checkRecipes(recipes, ingredients, c);
    checkMenuItems(menuItems, ingredients, recipes, c);
    // The names have to outlive the loop's calls, because the Checker keeps a pointer to the last
    // one until checkSettings sets another.
    const std::vector<std::string> mixes = listFiles(files, "*.MMX");
    for (const std::string& m : mixes) checkMix(files, m, menuItems, c);
    checkSettings(files, c);
    checkPriceLog(files, c);
    return out;
}
