/*
 * Builds sample mixes from text lines: a "mix" line opens a mix and the "entry" lines after it
 * join the last one opened. The first bad line ends the reading, with the mixes before it still in
 * the list.
 */
#include "menumix/mixsample.h"

#include "ingredients/sample.h"
#include "menuitems/menusample.h"

bool readSampleMixes(const std::string& path, const std::vector<MenuBytes>& items, std::vector<SampleMix>& mixes,
                     std::string& error) {
    std::vector<SampleLine> lines;
    if (!readSampleText(path, lines, error)) return false;
    mixes.clear();
    for (auto& [lineNo, f] : lines) {
        // Sets the message and returns false, so a check can fail in one statement.
        auto bad = [&, lineNo = lineNo](const std::string& what) {
            error = sampleError(path, lineNo, what);
            return false;
        };
        // Missing fields become empty and extra ones are dropped, so f[1] and f[2] can always be
        // read.
        f.resize(3);
        if (f[0] == "mix") {
            std::string name = f[1] + std::string(kMixExtension);
            if (!isValidFileName(name)) return bad("not a mix file name: " + f[1]);
            mixes.push_back({name, {}});
        } else if (mixes.empty()) {
            return bad("\"mix\" line expected");
        } else if (f[0] == "entry") {
            int32_t num = sampleMenuItemNumber(items, f[1]);
            double qty;
            if (!num) return bad("no menu item named " + f[1]);
            if (!sampleNumber(f[2], 0, 9999.9, qty)) return bad("quantity not 0..9999.9");
            mixes.back().entries.push_back({f[1], float(qty), num});
        } else {
            return bad("\"mix\" or \"entry\" expected");
        }
    }
    return true;
}
