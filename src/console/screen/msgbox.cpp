#include "console/screen/msgbox.h"

#include <algorithm>

#include "console/platform/console.h"

using Box = Console::OpenBox;

std::vector<std::string> messageLines(std::string_view text, int w) {
    std::vector<std::string> lines;
    const long len = static_cast<long>(text.size());
    w = std::max(w, 1);
    auto at = [&](long pos) { return text[static_cast<size_t>(pos - 1)]; }; // positions from 1
    long start = 1;
    while (start <= len) {
        long e = start + w;
        while (e > start && e <= len && at(e) != ' ') --e;
        if (e == start && at(start) != ' ') {
            // No blank to break at: cut the word rather than lose a character.
            lines.emplace_back(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(w)));
            start += w;
            continue;
        }
        lines.emplace_back(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(std::min(e, len + 1) - start)));
        start = e + 1;
        if (e >= len) break;
    }
    return lines;
}

void messageBox(Console& con, std::string_view text, int w, const ScreenColors& colors) {
    Box& b = con.box;
    if (text.empty()) {
        if (!b.open) return;
        restoreRect(con, b.row1, 1, b.row2, kScreenCols, b.saved);
        b = Box{};
        return;
    }
    w = std::clamp(w, 1, kScreenCols - 4);
    std::vector<std::string> lines = messageLines(text, w);
    const int n = static_cast<int>(lines.size());
    const int t = cursorRow(con);
    const int left = 40 - (w + 4) / 2;

    b.open = true;
    b.top = t;
    b.left = left;
    b.row1 = t;
    b.row2 = std::min(std::min(t + n + 1, 24) + 1, kScreenRows);
    saveRect(con, b.row1, 1, b.row2, kScreenCols, b.saved);
    b.lines = lines;

    const int frame = colors.frameAttr, textAttr = colors.textAttr;
    writeAt(con, frameRow(201, 205, w + 2, 187), t, left, frame);
    for (int j = 1; j <= n; ++j) {
        writeAt(con, frameRow(186, ' ', w + 2, 186), t + j, left, frame);
        writeAt(con, lines[j - 1], t + j, left + 2, textAttr);
    }
    writeAt(con, frameRow(200, 205, w + 2, 188), t + n + 1, left, frame);
    paintAttr(con, t + 1, left + w + 4, t + n + 1, left + w + 5, 0x08);
    paintAttr(con, t + n + 2, left + 2, t + n + 2, left + w + 5, 0x08);
}

bool messageBoxOpen(const Console& con) { return con.box.open; }

bool messageBoxFind(const Console& con, std::string_view needle, int& row, int& col) {
    const Box& b = con.box;
    if (!b.open || needle.empty()) return false;
    for (size_t j = 0; j < b.lines.size(); ++j) {
        size_t k = b.lines[j].find(needle);
        if (k == std::string::npos) continue;
        row = b.top + 1 + static_cast<int>(j);
        col = b.left + 2 + static_cast<int>(k);
        return true;
    }
    return false;
}

bool messageBoxYesAt(const Console& con, int row, int col) {
    int r = 0, c = 0;
    if (messageBoxFind(con, "(Y / N)", r, c)) return row == r && col == c + 1;
    // The question broken inside "(Y / N)": the "(Y" ends a line.
    const Box& b = con.box;
    if (!b.open) return false;
    for (size_t j = 0; j < b.lines.size(); ++j) {
        const std::string& l = b.lines[j];
        size_t k = l.rfind("(Y");
        if (k != std::string::npos && (k + 2 == l.size() || l[k + 2] == ' '))
            if (row == b.top + 1 + static_cast<int>(j) && col == b.left + 3 + static_cast<int>(k)) return true;
    }
    return false;
}

bool askYesNo(Console& con, int row, std::string_view text, int w, const ScreenColors& colors,
              bool* clicked) {
    locate(con, row, cursorCol(con));
    messageBox(con, text, w, colors);
    int r = 0, c = 0;
    int k = waitKeyOrClick(con, r, c);
    bool yes = k == 'Y' || k == 'y' || (k == kClickLeft && messageBoxYesAt(con, r, c));
    if (clicked) *clicked = k == kClickLeft || k == kClickRight || k == kClickMiddle;
    messageBox(con, "", w, colors);
    return yes;
}

void showNotice(Console& con, int row, std::string_view text, int w, int ticks, const ScreenColors& colors) {
    locate(con, row, cursorCol(con));
    messageBox(con, text, w, colors);
    delayTicks(con, ticks);
    messageBox(con, "", w, colors);
}

void showWarning(Console& con, int row, std::string_view text, int w, int ticks, const ScreenColors& colors) {
    chirp(con);
    showNotice(con, row, text, w, ticks, colors);
}

void showNoticeUntilKey(Console& con, int row, std::string_view text, int w, const ScreenColors& colors) {
    locate(con, row, cursorCol(con));
    messageBox(con, text, w, colors);
    int r = 0, c = 0;
    waitKeyOrClick(con, r, c);
    messageBox(con, "", w, colors);
    discardMousePresses(con);
}
