// The menu item screen ("MENU ITEM"): the item's ingredient and recipe lines
// with their costs in a window, the item's prices and gross profits below.
// It ends after every completed action so that its caller shows it afresh
// from the file.
#pragma once
#include <cstdint>
#include <string>

#include "catalog/catalogue.h"
#include "catalog/context.h"
#include "catalog/itemscreen.h"
#include "kitchen/records.h"

struct CostingFiles;
struct MenuCost;

// The caller has shown the stored "MENU ITEM" screen. A new item starts in
// the form; the window opens on the visit's line.
ItemScreenEnd runMenuItemScreen(ItemVisit& visit, ItemRecord<MenuItem>& item, const CatalogContext& ctx);
// A fresh visit of the item screen, reading its item afresh.
ItemScreenRun newMenuItemVisit();

// The text of line slot (1..30) in the window: "I  " or "R  ", then the
// component's description, department, quantity, usage unit, unit cost and
// line cost. A line naming no record shows "Missing ingredient #n" or
// "Missing recipe #n" with "*BROKEN*" and costs 0.
std::string menuLineText(const MenuCost& cost, int slot, CostingFiles& costing);
