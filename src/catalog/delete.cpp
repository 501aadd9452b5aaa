/*
 * Puts a deletion through a chain of tests: the user's yes, readable files, no use elsewhere, then
 * the blanking of the record itself. The first one that fails ends the attempt, mostly with its
 * own warning, and the result is true only once the record was blanked. The listing version
 * changes its position only on that result.
 */
#include "catalog/delete.h"

#include "console/console.h"
#include "console/msgbox.h"
#include "storage/randomio.h"

bool deleteWithUseCheck(const DeleteSpec& how, int32_t recordNo, const ScreenColors& colors) {
    bool deleted = false;
    locate(how.questionRow, 1);
    if (askYesNo(how.questionRow, how.question, how.questionWidth, colors)) {
        std::string_view unreadable;
        for (std::string_view f : how.checkedFiles)
            if (unreadable.empty() && !recordFileReadable(f)) unreadable = f;
        if (!unreadable.empty()) {
            showWarning(11, how.unreadableText, how.unreadableWidth, 90, colors);
        } else if (how.inUse && how.inUse()) {
            showWarning(11, how.neededText, how.neededWidth, 90, colors);
        } else if (blankUsedRecord(how.file.name, recordNo, how.freeRecord, how.file.recordLen,
                                   how.file.numOffset)) {
            deleted = true;
        } else if (!how.failedText.empty()) {
            // Without a text for it, a failed write is reported only by the false result.
            showWarning(11, how.failedText, how.failedWidth, 90, colors);
        }
    }
    discardMousePresses();
    return deleted;
}

bool deleteListed(const DeleteSpec& how, const Listing& listing, int& position,
                  const ScreenColors& colors) {
    if (!listing.valid(position)) return false;
    if (!deleteWithUseCheck(how, listing.recordNo(position), colors)) return false;
    // Deleting entry 1 leaves 0 here, so the caller must cope with a position before the first
    // entry.
    --position;
    return true;
}
