// "Define/Edit Menu Item": the fields of a menu item that are not component
// lines, with the total food cost and the figures derived from it shown as
// the user types, and the two actions that set the desired gross profit to
// the actual one.
#pragma once
#include <cstdint>

#include "catalog/context.h"
#include "kitchen/records.h"

// Saves the screen, shows the form over it and runs it until a save or Esc,
// then restores the screen. totalCost is T as the item screen computed it;
// it stays fixed while the form runs. The selling price's date follows a
// changed price only. True when the record is on disk (and in buffer); Esc
// writes nothing.
bool runMenuItemForm(MenuBytes& buffer, float totalCost, int32_t recordNo, bool isNew, const CatalogContext& ctx);
