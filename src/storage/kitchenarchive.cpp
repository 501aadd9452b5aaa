/*
 * Packs the kitchen's files into a gzip-compressed tar with a manifest of sizes and SHA-256
 * hashes, and reads such an archive back with every check applied. readKitchen collects the files
 * into memory; writeKitchenArchive streams the manifest and then the files through libarchive to
 * the caller's put function. readKitchenArchive goes the other way: readEntries unpacks into a
 * map, parseManifest reads the list, and the two are compared in both directions. Findings gather
 * in faults, and contents are handed over only when the run added none.
 */
#include "storage/kitchenarchive.h"

#include <archive.h>
#include <archive_entry.h>
#include <nettle/sha2.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <memory>

#include "storage/kitchenfiles.h"
#include "storage/kitchenlock.h"
#include "storage/randomio.h"

namespace {

// Written at the start of the manifest and required by parseManifest, so changing it would make
// archives already written unreadable.
constexpr std::string_view kManifestHead = "# ZARVO II kitchen backup";

// These deleters let every early return release its libarchive handle; writers, readers and
// entries each need their own free function.
struct ArchiveFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct ReadFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// The manifest has no line for itself. Names must hold no tab or line end, since parseManifest
// splits at them.
std::string manifestOf(const std::vector<KitchenFileBytes>& contents, std::time_t when) {
    std::string m = std::string(kManifestHead) + " of " + timeText(when, "%Y-%m-%dT%H:%M:%S%z") +
                    ": name, size in bytes and SHA-256 of each file, tab-separated\n";
    for (const auto& f : contents)
        m += f.name + "\t" + std::to_string(f.bytes.size()) + "\t" + sha256Hex(f.bytes) + "\n";
    return m;
}

struct Sink {
    const std::function<bool(std::string_view)>* put;
    bool refused = false;
};

// libarchive calls this with each block of finished output. A negative return makes the write
// fail, and refused remembers that put was the cause, so writeKitchenArchive can choose the right
// error text.
la_ssize_t toSink(archive*, void* ctx, const void* buf, size_t n) {
    auto* s = static_cast<Sink*>(ctx);
    if (!(*s->put)(std::string_view(static_cast<const char*>(buf), n))) {
        s->refused = true;
        return -1;
    }
    return la_ssize_t(n);
}

bool addEntry(archive* a, const std::string& name, std::string_view bytes, std::time_t when) {
    std::unique_ptr<archive_entry, EntryFree> e(archive_entry_new());
    archive_entry_set_pathname(e.get(), name.c_str());
    // The tar header carries the size and goes out before the data, so it must be set first.
    archive_entry_set_size(e.get(), la_int64_t(bytes.size()));
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    archive_entry_set_mtime(e.get(), when, 0);
    if (archive_write_header(a, e.get()) != ARCHIVE_OK) return false;
    // libarchive may take less than it is offered, so the loop advances by what was taken.
    // 3,000,000 bytes are offered as 1,048,576, 1,048,576 and 902,848 when each offer is taken
    // whole; an empty file writes only its header.
    for (size_t at = 0; at < bytes.size();) {
        la_ssize_t n = archive_write_data(a, bytes.data() + at, std::min<size_t>(bytes.size() - at, 1 << 20));
        if (n <= 0) return false;
        at += size_t(n);
    }
    return true;
}

// One line of the manifest: name, size, hash.
struct ManifestLine {
    std::string name, hash;
    long long size = -1;
};

// False only when the heading is wrong. A malformed line adds a fault and reading goes on, so one
// run reports all of them; the caller refuses the archive by the number of faults.
bool parseManifest(std::string_view text, std::vector<ManifestLine>& lines, std::vector<std::string>& faults) {
    if (!text.starts_with(kManifestHead)) {
        faults.push_back("its MANIFEST is not a ZARVO II manifest: this is no kitchen backup");
        return false;
    }
    int lineNo = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before the skip, so the line numbers in faults match the file, heading and blank
        // lines included.
        if (++lineNo == 1 || line.empty()) continue;
        size_t t1 = line.find('\t'), t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        ManifestLine m;
        if (t2 != std::string_view::npos) {
            m.name = line.substr(0, t1);
            std::string size(line.substr(t1 + 1, t2 - t1 - 1));
            m.hash = line.substr(t2 + 1);
            char* stop = nullptr;
            m.size = size.empty() ? -1 : std::strtoll(size.c_str(), &stop, 10);
            // Characters left after the number, as in "12x", make the size invalid.
            if (stop && *stop) m.size = -1;
        }
        if (m.name.empty() || m.size < 0 || m.hash.size() != 64) {
            faults.push_back("MANIFEST line " + std::to_string(lineNo) + " is not \"name, size, SHA-256\"");
            continue;
        }
        lines.push_back(std::move(m));
    }
    return true;
}

// The gzip stream read to its end, where zlib checks its length and CRC:
// tar stops reading at its end-of-archive blocks, and libarchive checks no
// CRC, so a stream cut short or changed could otherwise pass unseen.
bool wholeGzip(std::string_view bytes) {
    z_stream z{};
    // Adding 16 to the window bits tells zlib to expect a gzip wrapper, whose trailer holds the
    // CRC and length.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(std::min<size_t>(bytes.size(), UINT32_MAX));
    unsigned char out[1 << 16];
    int r;
    // The output is thrown away, one buffer used over and over. A stream cut short ends the loop
    // with Z_BUF_ERROR once no progress is possible, and a wrong CRC with Z_DATA_ERROR; only
    // Z_STREAM_END means the whole stream was good.
    do {
        z.next_out = out;
        z.avail_out = sizeof out;
        r = inflate(&z, Z_NO_FLUSH);
    } while (r == Z_OK);
    inflateEnd(&z);
    return r == Z_STREAM_END;
}

// The entries as they are in the archive; false when it is no gzip tar or
// is cut short.
bool readEntries(std::string_view bytes, std::map<std::string, std::string>& entries,
                 std::vector<std::string>& faults) {
    // gzip's own first bytes: without them this was never a backup; with
    // them an archive that cannot be read was damaged or cut short.
    const bool gzip = bytes.size() >= 2 && uint8_t(bytes[0]) == 0x1f && uint8_t(bytes[1]) == 0x8b;
    const std::string unreadable = gzip ? "it is damaged or cut short" : "it is not a gzip-compressed tar archive";
    if (!gzip || !wholeGzip(bytes)) {
        faults.push_back(unreadable);
        return false;
    }
    std::unique_ptr<archive, ReadFree> a(archive_read_new());
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        faults.push_back(unreadable);
        return false;
    }
    archive_entry* e = nullptr;
    for (int r; (r = archive_read_next_header(a.get(), &e)) != ARCHIVE_EOF;) {
        // libarchive's codes get more negative with severity, so a mere warning still yields a
        // usable entry.
        if (r < ARCHIVE_WARN) {
            faults.push_back(unreadable);
            return false;
        }
        const char* path = archive_entry_pathname(e);
        std::string name = path ? path : "";
        if (archive_entry_filetype(e) != AE_IFREG) {
            faults.push_back(name + " is not a plain file: this is no kitchen backup");
            continue;
        }
        std::string data;
        char buf[1 << 16];
        for (la_ssize_t n; (n = archive_read_data(a.get(), buf, sizeof buf)) != 0;) {
            if (n < 0) {
                // Drops the leading "it " so the entry's name becomes the subject of the sentence.
                faults.push_back(name + " " + unreadable.substr(3));
                return false;
            }
            data.append(buf, size_t(n));
        }
        // The later copy replaces the earlier one in the map, but the fault already condemns the
        // archive.
        if (entries.count(name)) faults.push_back(name + " is in the archive twice");
        entries[name] = std::move(data);
    }
    return true;
}

} // namespace

// The digits are lower case, and readKitchenArchive compares them as text, so a manifest hash in
// capitals would not match.
std::string sha256Hex(std::string_view bytes) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, SHA256_DIGEST_SIZE, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : digest) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

bool readKitchen(Files& files, std::vector<KitchenFileBytes>& contents, std::string& error) {
    contents.clear();
    // Lives until the function returns, so the listing and all the reads happen within one
    // DataPass.
    DataPass moment(files);
    for (std::string& name : kitchenFilesHere(files)) {
        KitchenFileBytes f{std::move(name), {}};
        if (!readWholeFile(files, f.name, f.bytes)) {
            error = f.name + " cannot be read";
            // contents still holds the files read so far; on false the caller must not take it for
            // a whole kitchen.
            return false;
        }
        contents.push_back(std::move(f));
    }
    return true;
}

bool writeKitchenArchive(const std::vector<KitchenFileBytes>& contents, std::time_t when,
                         const std::function<bool(std::string_view)>& put, std::string& error) {
    std::unique_ptr<archive, ArchiveFree> a(archive_write_new());
    Sink sink{&put};
    bool ok = archive_write_add_filter_gzip(a.get()) == ARCHIVE_OK &&
              archive_write_set_format_pax_restricted(a.get()) == ARCHIVE_OK &&
              // No padding after the gzip stream: the file ends where it does.
              archive_write_set_bytes_in_last_block(a.get(), 1) == ARCHIVE_OK &&
              archive_write_open(a.get(), &sink, nullptr, toSink, nullptr) == ARCHIVE_OK;
    ok = ok && addEntry(a.get(), std::string(kManifestName), manifestOf(contents, when), when);
    // After a failure the short circuit skips the remaining entries.
    for (const auto& f : contents) ok = ok && addEntry(a.get(), f.name, f.bytes, when);
    // Closing comes first in the expression so that it runs even after a failure. It flushes what
    // libarchive still buffers, so put can be called, and can refuse, here; sink must still be
    // alive.
    ok = archive_write_close(a.get()) == ARCHIVE_OK && ok;
    if (!ok) error = sink.refused ? "the archive could not be written" : archive_error_string(a.get());
    return ok && !sink.refused;
}

bool readKitchenArchive(std::string_view archive, std::vector<KitchenFileBytes>& contents,
                        std::vector<std::string>& faults) {
    contents.clear();
    // faults may already hold entries from the caller; only those added here decide the result.
    const size_t faultsBefore = faults.size();
    std::map<std::string, std::string> entries;
    if (!readEntries(archive, entries, faults)) return false;
    auto manifest = entries.find(std::string(kManifestName));
    if (manifest == entries.end()) {
        faults.push_back("it holds no MANIFEST: this is no kitchen backup");
        return false;
    }
    std::vector<ManifestLine> lines;
    if (!parseManifest(manifest->second, lines, faults)) return false;
    std::map<std::string, bool> listed;
    for (const ManifestLine& m : lines) {
        listed[m.name] = true;
        auto e = entries.find(m.name);
        if (e == entries.end()) {
            faults.push_back(m.name + " is in the MANIFEST but not in the archive");
            continue;
        }
        // The size is compared first, and the hash is computed only when it agrees, so a file of
        // the wrong length gets one fault, not two.
        if (static_cast<long long>(e->second.size()) != m.size)
            faults.push_back(m.name + " holds " + std::to_string(e->second.size()) + " bytes; the MANIFEST says " +
                             std::to_string(m.size));
        else if (sha256Hex(e->second) != m.hash)
            faults.push_back(m.name + " does not match its SHA-256 in the MANIFEST");
    }
    for (auto& [name, bytes] : entries) {
        if (name == kManifestName) continue;
        const KitchenFileKind* kind = kitchenFileKind(name);
        if (!kind) {
            faults.push_back(name + " is no kitchen file: this is no kitchen backup");
            continue;
        }
        if (!listed.count(name)) faults.push_back(name + " is in the archive but not in its MANIFEST");
        // Only kinds with a fixed record length are checked: with 128-byte records, 300 bytes
        // leave 44 over and are a fault.
        if (kind->recordLength > 0 && bytes.size() % size_t(kind->recordLength) != 0)
            faults.push_back(name + " is not a whole number of " + std::to_string(kind->recordLength) +
                             "-byte records");
        // The bytes are moved out, so this must come after the hash comparison above. The map's
        // order leaves contents sorted by name.
        contents.push_back({name, std::move(bytes)});
    }
    if (faults.size() == faultsBefore) return true;
    // All or nothing: one fault anywhere withholds the good files too.
    contents.clear();
    return false;
}
