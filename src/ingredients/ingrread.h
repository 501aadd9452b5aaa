// INGRED.DAT read by ingredient number, for costing and component lines.
#pragma once
#include "ingredients/ingrrec.h"
#include "storage/recreader.h"

struct IngredientReader : RecordReader {
    IngredientReader() : RecordReader(kIngredFile, kIngredRecordLen, ingr::kIngrNumAt) {}
    // An INGRED.DAT the caller has open; it stays open.
    explicit IngredientReader(int handle)
        : RecordReader(handle, kIngredRecordLen, ingr::kIngrNumAt) {}
    // INGRED.DAT's bytes held in memory (kept by the caller).
    IngredientReader(const uint8_t* image, size_t bytes)
        : RecordReader(image, bytes, kIngredRecordLen, ingr::kIngrNumAt) {}
};
