#include "catalog/listing.h"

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

bool buildListing(Files& files, Listing& listing, const RecordFile& file, const ListingFill& fill,
                  const SortOrderTable& sorts, int order) {
    // Sized by the live records found, not by the slots the file could hold.
    listing.bytes.clear();
    DataPass moment(files); // one moment of the file, while another copy saves
    scanActiveRecords(files, file.name, file.recordLen, file.numOffset, [&](int32_t recNo, const uint8_t* r) {
        size_t at = listing.bytes.size();
        listing.bytes.resize(at + kListingEntryLen);
        uint8_t* e = listing.bytes.data() + at;
        fill(e, r);
        // The slot, not the stored number: in a damaged file they differ, and
        // every action must reach the record shown.
        putI32(e + kListingNumAt, recNo);
    });
    sortListing(listing, sorts, order);
    return listing.count() > 0;
}

bool buildListing(const CatalogContext& ctx, Listing& listing, const RecordFile& file,
                  const ListingFill& fill, const SortOrderTable& sorts) {
    return buildListing(ctx.files, listing, file, fill, sorts, storedSortOrder(ctx, sorts));
}
