// Test harness: a temporary working directory and the headless backend.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/zarvo.h"
#include "catalog/context.h"
#include "catalog/memory.h"
#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "console/platform/printer.h"
#include "storage/settings.h"
#include "support/faultyfs.h"

// How many times what stands in s, overlaps counted.
inline size_t occurrences(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// Makes a fresh directory, enters it, and removes it afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Whole file contents ("" when missing).
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_, old_;
};

// No file may grow past this many bytes for the life of the object: writes
// beyond it are cut short and then fail, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    long oldCur_, oldMax_;
    void (*oldHandler_)(int);
};

// Runs f in a forked child, which ends with f's result; returns that exit
// status, or 128 + the signal that ended the child.
int runInChild(const std::function<int()>& f);

// In a child: the signal's default action and a file-size limit, as a
// shell's "ulimit -f" leaves them for the program it starts.
void limitFileSizeAsAShellWould(long bytes);

// What a run of the program has, for one test: the scripted backend and the
// console on it, the files on a file system that fails when told to, the
// printer ports, the settings and what the catalogues keep between visits.
class Headless {
public:
    HeadlessBackend hb;
    Console con{hb};
    FaultyFileSystem fs;
    Files files{fs};
    PrinterPorts printers{con, fs};
    Settings settings;
    CatalogMemory kept;
    // What runProgram runs on; tests may set its free-memory figure.
    Platform platform{con, printers, files, {}, {}};
    Headless();
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;
    // What a catalogue screen is run with.
    CatalogContext ctx(const ScreenColors& colors = ScreenColors{}, int displayMode = 0) {
        return CatalogContext{con, printers, files, settings, kept, colors, displayMode};
    }
    // Runs f; returns true when it finished, false when it was still waiting
    // for input when the script ran out.
    bool run(const std::function<void()>& f);
    // Runs the whole program with these arguments (argv[0] is added).
    bool runProgram(const std::vector<std::string>& args = {}, int* exitCode = nullptr);

    // Screen reading (rows and columns from 1), from the console's grid.
    std::string rowText(int row) const;
    std::string text(int row, int col, int len) const;
    int attr(int row, int col) const { return cellAt(con, row, col).attr; }
    unsigned char ch(int row, int col) const { return cellAt(con, row, col).ch; }
    // The whole screen as 25 lines, for failure messages.
    std::string dump() const;
};

// The files of a test that needs no screen: a file system that fails when
// told to, and the settings read from it.
struct Disk {
    FaultyFileSystem fs;
    Files files{fs};
    Settings settings;
};
