// Deleting an item: the question, the use check, the blanking of its record
// in place (storage/randomio.h blankRecord) and the message when it is needed
// elsewhere or could not be written.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalog/context.h"
#include "catalog/listing.h"
#include "console/screen/msgbox.h"
#include "kitchen/records.h"

// What may still need an item: the check (none: nothing does), the files it
// reads, what is said when one of them exists but cannot be read (a use
// there cannot be ruled out) and when a use is found, each for 90 ticks at
// row 11.
struct UseCheck {
    bool (*inUse)(Files& files, int32_t recordNo) = nullptr;
    std::vector<std::string_view> files;
    MessageText unreadable = "", needed = "";
};

struct DeleteDesc {
    RecordFile file;
    std::vector<uint8_t> freeRecord; // the record type's free slot
    // The question and its top row.
    MessageText question = "";
    int questionRow = 11;
    // Shown when the file cannot be written (the record is then unchanged).
    MessageText failedText = "";
    UseCheck uses;
};

// The delete of a Rec record.
template <class Rec> DeleteDesc deleteOf(MessageText question, int questionRow, MessageText failedText) {
    const RecordBytes<Rec> blank = freeRecord<Rec>();
    return {kRecordFile<Rec>, {blank.begin(), blank.end()}, question, questionRow, failedText, {}};
}

// Asks; on yes checks the uses and blanks record recordNo when it is still in
// use. True when deleted. In every case the box is closed, and the program
// waits until no mouse button is held and discards pending presses.
bool deleteItem(const DeleteDesc& how, int32_t recordNo, const CatalogContext& ctx);
