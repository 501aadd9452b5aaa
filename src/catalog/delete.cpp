#include "catalog/delete.h"

#include "console/console.h"
#include "console/msgbox.h"
#include "storage/randomio.h"

bool deleteWithUseCheck(const DeleteSpec& spec, int32_t recordNo, const ScreenColors& colors) {
    bool deleted = false;
    locate(spec.questionRow, 1);
    if (askYesNo(spec.questionRow, spec.question, spec.questionWidth, colors)) {
        std::string_view unreadable;
        for (std::string_view f : spec.checkedFiles)
            if (unreadable.empty() && !recordFileReadable(f)) unreadable = f;
        if (!unreadable.empty()) {
            showWarning(11, spec.unreadableText, spec.unreadableWidth, 90, colors);
        } else if (spec.inUse && spec.inUse()) {
            showWarning(11, spec.neededText, spec.neededWidth, 90, colors);
        } else if (blankUsedRecord(spec.file.name, recordNo, spec.freeRecord, spec.file.recordLen,
                                   spec.file.numOffset)) {
            deleted = true;
        } else if (!spec.failedText.empty()) {
            showWarning(11, spec.failedText, spec.failedWidth, 90, colors);
        }
    }
    discardMousePresses();
    return deleted;
}

bool deleteListed(const DeleteSpec& spec, const Listing& listing, int& position,
                  const ScreenColors& colors) {
    if (!listing.valid(position)) return false;
    if (!deleteWithUseCheck(spec, listing.recordNo(position), colors)) return false;
    --position;
    return true;
}
