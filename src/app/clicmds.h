// The commands of the command line, writing into an output and collecting
// what they found wrong with the files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Files;

class FileSystem;

// Text for standard output or a file: gathered and written in large pieces
// to descriptor fd through fs.
struct Output {
    std::string buf;
    FileSystem* fs = nullptr; // nullptr: everything stays in buf
    int fd = -1;
    bool failed = false;
    void put(std::string_view s) {
        buf += s;
        if (fs && buf.size() >= (1u << 16)) flush();
    }
    void flush();
};

// What a command found wrong: each note names the file and what is wrong.
// Fatal: nothing useful could be read.
struct Problems {
    std::vector<std::string> notes;
    bool fatal = false;
    void add(std::string note) { notes.push_back(std::move(note)); }
};

// What a command was given on the command line.
struct Invocation {
    std::vector<std::string> operands; // the words after the command's own
    // Options by long name with their values ("" for none), in the order given.
    std::vector<std::pair<std::string, std::string>> given;
    int today = 0; // today's day number
    bool has(std::string_view name) const;
    // The last value given for an option; fallback when it was not given.
    std::string value(std::string_view name, std::string fallback = {}) const;
};

void exportIngredientsCsv(Files& files, Output& out, Problems& p);
void exportRecipesCsv(Files& files, Output& out, Problems& p, bool lines);
void exportMenuCsv(Files& files, Output& out, Problems& p, bool lines);
void exportMixCsv(Files& files, const std::string& mixFile, Output& out, Problems& p);
void analyseMix(Files& files, const std::string& mixFile, bool csv, Output& out, Problems& p);
void staleIngredients(Files& files, int days, int today, bool csv, Output& out, Problems& p);
