#include "forms/formfile.h"

#include <map>
#include <string>

#include "console/console.h"

namespace {

// File names of the bound handles, for their sizes.
std::map<int, std::string>& boundFiles() {
    static std::map<int, std::string> files;
    return files;
}

const std::string* boundName(const FieldTable& table) {
    if (table.empty()) return nullptr;
    auto it = boundFiles().find(table[0].fileNumber);
    return it == boundFiles().end() ? nullptr : &it->second;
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
    boundFiles()[handle] = name;
    if (values.text.empty()) values.resize(table.size());
    values.record().resize(static_cast<size_t>(recordLength(table)), ' ');
    return handle;
}

bool readFormRecord(Files& files, int32_t recordNo, FieldValues& values, const FieldTable& table) {
    int len = recordLength(table);
    if (!boundName(table) || recordNo < 1 || values.text.empty() || len <= 0) return false;
    std::string buf(static_cast<size_t>(len), ' ');
    if (readRecord(files, table[0].fileNumber, buf.data(), recordNo, len) != len) return false;
    values.record() = std::move(buf);
    return true;
}

bool writeFormRecord(Files& files, int32_t recordNo, const FieldValues& values, const FieldTable& table) {
    int len = recordLength(table);
    if (!boundName(table) || recordNo < 1 || values.text.empty() || len <= 0) return false;
    if (recordNo > formFileRecordCount(files, table) + 1) return false;
    std::string buf = values.record();
    buf.resize(static_cast<size_t>(len), ' ');
    int handle = table[0].fileNumber;
    return writeRecord(files, handle, buf.data(), recordNo, len) && flushFile(files, handle);
}

int32_t formFileRecordCount(Files& files, const FieldTable& table) {
    const std::string* name = boundName(table);
    int len = recordLength(table);
    if (!name || len <= 0) return 0;
    int32_t size = fileSize(files, *name);
    return size > 0 ? size / len : 0;
}

void closeFormFile(Files& files, FieldTable& table) {
    if (table.empty()) return;
    int handle = table[0].fileNumber;
    if (boundFiles().erase(handle)) closeFile(files, handle);
    table[0].fileNumber = -1;
}
