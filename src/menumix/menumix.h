// The menu mix section: the list of mix files reached from the main menu,
// from which mixes are opened in the mix editor, created and deleted.
#pragma once
#include <string_view>

#include "catalog/context.h"

// Runs until Esc; the screen is saved on entry and restored on return.
void mixFileList(const CatalogContext& ctx);

// The mix editor on one file, until Esc (the screen is saved and restored).
void runMixEditor(std::string_view fileName, const CatalogContext& ctx);
