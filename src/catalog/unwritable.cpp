/*
 * Swaps a failure message for the read-only refusal when the context's files are read-only.
 */
#include "catalog/unwritable.h"

#include "console/platform/files.h"

MessageText notWrittenText(const CatalogContext& ctx, MessageText failed) {
    if (!ctx.files.readOnly) return failed;
    return {"This copy is read-only: the kitchen is in use elsewhere, so nothing can be saved or deleted in it.", 40};
}
