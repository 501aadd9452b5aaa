// Menu item reports: the "Menu Item Printing" screen behind F10 of the menu
// item listing, and the summary and detail reports it prints over the
// listing in its current order.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/report.h"
#include "catalog/context.h"
#include "kitchen/records.h"

// entries: the menu item listing's 64-byte entries in its current order
// (description at 0, department at 25, record number as int32 at 60);
// position: the highlighted entry (1-based). Returns to the listing with the
// screen as it was on entry.
void printMenuItemReport(std::span<const uint8_t> entries, int position,
                         const CatalogContext& ctx);

// ---- Pieces of the reports ---------------------------------------------------

// The report choices for the highlighted entry: its description, "Dept="
// and its department, all menu items.
enum MenuReportChoice : int { kMenuReportOne = 1, kMenuReportDept, kMenuReportAll };
std::array<std::string, 3> menuReportChoices(std::span<const uint8_t> entries, int position);
// Which choice a field text names (compared without trailing blanks, in
// the order above); 0 for none.
int menuReportChoiceOf(std::string_view text, const std::array<std::string, 3>& choices);

// The summary: its column headings (the two lines above them are on page 1
// only) and one item's block, its closing blank line included.
std::vector<std::string> menuSummaryColumnHeadings();
std::vector<std::string> menuSummaryBlock(const MenuItem& m, float total, bool notes);
// The same into lines, reusing their strings.
void menuSummaryBlock(const MenuItem& m, float total, bool notes, std::vector<std::string>& lines);

struct MenuCost;
struct CostingFiles;
// The detail page of one item: its heading, every component line, the
// totals and the notes. cost comes from costing the item with files.
std::vector<std::string> menuDetailPage(Console& con, const MenuItem& m, const MenuCost& cost,
                                        CostingFiles& costing, bool notes);

// Prints the chosen report on a begun run (margins, page length and
// headings already set in run) for the highlighted entry. selection is the
// choice field's text.
void printMenuItems(Files& files, PrintRun& run, std::span<const uint8_t> entries, int highlighted, int choice,
                    std::string_view selection, bool detail, bool notes);
