// The form-bound record file: one record file (base name + ".DAT") whose
// record length is the form's, read into and written from the form's record
// buffer (values row 0). The handle lives in the header row's fileNumber.
#pragma once
#include <cstdint>
#include <string_view>

#include "forms/formdefs.h"

struct Files;

// Opens (creating when missing) baseName + ".DAT" and binds the record buffer,
// made exactly one record long. Returns the handle, -1 when the file cannot be
// opened (the header then holds -1).
int openFormFile(Files& files, std::string_view baseName, FieldTable& table, FieldValues& values);
// Reads record recordNo (from 1) into the record buffer. False, with the
// buffer unchanged, for a record that is not wholly in the file.
bool readFormRecord(Files& files, int32_t recordNo, FieldValues& values, const FieldTable& table);
// Writes the record buffer as record recordNo (count + 1 appends) and pushes
// it to the disk. True only when the record is on the disk; false for a failed
// write or flush and for a record number beyond count + 1.
bool writeFormRecord(Files& files, int32_t recordNo, const FieldValues& values, const FieldTable& table);
// Whole records in the file (a partial tail is not counted); 0 when not open.
int32_t formFileRecordCount(Files& files, const FieldTable& table);
// Closes the bound file; the header then holds -1.
void closeFormFile(Files& files, FieldTable& table);
