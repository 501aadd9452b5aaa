/*
 * Runs a delete as a chain in which each step must pass before the next: the yes, readable use
 * files, no use found, then the blanking. The record is altered only in that last step, and the
 * cost tables hear of it only once it has succeeded.
 */
#include "catalog/delete.h"

#include "catalog/costs.h"

#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "storage/randomio.h"
#include "catalog/unwritable.h"

bool deleteItem(const DeleteDesc& how, int32_t recordNo, const CatalogContext& ctx) {
    bool deleted = false;
    locate(ctx.con, how.questionRow, 1);
    if (askYesNo(ctx.con, how.questionRow, how.question, ctx.colors)) {
        std::string_view unreadable;
        for (std::string_view f : how.uses.files)
            if (unreadable.empty() && !recordFileReadable(ctx.files, f)) unreadable = f;
        if (!unreadable.empty()) {
            showWarning(ctx.con, 11, how.uses.unreadable, 90, ctx.colors);
        } else if (how.uses.inUse && how.uses.inUse(ctx.files, recordNo)) {
            showWarning(ctx.con, 11, how.uses.needed, 90, ctx.colors);
        } else if (blankUsedRecord(ctx.files, how.file.name, recordNo, how.freeRecord.data(), how.file.recordLen,
                                   how.file.numOffset)) {
            noteRecordWritten(ctx, how.file.name, recordNo, how.freeRecord.data());
            deleted = true;
        } else if (!how.failedText.text.empty()) {
            // An empty failedText makes a failed blanking silent; the caller still gets false.
            showWarning(ctx.con, 11, notWrittenText(ctx, how.failedText), 90, ctx.colors);
        }
    }
    discardMousePresses(ctx.con);
    return deleted;
}
