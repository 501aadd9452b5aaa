// Start-up, the title, the main menu and quitting.
#include "app/zarvo.h"

#include <malloc.h>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "app/catalogs.h"
#include "app/cli.h"
#include "catalog/context.h"
#include "catalog/memory.h"
#include "catalog/unreadable.h"
#include "console/platform/console.h"
#include "console/screen/msgbox.h"
#include "console/text/numtext.h"
#include "console/screen/scrndisp.h"
#include "console/platform/terminal.h"
#include "console/text/cp437.h"
#include "console/platform/printer.h"
#include "kitchen/records.h"
#include "console/screen/keybar.h"
#include "storage/kitchenfiles.h"
#include "storage/kitchenlock.h"
#include "storage/settings.h"

namespace {

constexpr int kMenuItems = 5, kMenuBaseRow = 9, kBarLeft = 30, kBarRight = 50;
constexpr int kEntryBytes = 64;
constexpr int32_t kMemoryReserve = 20000;

// The main menu's "F1=Help" button, on its bottom row.
KeyBarButton helpButton() {
    const std::vector<KeyBarButton> bar = keyBarOf("main-menu");
    return bar.empty() ? KeyBarButton{} : bar.front();
}

constexpr RecordFile kDataFiles[] = {kRecordFile<Ingredient>, kRecordFile<Recipe>, kRecordFile<MenuItem>};

bool colourAdapter(int kind) { return kind == 3 || (kind >= 5 && kind <= 11); }

void useAttr(Console& con, int attr) {
    int fg, bg;
    splitAttr(attr, fg, bg);
    setTextColor(con, fg, bg);
}

// Every record slot counts, deleted ones too: the files never shrink.
int64_t recordsOnFile(const CatalogContext& ctx) {
    int64_t total = 0;
    for (const RecordFile& f : kDataFiles) {
        int32_t size = fileSize(ctx.files, f.name);
        if (size > 0) total += size / f.recordLen;
    }
    return total;
}

// The narrowest "#...#," of at least `places` places that shows every
// digit; plain digits when even that would be wider than `room`.
std::string fitPicture(int64_t value, int places, int room) {
    std::string text = std::to_string(value);
    // The comma takes one of the n places. A result starting with '%' is taken as too narrow a
    // picture, so the next wider one is tried.
    for (int n = places; n <= room; ++n) {
        std::string shown = formatPicture(text, std::string(n - 1, '#') + ",");
        if (!shown.empty() && shown[0] != '%') return shown;
    }
    return text;
}

void showStatusLines(const RunSettings& s, const CatalogContext& ctx) {
    const int attr = ctx.colors.screenAttr;
    useAttr(ctx.con, attr);
    writeAt(ctx.con, diskSpaceLine(freeDiskBytes(ctx.files, "")), 25, 1, attr);

    const double room =
        static_cast<double>(s.memoryBudget) - static_cast<double>(kEntryBytes) * recordsOnFile(ctx);
    long long items = std::llround(room / kEntryBytes);
    if (items < -999999) items = -999999; // the picture's limit; needs a million records on file
    writeAt(ctx.con, " Memory available to add   ", 24, 54, attr);
    writeAt(ctx.con, formatPicture(std::to_string(items), "#######,") + " additional items. ", 25, 54, attr);
}

void mainMenuHelp(const CatalogContext& ctx) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    showNamedScreen(ctx.con, "main-menu-help", ctx.displayMode);
    waitKeyOrClick(ctx.con);
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}

bool confirmQuit(const CatalogContext& ctx) {
    locate(ctx.con, 10, 20);
    return askYesNo(ctx.con, 10, "Do you wish to quit? (Y / N)", ctx.colors);
}

// Swaps foreground and background, masking both to three bits so that neither the bright nor the
// blink bit crosses over: 0x1F becomes 0x71.
int reversed(int attr) { return ((attr & 0x0F) << 4 & 0x70) | ((attr >> 4) & 0x07); }

// Waits for a choice; false when the user confirmed quitting.
bool mainMenuSelect(int items, int baseRow, int leftCol, int rightCol, int& choice, int barAttr,
                    const CatalogContext& ctx) {
    if (choice < 1 || choice > items) choice = 1;
    for (;;) {
        const int barRow = baseRow + 2 * choice;
        paintAttr(ctx.con, barRow, leftCol, barRow, rightCol, reversed(barAttr));
        const KeyOrClick in = waitKeyOrClick(ctx.con);
        const int k = in.code, row = in.row, col = in.col;
        paintAttr(ctx.con, barRow, leftCol, barRow, rightCol, barAttr);
        if (k >= '1' && k < '1' + items) {
            choice = k - '0';
            dropMousePresses(ctx.con);
            return true;
        }
        switch (k) {
        case kKeyEnter: return true;
        case kKeyUp: choice = choice == 1 ? items : choice - 1; break;
        case kKeyDown: choice = choice == items ? 1 : choice + 1; break;
        case kKeyHome:
        case kKeyPgUp: choice = 1; break;
        case kKeyEnd:
        case kKeyPgDn: choice = items; break;
        case kKeyF1: mainMenuHelp(ctx); break;
        case kKeyEsc:
        case kClickRight:
            if (confirmQuit(ctx)) return false;
            break;
        case kClickLeft:
            if (col >= leftCol && col <= rightCol && row > baseRow && row <= baseRow + 2 * items &&
                (row - baseRow) % 2 == 0) {
                choice = (row - baseRow) / 2;
                return true;
            }
            if (const KeyBarButton help = helpButton();
                row == kScreenRows && col >= help.firstCol && col <= help.lastCol) {
                flashKeyButton(ctx.con, kScreenRows, help.firstCol, help.lastCol);
                mainMenuHelp(ctx);
            }
            break;
        default: break;
        }
    }
}

// At least one ingredient that is not a free slot.
bool ingredientFileHasActive(const CatalogContext& ctx) { return anyRecordInUse<Ingredient>(ctx.files); }

void emptyIngredientNotice(MessageText notice, const CatalogContext& ctx) {
    showWarning(ctx.con, 10, notice, 90, ctx.colors);
}

void quitScreen(Console& con) {
    // A quit by click: let the button come up first, so that its release
    // is not left for the shell.
    waitButtonsReleased(con);
    hideMouse(con);
    setTextColor(con, 7, 0);
    clearScreen(con);
    locate(con, 1, 1, true);
    refreshScreen(con);
}

// A second copy on a kitchen another holds: said once, after the title.
void readOnlyNotice(const KitchenHolder& holder, const CatalogContext& ctx) {
    chirp(ctx.con);
    locate(ctx.con, 9, 1);
    showNoticeUntilKey(ctx.con, 9,
                       {utf8ToCp437Translit("This kitchen is in use by " + holderText(holder) +
                                            ".  This copy is read-only: nothing can be saved in it."),
                        60},
                       ctx.colors);
}

// What the run found when it asked for the kitchen. The kitchen is this
// copy's for its whole run, or another's: then this copy only reads. Let go
// however the run ends.
struct KitchenState {
    KitchenLock lock;
    KitchenTake take = KitchenTake::Unlocked;
    KitchenHolder holder;
    Files& files;
    KitchenState(Console& con, Files& f) : files(f) {
        const std::string since = timeText(localNow(con), "%Y-%m-%d %H:%M");
        take = takeKitchen(files, lock, "the full-screen program", since, holder);
        if (take == KitchenTake::InUse) readFilesOnly(files);
    }
    ~KitchenState() {
        if (take == KitchenTake::InUse) readFilesOnly(files, false);
        releaseKitchen(files, lock);
    }
    KitchenState(const KitchenState&) = delete;
    KitchenState& operator=(const KitchenState&) = delete;
};

int runProgram(Platform& p, int argc, char** argv, bool afterTitle, const KitchenState& kitchen) {
    Console& con = p.con;
    RunSettings& s = p.startup;
    s = RunSettings{};
    s.monoSwitch = hasMonoSwitch(argc, argv);

    s.mousePresent = resetMouse(con);
    const int kind = adapterKind(con);
    const bool colour = colourAdapter(kind) && !s.monoSwitch;
    s.colors = colour ? colourScreenColors(static_cast<int16_t>(kind)) : monoScreenColors(static_cast<int16_t>(kind));
    s.displayMode = (s.monoSwitch || monochromeDisplay(con)) ? 3 : 0;
    if (s.mousePresent) {
        setMouseTextCursor(con, -2, -2);
        confineMouse(con, 22, 69, 23, 70);
        confineMouse(con, 1, 1, kScreenRows, kScreenCols);
    }
    locate(con, 1, 1, false);
    Settings settings;
    CatalogMemory kept;
    // Nobody else writes a kitchen this program holds: its cost tables are
    // kept for the run.
    kept.keepCosts = kitchen.take == KitchenTake::Held;
    const CatalogContext ctx{con, p.printers, p.files, settings, kept, s.colors, s.displayMode};

    CellBuffer title;
    int effect = expandScreen(screenImage("title"), title);
    showBuffer(con, title, s.displayMode, effect);
    showMouse(con);
    int k = afterTitle ? 0 : waitKeyOrClick(con).code;
    if (k == kKeyEsc || k == kClickRight) return 0;

    showNamedScreen(con, "main-menu", s.displayMode);
    if (kitchen.take == KitchenTake::InUse && !afterTitle) readOnlyNotice(kitchen.holder, ctx);
    s.memoryBudget = static_cast<int32_t>(freeArrayMemory(p.freeMemory) - kMemoryReserve);

    int choice = 1;
    for (;;) {
        showStatusLines(s, ctx);
        if (!mainMenuSelect(kMenuItems, kMenuBaseRow, kBarLeft, kBarRight, choice, s.colors.screenAttr, ctx))
            return 0;
        switch (choice) {
        // A file that cannot be read is said so here: the section would
        // show it empty and offer to define an item it cannot save.
        case 1:
            if (readableOrSaid(kIngredFile, ctx)) ingredientCatalogue(ctx);
            break;
        case 2:
            if (!readableOrSaid(kIngredFile, ctx)) break;
            if (!ingredientFileHasActive(ctx))
                emptyIngredientNotice({"The ingredient file is empty.  Since recipes use ingredients, at least "
                                       "one ingredient must first be defined.",
                                       62},
                                      ctx);
            else if (readableOrSaid(kRecipeFile, ctx))
                recipeCatalogue(ctx);
            break;
        case 3:
            if (!readableOrSaid(kIngredFile, ctx)) break;
            if (!ingredientFileHasActive(ctx))
                emptyIngredientNotice({"The ingredient file is empty.  Since menu items use ingredients and "
                                       "or recipes, at least one ingredient must first be defined.",
                                       63},
                                      ctx);
            else if (readableOrSaid(kMenuFile, ctx))
                menuItemCatalogue(ctx);
            break;
        case 4: menuMixFiles(ctx); break;
        default: return 0;
        }
    }
}

} // namespace

std::string diskSpaceLine(int64_t freeBytes) {
    // Today's drives hold more than "##########," can show: the figure
    // widens into the free cells before the help button instead.
    const std::string label = " Disk space: ";
    const int helpLeft = helpButton().firstCol;
    const int width = helpLeft - 2 - static_cast<int>(label.size()); // a blank before the button
    std::string line = label + fitPicture(freeBytes, 11, width) + " ";
    line.resize(std::max<size_t>(line.size(), size_t(helpLeft - 1)), ' ');
    return line;
}

bool hasMonoSwitch(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // The blank keeps a "/" ending one argument and a "B" starting the next from reading as
        // the switch.
        if (i > 1) line += ' ';
        line += argv[i];
    }
    for (size_t i = 0; i + 1 < line.size(); ++i)
        if (line[i] == '/' && (line[i + 1] == 'B' || line[i + 1] == 'b')) return true;
    return false;
}

int runFullScreen(Platform& p, int argc, char** argv) {
    // Output past the file-size limit is a failed write (a printer not
    // ready, a file not written), never the end of the run.
    ignoreFileSizeSignal();
    // Running out of memory ends only the work in hand: every save is whole
    // or not made, so the files keep what they held.
    KitchenState kitchen(p.con, p.files);
    int rc = 0;
    for (bool afterTitle = false;; afterTitle = true) {
        try {
            rc = runProgram(p, argc, argv, afterTitle, kitchen);
            break;
        } catch (const std::bad_alloc&) {
            chirp(p.con);
            showNotice(p.con, 11, {"There is not enough memory for this.  Nothing stored was changed.", 37}, 90,
                       p.startup.colors);
        }
    }
    quitScreen(p.con);
    return rc;
}

int zarvoMain(int argc, char** argv) {
    // From the start, for the whole run: output past the file-size limit is
    // a failed write (a printer not ready, a file not written), never the end.
    ignoreFileSizeSignal();
    // Passes over large files work in buffers of megabytes: those come from
    // the system and go back to it when a pass is done, so that a run holds
    // what it keeps, not what it once read.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    PosixFileSystem fs;
    Files files(fs);
    if (std::optional<int> rc = runCommandLine(files, argc, argv)) return *rc;
    std::string refusal;
    std::unique_ptr<Backend> term = terminalBackend(&refusal);
    if (!term) {
        const std::string line = "zarvo: " + refusal +
                                 "; start zarvo in a terminal window of at least 80 x 24, or give it a command "
                                 "(zarvo --help)\n";
        std::fputs(line.c_str(), stderr);
        return 2;
    }
    int rc = 0;
    {
        Console con(*term);
        PrinterPorts printers(con, fs);
        Platform p{con, printers, files, {}, {}};
        rc = runFullScreen(p, argc, argv);
    }
    restoreTerminal();
    return rc;
}
