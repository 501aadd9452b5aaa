// The files a kitchen keeps in its directory: what a backup holds, a
// restore puts back and a check reads. ZARVO.LCK is not among them (it only
// holds locks), nor are printer files or a command's -o output.
#pragma once
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Files;

struct KitchenFileKind {
    std::string_view pattern; // a name, or "*.MMX"
    int recordLength;         // 0: no records (text)
};

std::span<const KitchenFileKind> kitchenFileKinds();
// The kind a name is, letter case ignored; nullptr for no kitchen file (a
// name with a directory part is none).
const KitchenFileKind* kitchenFileKind(std::string_view name);
// The kitchen files in the current directory, names as they are there, in
// the order of the table and, within a pattern, by name.
std::vector<std::string> kitchenFilesHere(Files& files);

// A time as text by a strftime format: in the lock file, archive names and
// manifests. A time_t is taken as local time.
std::string timeText(const std::tm& local, const char* format);
std::string timeText(std::time_t when, const char* format);
