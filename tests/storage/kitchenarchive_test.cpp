// Kitchen archives: what a backup holds, and every way an archive is
// refused before a restore would use it.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "storage/kitchenarchive.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A gzip tar holding exactly these entries, MANIFEST or not.
std::string tarOf(const Entries& entries) {
    std::string out;
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    // Without this the last block is padded to its full size, and for archives this small the
    // middle byte, where the damage cases cut and flip, would fall in the padding instead of the
    // compressed data.
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open(
        a, &out, nullptr,
        [](archive*, void* ctx, const void* buf, size_t n) -> la_ssize_t {
            // The library hands over its output in pieces of its own choosing, so each is
            // appended; returning the full count tells it that nothing is left over.
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(buf), n);
            return la_ssize_t(n);
        },
        nullptr);
    for (const auto& [name, bytes] : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.c_str());
        // The size goes into the header, so it has to be set before archive_write_header, and the
        // data that follows must have just that length.
        archive_entry_set_size(e, la_int64_t(bytes.size()));
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        archive_write_data(a, bytes.data(), bytes.size());
        archive_entry_free(e);
    }
    // Closing pushes the end of the tar and of the gzip stream through the callback, so the string
    // is whole only after this.
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

// One MANIFEST line: name, size and hash parted by tabs. Two bytes "hi" in notes.txt give
// "notes.txt", "2" and the 64 hex digits of the hash.
std::string line(const std::string& name, const std::string& bytes) {
    return name + "\t" + std::to_string(bytes.size()) + "\t" + sha256Hex(bytes) + "\n";
}

const std::string kHead = "# ZARVO II kitchen backup of 2027-01-04T10:00:00+0000: name, size in bytes and SHA-256\n";
// Two records of 257 bytes, 514 in all, so that cutting it to 257 still leaves whole records and
// only the size disagrees with the MANIFEST.
const std::string kIngred(257 * 2, 'i');
const std::string kMix(33, 'm');

// Collects the archive in memory. A failure is only an EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::string written(const std::vector<KitchenFileBytes>& files) {
    std::string out, error;
    EXPECT_TRUE(writeKitchenArchive(files, 1799000000, [&](std::string_view b) {
        out += b;
        return true;
    }, error)) << error;
    return out;
}

} // namespace

// Fixed digests are needed because line() builds the test manifests with the same sha256Hex: a
// wrong hash would agree with itself in the other tests.
TEST(KitchenArchive, Sha256OfKnownTexts) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// What is written reads back whole: the same files, bytes and order, and a
// MANIFEST first that names each with its size and hash.
TEST(KitchenArchive, WrittenThenReadBack) {
    // The 54 zero bytes show that contents are carried by length and do not end at the first zero.
    const std::vector<KitchenFileBytes> files = {
        {"INGRED.DAT", kIngred}, {"LUNCH.MMX", kMix}, {"PRICELOG.CSV", "a,b\n"}, {"SETUP.DAT", std::string(54, '\0')}};
    const std::string archive = written(files);
    std::vector<KitchenFileBytes> back;
    std::vector<std::string> faults;
    ASSERT_TRUE(readKitchenArchive(archive, back, faults)) << (faults.empty() ? "" : faults[0]);
    // With equal counts and four different names, finding each name below also proves that no
    // extra file came back.
    ASSERT_EQ(back.size(), files.size());
    for (const auto& f : files) {
        auto it = std::find_if(back.begin(), back.end(), [&](const KitchenFileBytes& b) { return b.name == f.name; });
        ASSERT_NE(it, back.end()) << f.name;
        EXPECT_EQ(it->bytes, f.bytes) << f.name;
    }
    // A failed write stops the archive and says so.
    std::string error;
    EXPECT_FALSE(writeKitchenArchive(files, 1799000000, [&](std::string_view) { return false; }, error));
    EXPECT_EQ(error, "the archive could not be written");
}

// Every way an archive is no sound backup, each named.
TEST(KitchenArchive, DamagedOrForeignArchivesAreRefused) {
    // This manifest fits the good archive. Cases that reuse it change only the entries beside it,
    // so the fault comes from that one difference.
    const std::string manifest = kHead + line("INGRED.DAT", kIngred) + line("LUNCH.MMX", kMix);
    const std::string good = tarOf({{"MANIFEST", manifest}, {"INGRED.DAT", kIngred}, {"LUNCH.MMX", kMix}});
    std::string flipped = good;
    // Flips a single bit and keeps the length, so the damage has to be noticed from the contents.
    flipped[flipped.size() / 2] ^= 0x40;
    // The faults are the complete list expected, in order. In the cases with an unfit name or a
    // broken record length, size and hash do match the MANIFEST, so only the rule under test can
    // refuse them. The unreadable line gives two faults: as it is not understood, INGRED.DAT also
    // counts as not listed.
    const struct {
        const char* what;
        std::string archive;
        std::vector<std::string> faults;
    } cases[] = {
        {"not an archive", "INGRED.DAT\n", {"it is not a gzip-compressed tar archive"}},
        {"cut short", good.substr(0, good.size() / 2), {"it is damaged or cut short"}},
        {"a byte changed", flipped, {"it is damaged or cut short"}},
        {"no manifest", tarOf({{"INGRED.DAT", kIngred}}), {"it holds no MANIFEST: this is no kitchen backup"}},
        {"someone else's manifest", tarOf({{"MANIFEST", "files: INGRED.DAT\n"}, {"INGRED.DAT", kIngred}}),
         {"its MANIFEST is not a ZARVO II manifest: this is no kitchen backup"}},
        {"a file missing", tarOf({{"MANIFEST", manifest}, {"INGRED.DAT", kIngred}}),
         {"LUNCH.MMX is in the MANIFEST but not in the archive"}},
        {"a file changed",
         tarOf({{"MANIFEST", manifest}, {"INGRED.DAT", std::string(514, 'x')}, {"LUNCH.MMX", kMix}}),
         {"INGRED.DAT does not match its SHA-256 in the MANIFEST"}},
        {"a file cut",
         tarOf({{"MANIFEST", manifest}, {"INGRED.DAT", kIngred.substr(0, 257)}, {"LUNCH.MMX", kMix}}),
         {"INGRED.DAT holds 257 bytes; the MANIFEST says 514"}},
        {"a file the manifest leaves out",
         tarOf({{"MANIFEST", kHead + line("INGRED.DAT", kIngred)}, {"INGRED.DAT", kIngred}, {"LUNCH.MMX", kMix}}),
         {"LUNCH.MMX is in the archive but not in its MANIFEST"}},
        {"no kitchen file",
         tarOf({{"MANIFEST", kHead + line("notes.txt", "hi")}, {"notes.txt", "hi"}}),
         {"notes.txt is no kitchen file: this is no kitchen backup"}},
        {"a path",
         tarOf({{"MANIFEST", kHead + line("etc/INGRED.DAT", kIngred)}, {"etc/INGRED.DAT", kIngred}}),
         {"etc/INGRED.DAT is no kitchen file: this is no kitchen backup"}},
        {"records not whole",
         tarOf({{"MANIFEST", kHead + line("MENU.DAT", "abc")}, {"MENU.DAT", "abc"}}),
         {"MENU.DAT is not a whole number of 581-byte records"}},
        {"a manifest line unreadable",
         tarOf({{"MANIFEST", kHead + "INGRED.DAT 514\n"}, {"INGRED.DAT", kIngred}}),
         {"MANIFEST line 2 is not \"name, size, SHA-256\"", "INGRED.DAT is in the archive but not in its MANIFEST"}},
    };
    for (const auto& c : cases) {
        std::vector<KitchenFileBytes> files;
        std::vector<std::string> faults;
        EXPECT_FALSE(readKitchenArchive(c.archive, files, faults)) << c.what;
        // Even when some entries were sound, a refused archive hands back no files, so a caller
        // cannot restore a part of it.
        EXPECT_TRUE(files.empty()) << c.what;
        EXPECT_EQ(faults, c.faults) << c.what;
    }
}
