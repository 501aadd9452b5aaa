/*
 * Takes, shares and gives up the kitchen through one handle on the lock file, kept in the caller's
 * KitchenLock. takeKitchen tries byte 0: the winner writes who it is into the file, and a loser
 * reads that text back for holderText to put into words. In both cases, and in shareKitchen, the
 * handle then goes to guardDataWith and stays open until releaseKitchen detaches the guard. A
 * DataPass holds the guard for as long as it lives.
 */
#include "storage/kitchenlock.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "console/platform/files.h"

namespace {

constexpr int64_t kKitchenByte = 0, kDataByte = 1;

std::string userName() {
    if (const passwd* pw = getpwuid(geteuid())) return pw->pw_name;
    const char* u = std::getenv("USER");
    return u ? u : "?";
}

std::string hostName() {
    char buf[256] = {};
    return gethostname(buf, sizeof buf - 1) == 0 ? buf : "?";
}

// One "word value" line per field, as the file shows it to anyone who
// looks at it.
std::string holderLines(std::string_view what, std::string_view now) {
    return "process " + std::to_string(getpid()) + "\nuser " + userName() + "\nhost " + hostName() +
           "\nsince " + std::string(now) + "\nwhat " + std::string(what) + "\n";
}

// Splits each line at its first blank, so a value keeps any later ones: "since 2027-01-04 21:30"
// gives "2027-01-04 21:30". Lines without a blank and unknown words are skipped, and an empty or
// unreadable file leaves every field empty.
KitchenHolder readHolder(Files& files, int handle) {
    KitchenHolder h;
    std::vector<char> buf(4096);
    int n = readDirect(files, handle, buf.data(), 0, int(buf.size()));
    std::string_view text(buf.data(), size_t(n > 0 ? n : 0));
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        size_t blank = line.find(' ');
        if (blank == std::string_view::npos) continue;
        std::string_view key = line.substr(0, blank);
        std::string value(line.substr(blank + 1));
        if (key == "process") h.pid = value;
        else if (key == "user") h.user = value;
        else if (key == "host") h.host = value;
        else if (key == "since") h.since = value;
        else if (key == "what") h.what = value;
    }
    return h;
}

} // namespace

KitchenTake takeKitchen(Files& files, KitchenLock& lock, std::string_view what, std::string_view now,
                        KitchenHolder& holder) {
    releaseKitchen(files, lock);
    lock.handle = openFile(files, kLockFile);
    if (lock.handle < 0) return KitchenTake::Unlocked;
    switch (lockRange(files, lock.handle, kKitchenByte, 1, RangeLock::Exclusive, false)) {
    case LockResult::Taken: {
        lock.held = true;
        const std::string lines = holderLines(what, now);
        // Cut first: a short text written over a longer one would leave the old end standing. The
        // new text goes in as record 1 of its own length, so it starts at the first byte.
        truncateFile(files, lock.handle, 0);
        writeRecord(files, lock.handle, lines.data(), 1, int(lines.size()));
        guardDataWith(files, lock.handle, kDataByte, 1);
        return KitchenTake::Held;
    }
    case LockResult::Busy:
        // The holder locks the byte before it writes its lines, so this read may find none yet;
        // holderText has words for that.
        holder = readHolder(files, lock.handle);
        guardDataWith(files, lock.handle, kDataByte, 1);
        return KitchenTake::InUse;
    case LockResult::Unsupported: break;
    }
    closeFile(files, lock.handle);
    lock.handle = -1;
    return KitchenTake::Unlocked;
}

bool shareKitchen(Files& files, KitchenLock& lock) {
    releaseKitchen(files, lock);
    if (!fileExists(files, kLockFile)) return false;
    lock.handle = openFile(files, kLockFile);
    if (lock.handle < 0) return false;
    guardDataWith(files, lock.handle, kDataByte, 1);
    return true;
}

void releaseKitchen(Files& files, KitchenLock& lock) {
    if (lock.handle < 0) return;
    // The guard works through this handle, so it is detached before the close. The clearing below
    // also comes before the close, while byte 0 is still ours; later it could wipe a new holder's
    // lines.
    guardDataWith(files, -1, 0, 0);
    // Nobody holds it now: the file no longer names anyone.
    if (lock.held) truncateFile(files, lock.handle, 0);
    closeFile(files, lock.handle);
    lock = KitchenLock{};
}

std::string holderText(const KitchenHolder& h) {
    std::string who;
    // The separator goes in only when something already stands before it, so a missing field
    // leaves no gap: without a process the text begins with "of".
    auto add = [&who](const char* sep, const char* label, const std::string& value) {
        if (value.empty()) return;
        if (!who.empty()) who.append(sep);
        who.append(label).append(value);
    };
    add(" ", "process ", h.pid);
    add(" ", "of ", h.user);
    add(" ", "on ", h.host);
    add(", ", "since ", h.since);
    std::string s = h.what.empty() ? std::string("another copy of ZARVO") : h.what;
    if (!who.empty()) s.append(" (").append(who).append(")");
    return s;
}

DataPass::DataPass(Files& f, bool excl) : files(f), exclusive(excl) {
    holdDataGuard(files, exclusive ? RangeLock::Exclusive : RangeLock::Shared);
}

// exclusive picks the kind of hold to let go, so it must not change after construction.
DataPass::~DataPass() {
    releaseDataGuard(files, exclusive ? RangeLock::Exclusive : RangeLock::Shared);
}
