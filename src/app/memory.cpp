// The free-memory figure behind the main menu's "additional items" line.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "app/zarvo.h"

namespace {

// 999,999 more 64-byte listing entries plus the 20000-byte reserve: the
// count then never needs more than the seven places of "#######,".
constexpr int64_t kCap = 999999LL * 64 + 20000;

int64_t memAvailable() {
    std::ifstream in("/proc/meminfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("MemAvailable:", 0) == 0) {
            std::istringstream ss(line.substr(13));
            int64_t kb = -1;
            if (ss >> kb && kb >= 0) return kb * 1024;
        }
    }
    long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<int64_t>(pages) * size : -1;
}

// A control group's limit, less what the group already uses.
int64_t cgroupRoom() {
    std::ifstream self("/proc/self/cgroup");
    std::string line, path;
    while (std::getline(self, line))
        if (line.rfind("0::", 0) == 0) path = line.substr(3);
    if (path.empty()) return -1;
    auto readNumber = [&](const char* file) -> int64_t {
        std::ifstream in("/sys/fs/cgroup" + path + "/" + file);
        int64_t v = -1;
        return in >> v ? v : -1; // "max" reads as no number
    };
    int64_t limit = readNumber("memory.max"), used = readNumber("memory.current");
    if (limit < 0 || used < 0) return -1;
    return std::max<int64_t>(0, limit - used);
}

int64_t systemFreeMemory() {
    int64_t room = memAvailable();
    if (room < 0) room = kCap; // nothing to go by: assume there is plenty
    if (int64_t cg = cgroupRoom(); cg >= 0) room = std::min(room, cg);
    for (int res : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit lim{};
        if (getrlimit(res, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
            room = std::min(room, static_cast<int64_t>(lim.rlim_cur));
    }
    return room;
}

} // namespace

int64_t freeArrayMemory(const std::function<int64_t()>& probe) {
    int64_t m = probe ? probe() : systemFreeMemory();
    return std::clamp<int64_t>(m, 0, kCap);
}
