/*
 * Builds HTML as one growing string. Html::open() appends a start tag and puts its name on the
 * open_ stack, and close() takes the innermost name off to write the end tag, so calls must nest
 * as the elements do. Text and attribute values go through htmlEscape(), while tag names,
 * attribute names and the style sheet are appended as they are. A page is beginPage(), the
 * content, then endPage(); a table is beginTable(), a writeRow() for each row, then endTable(),
 * which writeTable() does in one call.
 */
#include "console/text/html.h"

#include <cmath>
#include <cstdio>

#include "console/text/cp437.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isVoidElement(std::string_view tag) {
    return tag == "meta" || tag == "br" || tag == "hr" || tag == "img" || tag == "link";
}

// Elements that flow within a line: no line break is written after them.
bool isInline(std::string_view tag) {
    // After a span or tspan, for instance, a line feed would show as a blank before the text that
    // follows.
    return tag == "span" || tag == "strong" || tag == "em" || tag == "abbr" || tag == "tspan" ||
           tag == "title" || tag == "b" || tag == "small";
}

} // namespace

std::string htmlEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // A run of printable ASCII that needs nothing goes in at once.
        size_t plain = i;
        while (plain < s.size()) {
            const char p = s[plain];
            // Bytes from 0x80 up end the run whether char is signed (they are negative, so below
            // 0x20) or unsigned (they are above 0x7E).
            if (p < 0x20 || p > 0x7E || p == '&' || p == '<' || p == '>' || p == '"' || p == '\'') break;
            ++plain;
        }
        if (plain > i) {
            out.append(s, i, plain - i);
            i = plain;
            continue;
        }
        const char c = s[i];
        switch (c) {
        case '&':
            out += "&amp;";
            ++i;
            continue;
        case '<':
            out += "&lt;";
            ++i;
            continue;
        case '>':
            out += "&gt;";
            ++i;
            continue;
        case '"':
            out += "&quot;";
            ++i;
            continue;
        case '\'':
            out += "&#39;";
            ++i;
            continue;
        default:
            break;
        }
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\t' && c != '\n') || b == 0x7F) {
            out += kReplacement;
            ++i;
            continue;
        }
        // nextUtf8() moves i even when it fails, so the loop gets on. A bad byte costs one
        // replacement and the next byte is tried afresh, while a C1 control such as U+0085 (bytes
        // C2 85) is skipped whole for a single replacement.
        const size_t start = i;
        char32_t cp = 0;
        // C1 controls (U+0080..U+009F) are no text either.
        if (!nextUtf8(s, i, cp) || (cp >= 0x80 && cp <= 0x9F)) {
            out += kReplacement;
            continue;
        }
        out.append(s.substr(start, i - start));
    }
    return out;
}

std::string svgNumber(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    // std::round takes halves away from zero before printing: 0.125 becomes 0.13, where "%.2f"
    // alone would usually give 0.12. The zeros then go, and the point stops them: 100 is "100.00",
    // "100.", "100". A tiny negative such as -0.001 ends as "-0" and is turned into "0".
    std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100.0) / 100.0);
    std::string t = buf;
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    if (t == "-0") t = "0";
    return t;
}

// Leaves the tag without its end, because open() needs ">" and empty() may need "/>". The pointer
// pair serves both an initializer list and a vector; equal pointers mean no attributes.
void Html::startTag(std::string_view tag, const HtmlAttr* from, const HtmlAttr* to) {
    out += '<';
    out += tag;
    for (const HtmlAttr* a = from; a != to; ++a) {
        out += ' ';
        out += a->name;
        out += "=\"";
        out += htmlEscape(a->value);
        out += '"';
    }
}

Html& Html::open(std::string_view tag, HtmlAttrs attrs) {
    startTag(tag, attrs.begin(), attrs.end());
    out += '>';
    if (tag == "svg") inSvg_ = true;
    // Blank space directly inside these containers does not show. In a td or p it would become
    // part of the content, so those get no line feed.
    if (tag == "html" || tag == "head" || tag == "body" || tag == "svg" || tag == "g" ||
        tag == "table" || tag == "thead" || tag == "tbody" || tag == "tfoot" || tag == "tr" ||
        tag == "section" || tag == "ul" || tag == "dl")
        out += '\n';
    // Kept as a copy, so the caller's tag need not outlive the call.
    open_.emplace_back(tag);
    return *this;
}

Html& Html::close() {
    if (open_.empty()) return *this;
    const std::string tag = std::move(open_.back());
    open_.pop_back();
    out += "</";
    out += tag;
    out += '>';
    if (tag == "svg") inSvg_ = false;
    if (!isInline(tag)) out += '\n';
    return *this;
}

// Writes the end tag itself and leaves open_ alone, so no close() belongs to a leaf.
Html& Html::leaf(std::string_view tag, std::string_view utf8, HtmlAttrs attrs) {
    startTag(tag, attrs.begin(), attrs.end());
    out += '>';
    out += htmlEscape(utf8);
    out += "</";
    out += tag;
    out += '>';
    if (!isInline(tag)) out += '\n';
    return *this;
}

Html& Html::empty(std::string_view tag, HtmlAttrs attrs) {
    startTag(tag, attrs.begin(), attrs.end());
    // In SVG "/>" really ends an element, while an HTML parser ignores the slash on tags such as
    // meta, which have no end tag at all.
    out += inSvg_ || !isVoidElement(tag) ? "/>\n" : ">\n";
    return *this;
}

Html& Html::empty(std::string_view tag, const std::vector<HtmlAttr>& attrs) {
    startTag(tag, attrs.data(), attrs.data() + attrs.size());
    out += inSvg_ || !isVoidElement(tag) ? "/>\n" : ">\n";
    return *this;
}

Html& Html::text(std::string_view utf8) {
    out += htmlEscape(utf8);
    return *this;
}

// Conversion comes before escaping, since htmlEscape() expects UTF-8 and would replace most raw
// bytes above 0x7F.
Html& Html::stored(std::string_view cp437) {
    return text(cp437TextToUtf8(cp437));
}

void beginPage(Html& h, std::string_view title, std::string_view style) {
    h.out += "<!DOCTYPE html>\n";
    h.open("html", {{"lang", "en"}});
    h.open("head");
    // Ahead of the title, so the browser knows the encoding before it meets that text.
    h.empty("meta", {{"charset", "utf-8"}});
    h.empty("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1"}});
    h.leaf("title", title);
    h.out += '\n';
    // The style sheet is the program's own text, never data: written as it is.
    h.out += "<style>\n";
    h.out += kPageStyle;
    // Comes after kPageStyle so that, at equal specificity, the page's own rules win.
    h.out += style;
    h.out += "</style>\n";
    h.close();
    h.open("body");
}

void endPage(Html& h) {
    while (h.depth() > 0) h.close();
}

namespace {

void cell(Html& h, const HtmlTable& t, std::string_view tag, size_t col, const std::string& text,
          const char* scope) {
    // numeric may be shorter than the row: columns past its end count as text.
    const bool num = col < t.numeric.size() && t.numeric[col];
    if (scope && num)
        h.leaf(tag, text, {{"scope", scope}, {"class", "num"}});
    else if (scope)
        h.leaf(tag, text, {{"scope", scope}});
    else if (num)
        h.leaf(tag, text, {{"class", "num"}});
    else
        h.leaf(tag, text);
}

} // namespace

void beginTable(Html& h, const HtmlTable& t) {
    h.open("table");
    // HTML wants the caption as the table's first child.
    if (!t.caption.empty()) h.leaf("caption", t.caption);
    if (!t.headings.empty()) {
        h.open("thead").open("tr");
        for (size_t c = 0; c < t.headings.size(); ++c) cell(h, t, "th", c, t.headings[c], "col");
        h.close().close();
    }
    // Stays open to take the rows; endTable() closes it, so the caller must not.
    h.open("tbody");
}

void writeRow(Html& h, const HtmlTable& t, const HtmlTable::Row& r) {
    if (r.cls.empty())
        h.open("tr");
    else
        h.open("tr", {{"class", r.cls}});
    for (size_t c = 0; c < r.cells.size(); ++c) {
        if (c == 0 && t.rowHeadings)
            cell(h, t, "th", c, r.cells[c], "row");
        else
            cell(h, t, "td", c, r.cells[c], nullptr);
    }
    h.close();
}

void endTable(Html& h, const HtmlTable& t) {
    // Ends the tbody left open by beginTable(); the last close() below ends the table. Anything
    // opened between rows must be closed by then, or these calls would end the wrong elements.
    h.close();
    if (!t.foot.empty()) {
        h.open("tfoot").open("tr");
        for (size_t c = 0; c < t.foot.size(); ++c) {
            // Unlike in writeRow(), the first cell is a heading whatever rowHeadings says.
            if (c == 0)
                cell(h, t, "th", c, t.foot[c], "row");
            else
                cell(h, t, "td", c, t.foot[c], nullptr);
        }
        h.close().close();
    }
    h.close();
}

void writeTable(Html& h, const HtmlTable& t) {
    beginTable(h, t);
    for (const auto& r : t.rows) writeRow(h, t, r);
    endTable(h, t);
}

// Rules find elements by class, so names must agree with the markup: cell() writes num, and
// tr.over matches a row whose cls is "over". In print, table-header-group lets a long table repeat
// its headings on each page, and a sheet section directly after another starts a new page.
const std::string_view kPageStyle = R"css(body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; font-size: 14px;
  color: #1d1d1d; background: #fff; max-width: 1000px; margin: 20px auto; padding: 0 16px; }
h1 { font-size: 22px; margin: 0 0 6px; }
h2 { font-size: 17px; margin: 22px 0 8px; }
p { margin: 4px 0 10px; }
table { border-collapse: collapse; font-size: 13px; margin: 10px 0 16px; }
caption { text-align: left; font-weight: bold; padding: 4px 0; }
th, td { padding: 3px 8px; border-bottom: 1px solid #ddd; text-align: left; vertical-align: top; }
thead th { background: #eef0f3; border-bottom: 2px solid #999; }
tbody th { font-weight: normal; white-space: nowrap; }
.num { text-align: right; font-variant-numeric: tabular-nums; }
td.num { white-space: nowrap; }
tfoot th, tfoot td { font-weight: bold; border-top: 2px solid #999; border-bottom: none; }
tr.over th, tr.over td { background: #fdecea; color: #a31515; font-weight: bold; }
.note { color: #555; }
section.sheet { break-inside: avoid; page-break-inside: avoid; }
h3 { font-size: 14px; margin: 14px 0 2px; }
.blocks { display: flex; flex-wrap: wrap; gap: 0 32px; }
section.block { break-inside: avoid; page-break-inside: avoid; width: 400px; }
section.block svg.chart { max-width: 400px; }
section.block table { font-size: 12px; }
svg.chart { display: block; width: 100%; max-width: 760px; height: auto; margin: 6px 0;
  font-family: "DejaVu Sans", Verdana, Arial, sans-serif; }
.chart text { font-size: 11px; fill: #222; }
.chart rect.frame { fill: none; stroke: #888; }
.chart line.tick { stroke: #e4e4e4; }
.chart text.tick { fill: #555; }
.chart .axis-name { font-size: 12px; fill: #333; }
.chart line.axis { stroke: #888; }
.chart line.threshold { stroke: #444; stroke-width: 1.5; stroke-dasharray: 6 4; }
.chart .threshold-name { font-weight: bold; fill: #333; }
.chart rect.quadrant.star { fill: #eaf6ea; }
.chart rect.quadrant.plowhorse { fill: #e7f0fa; }
.chart rect.quadrant.puzzle { fill: #fff4e3; }
.chart rect.quadrant.dog { fill: #fcecec; }
.chart .quadrant-name { font-size: 17px; font-weight: bold; fill-opacity: 0.6; }
.chart .quadrant-name.star, .point.star circle { fill: #2e7d32; }
.chart .quadrant-name.plowhorse, .point.plowhorse circle { fill: #1565c0; }
.chart .quadrant-name.puzzle, .point.puzzle circle { fill: #e65100; }
.chart .quadrant-name.dog, .point.dog circle { fill: #c62828; }
.chart .point circle { stroke: #fff; stroke-width: 1.5; }
.chart line.leader { stroke: #999; }
.chart .bar rect { fill: #7596bb; }
.chart .bar.over rect, .chart .key rect.over { fill: #c62828; }
.chart .bar.over text.value { fill: #a31515; font-weight: bold; }
.chart line.mark { stroke: #111; stroke-width: 2.5; }
.chart polyline.step { fill: none; stroke: #1565c0; stroke-width: 2; }
.chart .point.dated circle { fill: #1565c0; }
@page { margin: 12mm; }
@media print {
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  body { max-width: none; margin: 0; padding: 0; font-size: 10pt; }
  table { font-size: 8.5pt; margin: 6px 0 8px; }
  th, td { padding: 1px 5px; }
  h2 { margin: 10px 0 4px; }
  svg.chart { max-width: 100%; max-height: 100mm; }
  h1 { font-size: 16pt; }
  section.sheet + section.sheet { break-before: page; page-break-before: always; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; page-break-inside: avoid; }
}
)css";
