// Finding and reading menu item records by number.
#pragma once
#include <cstdint>

#include "menuitems/menurec.h"
#include "storage/recreader.h"

struct Files;

// The slot a new menu item takes: the first free record, else count + 1. A
// missing MENU.DAT is created empty and the item becomes record 1.
int32_t newMenuSlot(Files& files);
// Item num into out when it lies in the file and is in use; otherwise out is
// left as it was and the result says why.
RecordFault readMenuItem(Files& files, int32_t num, MenuBytes& out);
