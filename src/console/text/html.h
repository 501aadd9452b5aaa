// HTML pages written element by element. Every text and attribute value is
// escaped on its way in, so no stored text can turn into markup; tag and
// attribute names are the program's own constants. A page holds everything
// it shows (inline style sheet and SVG, no script), so it opens offline.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct HtmlAttr {
    std::string_view name;
    std::string value; // UTF-8
};
using HtmlAttrs = std::initializer_list<HtmlAttr>;

// UTF-8 text made safe for element content and attribute values: & < > " '
// as character references; control characters other than tab and line feed,
// and bytes that are not UTF-8, as U+FFFD.
std::string htmlEscape(std::string_view utf8);

// A coordinate or length for SVG: at most two decimals, no trailing zeros.
std::string svgNumber(double v);

struct Html {
    std::string out;

    // <tag attrs>; close() ends the innermost element still open.
    Html& open(std::string_view tag, HtmlAttrs attrs = {});
    Html& close();
    // An element holding only text.
    Html& leaf(std::string_view tag, std::string_view utf8, HtmlAttrs attrs = {});
    // An element without content: <meta ...> in HTML, <circle .../> in SVG.
    Html& empty(std::string_view tag, HtmlAttrs attrs = {});
    Html& empty(std::string_view tag, const std::vector<HtmlAttr>& attrs);
    Html& text(std::string_view utf8);
    // Stored code page 437 text, trailing blanks dropped.
    Html& stored(std::string_view cp437);
    size_t depth() const { return open_.size(); }

  private:
    std::vector<std::string> open_;
    bool inSvg_ = false;
    void startTag(std::string_view tag, const HtmlAttr* from, const HtmlAttr* to);
};

// <!DOCTYPE html>, <html lang="en">, the UTF-8 declaration, the title and
// the page's style sheet (kPageStyle and then `style`); leaves <body> open.
void beginPage(Html& h, std::string_view title, std::string_view style = {});
// Ends every element still open.
void endPage(Html& h);

// Looks of every page: tables, charts and the print rules that keep a
// section (a chart and its table) on one A4 or Letter page.
extern const std::string_view kPageStyle;

// A table with header cells: column headings in <thead>, an optional
// totals row in <tfoot>; with rowHeadings the first cell of every row is
// that row's heading.
struct HtmlTable {
    struct Row {
        std::vector<std::string> cells; // UTF-8
        std::string cls;                // CSS class of the row; "" none
    };
    std::string caption;
    std::vector<std::string> headings;
    std::vector<bool> numeric; // by column: right-aligned figures
    std::vector<Row> rows;
    std::vector<std::string> foot;
    bool rowHeadings = false;
};
void writeTable(Html& h, const HtmlTable& t);
// The same a row at a time, for a table of very many rows: its head (t's
// rows are not looked at), each row, then its foot.
void beginTable(Html& h, const HtmlTable& t);
void writeRow(Html& h, const HtmlTable& t, const HtmlTable::Row& r);
void endTable(Html& h, const HtmlTable& t);
