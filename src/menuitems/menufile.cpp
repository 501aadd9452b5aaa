/*
 * Finds a slot for a new menu item and reads stored ones, telling used records by the number at
 * kMenuNumAt.
 */
#include "menuitems/menufile.h"

#include "storage/randomio.h"

int32_t newMenuSlot(Files& files) {
    if (!fileExists(files, kMenuFile)) createFile(files, kMenuFile);
    return firstFreeSlot(files, kMenuFile, kMenuRecordLen, menu::kMenuNumAt);
}

RecordFault readMenuItem(Files& files, int32_t num, MenuBytes& out) {
    return readInUse(files, kMenuFile, num, out.data(), kMenuRecordLen, menu::kMenuNumAt);
}
