// INGRED.DAT read by ingredient number, for costing and component lines.
#pragma once
#include "ingredients/ingrrec.h"
#include "storage/recreader.h"

struct Files;

struct IngredientReader : RecordReader {
    explicit IngredientReader(Files& files)
        : RecordReader(files, kIngredFile, kIngredRecordLen, ingr::kIngrNumAt) {}
    // An INGRED.DAT the caller has open; it stays open.
    IngredientReader(Files& files, int handle)
        : RecordReader(files, handle, kIngredRecordLen, ingr::kIngrNumAt) {}
    // INGRED.DAT's bytes held in memory (kept by the caller).
    IngredientReader(Files& files, const uint8_t* image, size_t bytes)
        : RecordReader(files, image, bytes, kIngredRecordLen, ingr::kIngrNumAt) {}
};
