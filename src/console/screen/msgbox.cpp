/*
 * Shows one message box at a time and reads the answers to it. The box's text lines, place and
 * saved screen rows live in con.box: messageBox fills it, the find and click tests read it, and
 * closeMessageBox puts the rows back and resets it. The ask and show functions wrap this cycle:
 * they move the cursor to the wanted row, open, wait, and close.
 */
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
        // e starts one past the widest line and walks back to a blank. With w = 5, "one two three"
        // first tries position 6 and stops at 4, giving "one"; the next line starts at 5. An e
        // beyond len means the rest fits whole.
        long e = start + w;
        while (e > start && e <= len && at(e) != ' ') --e;
        if (e == start && at(start) != ' ') {
            // No blank to break at: cut the word rather than lose a character.
            lines.emplace_back(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(w)));
            start += w;
            continue;
        }
        // A blank at start itself makes e equal start, so an empty line is added and that blank is
        // consumed.
        lines.emplace_back(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(std::min(e, len + 1) - start)));
        start = e + 1;
        if (e >= len) break;
    }
    return lines;
}

void closeMessageBox(Console& con) {
    Box& b = con.box;
    if (!b.open) return;
    restoreRect(con, b.row1, 1, b.row2, kScreenCols, b.saved);
    // The reset also clears open, so a second close returns early instead of restoring old rows
    // over newer output.
    b = Box{};
}

void messageBox(Console& con, MessageText message, const ScreenColors& colors) {
    const std::string_view text = message.text;
    if (text.empty()) return closeMessageBox(con);
    Box& b = con.box;
    // The widest box whose frame and shadow fit between columns 1 and 80.
    const int w = std::clamp(message.width, 1, kScreenCols - 6);
    std::vector<std::string> lines = messageLines(text, w);
    const int n = static_cast<int>(lines.size());
    const int t = cursorRow(con);
    // The frame is w + 4 columns wide. At w = 74 it spans columns 1 to 78 and the shadow takes 79
    // and 80.
    const int left = 40 - (w + 4) / 2;

    b.open = true;
    b.top = t;
    b.left = left;
    b.row1 = t;
    b.row2 = std::min(std::min(t + n + 1, 24) + 1, kScreenRows);
    saveRect(con, b.row1, 1, b.row2, kScreenCols, b.saved);
    // Kept so that messageBoxFind can turn a place in the text into a screen position.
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

std::optional<CellPos> messageBoxFind(const Console& con, std::string_view needle) {
    const Box& b = con.box;
    if (!b.open || needle.empty()) return std::nullopt;
    for (size_t j = 0; j < b.lines.size(); ++j) {
        size_t k = b.lines[j].find(needle);
        if (k == std::string::npos) continue;
        // Text starts one row below and two columns right of the frame corner, matching the
        // writeAt calls in messageBox.
        return CellPos{b.top + 1 + static_cast<int>(j), b.left + 2 + static_cast<int>(k)};
    }
    return std::nullopt;
}

bool messageBoxYesAt(const Console& con, int row, int col) {
    if (const std::optional<CellPos> at = messageBoxFind(con, "(Y / N)")) return row == at->row && col == at->col + 1;
    // The question broken inside "(Y / N)": the "(Y" ends a line.
    const Box& b = con.box;
    if (!b.open) return false;
    for (size_t j = 0; j < b.lines.size(); ++j) {
        const std::string& l = b.lines[j];
        size_t k = l.rfind("(Y");
        // Only a "(Y" followed by a blank or the line's end counts. The column test adds 3: two
        // for the frame and its blank, one for the bracket.
        if (k != std::string::npos && (k + 2 == l.size() || l[k + 2] == ' '))
            if (row == b.top + 1 + static_cast<int>(j) && col == b.left + 3 + static_cast<int>(k)) return true;
    }
    return false;
}

Answer askQuestion(Console& con, int row, MessageText question, const ScreenColors& colors) {
    locate(con, row, cursorCol(con));
    messageBox(con, question, colors);
    const KeyOrClick in = waitKeyOrClick(con);
    const int k = in.code;
    Answer a;
    // The click is tested while the box is still open, since closing it erases the lines and
    // position the test needs.
    a.yes = k == 'Y' || k == 'y' || (k == kClickLeft && messageBoxYesAt(con, in.row, in.col));
    a.clicked = k == kClickLeft || k == kClickRight || k == kClickMiddle;
    closeMessageBox(con);
    return a;
}

bool askYesNo(Console& con, int row, MessageText question, const ScreenColors& colors) {
    return askQuestion(con, row, question, colors).yes;
}

void showNotice(Console& con, int row, MessageText notice, int ticks, const ScreenColors& colors) {
    locate(con, row, cursorCol(con));
    messageBox(con, notice, colors);
    delayTicks(con, ticks);
    closeMessageBox(con);
}

void showWarning(Console& con, int row, MessageText notice, int ticks, const ScreenColors& colors) {
    chirp(con);
    showNotice(con, row, notice, ticks, colors);
}

void showNoticeUntilKey(Console& con, int row, MessageText notice, const ScreenColors& colors) {
    locate(con, row, cursorCol(con));
    messageBox(con, notice, colors);
    waitKeyOrClick(con);
    closeMessageBox(con);
    discardMousePresses(con);
}
