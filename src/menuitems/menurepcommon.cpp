/*
 * Picks single values out of a listing's flat byte block and places figures in report lines.
 * Entries are addressed from 1, and the readers of number, description and department check the
 * index against entryCount, giving 0 or blanks of the full width outside it so that columns keep
 * their place. Both appendFigure overloads run through one template, which appends the figure and
 * then lets showFigureAs overwrite it.
 */
#include "menuitems/menurepcommon.h"

#include <algorithm>
#include <type_traits>

#include "catalog/itemscreen.h"
#include "console/text/numtext.h"
#include "storage/bytes.h"

int entryCount(std::span<const uint8_t> entries) { return int(entries.size() / kListingEntryLen); }

// Makes no range check: i must lie in 1 to entryCount, which the readers below test first.
const uint8_t* entryAt(std::span<const uint8_t> entries, int i) {
    return entries.data() + size_t(i - 1) * kListingEntryLen;
}

int32_t entryNumber(std::span<const uint8_t> entries, int i) {
    return i >= 1 && i <= entryCount(entries) ? getI32(entryAt(entries, i) + kListingNumAt) : 0;
}

std::string entryDescription(std::span<const uint8_t> entries, int i) {
    return i >= 1 && i <= entryCount(entries) ? getText(entryAt(entries, i) + kListingDescrAt, kListingDescrLen) : std::string(25, ' ');
}

std::string entryDepartment(std::span<const uint8_t> entries, int i) {
    return i >= 1 && i <= entryCount(entries) ? getText(entryAt(entries, i) + kMenuEntryDeptAt, 8) : std::string(8, ' ');
}

int shownEntryCount(std::span<const uint8_t> entries) {
    int n = entryCount(entries);
    while (n > 0 && getTrimmedText(entryAt(entries, n) + kListingDescrAt, kListingDescrLen).empty()) --n;
    return n;
}

void showFigureAs(std::string& line, size_t from, FigureShown how) {
    if (how == FigureShown::Text || from > line.size()) return;
    std::fill(line.begin() + std::ptrdiff_t(from), line.end(), ' ');
    if (how == FigureShown::Blank) return;
    // The mark is set flush with the line's end and so may begin before from. A line shorter than
    // the mark is replaced from 0 and grows to the mark's length.
    const size_t at = line.size() >= kBrokenMark.size() ? line.size() - kBrokenMark.size() : 0;
    line.replace(at, line.size() - at, kBrokenMark);
}

namespace {

template <class Number>
std::string& appendFigureOf(std::string& line, Number v, std::string_view mask, FigureShown how,
                            std::string_view suffix) {
    // Taken before anything is appended, so the mark or the blanks cover the suffix too.
    const size_t from = line.size();
    appendPicture(line, v, mask);
    line.append(suffix);
    showFigureAs(line, from, how);
    return line;
}

} // namespace

std::string& appendFigure(std::string& line, double v, std::string_view mask, FigureShown how,
                          std::string_view suffix) {
    return appendFigureOf(line, v, mask, how, suffix);
}

std::string& appendFigure(std::string& line, float v, std::string_view mask, FigureShown how,
                          std::string_view suffix) {
    return appendFigureOf(line, v, mask, how, suffix);
}
