// One writer at a time: ZARVO.LCK in the kitchen directory.
//
// The file is locked with open file description locks (console's lockRange:
// they work on local disks and NFS, belong to one open of the file, and the
// system drops them when the process dies, so a killed copy never leaves the
// kitchen locked). Two bytes of it are locks; what the file holds is only
// for people:
//
//   byte 0  the kitchen. Locked exclusively, without waiting, by whoever may
//           change the kitchen's files: the full-screen program for its
//           whole run, a command that writes (an import, a restore) for its
//           own. The holder writes who it is into the file (process, user,
//           host, since when, what it is), so that others can name it; a
//           copy that finds the byte taken reads that and does not write.
//   byte 1  the data. Every change of a data file (a record written, a file
//           replaced, appended to, cut or deleted) holds it exclusively while
//           it is made; every read of a data file shares it, and a pass that
//           must see one moment of the whole kitchen (a backup, a check)
//           shares it from its first read to its last. Only byte 0's holder
//           ever takes byte 1 exclusively, so waiting on it never deadlocks.
//
// The file is never replaced, renamed or deleted: the locks live on it.
// A missing ZARVO.LCK means no one holds the kitchen; the first holder
// makes it. A reading command that finds none reads without locks.
#pragma once
#include <string>
#include <string_view>

struct Files;

inline constexpr std::string_view kLockFile = "ZARVO.LCK";

// Who holds the kitchen, as the holder wrote it.
struct KitchenHolder {
    std::string pid, user, host, since, what;
};

struct KitchenLock {
    int handle = -1;  // ZARVO.LCK; -1 when it is not open
    bool held = false; // byte 0 is ours
};

enum class KitchenTake {
    Held,      // ours until releaseKitchen
    InUse,     // another holds it; holder says who
    Unlocked,  // the directory keeps no locks (or ZARVO.LCK cannot be made):
               // the files are used as they were before there were locks
};

// Takes the kitchen without waiting and guards every data-file change and
// read with the data lock. what: how others will name the holder ("the
// full-screen program", "zarvo restore"); now: the local time to show.
// On InUse the lock file stays open for reading (the guard shares the data
// lock) and holder is filled in.
KitchenTake takeKitchen(Files& files, KitchenLock& lock, std::string_view what, std::string_view now,
                        KitchenHolder& holder);
// For a run that only reads: the data lock shared for every read, when the
// kitchen has a lock file. True when one is open.
bool shareKitchen(Files& files, KitchenLock& lock);
// Lets go of both locks and closes the file; a holder first clears what it
// wrote there.
void releaseKitchen(Files& files, KitchenLock& lock);

// The holder as a sentence part: "the full-screen program (process 4711 of
// anna on pass, since 2027-01-04 21:30)".
std::string holderText(const KitchenHolder& h);

// A pass over the kitchen's files that must see one moment: the data lock
// shared (or exclusive, for a series of changes) for the object's life.
struct DataPass {
    explicit DataPass(Files& files, bool exclusive = false);
    ~DataPass();
    DataPass(const DataPass&) = delete;
    DataPass& operator=(const DataPass&) = delete;
    Files& files;
    bool exclusive;
};
