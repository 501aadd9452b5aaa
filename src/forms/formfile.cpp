/*
 * Moves whole form records between a record file and row 0 of the form's values. openFormFile
 * comes first, since it puts the handle into the header row and sizes the record buffer; the other
 * calls find the file through that row alone. Reading, writing and counting take the record length
 * from the table at each call, so a table changed while the file is open would shift the record
 * borders.
 */
#include "forms/formfile.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/platform/console.h"
#include "storage/randomio.h"

namespace {

// The bound file's handle, which the header row holds; -1 when no file is
// open there.
int boundHandle(Files& files, const FieldTable& table) {
    if (table.empty() || table[0].fileNumber < 0 || handleFileSize(files, table[0].fileNumber) < 0) return -1;
    return table[0].fileNumber;
}

} // namespace

int openFormFile(Files& files, std::string_view baseName, FieldTable& table, FieldValues& values) {
    if (table.empty()) return -1;
    std::string name = std::string(baseName) + ".DAT";
    int handle = recordLength(table) > 0 ? openFile(files, name) : -1;
    if (handle > 32767) { // the header row holds 16 bits
        closeFile(files, handle);
        handle = -1;
    }
    table[0].fileNumber = static_cast<int16_t>(handle);
    if (handle < 0) return -1;
    // Values that already have rows keep them; only the record row is cut or filled to the record
    // length.
    if (values.text.empty()) values.resize(table.size());
    values.record().resize(static_cast<size_t>(recordLength(table)), ' ');
    return handle;
}

bool readFormRecord(Files& files, int32_t recordNo, FieldValues& values, const FieldTable& table) {
    int len = recordLength(table);
    const int handle = boundHandle(files, table);
    if (handle < 0 || recordNo < 1 || values.text.empty() || len <= 0) return false;
    // A separate buffer takes the bytes, so a short read cannot leave half a record behind.
    std::string buf(static_cast<size_t>(len), ' ');
    if (readRecord(files, handle, buf.data(), recordNo, len) != len) return false;
    values.record() = std::move(buf);
    return true;
}

bool writeFormRecord(Files& files, int32_t recordNo, const FieldValues& values, const FieldTable& table) {
    int len = recordLength(table);
    const int handle = boundHandle(files, table);
    if (handle < 0 || recordNo < 1 || values.text.empty() || len <= 0) return false;
    // With 5 records in the file, 6 appends and 7 is refused, as it would leave a gap.
    if (recordNo > formFileRecordCount(files, table) + 1) return false;
    std::string buf = values.record();
    buf.resize(static_cast<size_t>(len), ' ');
    return writeRecordSynced(files, handle, buf.data(), recordNo, len);
}

int32_t formFileRecordCount(Files& files, const FieldTable& table) {
    const int handle = boundHandle(files, table);
    const int len = recordLength(table);
    if (handle < 0 || len <= 0) return 0;
    const int64_t size = handleFileSize(files, handle);
    // 250 bytes at 100 a record give 2.
    return size > 0 ? static_cast<int32_t>(std::min<int64_t>(size / len, INT32_MAX)) : 0;
}

void closeFormFile(Files& files, FieldTable& table) {
    if (table.empty()) return;
    const int handle = boundHandle(files, table);
    if (handle >= 0) closeFile(files, handle);
    table[0].fileNumber = -1;
}
