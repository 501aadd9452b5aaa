// zarvo backup and zarvo restore: the kitchen's files into one archive and
// back (storage/kitchenarchive.h).
#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

#include "app/clicmds.h"
#include "app/clifiles.h"
#include "console/platform/files.h"
#include "storage/kitchenarchive.h"
#include "storage/kitchenfiles.h"
#include "storage/kitchenlock.h"
#include "storage/randomio.h"

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "zarvo-20270104-213000<suffix>.tar.gz", or with "-2", "-3" ... before the
// extension when a file of that name is there already: a backup never
// replaces another.
std::string freeArchiveName(Files& files, std::time_t when, const std::string& suffix) {
    const std::string base = "zarvo-" + timeText(when, "%Y%m%d-%H%M%S") + suffix;
    std::string name = base + ".tar.gz";
    for (int n = 2; nameTaken(files, name); ++n) name = base + "-" + std::to_string(n) + ".tar.gz";
    return name;
}

std::string bytesText(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// What a restore does to one file.
enum class Change { Unchanged, Replaced, Added, Removed };

struct FileChange {
    std::string name;   // as the kitchen will name it
    Change change = Change::Unchanged;
    const std::string* now = nullptr;  // the kitchen's bytes, when it has the file
    const std::string* then = nullptr; // the archive's, when it holds the file
};

std::vector<FileChange> changesOf(const std::vector<KitchenFileBytes>& current,
                                  const std::vector<KitchenFileBytes>& archived) {
    std::map<std::string, const KitchenFileBytes*> here;
    for (const auto& f : current) here[upper(f.name)] = &f;
    std::vector<FileChange> out;
    for (const auto& a : archived) {
        FileChange c{a.name, Change::Added, nullptr, &a.bytes};
        auto h = here.find(upper(a.name));
        if (h != here.end()) {
            c.now = &h->second->bytes;
            c.change = *c.now == a.bytes ? Change::Unchanged : Change::Replaced;
            here.erase(h);
        }
        out.push_back(c);
    }
    for (const auto& [key, f] : here) out.push_back({f->name, Change::Removed, &f->bytes, nullptr});
    std::sort(out.begin(), out.end(), [](const FileChange& a, const FileChange& b) { return a.name < b.name; });
    return out;
}

std::string changeLine(const FileChange& c, bool dryRun) {
    std::string name = c.name;
    name.resize(std::max<size_t>(name.size(), 14), ' ');
    const std::string would = dryRun ? "would be " : "";
    switch (c.change) {
    case Change::Unchanged: return "  " + name + " unchanged\n";
    case Change::Replaced:
        return "  " + name + " " + would + "replaced: " + bytesText(c.now->size()) + " by the backup's " +
               std::to_string(c.then->size()) + "\n";
    case Change::Added: return "  " + name + " " + would + "added: " + bytesText(c.then->size()) + "\n";
    case Change::Removed:
        return "  " + name + " " + would + "removed: it is not in the backup (" + bytesText(c.now->size()) + ")\n";
    }
    return {};
}

// The name a new file is made under before it takes its place.
std::string stagedName(const FileChange& c) { return c.name + ".restore"; }

// Puts back what the changes up to `done` did, from the bytes kept; false
// when one could not be put back.
bool undo(Files& files, const std::vector<FileChange>& changes, size_t done) {
    bool ok = true;
    for (size_t i = 0; i < done; ++i) {
        const FileChange& c = changes[i];
        if (c.change == Change::Unchanged) continue;
        // A file the failed step never reached is as it was already.
        std::string bytes;
        const bool there = nameTaken(files, c.name);
        if (!c.now && !there) continue;
        if (c.now && there && readWholeFile(files, c.name, bytes) && bytes == *c.now) continue;
        if (c.now) ok = replaceFile(files, c.name, c.now->data(), int64_t(c.now->size())) && ok;
        else ok = deleteFile(files, c.name) && ok;
    }
    return ok;
}

// Every new file is first made whole beside its place; only then does each
// take its place, one rename each. A failure before the renames leaves the
// kitchen as it was; one among them puts back the files already replaced
// (putBack false: not all of them could be).
bool replaceKitchenFiles(Files& files, const std::vector<FileChange>& changes, std::string& error,
                         bool& putBack) {
    putBack = true;
    DataPass changing(files, true);
    size_t staged = 0;
    for (; staged < changes.size(); ++staged) {
        const FileChange& c = changes[staged];
        if (c.change != Change::Replaced && c.change != Change::Added) continue;
        if (!replaceFile(files, stagedName(c), c.then->data(), int64_t(c.then->size()))) {
            error = stagedName(c) + " could not be written";
            break;
        }
    }
    if (staged < changes.size()) {
        for (size_t i = 0; i <= staged && i < changes.size(); ++i)
            if (changes[i].then) deleteFile(files, stagedName(changes[i]));
        return false;
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        const FileChange& c = changes[i];
        bool ok = true;
        if (c.change == Change::Replaced || c.change == Change::Added)
            ok = renameFile(files, stagedName(c), c.name);
        else if (c.change == Change::Removed) ok = deleteFile(files, c.name);
        if (ok) continue;
        error = c.name + " could not be " + (c.change == Change::Removed ? "removed" : "replaced");
        // The file that failed is put back too: its rename may have been
        // made, and only its reaching the disk failed.
        putBack = undo(files, changes, i + 1);
        for (size_t j = i; j < changes.size(); ++j)
            if (changes[j].then) deleteFile(files, stagedName(changes[j]));
        return false;
    }
    return true;
}

// The archive of the kitchen's files written to a new file of its own
// through the file services: complete and on disk, or not there at all.
bool writeArchiveFile(Files& files, const std::string& name,
                      const std::vector<KitchenFileBytes>& contents, std::time_t when,
                      std::string& error) {
    FileReplacement r;
    if (!beginReplace(files, r, name)) {
        error = name + " could not be written";
        return false;
    }
    bool ok = writeKitchenArchive(
        contents, when, [&](std::string_view b) { return appendReplace(files, r, b); }, error);
    if (!ok) {
        abandonReplace(files, r);
        return false;
    }
    if (!commitReplace(files, r)) {
        // Moved into place but not known to be on disk: no backup to count on.
        deleteFile(files, name);
        error = name + " could not be written";
        return false;
    }
    return true;
}

} // namespace

std::string defaultBackupName(Files& files) { return freeArchiveName(files, std::time(nullptr), ""); }

int backupKitchen(Files& files, const std::string& shownAs, Output& out, std::vector<std::string>& said) {
    std::vector<KitchenFileBytes> contents;
    std::string error;
    if (!readKitchen(files, contents, error)) {
        said.push_back(error + "; no backup made");
        return 1;
    }
    if (!writeKitchenArchive(contents, std::time(nullptr), [&](std::string_view b) {
            out.put(b);
            return !out.failed;
        }, error)) {
        said.push_back(error + "; no backup made");
        return 1;
    }
    size_t bytes = 0;
    for (const auto& f : contents) bytes += f.bytes.size();
    said.push_back(std::to_string(contents.size()) +
                   (contents.size() == 1 ? " kitchen file" : " kitchen files") + " (" +
                   bytesText(bytes) + ") backed up in " + shownAs);
    return 0;
}

int restoreKitchen(Files& files, const RestoreRequest& r, Output& out, std::vector<std::string>& said) {
    std::string archive;
    if (!fileExists(files, r.file) || !readWholeFile(files, r.file, archive)) {
        said.push_back(r.file + ": cannot be read; nothing restored");
        return 1;
    }
    std::vector<KitchenFileBytes> archived;
    std::vector<std::string> faults;
    if (!readKitchenArchive(archive, archived, faults)) {
        for (const auto& f : faults) said.push_back(r.file + ": " + f);
        said.push_back(r.file + ": nothing restored");
        return 1;
    }
    archive.clear();
    CommandKitchen kitchen(files, r.kitchen);
    std::string error;
    if (!r.dryRun && !takeKitchen(files, kitchen.lock(), "zarvo restore", error)) {
        said.push_back(error + "; nothing restored");
        return 3;
    }
    // Read once the kitchen is ours: nothing changes it from here on.
    std::vector<KitchenFileBytes> current;
    if (!readKitchen(files, current, error)) {
        said.push_back(error + "; nothing restored");
        return 1;
    }
    const std::vector<FileChange> changes = changesOf(current, archived);
    const bool any = std::any_of(changes.begin(), changes.end(),
                                 [](const FileChange& c) { return c.change != Change::Unchanged; });
    out.put("Backup " + r.file + (r.dryRun ? ", what a restore would do:\n" : ":\n"));
    for (const FileChange& c : changes) out.put(changeLine(c, r.dryRun));
    if (!any) {
        out.put("The kitchen already holds what the backup holds; nothing to restore.\n");
        return 0;
    }
    if (r.dryRun) return 0;

    const std::time_t now = std::time(nullptr);
    const std::string before = freeArchiveName(files, now, "-before-restore");
    if (!writeArchiveFile(files, before, current, now, error)) {
        said.push_back(error + ": the kitchen's files could not be backed up first; nothing restored");
        return 1;
    }
    bool putBack = true;
    if (!replaceKitchenFiles(files, changes, error, putBack)) {
        if (!putBack) {
            said.push_back(error + "; the restore stopped half way and not every file could be put back: restore " +
                           before + " to have them as they were");
            return 1;
        }
        // Nothing changed, so the archive of the files as they were is
        // the kitchen itself once more.
        deleteFile(files, before);
        said.push_back(error + "; nothing restored: every kitchen file is as it was");
        return 1;
    }
    out.put("Restored. The files as they were are in " + before + ".\n");
    return 0;
}
