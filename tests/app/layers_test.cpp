// The source tree's layers, as the sources' includes hold them: each folder
// uses only the folders below it; the kitchen layer only console's text and
// platform code and storage/; and the command line, with everything it
// includes, no screen, form or catalogue header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(ZARVO_SOURCE_DIR) / "src";

// The folders lowest first; one row may hold several of one layer.
const std::vector<std::vector<std::string>> kLayers = {
    {"console/text"}, {"console/platform"}, {"console/screen"}, {"storage"}, {"kitchen"}, {"forms"},
    {"catalog"},      {"ingredients", "recipes", "menuitems", "menumix"},     {"app"}};

int layerOf(const std::string& path) {
    for (size_t i = 0; i < kLayers.size(); ++i)
        for (const std::string& folder : kLayers[i])
            if (path.rfind(folder + "/", 0) == 0) return int(i);
    return -1;
}

// Every source file of src/ (as "folder/name") with the project headers it
// includes.
std::map<std::string, std::vector<std::string>> includeGraph() {
    std::map<std::string, std::vector<std::string>> graph;
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const auto& e : fs::recursive_directory_iterator(kSrc)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(e.path());
        std::vector<std::string>& to = graph[fs::relative(e.path(), kSrc).generic_string()];
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, include)) to.push_back(m[1]);
        }
    }
    return graph;
}

bool under(const std::string& path, std::initializer_list<const char*> folders) {
    for (const char* f : folders)
        if (path.rfind(std::string(f) + "/", 0) == 0 || path == f) return true;
    return false;
}

} // namespace

TEST(SourceLayers, EachFolderUsesOnlyTheFoldersBelowIt) {
    const auto graph = includeGraph();
    ASSERT_GT(graph.size(), 100u);
    std::string wrong;
    for (const auto& [file, includes] : graph) {
        if (file == "main.cpp") continue;
        const int own = layerOf(file);
        if (own < 0) {
            wrong += file + ": in no layer\n";
            continue;
        }
        for (const std::string& i : includes)
            if (layerOf(i) > own) wrong += file + " includes " + i + "\n";
    }
    EXPECT_EQ(wrong, "");
}

TEST(SourceLayers, TheKitchenIncludesOnlyConsoleTextAndPlatformAndStorage) {
    std::string wrong;
    for (const auto& [file, includes] : includeGraph()) {
        if (!under(file, {"kitchen"})) continue;
        for (const std::string& i : includes)
            if (!under(i, {"kitchen", "storage", "console/text", "console/platform"}))
                wrong += file + " includes " + i + "\n";
    }
    EXPECT_EQ(wrong, "");
}

// The command line reaches the kitchen's files through the kitchen layer,
// storage/ and the file-system seam, and its texts through console's text
// helpers: never a screen, a form or a catalogue.
TEST(SourceLayers, TheCommandLineReachesNoScreenFormOrCatalogue) {
    const auto graph = includeGraph();
    auto isCommandLine = [](const std::string& f) {
        return f.rfind("app/cli", 0) == 0 || f.rfind("app/csv.", 0) == 0 || f.rfind("app/importrows.", 0) == 0;
    };
    std::vector<std::string> todo;
    for (const auto& [file, includes] : graph)
        if (isCommandLine(file)) todo.push_back(file);
    ASSERT_GT(todo.size(), 10u);
    std::set<std::string> seen;
    std::map<std::string, std::string> from;
    std::string wrong;
    while (!todo.empty()) {
        const std::string f = todo.back();
        todo.pop_back();
        if (!seen.insert(f).second) continue;
        const bool allowed = isCommandLine(f) || under(f, {"kitchen", "storage", "console/text"}) ||
                             f == "console/platform/files.h" || f == "console/platform/filesys.h";
        if (!allowed) wrong += f + " (through " + from[f] + ")\n";
        const auto it = graph.find(f);
        if (it == graph.end()) continue;
        for (const std::string& i : it->second) {
            if (!from.count(i)) from[i] = f;
            todo.push_back(i);
        }
    }
    EXPECT_EQ(wrong, "");
}
