// A scratch working directory for a benchmark, and record files written whole.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct BenchDir {
    std::string path, old;
    BenchDir() {
        char buf[4096];
        old = getcwd(buf, sizeof buf) ? buf : "/";
        std::string t = (std::filesystem::temp_directory_path() / "zarvo-bench-XXXXXX").string();
        // mkdtemp needs a writable, null-terminated buffer because it replaces the X's in place.
        std::vector<char> v(t.begin(), t.end());
        v.push_back('\0');
        path = mkdtemp(v.data());
        if (chdir(path.c_str()) != 0) std::abort();
    }
    ~BenchDir() {
        if (chdir(old.c_str()) != 0) {
        }
        std::filesystem::remove_all(path);
    }
};

// Records lie back to back in vector order, so the first becomes record 1. The name is relative,
// so a BenchDir must be alive for the file to land in scratch space.
template <class Bytes> void writeAll(const char* name, const std::vector<Bytes>& recs) {
    std::FILE* f = std::fopen(name, "wb");
    for (const auto& r : recs) std::fwrite(r.data(), 1, r.size(), f);
    std::fclose(f);
}
