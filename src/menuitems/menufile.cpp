/*
 * Reads MENU.DAT through the shared record helpers, which take the record number field as the
 * in-use mark.
 */
#include "menuitems/menufile.h"

#include "storage/randomio.h"

int32_t newMenuSlot() {
    if (!fileExists(kMenuFile)) createFile(kMenuFile);
    return firstFreeSlot(kMenuFile, kMenuRecordLen, menu::kMenuNumAt);
}

RecordFault readMenuItem(int32_t num, MenuBytes& out) {
    return readInUse(kMenuFile, num, out.data(), kMenuRecordLen, menu::kMenuNumAt);
}
