// The mix report: the "Print Menu Mix" window (lines per page and port, read
// from the settings and never written back) and the printed mix with its
// totals, page headers and page numbers.
#pragma once
#include <string_view>

#include "console/screen/report.h"
#include "catalog/context.h"
#include "menumix/mixfigures.h"
#include "kitchen/mixfile.h"

// F10 of the editor: the window, then on F10 the report; the editor's screen
// comes back in every case.
void printMix(const MixList& mix, std::string_view fileName, const MixTotals& totals,
              const CatalogContext& ctx);

// The report on a begun run (run.linesPerPage is P); entries are costed again
// line by line, the totals are the editor's.
void printMixReport(Files& files, PrintRun& run, const MixList& mix, std::string_view fileName,
                    const MixTotals& totals);
