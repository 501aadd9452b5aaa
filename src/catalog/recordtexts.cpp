#include "catalog/recordtexts.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/platform/workers.h"
#include "storage/recgather.h"

namespace {

// Entries made at once: their texts are held until taken, so a stretch
// bounds the memory they take.
constexpr size_t kStretch = 32768;
// Entries a part takes at least: fewer are quicker made than handed out.
constexpr size_t kPerPart = 2048;
// How many entries ahead of the one being made a look-ahead sees.
constexpr size_t kAhead = 4;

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

namespace {

// Makes the texts of entries from.. of a loaded batch (a stretch at most)
// into parts; returns how many parts hold them.
int makeStretch(const RecordGather& g, size_t from, const RecordTextMaker& make, const RecordLookAhead& ahead,
                std::vector<MadeTexts>& parts) {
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
            if (ahead && k + kAhead < last)
                if (const uint8_t* later = g.record(k + kAhead)) ahead(later);
            if (const uint8_t* rec = g.record(k)) make(rec, part.text);
            else part.missing = true;
            part.ends.emplace_back(part.text.bytes.size(), part.text.lines);
        }
    });
    return n;
}

} // namespace

void makeRecordTexts(Files& files, int handle, int recLen, int count,
                     const std::function<int32_t(int)>& recNoOf, const RecordTextMaker& make,
                     const std::function<bool(const MadeTexts&)>& take, const RecordLookAhead& ahead) {
    std::vector<MadeTexts> made[2]; // the stretch being taken and the next
    gatherBatches(files, handle, recLen, count, recNoOf, [&](int, const RecordGather& g) {
        int n = makeStretch(g, 0, make, ahead, made[0]);
        for (size_t from = 0, at = 0; from < g.size(); from += kStretch, at ^= 1) {
            // The next stretch is made while this one is sent or written.
            int nextN = 0;
            std::optional<BackgroundJob> making;
            if (from + kStretch < g.size())
                making.emplace([&, next = from + kStretch, into = at ^ 1] { nextN = makeStretch(g, next, make, ahead, made[into]); });
            bool going = true;
            for (int p = 0; p < n && going; ++p) going = take(made[at][size_t(p)]);
            if (making) making->finish();
            if (!going) return false;
            n = nextN;
        }
        return true;
    });
}

void printRecordBlocks(Files& files, PrintRun& run, int handle, int recLen, int count,
                       const std::function<int32_t(int)>& recNoOf, const RecordTextMaker& make,
                       const RecordLookAhead& ahead) {
    makeRecordTexts(
        files, handle, recLen, count, recNoOf, make, [&](const MadeTexts& part) { return sendPart(run, part); },
        ahead);
}
