#include "catalog/listing.h"

#include <algorithm>
#include <vector>

#include "console/platform/workers.h"
#include "storage/bytes.h"
#include "storage/fields.h"
#include "storage/kitchenlock.h"
#include "storage/randomio.h"

int32_t Listing::recordNo(int i) const {
    return valid(i) ? getI32(entry(i) + kListingNumAt) : 0;
}

std::string Listing::descr(int i) const {
    return valid(i) ? getText(entry(i) + kListingDescrAt, kListingDescrLen) : std::string(size_t(kListingDescrLen), ' ');
}

int Listing::shownCount() const {
    int n = count();
    while (n > 0 && isBlankText(getText(entry(n) + kListingDescrAt, kListingDescrLen))) --n;
    return n;
}

void sortListing(Listing& listing, const SortOrderTable& sorts, int order) {
    SortKey keys[kMaxSortKeys];
    int k = sortKeysOf(sorts, order, keys);
    if (k > 0 && listing.count() > 1) sortKeyed(listing.bytes.data(), kListingEntryLen, listing.count(), keys, k);
}

namespace {

// The entries of the records in use, read a batch at a time; with allCores
// the batch's entries are filled on all cores.
void readListing(Files& files, Listing& listing, const RecordFile& file, const ListingFill& fill, bool allCores) {
    constexpr int32_t kBatch = 8192, kPart = 1024;
    // Sized by the live records found, not by the slots the file could hold.
    listing.bytes.clear();
    if (file.numOffset < 0 || file.numOffset + 4 > file.recordLen) return;
    DataPass moment(files); // one moment of the file, while another copy saves
    std::vector<int32_t> inUse;
    scanBatches(files, file.name, file.recordLen, kBatch, [&](int32_t first, int32_t n, const uint8_t* batch) {
        inUse.clear();
        for (int32_t j = 0; j < n; ++j)
            if (ownNumber(batch + size_t(j) * size_t(file.recordLen), file.numOffset) != 0) inUse.push_back(j);
        const size_t at = listing.bytes.size();
        listing.bytes.resize(at + inUse.size() * kListingEntryLen);
        auto one = [&](size_t k) {
            uint8_t* e = listing.bytes.data() + at + k * kListingEntryLen;
            fill(e, batch + size_t(inUse[k]) * size_t(file.recordLen));
            // The slot, not the stored number: in a damaged file they differ,
            // and every action must reach the record shown.
            putI32(e + kListingNumAt, first + inUse[k]);
        };
        if (!allCores) {
            for (size_t k = 0; k < inUse.size(); ++k) one(k);
            return;
        }
        runParts(int((inUse.size() + kPart - 1) / kPart), [&](int part) {
            for (size_t k = size_t(part) * kPart; k < std::min(inUse.size(), size_t(part + 1) * kPart); ++k) one(k);
        });
    });
}

} // namespace

bool buildListing(Files& files, Listing& listing, const RecordFile& file, const ListingFill& fill,
                  const SortOrderTable& sorts, int order, bool fillOnAllCores) {
    readListing(files, listing, file, fill, fillOnAllCores);
    sortListing(listing, sorts, order);
    return listing.count() > 0;
}

bool buildListing(const CatalogContext& ctx, Listing& listing, const RecordFile& file,
                  const ListingFill& fill, const SortOrderTable& sorts, bool fillOnAllCores) {
    return buildListing(ctx.files, listing, file, fill, sorts, storedSortOrder(ctx, sorts), fillOnAllCores);
}
