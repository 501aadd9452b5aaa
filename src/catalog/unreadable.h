// A kitchen file that is there but cannot be read - a directory, a named
// pipe or device, a file the user may not read, a mix too large to be one
// - is said to be so, after the chirp, and the screen that would show it
// is not opened: it would show it empty, offer to define its first item and
// then fail to save it.
#pragma once
#include <string_view>

#include "catalog/context.h"

// "NAME cannot be read.  It is left as it is." for 90 ticks.
void unreadableFileNotice(std::string_view name, const CatalogContext& ctx);
// True when the record file can be read (a missing one is empty); else
// false after the notice.
bool readableOrSaid(std::string_view name, const CatalogContext& ctx);
