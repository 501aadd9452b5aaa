// Deleting an item: the question, the use check, the blanking of its record
// in place (storage/randomio.h blankRecord) and the message when it is needed
// elsewhere or could not be written.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "catalog/context.h"
#include "catalog/listing.h"
#include "console/screen/msgbox.h"

struct DeleteSpec {
    RecordFile file;
    const uint8_t* freeRecord = nullptr; // the record type's free slot, file.recordLen bytes
    // The question and its top row.
    MessageText question = "";
    int questionRow = 11;
    // Use check (empty: never in use) and the refusal shown for 90 ticks at row 11.
    bool (*inUse)(Files& files, int32_t recordNo) = nullptr;
    MessageText neededText = "";
    // The files the use check reads: one that exists but cannot be read
    // refuses the delete with unreadableText, as a use there cannot be ruled out.
    std::vector<std::string_view> checkedFiles;
    MessageText unreadableText = "";
    // Shown when the file cannot be written (the record is then unchanged).
    MessageText failedText = "";
};

// Asks; on yes checks the uses and blanks record recordNo when it is still in
// use. True when deleted. In every case the box is closed, and the program
// waits until no mouse button is held and discards pending presses.
bool deleteItem(const DeleteSpec& how, int32_t recordNo, const CatalogContext& ctx);
