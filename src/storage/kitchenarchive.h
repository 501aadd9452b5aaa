// A kitchen's files as one gzip-compressed tar archive (libarchive): a
// MANIFEST first, one line per file with its name, size in bytes and
// SHA-256 (nettle), then every kitchen file (storage/kitchenfiles.h).
#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Files;

inline constexpr std::string_view kManifestName = "MANIFEST";

struct KitchenFileBytes {
    std::string name;
    std::string bytes;
};

// Every kitchen file in the current directory, read whole in one moment
// (the data lock shared from the first read to the last). False when one
// cannot be read; error names it.
bool readKitchen(Files& files, std::vector<KitchenFileBytes>& contents, std::string& error);

// The archive of these files, made at `when`, handed to put in pieces; a
// put that returns false stops it. False with error set when it could not
// be made whole.
bool writeKitchenArchive(const std::vector<KitchenFileBytes>& contents, std::time_t when,
                         const std::function<bool(std::string_view)>& put, std::string& error);

// The files an archive holds, MANIFEST left out, once it is shown to be a
// sound backup: a gzip tar holding a MANIFEST that lists every file it
// holds, each there with its size and SHA-256, only kitchen files, each
// record file a whole number of records. Otherwise false, with every fault
// in faults.
bool readKitchenArchive(std::string_view archive, std::vector<KitchenFileBytes>& contents,
                        std::vector<std::string>& faults);

// The SHA-256 of bytes in lower-case hex.
std::string sha256Hex(std::string_view bytes);
