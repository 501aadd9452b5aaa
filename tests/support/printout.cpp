/*
 * Cuts captured printer bytes into marked lines in one pass, then groups those lines into pages
 * for tests to compare.
 */
#include "support/printout.h"

std::vector<std::string> printedLines(const std::string& bytes) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        // A LF without a CR after it stays in the text: "A\nB" gives the single leftover
        // "A\nB<?>".
        if (c == '\n' && i + 1 < bytes.size() && bytes[i + 1] == '\r') {
            out.push_back(cur);
            cur.clear();
            ++i;
        } else if (c == '\r') {
            out.push_back(cur + "<CR>");
            cur.clear();
        } else if (c == '\f') {
            if (!cur.empty()) out.push_back(cur + "<?>");
            cur.clear();
            out.push_back("<FF>");
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur + "<?>");
    return out;
}

std::vector<std::vector<std::string>> printedPages(const std::string& bytes) {
    std::vector<std::vector<std::string>> pages(1);
    for (auto& l : printedLines(bytes)) {
        if (l == "<FF>") pages.emplace_back();
        else pages.back().push_back(l);
    }
    // Drops the empty page opened by a final form feed; empty input gives no pages.
    if (pages.back().empty()) pages.pop_back();
    return pages;
}
