#include "catalog/recordtexts.h"

#include <algorithm>
#include <string_view>

#include "console/workers.h"
#include "storage/recgather.h"

namespace {

// Entries made at once: their texts are held until taken, so a stretch
// bounds the memory they take.
constexpr size_t kStretch = 32768;
// Entries a part takes at least: fewer are quicker made than handed out.
constexpr size_t kPerPart = 2048;

// A part's blocks into the run: runs of blocks that fit on the page go in
// one send, a page break before a block that does not fit.
bool sendPart(PrintRun& run, const MadeTexts& part) {
    const std::string_view bytes = part.text.bytes;
    size_t sentTo = 0, madeTo = 0;
    int sentLines = 0, madeLines = 0;
    for (const auto& [end, lines] : part.ends) {
        const int blockLines = lines - madeLines;
        if (blockLines > 0 && pageFull(run, madeLines - sentLines + blockLines)) {
            if (sendReportText(run, bytes.substr(sentTo, madeTo - sentTo), madeLines - sentLines)) return false;
            sentTo = madeTo;
            sentLines = madeLines;
            pageCheck(run, blockLines);
        }
        madeTo = end;
        madeLines = lines;
    }
    return !sendReportText(run, bytes.substr(sentTo, madeTo - sentTo), madeLines - sentLines);
}

} // namespace

void makeRecordTexts(int handle, int recLen, int count, const std::function<int32_t(int)>& recNoOf,
                     const RecordTextMaker& make, const std::function<bool(const MadeTexts&)>& take) {
    std::vector<MadeTexts> parts;
    gatherBatches(handle, recLen, count, recNoOf, [&](int, const RecordGather& g) {
        for (size_t from = 0; from < g.size(); from += kStretch) {
            const size_t to = std::min(g.size(), from + kStretch);
            const int n = int(std::clamp<size_t>((to - from) / kPerPart, 1, size_t(workerThreads()) * 2));
            if (parts.size() < size_t(n)) parts.resize(size_t(n));
            runParts(n, [&](int p) {
                MadeTexts& part = parts[size_t(p)];
                part.text.clear();
                part.ends.clear();
                part.missing = false;
                const size_t first = from + (to - from) * size_t(p) / size_t(n);
                const size_t last = from + (to - from) * size_t(p + 1) / size_t(n);
                for (size_t k = first; k < last; ++k) {
                    if (const uint8_t* rec = g.record(k)) make(rec, part.text);
                    else part.missing = true;
                    part.ends.emplace_back(part.text.bytes.size(), part.text.lines);
                }
            });
            for (int p = 0; p < n; ++p)
                if (!take(parts[size_t(p)])) return false;
        }
        return true;
    });
}

void printRecordBlocks(PrintRun& run, int handle, int recLen, int count,
                       const std::function<int32_t(int)>& recNoOf, const RecordTextMaker& make) {
    makeRecordTexts(handle, recLen, count, recNoOf, make, [&](const MadeTexts& part) { return sendPart(run, part); });
}
