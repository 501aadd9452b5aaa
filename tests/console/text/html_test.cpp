// The HTML writer: what reaches the page for every text, and the page's frame.
#include <gtest/gtest.h>

#include <cmath>

#include "console/text/html.h"

TEST(Html, EveryTextIsEscaped) {
    struct Case {
        const char* what;
        // Strings with a length, since a plain character pointer would end the NUL case after its
        // first letter.
        std::string in, out;
    };
    // EF BF BD is the replacement character U+FFFD. Each byte that cannot be decoded gets its own,
    // so the three bytes of a surrogate give three, while C2 9B is well formed and gives one for
    // the whole character. The literals are split after \x01 because a hex escape would otherwise
    // swallow the "b" that follows.
    const Case cases[] = {
        {"a tag", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"ampersand and quotes", "A & B \"x\"", "A &amp; B &quot;x&quot;"},
        {"apostrophe", "Chef's", "Chef&#39;s"},
        {"a reference stays text", "&amp;", "&amp;amp;"},
        {"UTF-8 kept", "Jalape\xC3\xB1o \xE2\x82\xAC \xF0\x9F\x8D\x94", "Jalape\xC3\xB1o \xE2\x82\xAC \xF0\x9F\x8D\x94"},
        {"tab and line feed kept", "a\tb\nc", "a\tb\nc"},
        {"control characters", std::string("a\x01" "b\x1B[2J\r\x7F", 9),
         "a\xEF\xBF\xBD" "b\xEF\xBF\xBD[2J\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a NUL", std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
        {"a stray byte", "caf\xE9!", "caf\xEF\xBF\xBD!"},
        {"a cut-off character", "x\xE2\x82", "x\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong form", "\xC0\xBC", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a C1 control", "\xC2\x9B", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(htmlEscape(c.in), c.out) << c.what;
        Html h;
        // The same text goes in as attribute and as content, so both ways must escape alike,
        // quotes included.
        h.leaf("td", c.in, {{"title", c.in}});
        EXPECT_EQ(h.out, "<td title=\"" + c.out + "\">" + c.out + "</td>\n") << c.what;
    }
}

TEST(Html, StoredTextIsCodePage437) {
    struct Case {
        const char* what;
        std::string stored, shown;
    };
    // Here the input is code page 437, where every byte has a glyph, so control bytes show as
    // their pictures instead of the replacement character. Blanks and NULs are dropped only at the
    // end; the same bytes inside the text keep their place as blanks.
    const Case cases[] = {
        {"letters", "Jalape\xA4o caf\x82   ", "Jalape\xC3\xB1o caf\xC3\xA9"},
        {"symbols", "\xAB \xF8 \xE1 \x9C", "\xC2\xBD \xC2\xB0 \xC3\x9F \xC2\xA3"},
        {"glyphs of control bytes", "\x01\x1B\x7F", "\xE2\x98\xBA\xE2\x86\x90\xE2\x8C\x82"},
        {"markup characters", "<A & B \"x\">", "&lt;A &amp; B &quot;x&quot;&gt;"},
        {"blank and NUL padding dropped", std::string("Salt \0\0", 7), "Salt"},
        {"a NUL inside shows as a blank", std::string("a\0b", 3), "a b"},
    };
    for (const auto& c : cases) {
        Html h;
        h.stored(c.stored);
        EXPECT_EQ(h.out, c.shown) << c.what;
    }
}

TEST(Html, ElementsAndPage) {
    Html h;
    beginPage(h, "Week & weekend");
    // A paragraph's parts stay on one line, and the line feed comes only after its end tag: breaks
    // inside would show as blanks.
    h.open("p", {{"class", "note"}}).leaf("strong", "a<b").text(" c").close();
    h.empty("br");
    // The open svg element matters for what follows: empty elements inside it are closed with
    // "/>", while the br outside is written as plain "<br>".
    h.open("svg", {{"viewBox", "0 0 10 10"}});
    h.empty("circle", {{"cx", svgNumber(2.5)}, {"r", svgNumber(1)}});
    h.close();
    EXPECT_EQ(h.depth(), 2u); // html, body
    endPage(h);
    EXPECT_EQ(h.depth(), 0u);
    const std::string& s = h.out;
    EXPECT_EQ(s.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n", 0),
              0u)
        << s;
    EXPECT_NE(s.find("<title>Week &amp; weekend</title>"), std::string::npos);
    EXPECT_NE(s.find("@media print"), std::string::npos);
    EXPECT_NE(s.find("<p class=\"note\"><strong>a&lt;b</strong> c</p>\n<br>\n"), std::string::npos)
        << s;
    EXPECT_NE(s.find("<circle cx=\"2.5\" r=\"1\"/>"), std::string::npos) << s;
    EXPECT_EQ(s.substr(s.size() - 16), "</body>\n</html>\n");
    EXPECT_EQ(s.find("<script"), std::string::npos);
}

TEST(Html, Numbers) {
    // At most two decimals, without trailing zeros or an exponent. What rounds to zero loses its
    // minus sign, and values that are not finite become "0", because "nan" or "inf" in an
    // attribute would not be a number.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},        {12, "12"},       {2.5, "2.5"},   {12.3456, "12.35"},
        {-3.5, "-3.5"},  {-0.001, "0"},    {0.999, "1"},   {1234567.8, "1234567.8"},
        {NAN, "0"},      {INFINITY, "0"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(svgNumber(v), text) << v;
}

TEST(Html, Tables) {
    HtmlTable t;
    t.caption = "Sales";
    t.headings = {"Plate", "Sold"};
    // Goes by column: the second column gets the class "num" in head, body and foot alike.
    t.numeric = {false, true};
    t.rowHeadings = true;
    // The text after the cells is the row's class; when it is empty the tag gets no class
    // attribute at all.
    t.rows = {{{"Soup <hot>", "4.0"}, "over"}, {{"Salad", "2.0"}, ""}};
    t.foot = {"Totals", "6.0"};
    Html h;
    writeTable(h, t);
    EXPECT_EQ(h.out, "<table>\n<caption>Sales</caption>\n"
                     "<thead>\n<tr>\n<th scope=\"col\">Plate</th>\n"
                     "<th scope=\"col\" class=\"num\">Sold</th>\n</tr>\n</thead>\n"
                     "<tbody>\n<tr class=\"over\">\n<th scope=\"row\">Soup &lt;hot&gt;</th>\n"
                     "<td class=\"num\">4.0</td>\n</tr>\n"
                     "<tr>\n<th scope=\"row\">Salad</th>\n<td class=\"num\">2.0</td>\n</tr>\n"
                     "</tbody>\n<tfoot>\n<tr>\n<th scope=\"row\">Totals</th>\n"
                     "<td class=\"num\">6.0</td>\n</tr>\n</tfoot>\n</table>\n");
}
