// Seeds a kitchen directory from the sample text files: writes INGRED.DAT
// in the current directory from <sample dir>/ingredients.txt.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ingredients/ingrrec.h"

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> splitBars(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = line.find('|', start);
        out.push_back(trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

// Days since 12-31-1979 (day 1 = 01-01-1980).
bool dayNumber(const std::string& text, int16_t& out) {
    int m = 0, d = 0, y = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d", &m, &d, &y) != 3 || y < 1980 || y > 2065 || m < 1 || m > 12)
        return false;
    static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto leap = [](int yy) { return yy % 4 == 0 && (yy % 100 != 0 || yy % 400 == 0); };
    int dim = mdays[m - 1] + (m == 2 && leap(y) ? 1 : 0);
    if (d < 1 || d > dim) return false;
    long n = 0;
    for (int yy = 1980; yy < y; ++yy) n += leap(yy) ? 366 : 365;
    for (int mm = 1; mm < m; ++mm) n += mdays[mm - 1] + (mm == 2 && leap(y) ? 1 : 0);
    out = int16_t(n + d);
    return true;
}

bool number(const std::string& s, double lo, double hi, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && out >= lo && out <= hi;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zarvo-seed SAMPLE-DIR   (writes INGRED.DAT here)\n");
        return 2;
    }
    std::string src = std::string(argv[1]) + "/ingredients.txt";
    std::ifstream in(src);
    if (!in) {
        std::fprintf(stderr, "zarvo-seed: cannot read %s\n", src.c_str());
        return 1;
    }
    std::vector<IngredBytes> records;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (trim(line).empty() || trim(line)[0] == '#') continue;
        auto f = splitBars(line);
        f.resize(14);
        auto bad = [&](const char* what) {
            std::fprintf(stderr, "%s:%d: %s\n", src.c_str(), lineNo, what);
            return 1;
        };
        const size_t widths[] = {25, 10, 8, 7, 7};
        for (int i = 0; i < 5; ++i)
            if (f[size_t(i)].size() > widths[i]) return bad("text wider than its field");
        if (f[6].size() > 7) return bad("usage unit wider than 7");
        for (int i = 11; i < 14; ++i)
            if (f[size_t(i)].size() > 53) return bad("note wider than 53");
        double packCnt, cntPerPk, yield, cost;
        if (!number(f[5], 0, 9999.99, packCnt)) return bad("pack count not 0..9999.99");
        if (!number(f[7], 0, 9999.99, cntPerPk)) return bad("count per pack not 0..9999.99");
        if (!number(f[8], 0, 100, yield)) return bad("yield not 0..100");
        if (!number(f[9], 0, 999.9, cost)) return bad("purchase cost not 0..999.9");
        Ingredient r;
        if (!dayNumber(f[10], r.costDate) || r.costDate < 2923) return bad("cost date not mm-dd-yyyy from 1988");
        r.descr = f[0];
        r.vendor = f[1];
        r.dept = f[2];
        r.purcUnit = f[3];
        r.packUnit = f[4];
        r.packCnt = float(packCnt);
        r.usedBy = f[6];
        r.cntPerPk = float(cntPerPk);
        r.yield = float(yield);
        r.purcCost = cost;
        r.note1 = f[11];
        r.note2 = f[12];
        r.note3 = f[13];
        r.ingrNum = int32_t(records.size() + 1);
        r.unitCost = ingredientUnitCost(r.purcCost, r.packCnt, r.cntPerPk, r.yield);
        records.push_back(encodeIngredient(r));
    }
    std::FILE* out = std::fopen(kIngredFile, "wb");
    if (!out) {
        std::perror(kIngredFile);
        return 1;
    }
    for (const auto& r : records) std::fwrite(r.data(), 1, r.size(), out);
    if (std::fclose(out) != 0) {
        std::perror(kIngredFile);
        return 1;
    }
    std::printf("zarvo-seed: %zu ingredients written to %s\n", records.size(), kIngredFile);
    return 0;
}
