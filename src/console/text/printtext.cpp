#include "console/text/printtext.h"

#include "console/text/cp437.h"

namespace {

// A line in UTF-8 with its LF; control bytes stay as they are.
void endLine(PrintTextState& st, std::string& out) {
    for (char ch : st.line) {
        auto b = static_cast<uint8_t>(ch);
        if (b < 0x20) out += ch;
        else out += cp437Utf8(b);
    }
    out += '\n';
    st.line.clear();
    st.col = 0;
}

// A byte printed where the line's next byte goes: over a blank it shows,
// over a character the character stays (a text cannot show both).
void put(PrintTextState& st, char ch) {
    if (st.col < st.line.size()) {
        if (st.line[st.col] == ' ') st.line[st.col] = ch;
    } else {
        st.line += ch;
    }
    ++st.col;
}

} // namespace

std::string printTextUtf8(PrintTextState& st, std::string_view cp437) {
    std::string out;
    for (char ch : cp437) {
        const bool afterLf = st.afterLf;
        st.afterLf = false;
        switch (ch) {
        case '\n':
            endLine(st, out);
            st.afterLf = true;
            break;
        case '\r':
            if (!afterLf) st.col = 0; // what follows goes over this line
            break;
        case '\f':
            if (!st.line.empty()) endLine(st, out);
            out += '\f';
            break;
        default:
            put(st, ch);
            break;
        }
    }
    return out;
}

std::string finishPrintTextUtf8(PrintTextState& st) {
    std::string out;
    if (!st.line.empty()) endLine(st, out);
    st = PrintTextState{};
    return out;
}
