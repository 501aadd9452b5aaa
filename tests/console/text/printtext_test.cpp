// Report bytes as text for a print system, sent whole or in any pieces.
#include <gtest/gtest.h>

#include "console/text/printtext.h"

namespace {

TEST(PrintText, LinesPagesAndLinesPrintedOver) {
    struct Case {
        const char* what;
        std::string printed, text;
    };
    const std::string footer = std::string(36, ' ') + "Page  1";
    // A CR alone returns to the start of the line, and what follows prints over it. Blanks leave
    // the characters under them: columns three and four of the first line are blank and take XY,
    // while cd stays, giving abXYcdee. A form feed or the finish ends a line still open, but adds
    // no empty one.
    const Case cases[] = {
        {"a line", "abc\n\r", "abc\n"},
        {"blank lines", "\n\r\n\r", "\n\n"},
        {"code page 437", "Caf\x82 \xC4\xC4 \xAB\n\r", "Caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80 \xC2\xBD\n"},
        {"a page's footer and form feed", "x\n\r" + footer + "\r\f", "x\n" + footer + "\n\f"},
        {"a report of one", "x\n\r\f", "x\n\f"},
        {"a line printed over", "ab  cd\r  XY  ee\n\r", "abXYcdee\n"},
        {"a label and its figure", "gross\r" + std::string(8, ' ') + ":  20.0\n\r", "gross   :  20.0\n"},
        {"CR LF as well", "one\r\ntwo\n\r", "one\ntwo\n"},
        {"a line left open", "tail", "tail\n"},
        {"a lone form feed", "\f", "\f"},
    };
    for (const auto& c : cases) {
        PrintTextState st;
        std::string whole = printTextUtf8(st, c.printed);
        whole += finishPrintTextUtf8(st);
        EXPECT_EQ(whole, c.text) << c.what;
        // A split can part a CR from its LF, so the state has to carry the open line from one call
        // to the next.
        for (size_t k = 1; k < c.printed.size(); ++k) {
            PrintTextState sp;
            std::string pieces = printTextUtf8(sp, c.printed.substr(0, k));
            pieces += printTextUtf8(sp, c.printed.substr(k));
            pieces += finishPrintTextUtf8(sp);
            EXPECT_EQ(pieces, c.text) << c.what << " split at " << k;
        }
    }
}

} // namespace
