#include "catalog/itemscreen.h"

#include <cmath>
#include <vector>

#include "console/console.h"
#include "console/msgbox.h"
#include "console/numtext.h"
#include "console/scrndisp.h"
#include "storage/fields.h"
#include "storage/randomio.h"

namespace {

std::string quantity(float qty) {
    return formatPicture(singleText(std::isfinite(qty) && !isBlankSingle(qty) ? qty : 0), "####,.##");
}

} // namespace

std::string componentLineText(std::string_view descr, std::string_view dept, float qty,
                              std::string_view unit, double unitCost, double cost) {
    return padTo(descr, 25) + " " + padTo(dept, 8) + " " + quantity(qty) + " " + padTo(unit, 7) +
           formatPicture(doubleText(unitCost), "$$###.####") + " " +
           formatPicture(doubleText(cost), "$$####,.####");
}

std::string brokenLineText(std::string_view missing, float qty) {
    return componentLineText(missing, "*BROKEN*", qty, "", 0, 0);
}

void unlightListBox(const ListBox& box, const ScreenColors& colors) {
    if (box.litRow)
        paintAttr(box.litRow, box.g.col + 1, box.litRow, box.g.col + box.cfg.width + 2, colors.textAttr);
}

bool pickOnScreen(std::string_view screenName, int displayMode, int row, int col,
                  const std::function<bool()>& pick) {
    std::vector<Cell> saved;
    saveRect(1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(screenName, displayMode);
    locate(row, col);
    bool picked = pick();
    restoreRect(1, 1, kScreenRows, kScreenCols, saved);
    return picked;
}

bool saveItemRecord(const RecordFile& file, int32_t recordNo, const uint8_t* record,
                    std::string_view failedText, const ScreenColors& colors) {
    if (saveRecord(file.name, recordNo, record, file.recordLen)) return true;
    showWarning(11, failedText, 40, 90, colors);
    return false;
}
