// Where a command's output goes: standard output, or -o FILE. A file is
// written to a temporary beside it and renamed over it once complete, with
// the permission bits of the file it replaces; a device or pipe is written
// straight. Whatever ends the run - a failure, exit, or a signal that ends
// the program (interrupt, terminate, hang-up, broken pipe) - removes the
// temporary, and such a signal still ends the program as it would have.
#pragma once
#include <string>

#include "app/clicmds.h"

// What -o FILE writes: the file a link names, not the link.
std::string outputTarget(const std::string& path);

struct Destination {
    std::string path; // empty: standard output
    std::string temp;
    bool straight = false;
    std::string error; // after a failure: what to tell the user

    bool open(FileSystem& fs, Output& out);
    // keep: the output is wanted (false on a fatal problem). False when
    // wanted output could not be written whole.
    bool close(FileSystem& fs, Output& out, bool keep);
};
