// The records of the kitchen's data files as values, each with its one
// layout table (kitchen/layout.h):
//   INGRED.DAT  257-byte ingredients         RECIPE.DAT  514-byte recipes
//   MENU.DAT    581-byte menu items          *.MMX       33-byte mix entries
// Text fields hold exactly their stored width (blank-padded on encode, as
// stored on decode); numbers come back bit for bit. A record whose own
// number is 0 is a free slot; slots never move.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kitchen/layout.h"
#include "kitchen/usable.h"
#include "storage/randomio.h"
#include "storage/recreader.h"

struct Files;

// ---- INGRED.DAT ------------------------------------------------------------

struct Ingredient {
    std::string descr, vendor, dept, purcUnit, packUnit;
    float packCnt = 0;
    std::string usedBy;
    float cntPerPk = 0, yield = 0;
    double purcCost = 0;
    int16_t costDate = 0;
    std::string note1, note2, note3;
    int32_t ingrNum = 0;
    double unitCost = 0;
};

template <> struct RecordLayout<Ingredient> {
    static constexpr const char* file = "INGRED.DAT";
    static constexpr int length = 257;
    static constexpr auto ownNumber = &Ingredient::ingrNum;
    static constexpr auto description = &Ingredient::descr;
    using N = StoredNumber;
    static constexpr auto fields = std::tuple{
        textField("ITMDESCR", 0, 25, &Ingredient::descr),
        textField("VENDOR", 25, 10, &Ingredient::vendor),
        textField("DEPT", 35, 8, &Ingredient::dept),
        textField("PURCUNIT", 43, 7, &Ingredient::purcUnit),
        textField("PACKUNIT", 50, 7, &Ingredient::packUnit),
        numberField("PACKCNT", 57, &Ingredient::packCnt, N::PackCount),
        textField("USEDBY", 61, 7, &Ingredient::usedBy),
        numberField("CNTPERPK", 68, &Ingredient::cntPerPk, N::CountPerPack),
        numberField("YIELD", 72, &Ingredient::yield, N::Yield),
        numberField("PURCCOST", 76, &Ingredient::purcCost, N::PurchaseCost),
        numberField("COSTDATE", 84, &Ingredient::costDate),
        textField("INOTE1", 86, 53, &Ingredient::note1),
        textField("INOTE2", 139, 53, &Ingredient::note2),
        textField("INOTE3", 192, 53, &Ingredient::note3),
        numberField("INGRNUM", 245, &Ingredient::ingrNum),
        numberField("UNITCOST", 249, &Ingredient::unitCost, N::UnitCost),
    };
};
static_assert(layoutTiles<Ingredient>());

constexpr const char* kIngredFile = RecordLayout<Ingredient>::file;
constexpr int kIngredRecordLen = RecordLayout<Ingredient>::length;
using IngredBytes = RecordBytes<Ingredient>;

// ---- RECIPE.DAT --------------------------------------------------------------

constexpr int kRecipeLines = 30;

struct Recipe {
    std::string descrip, dept, usedBy;
    float qty = 0, yield = 0;
    std::string note1, note2, note3;
    int32_t recipNum = 0;
    std::array<int32_t, kRecipeLines> ingrNum{}; // the ingredient of each line; 0 = no line
    std::array<float, kRecipeLines> ingrQty{};
};

template <> struct RecordLayout<Recipe> {
    static constexpr const char* file = "RECIPE.DAT";
    static constexpr int length = 514;
    static constexpr auto ownNumber = &Recipe::recipNum;
    static constexpr auto description = &Recipe::descrip;
    using N = StoredNumber;
    static constexpr auto fields = std::tuple{
        textField("RDescrip", 0, 25, &Recipe::descrip),
        textField("RDept", 25, 8, &Recipe::dept),
        textField("RUsedBy", 33, 7, &Recipe::usedBy),
        numberField("RQty", 40, &Recipe::qty, N::RecipeQty),
        numberField("RYield", 44, &Recipe::yield, N::RecipeYield),
        textField("Note1", 48, 74, &Recipe::note1),
        textField("Note2", 122, 74, &Recipe::note2),
        textField("Note3", 196, 74, &Recipe::note3),
        numberField("RECIPNUM", 270, &Recipe::recipNum),
        numberField("RIngrNum", 274, &Recipe::ingrNum),
        numberField("RIngrQty", 394, &Recipe::ingrQty, N::LineQty),
    };
};
static_assert(layoutTiles<Recipe>());

constexpr const char* kRecipeFile = RecordLayout<Recipe>::file;
constexpr int kRecipeRecordLen = RecordLayout<Recipe>::length;
using RecipeBytes = RecordBytes<Recipe>;

// ---- MENU.DAT ----------------------------------------------------------------

constexpr int kMenuLines = 30;
// A line's source: an ingredient or a recipe. Any present line whose source
// is not 1 is costed and shown as a recipe line.
constexpr int16_t kLineIngredient = 1;
constexpr int16_t kLineRecipe = 2;

struct MenuItem {
    std::string descrip, dept;
    float dgpPrcnt = 0;
    double dgpDllar = 0, currPrc = 0;
    int16_t priceDate = 0;
    std::string note1, note2, note3;
    int32_t menuNum = 0;
    std::array<int16_t, kMenuLines> lineSrc{};
    std::array<int32_t, kMenuLines> lineNum{}; // 0 = no line
    std::array<float, kMenuLines> lineQty{};
};

template <> struct RecordLayout<MenuItem> {
    static constexpr const char* file = "MENU.DAT";
    static constexpr int length = 581;
    static constexpr auto ownNumber = &MenuItem::menuNum;
    static constexpr auto description = &MenuItem::descrip;
    using N = StoredNumber;
    static constexpr auto fields = std::tuple{
        textField("MDescrip", 0, 25, &MenuItem::descrip),
        textField("MDept", 25, 8, &MenuItem::dept),
        numberField("DGPPrcnt", 33, &MenuItem::dgpPrcnt, N::DesiredGPPct),
        numberField("DGPDllar", 37, &MenuItem::dgpDllar, N::DesiredGP),
        numberField("CurrPrc", 45, &MenuItem::currPrc, N::Price),
        numberField("PriceDate", 53, &MenuItem::priceDate),
        textField("Note1", 55, 74, &MenuItem::note1),
        textField("Note2", 129, 74, &MenuItem::note2),
        textField("Note3", 203, 74, &MenuItem::note3),
        numberField("MENUNUM", 277, &MenuItem::menuNum),
        numberField("LineSrc", 281, &MenuItem::lineSrc),
        numberField("LineNum", 341, &MenuItem::lineNum),
        numberField("LineQty", 461, &MenuItem::lineQty, N::LineQty),
    };
};
static_assert(layoutTiles<MenuItem>());

constexpr const char* kMenuFile = RecordLayout<MenuItem>::file;
constexpr int kMenuRecordLen = RecordLayout<MenuItem>::length;
using MenuBytes = RecordBytes<MenuItem>;

// ---- *.MMX ---------------------------------------------------------------------

// An entry names its menu item only by record number (0: no entry); the
// description kept with it tells when that record has since been reused.
struct MixEntry {
    std::string descrip; // 25 characters as stored, or the confirm marker
    float qty = 0;
    int32_t menuNum = 0;
};

template <> struct RecordLayout<MixEntry> {
    static constexpr int length = 33;
    static constexpr auto description = &MixEntry::descrip;
    static constexpr auto fields = std::tuple{
        textField("description", 0, 25, &MixEntry::descrip),
        numberField("quantity", 25, &MixEntry::qty, StoredNumber::MixQty),
        numberField("menu item", 29, &MixEntry::menuNum),
    };
};
static_assert(layoutTiles<MixEntry>());

constexpr int kMixRecordLen = RecordLayout<MixEntry>::length;
constexpr int kMixDescripLen = kField<&MixEntry::descrip>.width;

// ---- The record files ----------------------------------------------------------

// A data file's name, record length and where a record keeps its own number.
template <class Rec> constexpr RecordFile recordFileOf() {
    using L = RecordLayout<Rec>;
    return {L::file, L::length, kField<L::ownNumber>.at};
}
template <class Rec> inline constexpr RecordFile kRecordFile = recordFileOf<Rec>();

// The own number of a stored record; 0 marks a free slot.
template <class Rec> int32_t ownNumberOf(const uint8_t* rec) { return stored<RecordLayout<Rec>::ownNumber>(rec); }

// The slot a new record takes: the first free one, else count + 1. A
// missing file is created empty and the record becomes number 1.
template <class Rec> int32_t newRecordSlot(Files& files) {
    constexpr RecordFile f = kRecordFile<Rec>;
    if (!fileExists(files, f.name)) createFile(files, f.name);
    return firstFreeSlot(files, f.name, f.recordLen, f.numOffset);
}

// The file holds a record in use (a missing file holds none).
template <class Rec> bool anyRecordInUse(Files& files) {
    constexpr RecordFile f = kRecordFile<Rec>;
    bool found = false;
    scanActiveRecords(files, f.name, f.recordLen, f.numOffset, [&](int32_t, const uint8_t*) {
        found = true;
        return false;
    });
    return found;
}

// Record num into out when it lies in the file and is in use; otherwise out
// is left as it was and the result says why.
template <class Rec> RecordFault readRecordInUse(Files& files, int32_t num, RecordBytes<Rec>& out) {
    constexpr RecordFile f = kRecordFile<Rec>;
    return readInUse(files, f.name, num, out.data(), f.recordLen, f.numOffset);
}

// A file of Rec read by record number, for one pass (storage/recreader.h).
template <class Rec> struct ReaderOf : RecordReader {
    explicit ReaderOf(Files& files) : RecordReader(files, kRecordFile<Rec>.name, kRecordFile<Rec>.recordLen, kRecordFile<Rec>.numOffset) {}
    // A file the caller has open; it stays open.
    ReaderOf(Files& files, int handle) : RecordReader(files, handle, kRecordFile<Rec>.recordLen, kRecordFile<Rec>.numOffset) {}
    // The file's bytes held in memory (kept by the caller).
    ReaderOf(Files& files, const uint8_t* image, size_t bytes)
        : RecordReader(files, image, bytes, kRecordFile<Rec>.recordLen, kRecordFile<Rec>.numOffset) {}
};
using IngredientReader = ReaderOf<Ingredient>;
using RecipeReader = ReaderOf<Recipe>;
using MenuReader = ReaderOf<MenuItem>;
