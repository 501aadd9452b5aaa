// What a save, delete or export that could not be made says. A copy that
// only reads the kitchen (another copy holds it) is refused every change:
// it says so, instead of a file that could not be written.
#pragma once
#include "catalog/context.h"
#include "console/screen/msgbox.h"

// The read-only copy's refusal, or failed as given.
MessageText notWrittenText(const CatalogContext& ctx, MessageText failed);
