// Every save of every data file, run again and again with its n-th write,
// sync or rename failing (n = 1, 2, ... until the save meets no fault): each
// failed run says the change was not saved, never that it was, and leaves
// the kitchen's files as they were, with no temporary file beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ingredients/fixtures.h"
#include "menumix/mixfix.h"
#include "support/caughtrun.h"
#include "support/frames.h"
#include "support/harness.h"

namespace {

using Call = FaultyFileSystem::Call;
using Script = std::function<void(HeadlessBackend&)>;

std::set<std::string> namesHere() {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.insert(e.path().filename().string());
    return names;
}

std::map<std::string, std::string> kitchenBytes(const TempDir& dir) {
    std::map<std::string, std::string> bytes;
    for (const std::string& n : namesHere()) bytes[n] = dir.read(n);
    return bytes;
}

// Four ingredients and menu items, a recipe, a mix, the settings, an old
// export and an old price history.
void seed(const TempDir& dir) {
    writeKitchen(dir, {{"Chili", "Soups", 4.50, 1.234},
                       {"Cobbler", "Dessert", 6.00, 1.10},
                       {"Pie", "Dessert", 5.25, 0.875},
                       {"Burger", "Grill", 12.95, 3.4567}});
    Recipe r;
    r.descrip = "Dressing";
    r.dept = "Sauces";
    r.usedBy = "Ounce";
    r.qty = 10;
    r.yield = 95;
    r.recipNum = 1;
    r.ingrNum[0] = 1;
    r.ingrQty[0] = 2;
    const RecipeBytes rb = encodeRecord(r);
    dir.write("RECIPE.DAT", std::string(reinterpret_cast<const char*>(rb.data()), rb.size()));
    dir.write("WEEK.MMX", mixBytes({{"Chili", 10, 1}, {"Pie", 2, 3}}));
    std::string setup(54, '\0');
    setup[0] = 12; // ingredients by description
    dir.write("SETUP.DAT", setup);
    dir.write("INGRED.TXT", "old\r\n");
    dir.write("PRICELOG.CSV", "old history\n");
}

struct Save {
    const char* what;
    const char* file;       // the file the save changes
    Script before, save;    // keys up to the save, and the save's own
    const char* failure;    // what a failed save says
    const char* success;    // what a save says when it is made ("" nothing)
};

struct Fault {
    Call kind;
    int err;
    bool shortWrite;
};

const char* faultName(const Fault& f) {
    if (f.shortWrite) return "short write";
    return FaultyFileSystem::callName(f.kind);
}

// One run of the program with a fault at the n-th call of its kind (0: none).
struct Run {
    std::map<std::string, std::string> before, after;
    std::string frames;
    bool faultMet = false;
    int calls = 0; // calls of the fault's kind made in the run
};

Run runOnce(const Save& s, const Fault& f, int n, bool withSave) {
    TempDir dir;
    seed(dir);
    Run r;
    r.before = kitchenBytes(dir);
    Headless h;
    h.hb.idleLimitMs = 100; // the run is over once it waits for keys again
    Frames frames(h);
    if (n > 0) {
        if (f.shortWrite) h.fs.shortWriteAt(n);
        else h.fs.failAt(f.kind, n, f.err);
    }
    h.hb.key(' ');
    s.before(h.hb);
    if (withSave) s.save(h.hb);
    EXPECT_FALSE(h.runProgram()) << s.what << ": the program ended";
    r.after = kitchenBytes(dir);
    r.frames = frames.all;
    r.faultMet = h.fs.faultMet();
    r.calls = h.fs.calls(f.kind);
    return r;
}

std::string changedFiles(const Run& r) {
    std::string s;
    std::set<std::string> names;
    for (const auto& [n, b] : r.before) names.insert(n);
    for (const auto& [n, b] : r.after) names.insert(n);
    for (const std::string& n : names) {
        auto a = r.before.find(n), b = r.after.find(n);
        if (a == r.before.end() || b == r.after.end() || a->second != b->second) s += n + " ";
    }
    return s;
}

// Walks the fault through the save's calls of its kind. Whatever a run
// says is what the files hold: said not saved, every file as it was (and
// no temporary beside them); otherwise the change made. The walk ends at
// the first run the fault does not reach.
void walk(const Save& s, const Fault& f) {
    const std::string what = std::string(s.what) + ", " + faultName(f);
    // The calls made before the save are not the save's.
    const int first = runOnce(s, f, 0, false).calls + 1;
    int refused = 0;
    for (int n = first; n < first + 50; ++n) {
        Run r = runOnce(s, f, n, true);
        const std::string at = what + " at call " + std::to_string(n - first + 1);
        // The lock file is the run's own, whatever happens.
        r.after.erase("ZARVO.LCK");
        const bool saidFailed = r.frames.find(s.failure) != std::string::npos;
        if (saidFailed) {
            ++refused;
            EXPECT_EQ(changedFiles(r), "") << at;
            if (*s.success) {
                EXPECT_EQ(r.frames.find(s.success), std::string::npos) << at << ": said to be done";
            }
        } else {
            EXPECT_TRUE(r.after.count(s.file) && r.after.at(s.file) != r.before.at(s.file))
                << at << ": neither made nor said to be not made";
            if (*s.success) {
                EXPECT_NE(r.frames.find(s.success), std::string::npos) << at;
            }
        }
        if (!r.faultMet) {
            EXPECT_FALSE(saidFailed) << what << ": refused without a fault";
            EXPECT_GE(refused, 1) << what << ": no such call can make the save fail";
            return;
        }
    }
    ADD_FAILURE() << what << ": the save never went through";
}

// A record rewritten in place needs no room: a disk that fills up cuts
// short only a record that is added.
const std::vector<Fault> kRecordFaults = {{Call::Write, ENOSPC, false}, {Call::Sync, EIO, false}};
const std::vector<Fault> kAddedRecordFaults = {
    {Call::Write, ENOSPC, false}, {Call::Write, EIO, true}, {Call::Sync, EIO, false}};
const std::vector<Fault> kReplaceFaults = {{Call::Write, ENOSPC, false},
                                           {Call::Write, EIO, true},
                                           {Call::Sync, EIO, false},
                                           {Call::Rename, EACCES, false}};

void section(HeadlessBackend& hb, char choice) { hb.type(std::string(1, choice)).key(kKeyHome); }

} // namespace

TEST(FaultWalk, EverySaveOfARecordFileKeepsTheOldRecord) {
    const Save saves[] = {
        {"an ingredient", "INGRED.DAT", [](HeadlessBackend& hb) { section(hb, '1'); },
         [](HeadlessBackend& hb) { hb.key(kKeyEnter).key(kKeyCtrlHome).type("Dill").key(kKeyF6); },
         "NOT saved", "Ingredient saved."},
        {"a price change with its history", "INGRED.DAT", [](HeadlessBackend& hb) { section(hb, '1'); },
         [](HeadlessBackend& hb) {
             hb.key(kKeyEnter).key(kKeyCtrlHome);
             for (int i = 1; i < 10; ++i) hb.key(kKeyTab);
             hb.type("24.50").key(kKeyTab).key(kKeyF6);
         },
         "NOT saved", "Ingredient saved."},
        {"a recipe's form", "RECIPE.DAT", [](HeadlessBackend& hb) { section(hb, '2'); },
         [](HeadlessBackend& hb) { hb.key(kKeyEnter).key(kKeyF7).type("Vinaigrette").key(kKeyF6); },
         "NOT saved", ""},
        {"a recipe line's quantity", "RECIPE.DAT", [](HeadlessBackend& hb) { section(hb, '2'); },
         [](HeadlessBackend& hb) { hb.key(kKeyEnter).key(kKeyEnter).type("9").key(kKeyF6); },
         "NOT saved", ""},
        {"a menu item's form", "MENU.DAT", [](HeadlessBackend& hb) { section(hb, '3'); },
         [](HeadlessBackend& hb) { hb.key(kKeyEnter).key(kKeyF7).type("X").key(kKeyF6); },
         "NOT saved", ""},
    };
    for (const Save& s : saves)
        for (const Fault& f : kRecordFaults) walk(s, f);
    const Save added{"a new ingredient", "INGRED.DAT", [](HeadlessBackend& hb) { section(hb, '1'); },
                     [](HeadlessBackend& hb) { hb.key(kKeyF3).key(kKeyCtrlHome).type("Dill").key(kKeyF6); },
                     "NOT saved", "Ingredient saved."};
    for (const Fault& f : kAddedRecordFaults) walk(added, f);
}

TEST(FaultWalk, EveryFileReplacedWholeKeepsItsOldBytes) {
    const Save saves[] = {
        {"the sort order", "SETUP.DAT", [](HeadlessBackend& hb) { section(hb, '1'); },
         [](HeadlessBackend& hb) { hb.key(kKeyF2).key(kKeyDown).key(kKeyEnter); },
         "sort order could not be saved", ""},
        {"the ingredient export", "INGRED.TXT", [](HeadlessBackend& hb) { section(hb, '1'); },
         [](HeadlessBackend& hb) { hb.key(kKeyF8).type("y"); }, "INGRED.TXT could not be written",
         "Ingredients were written"},
        {"a mix", "WEEK.MMX", [](HeadlessBackend& hb) { hb.type("4").key(kKeyEnter); },
         [](HeadlessBackend& hb) { hb.key(kKeyF4).type("y"); }, "could not be saved", ""},
    };
    for (const Save& s : saves)
        for (const Fault& f : kReplaceFaults) walk(s, f);
}

// The command line's -o: the output replaces FILE only once it is whole,
// though it is written as it is made.
TEST(FaultWalk, ACommandsOutputFileIsWholeOrAsItWas) {
    struct Run {
        std::vector<std::string> args;
        const char* starts; // the whole output's first bytes
        bool manyPlates;    // a menu of 300, for an output of many writes
    };
    const Run runs[] = {{{"export", "ingredients", "-o", "out.csv"}, "\"Number\",\"Description\"", false},
                        {{"report", "menu", "-o", "out.csv"}, "<!DOCTYPE html>", true}};
    std::vector<KitchenItem> many;
    for (int i = 1; i <= 300; ++i)
        many.push_back({"Plate " + std::to_string(i), "Grill", 5.0 + i % 17, 0.5 + i % 7});
    for (const Run& r : runs) {
        for (const Fault& f : kReplaceFaults) {
            const std::string what = r.args[0] + " " + r.args[1] + ", " + faultName(f);
            // Only the output is written, synced and renamed: the walk starts at
            // the first call.
            int failed = 0;
            for (int n = 1;; ++n) {
                ASSERT_LT(n, 50) << what << ": the command never went through";
                TempDir dir;
                seed(dir);
                if (r.manyPlates) writeKitchen(dir, many);
                dir.write("out.csv", "old");
                const std::set<std::string> before = namesHere();
                Disk disk;
                if (f.shortWrite) disk.fs.shortWriteAt(n);
                else disk.fs.failAt(f.kind, n, f.err);
                const CaughtRun s = runCommandCaught(disk.files, r.args);
                if (!disk.fs.faultMet()) {
                    EXPECT_GE(failed, 1) << what;
                    // The page of many plates goes out in several writes.
                    if (r.manyPlates && f.kind == Call::Write) {
                        EXPECT_GE(failed, 3) << what;
                    }
                    EXPECT_EQ(s.status, 0) << what << s.err;
                    EXPECT_EQ(dir.read("out.csv").rfind(r.starts, 0), 0u) << what;
                    break;
                }
                ++failed;
                EXPECT_EQ(s.status, 1) << what << " at " << n;
                EXPECT_NE(s.err.find("out.csv: cannot be written"), std::string::npos) << what << " at " << n << s.err;
                EXPECT_EQ(dir.read("out.csv"), "old") << what << " at " << n;
                EXPECT_EQ(namesHere(), before) << what << " at " << n << ": a temporary was left";
            }
        }
    }
}

// The imports: a failed write, sync or rename leaves every file as it was
// (INGRED.DAT and PRICELOG.CSV together), says nothing was imported and
// leaves no temporary; a run the fault does not reach makes the change.
TEST(FaultWalk, AnImportChangesItsFilesTogetherOrNotAtAll) {
    struct Import {
        const char* what;
        std::vector<std::string> args;
        std::vector<const char*> changes; // the files a whole run changes
    };
    const Import imports[] = {
        {"import prices", {"import", "prices", "prices.csv", "--date", "2026-03-16"}, {"INGRED.DAT", "PRICELOG.CSV"}},
        {"import sales", {"import", "sales", "till.csv", "--mix", "WEEK.MMX"}, {"WEEK.MMX"}},
    };
    std::vector<Fault> faults = kReplaceFaults;
    faults.push_back({Call::Write, EIO, false}); // the history's append
    for (const Import& im : imports) {
        for (const Fault& f : faults) {
            const std::string what = std::string(im.what) + ", " + faultName(f);
            int failed = 0;
            for (int n = 1;; ++n) {
                ASSERT_LT(n, 60) << what << ": the import never went through";
                TempDir dir;
                seed(dir);
                dir.write("prices.csv", "number,price\n1,33.00\n3,12.00\n");
                dir.write("till.csv", "Item,Sold\nChili,14\nBurger,3\n");
                const auto before = kitchenBytes(dir);
                Disk disk;
                if (f.shortWrite) disk.fs.shortWriteAt(n);
                else disk.fs.failAt(f.kind, n, f.err);
                std::vector<std::string> args = im.args;
                if (std::string(im.what) == "import sales") {
                    args.insert(args.end(), {"--column", "description=Item", "--column", "quantity=Sold"});
                }
                const CaughtRun s = runCommandCaught(disk.files, args);
                auto after = kitchenBytes(dir);
                after.erase("ZARVO.LCK");
                auto was = before;
                const std::string at = what + " at call " + std::to_string(n);
                if (!disk.fs.faultMet()) {
                    EXPECT_GE(failed, 1) << what << ": no such call can make the import fail";
                    EXPECT_EQ(s.status, 0) << at << s.err;
                    for (const char* name : im.changes) EXPECT_NE(after[name], was[name]) << at << " " << name;
                    break;
                }
                if (s.err.find("nothing imported") == std::string::npos) {
                    // Made, whatever came after it (a report that could not
                    // be written says so of itself).
                    for (const char* name : im.changes) EXPECT_NE(after[name], was[name]) << at << " " << name << s.err;
                    EXPECT_TRUE(s.status == 0 || s.err.find("standard output cannot be written") != std::string::npos)
                        << at << s.err;
                    continue;
                }
                ++failed;
                EXPECT_EQ(s.status, 1) << at;
                EXPECT_EQ(after, was) << at << ": a file changed or a temporary was left";
            }
        }
    }
}
