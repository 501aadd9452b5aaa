// zarvo check, backup and restore, and exit status 3, run as the built
// program on the sample kitchen: what they print and what the files hold.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <regex>
#include <set>

#include "app/clicmds.h"
#include "app/clioutput.h"
#include "clirun.h"
#include "storage/kitchenarchive.h"
#include "storage/kitchenfiles.h"
#include "storage/kitchenlock.h"
#include "support/faultyfs.h"
#include "support/fsfaults.h"
#include "support/harness.h"

using namespace clirun;

namespace {

using FileSet = std::map<std::string, std::string>;

const std::string kLogHead = "\"Time\",\"Number\",\"Description\",\"Vendor\",\"Purchase unit\",\"Old cost\","
                             "\"New cost\",\"Old cost date\",\"New cost date\",\"Source\"\n";
const std::string kLogLine = "2026-01-05T08:00:00+00:00,1,\"Tomatoes, diced\",\"Sysco\",\"Case\",28.00,29.00,"
                             "2025-12-01,2026-01-05,\"form\"\n";

// The sample kitchen, with a price history and settings.
void seedKitchen(const TempDir& dir) {
    ProcessRun r = runProcess(ZARVO_SEED, {std::string(ZARVO_SOURCE_DIR) + "/data/sample"});
    ASSERT_EQ(r.status, 0) << r.err;
    dir.write("PRICELOG.CSV", kLogHead + kLogLine);
    dir.write("SETUP.DAT", std::string(54, '\0'));
}

bool isArchive(const std::string& name) { return name.size() > 7 && name.compare(name.size() - 7, 7, ".tar.gz") == 0; }

// The kitchen's files in the directory, and the lock file when it names
// someone.
FileSet kitchen() {
    FileSet f = withoutIdleLockFile(filesOf("."));
    for (auto it = f.begin(); it != f.end();)
        it = kitchenFileKind(it->first) || it->first == "ZARVO.LCK" ? std::next(it) : f.erase(it);
    return f;
}

void putKitchen(const FileSet& files) {
    for (const auto& [name, bytes] : kitchen())
        if (!files.count(name)) std::remove(name.c_str());
    for (const auto& [name, bytes] : files) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

FileSet archived(const std::string& path) {
    std::vector<KitchenFileBytes> files;
    std::vector<std::string> faults;
    EXPECT_TRUE(readKitchenArchive(slurp(path), files, faults)) << path << (faults.empty() ? "" : ": " + faults[0]);
    FileSet m;
    for (auto& f : files) m[f.name] = std::move(f.bytes);
    return m;
}

// The kitchen changed in every file: a recipe added, a mix gone and a new
// one, other settings, a longer history, an ingredient's cost.
FileSet changedKitchen(FileSet k) {
    k["RECIPE.DAT"] += k["RECIPE.DAT"].substr(0, 514);
    k.erase("BANQUET.MMX");
    k["WEEK2.MMX"] = k["LUNCHWK.MMX"].substr(0, 66);
    k["SETUP.DAT"][0] = 12;
    k["PRICELOG.CSV"] += kLogLine;
    k["INGRED.DAT"][30] = 'Z';
    k["MENU.DAT"][3] = 'Q';
    return k;
}

// A file with the time of each price log line left out (the lines of two
// runs of an import differ only there).
std::string withoutTimes(const std::string& bytes) {
    static const std::regex time("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:+-]+,", std::regex::multiline);
    return std::regex_replace(bytes, time, ",");
}

// The archive name a backup said it wrote.
std::string backedUpIn(const ProcessRun& r) {
    std::smatch m;
    static const std::regex said("backed up in (zarvo-[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.tar\\.gz)");
    return std::regex_search(r.err, m, said) ? m[1].str() : "";
}

} // namespace

// A backup holds every kitchen file and nothing else, its MANIFEST first
// with each one's name, size and SHA-256; tar lists it.
TEST(Backup, HoldsEveryKitchenFileWithItsManifest) {
    TempDir dir;
    seedKitchen(dir);
    dir.write("notes.txt", "not the kitchen's");
    const FileSet before = kitchen();
    ProcessRun r = zarvo({"backup"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string name = backedUpIn(r);
    ASSERT_FALSE(name.empty()) << r.err;
    expectSaid(r, "7 kitchen files (");

    ProcessRun tar = runProcess("tar", {"tzf", name});
    EXPECT_EQ(tar.status, 0) << tar.err;
    EXPECT_EQ(tar.out, "MANIFEST\nINGRED.DAT\nRECIPE.DAT\nMENU.DAT\nSETUP.DAT\nBANQUET.MMX\nLUNCHWK.MMX\nPRICELOG.CSV\n");
    ProcessRun manifest = runProcess("tar", {"xzOf", name, "MANIFEST"});
    std::string lines;
    for (const char* f : {"INGRED.DAT", "RECIPE.DAT", "MENU.DAT", "SETUP.DAT", "BANQUET.MMX", "LUNCHWK.MMX", "PRICELOG.CSV"})
        lines += std::string(f) + "\t" + std::to_string(before.at(f).size()) + "\t" + sha256Hex(before.at(f)) + "\n";
    EXPECT_EQ(manifest.out.substr(manifest.out.find('\n') + 1), lines);
    FileSet held = archived(name);
    FileSet expected = before;
    expected.erase("notes.txt");
    EXPECT_EQ(held, expected);
    EXPECT_EQ(kitchen(), before); // a backup changes nothing

    // -o names the archive; "-o -" sends it to standard output.
    r = zarvo({"backup", "-o", "monday.tar.gz"});
    EXPECT_EQ(r.status, 0) << r.err;
    expectSaid(r, "backed up in monday.tar.gz");
    EXPECT_EQ(archived("monday.tar.gz"), expected);
    r = zarvo({"backup", "-o", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<KitchenFileBytes> files;
    std::vector<std::string> faults;
    EXPECT_TRUE(readKitchenArchive(r.out, files, faults));
    EXPECT_EQ(files.size(), expected.size());
    r = zarvo({"backup", "-o", "MENU.DAT"});
    EXPECT_EQ(r.status, 2);
    expectSaid(r, "MENU.DAT: -o never writes over a data file");
}

// A restore puts back every file as the archive holds it, removes the
// kitchen files it does not hold, and keeps what was there in an archive
// of its own; --dry-run only says so. check then passes.
TEST(Restore, PutsBackEveryFileAsTheArchiveHoldsIt) {
    TempDir dir;
    seedKitchen(dir);
    ASSERT_EQ(zarvo({"backup", "-o", "sound.tar.gz"}).status, 0);
    const FileSet sound = kitchen();
    const FileSet changed = changedKitchen(sound);
    putKitchen(changed);

    ProcessRun r = zarvo({"restore", "sound.tar.gz", "--dry-run"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Backup sound.tar.gz, what a restore would do:\n"
                     "  BANQUET.MMX    would be added: 231 bytes\n"
                     "  INGRED.DAT     would be replaced: 10794 bytes by the backup's 10794\n"
                     "  LUNCHWK.MMX    unchanged\n"
                     "  MENU.DAT       would be replaced: 9877 bytes by the backup's 9877\n"
                     "  PRICELOG.CSV   would be replaced: 322 bytes by the backup's 220\n"
                     "  RECIPE.DAT     would be replaced: 7710 bytes by the backup's 7196\n"
                     "  SETUP.DAT      would be replaced: 54 bytes by the backup's 54\n"
                     "  WEEK2.MMX      would be removed: it is not in the backup (66 bytes)\n");
    EXPECT_EQ(kitchen(), changed);

    r = zarvo({"restore", "sound.tar.gz"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("are in (zarvo-[0-9]{8}-[0-9]{6}-before-restore\\.tar\\.gz)\\.\n$")))
        << r.out;
    EXPECT_EQ(kitchen(), sound);
    EXPECT_EQ(archived(m[1].str()), changed);
    r = zarvo({"check"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "Sound: 7 kitchen files, 98 records, no fault.\n");
    r = zarvo({"restore", "sound.tar.gz"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("nothing to restore"), std::string::npos) << r.out;
}

// An archive that is damaged, foreign or missing is refused before
// anything is touched.
TEST(Restore, RefusesDamagedOrForeignArchives) {
    TempDir dir;
    seedKitchen(dir);
    ASSERT_EQ(zarvo({"backup", "-o", "sound.tar.gz"}).status, 0);
    const std::string sound = slurp("sound.tar.gz");
    dir.write("cut.tar.gz", sound.substr(0, sound.size() - 9));
    dir.write("notes.txt", "menu ideas\n");
    ASSERT_EQ(runProcess("tar", {"czf", "foreign.tar.gz", "notes.txt"}).status, 0);
    dir.write("text.tar.gz", "INGRED.DAT\n");
    const struct {
        const char* file;
        std::vector<std::string> said;
    } cases[] = {
        {"cut.tar.gz", {"cut.tar.gz: it is damaged or cut short", "cut.tar.gz: nothing restored"}},
        {"foreign.tar.gz", {"foreign.tar.gz: it holds no MANIFEST: this is no kitchen backup"}},
        {"text.tar.gz", {"text.tar.gz: it is not a gzip-compressed tar archive"}},
        {"none.tar.gz", {"none.tar.gz: cannot be read; nothing restored"}},
    };
    for (const auto& c : cases) expectNothingWritten({"restore", c.file}, c.said, c.file);
}

// While another holds the kitchen the commands that write refuse with
// status 3 and name it; those that read go on. Once it lets go they write.
TEST(KitchenInUse, WritingCommandsExitThreeNamingTheHolder) {
    Disk disk;
    TempDir dir;
    seedKitchen(dir);
    ASSERT_EQ(zarvo({"backup", "-o", "sound.tar.gz"}).status, 0);
    dir.write("prices.csv", "number,price\n1,33.00\n");
    dir.write("sales.csv", "number,quantity\n1,5\n");
    KitchenLock lock;
    KitchenHolder h;
    ASSERT_EQ(takeKitchen(disk.files, lock, "the full-screen program", "2027-01-04 09:30", h),
              KitchenTake::Held);
    const std::string holder = "the kitchen is in use by the full-screen program (process " +
                               std::to_string(getpid()) + " of ";
    const FileSet before = kitchen();
    const struct {
        std::vector<std::string> args;
        const char* then;
    } writing[] = {
        {{"import", "prices", "prices.csv"}, "; nothing imported"},
        {{"import", "sales", "sales.csv", "--mix", "LUNCHWK"}, "; nothing imported"},
        {{"restore", "sound.tar.gz"}, "; nothing restored"},
    };
    for (const auto& c : writing) {
        ProcessRun r = zarvo(c.args);
        EXPECT_EQ(r.status, 3) << c.args[0] << " " << r.err;
        expectSaid(r, holder);
        expectSaid(r, std::string(", since 2027-01-04 09:30)") + c.then);
        EXPECT_EQ(kitchen(), before) << c.args[1];
    }
    for (const std::vector<std::string>& args : {std::vector<std::string>{"export", "ingredients"},
                                                 {"check"}, {"backup", "-o", "held.tar.gz"},
                                                 {"import", "prices", "prices.csv", "--dry-run"}})
        EXPECT_EQ(zarvo(args).status, 0) << args[0];
    releaseKitchen(disk.files, lock);
    EXPECT_EQ(zarvo({"import", "prices", "prices.csv"}).status, 0);
}

// A backup that cannot be written leaves no archive; a restore whose
// writes or renames fail at any point leaves every kitchen file as it was,
// says so, and leaves nothing of its own behind.
TEST(Restore, FailedWritesAndRenamesKeepEveryFile) {
    TempDir dir;
    seedKitchen(dir);
    {
        FileSizeLimit limit(2000);
        expectNothingWritten({"backup", "-o", "small.tar.gz"}, {"small.tar.gz: cannot be written"}, "backup");
    }
    const FileSet sound = kitchen();
    putKitchen(changedKitchen(sound));
    ASSERT_EQ(zarvo({"backup", "-o", "changed.tar.gz"}).status, 0);
    putKitchen(sound);

    // The size limit walks the failure point through the writes: first the
    // archive of the files as they are, then the new files one by one.
    std::set<std::string> failures;
    for (long limit = 200; limit < 20000; limit += 800) {
        putKitchen(sound);
        for (const auto& [name, bytes] : filesOf("."))
            if (isArchive(name) && name.find("-before-restore") != std::string::npos) std::remove(name.c_str());
        ProcessRun r;
        {
            FileSizeLimit l(limit);
            r = zarvo({"restore", "changed.tar.gz"});
        }
        if (r.status == 0) {
            EXPECT_EQ(kitchen(), archived("changed.tar.gz")) << limit;
            break;
        }
        EXPECT_EQ(r.status, 1) << limit << r.err;
        EXPECT_EQ(kitchen(), sound) << limit << r.err;
        EXPECT_NE(r.err.find("nothing restored"), std::string::npos) << r.err;
        failures.insert(r.err.find("backed up first") != std::string::npos ? "backup" : "new file");
    }
    EXPECT_EQ(failures, (std::set<std::string>{"backup", "new file"}));

    // MENU.DAT cannot be replaced: INGRED.DAT, already replaced, is put back.
    putKitchen(sound);
    if (!setImmutable("MENU.DAT", true)) GTEST_SKIP() << "the file system keeps no immutable flag";
    ProcessRun r = zarvo({"restore", "changed.tar.gz"});
    setImmutable("MENU.DAT", false);
    EXPECT_EQ(r.status, 1);
    expectSaid(r, "MENU.DAT could not be replaced; nothing restored: every kitchen file is as it was");
    EXPECT_EQ(kitchen(), sound);
}

// Killed at any moment, a restore, a backup or an import leaves each file
// whole: as it was or as it was to become, and an archive whole or absent.
TEST(KilledRuns, LeaveEveryFileWholeOldOrNew) {
    Disk disk;
    TempDir dir;
    seedKitchen(dir);
    const FileSet sound = kitchen();
    const FileSet changed = changedKitchen(sound);
    putKitchen(changed);
    ASSERT_EQ(zarvo({"backup", "-o", "changed.tar.gz"}).status, 0);
    dir.write("prices.csv", "number,price\n1,33.00\n2,12.00\n");
    // What the import makes of the kitchen, when it runs to its end.
    putKitchen(sound);
    ASSERT_EQ(zarvo({"import", "prices", "prices.csv"}).status, 0);
    const FileSet imported = kitchen();
    struct Run {
        std::vector<std::string> args;
        const char* archive; // the archive it writes, when it writes one
    };
    const Run runs[] = {
        {{"restore", "changed.tar.gz"}, nullptr},
        {{"backup", "-o", "killed.tar.gz"}, "killed.tar.gz"},
        {{"import", "prices", "prices.csv"}, nullptr},
    };
    // How many times a run's process can be looked at before it ends by
    // itself: the kills are spread over that.
    auto looksUntilDone = [](const Started& s, long most) {
        int st = 0;
        long look = 0;
        while (look < most && waitpid(s.pid, &st, WNOHANG) == 0) {
            sched_yield();
            ++look;
        }
        return look;
    };
    constexpr int kKills = 24;
    for (const Run& run : runs) {
        putKitchen(sound);
        Started whole = startZarvo(run.args);
        const long looks = looksUntilDone(whole, 1L << 40);
        finish(whole);
        int killed = 0;
        for (int k = 0, tries = 0; k < kKills; ++k) {
            putKitchen(sound);
            std::remove("killed.tar.gz");
            Started s = startZarvo(run.args);
            // A busy machine can let a run end before its kill: the same
            // point is tried again sooner, a few times, so that most runs
            // are really cut short.
            looksUntilDone(s, (looks * k / kKills) >> tries);
            kill(s.pid, SIGKILL);
            const bool cut = finish(s).status == 128 + SIGKILL;
            killed += cut;
            tries = cut || tries == 3 ? 0 : tries + 1;
            if (tries) --k;
            for (const auto& [name, bytes] : kitchen()) {
                if (name == "ZARVO.LCK") continue; // who held it last; it holds no lock now
                const FileSet& after = run.args[0] == "import" ? imported : changed;
                const bool old = sound.count(name) && sound.at(name) == bytes;
                const bool now = after.count(name) && withoutTimes(after.at(name)) == withoutTimes(bytes);
                EXPECT_TRUE(old || now) << run.args[0] << " " << k << " " << name;
            }
            if (run.archive && fileExists(disk.files, run.archive)) {
                EXPECT_EQ(archived(run.archive), sound) << k;
            }
        }
        EXPECT_GT(killed, kKills / 2) << run.args[0];
        // Nothing a killed run held is held any longer.
        KitchenLock lock;
        KitchenHolder h;
        EXPECT_EQ(takeKitchen(disk.files, lock, "zarvo check", "now", h), KitchenTake::Held);
        releaseKitchen(disk.files, lock);
    }
}

namespace {

void patch(std::string& file, size_t at, const std::string& bytes) { file.replace(at, bytes.size(), bytes); }
std::string f64(double v) {
    std::string b(8, '\0');
    std::memcpy(b.data(), &v, 8); // the test machine is little-endian, as the files are
    return b;
}
std::string i32(int32_t v) {
    std::string b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

} // namespace

// check lists every fault of the kitchen, one line each, and changes
// nothing; a sound kitchen is said to be sound.
TEST(Check, ListsEveryFaultOneLineEach) {
    TempDir dir;
    seedKitchen(dir);
    ProcessRun r = zarvo({"check"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "Sound: 7 kitchen files, 98 records, no fault.\n");
    r = zarvo({"check", "--csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\"File\",\"Record\",\"Description\",\"Field\",\"Fault\"\n");

    FileSet k = kitchen();
    std::string& in = k["INGRED.DAT"];
    patch(in, 257 * 0 + 76, f64(1200.5));          // 1: a purchase cost past the form's range
    patch(in, 257 * 2 + 249, f64(1.5));            // 3: a stored cost its fields do not give
    in[257 * 3 + 5] = '\x1b';                       // 4: a control byte
    patch(in, 257 * 4 + 245, i32(9));              // 5: another number than its place
    patch(in, 257 * 5 + 76, f64(std::nan("")));    // 6: no number
    patch(in, 257 * 6 + 84, std::string("\x10\x00", 2)); // 7: cost date day 16, 1980
    in += "xyz";
    patch(k["RECIPE.DAT"], 274, i32(999));          // recipe 1, line 1: beyond INGRED.DAT
    patch(k["MENU.DAT"], 581 + 341, i32(0x7fff));   // menu item 2, line 1
    patch(k["LUNCHWK.MMX"], 0, "Zzzzz");
    k["SETUP.DAT"][0] = 32;
    k["PRICELOG.CSV"] += "garbage\n2026-01-05T08:00:00+00:00,1,\"Tom";
    putKitchen(k);
    const FileSet damaged = kitchen();
    r = zarvo({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "INGRED.DAT: 3 bytes after record 42 are not a whole record of 257 bytes\n"
              "INGRED.DAT record 1 \"Tomatoes, diced\" PURCCOST: 1200.5 is outside 0 to 999.9, the range its form "
              "allows\n"
              "INGRED.DAT record 3 \"Olive oil, extra virgin\" UNITCOST: is 1.5; its purchase cost, pack count, count "
              "per pack and yield give 1.50625\n"
              "INGRED.DAT record 4 \"Canol\xe2\x86\x90 oil\" ITMDESCR: holds the control byte 0x1B at character 6\n"
              "INGRED.DAT record 5 \"All-purpose flour\" INGRNUM: holds the number 9, not its place 5\n"
              "INGRED.DAT record 6 \"Granulated sugar\" PURCCOST: is no number (NaN)\n"
              "INGRED.DAT record 7 \"Brown sugar\" COSTDATE: day 16 is outside 1988-01-01 to 2065-11-17\n"
              "RECIPE.DAT record 1 \"Marinara sauce\" RIngrNum 1: names ingredient 999, beyond the end of "
              "INGRED.DAT\n"
              "MENU.DAT record 2 \"Bacon cheeseburger\" LineNum 1: names recipe 32767, beyond the end of "
              "RECIPE.DAT\n"
              "LUNCHWK.MMX entry 1 \"Zzzzzic cheeseburger\" description: differs from menu item 1's, now "
              "\"Classic cheeseburger\"\n"
              "SETUP.DAT record 1 ingredient sort order: 32 is none of 1 to 16\n"
              "PRICELOG.CSV line 3: holds no readable price change\n"
              "PRICELOG.CSV: its last line is cut short (a write that was cut off); it is passed over\n"
              "13 faults in 7 kitchen files, 98 records.\n");
    r = zarvo({"check", "--csv"});
    EXPECT_EQ(r.status, 1);
    Table t = parseCsv(r.out);
    ASSERT_EQ(t.size(), 14u);
    EXPECT_EQ(cell(t, 2, "File"), "INGRED.DAT");
    EXPECT_EQ(cell(t, 2, "Record"), "1");
    EXPECT_EQ(cell(t, 2, "Description"), "Tomatoes, diced");
    EXPECT_EQ(cell(t, 2, "Field"), "PURCCOST");
    EXPECT_EQ(cell(t, 2, "Fault"), "1200.5 is outside 0 to 999.9, the range its form allows");
    EXPECT_EQ(cell(t, 1, "Record"), ""); // a fault of the file as a whole
    EXPECT_EQ(kitchen(), damaged); // check changes nothing

    // A file that cannot be read is one of the faults.
    std::remove("MENU.DAT");
    ASSERT_EQ(mkdir("MENU.DAT", 0755), 0);
    r = zarvo({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("MENU.DAT: cannot be read\n"), std::string::npos) << r.out;
}

namespace {

// What a run leaves of its own: staged files, temporaries, archives other
// than those named.
std::vector<std::string> leftovers(const std::set<std::string>& archives) {
    std::vector<std::string> left;
    for (const auto& [name, bytes] : filesOf("."))
        if (name.find(".restore") != std::string::npos || name.find(".tmp") != std::string::npos ||
            (name.find("zarvo-") == 0 && !archives.count(name)) ||
            (name.find(".tar.gz.") != std::string::npos))
            left.push_back(name);
    return left;
}

// The names of the files that differ between two sets ("" when none do),
// so that a failure names files instead of printing them.
std::string differing(const FileSet& a, const FileSet& b) {
    std::string names;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) names += name + " ";
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) names += name + " ";
    return names;
}

struct SeamFault {
    FaultyFileSystem::Call kind;
    bool shortWrite;
};
constexpr SeamFault kSeamFaults[] = {
    {FaultyFileSystem::Write, false}, {FaultyFileSystem::Write, true}, {FaultyFileSystem::Sync, false},
    {FaultyFileSystem::Rename, false}, {FaultyFileSystem::Unlink, false},
};

void inject(FaultyFileSystem& fs, const SeamFault& f, int n) {
    if (f.shortWrite) fs.shortWriteAt(n);
    else fs.failAt(f.kind, n, f.kind == FaultyFileSystem::Write ? ENOSPC : EIO);
}

} // namespace

// Through the file-system seam every write, sync, rename and unlink of a
// restore fails in turn, one run each, until one runs through: every failed
// run says so, leaves every kitchen file as it was and nothing of its own
// (no staged file, temporary or archive of the files before).
TEST(Restore, EachFailingCallOfTheSeamKeepsEveryFile) {
    TempDir dir;
    seedKitchen(dir);
    const FileSet sound = kitchen();
    putKitchen(changedKitchen(sound));
    ASSERT_EQ(zarvo({"backup", "-o", "changed.tar.gz"}).status, 0);
    const FileSet changed = archived("changed.tar.gz");
    for (const SeamFault& f : kSeamFaults) {
        int failedRuns = 0;
        for (int n = 1;; ++n) {
            putKitchen(sound);
            for (const auto& [name, bytes] : filesOf("."))
                if (name.find("-before-restore") != std::string::npos) std::remove(name.c_str());
            Disk disk;
            inject(disk.fs, f, n);
            Output out;
            std::vector<std::string> said;
            const int status = restoreKitchen(disk.files, RestoreRequest{"changed.tar.gz", false, nullptr}, out, said);
            const std::string what = std::string(FaultyFileSystem::callName(f.kind)) + (f.shortWrite ? " short" : "") +
                                     " " + std::to_string(n);
            std::string all;
            for (const auto& s : said) all += s + "\n";
            // A call that fails where nothing hangs on it (the note of who
            // holds the kitchen) lets the restore run through.
            if (status == 0) {
                EXPECT_EQ(differing(kitchen(), changed), "") << what << "\n" << all;
                if (!disk.fs.faultMet()) break;
                continue;
            }
            ++failedRuns;
            EXPECT_EQ(status, 1) << what << "\n" << all;
            EXPECT_NE(all.find("nothing restored"), std::string::npos) << what << "\n" << all;
            EXPECT_EQ(differing(kitchen(), sound), "") << what << "\n" << all;
            EXPECT_EQ(leftovers({"changed.tar.gz"}), std::vector<std::string>{}) << what << "\n" << all;
            ASSERT_LT(n, 200) << what;
        }
        EXPECT_GT(failedRuns, 0) << FaultyFileSystem::callName(f.kind);
    }
}

// A backup whose write, sync or rename fails leaves no archive and no
// temporary, says so, and the kitchen is as it was.
TEST(Backup, EachFailingCallOfTheSeamLeavesNoArchive) {
    TempDir dir;
    seedKitchen(dir);
    const FileSet sound = kitchen();
    for (const SeamFault& f : kSeamFaults) {
        if (f.kind == FaultyFileSystem::Unlink) continue; // a backup unlinks nothing it keeps
        for (int n = 1;; ++n) {
            const std::string what = std::string(FaultyFileSystem::callName(f.kind)) + " " + std::to_string(n);
            Disk disk;
            inject(disk.fs, f, n);
            Output out;
            Destination dest;
            dest.path = "night.tar.gz";
            std::vector<std::string> said;
            bool written = dest.open(disk.fs, out);
            const int status = written ? backupKitchen(disk.files, dest.path, out, said) : 1;
            written = dest.close(disk.fs, out, status == 0) && written;
            EXPECT_EQ(differing(kitchen(), sound), "") << what;
            if (written && status == 0) {
                EXPECT_EQ(differing(archived("night.tar.gz"), sound), "") << what;
                std::remove("night.tar.gz");
                if (!disk.fs.faultMet()) break;
                continue;
            }
            EXPECT_FALSE(fileExists(disk.files, "night.tar.gz")) << what;
            EXPECT_EQ(leftovers({}), std::vector<std::string>{}) << what;
            ASSERT_LT(n, 200) << what;
        }
        std::remove("night.tar.gz");
    }
}
