// A report's bytes as plain UTF-8 text, for a print system that takes text
// files (CUPS's lp): the printer bytes are code page 437 with lines ended by
// LF CR, a line to be printed over ended by CR alone, pages ended by FF.
// The text has LF line ends, a line printed over merged with the one over
// it, and the form feeds kept.
#pragma once
#include <string>
#include <string_view>

// What a job's text holds back: the line not yet ended.
struct PrintTextState {
    std::string line;       // its code page 437 bytes
    size_t col = 0;         // where the next byte goes on it
    bool afterLf = false;   // a CR here is the second half of a line end
};

// The text of the next bytes of a job, as far as it is settled.
std::string printTextUtf8(PrintTextState& st, std::string_view cp437);
// The end of a job: the rest.
std::string finishPrintTextUtf8(PrintTextState& st);
