/*
 * Checks that a record file can be read and, if not, warns with its name.
 */
#include "catalog/unreadable.h"

#include <algorithm>
#include <string>

#include "console/screen/msgbox.h"
#include "storage/randomio.h"

void unreadableFileNotice(std::string_view name, const CatalogContext& ctx) {
    // The fixed words take 38 characters, so names over 22 reach the cap of 60.
    const std::string text = std::string(name) + " cannot be read.  It is left as it is.";
    showWarning(ctx.con, 10, {text, std::min(int(text.size()), 60)}, 90, ctx.colors);
}

bool readableOrSaid(std::string_view name, const CatalogContext& ctx) {
    if (recordFileReadable(ctx.files, name)) return true;
    unreadableFileNotice(name, ctx);
    return false;
}
