// The mix file list and the "New Menu Mix File" window.
#include <string>
#include <vector>

#include "catalog/formscreen.h"
#include "catalog/listrun.h"
#include "catalog/unreadable.h"
#include "console/platform/console.h"
#include "console/screen/listbox.h"
#include "console/screen/msgbox.h"
#include "console/screen/scrndisp.h"
#include "menumix/menumix.h"
#include "kitchen/records.h"
#include "kitchen/mixfile.h"
#include "storage/fields.h"
#include "catalog/unwritable.h"

namespace {

constexpr std::string_view kNoFiles = "No files exist.  Press F3 to define.";
constexpr int kNameWidth = 37;

void noMenuItemsNotice(const CatalogContext& ctx) {
    showWarning(ctx.con, 9, {"The MENU.DAT file is missing or empty.  Go define Menu Items.", 38}, 72,
                ctx.colors);
}

// Opens the editor when there are menu items to put in a mix.
void openMix(const std::string& name, const CatalogContext& ctx) {
    // Finding no item can also mean that the menu file could not be read. The missing-or-empty
    // notice is shown only when readableOrSaid returns true.
    if (!menuItemsExist(ctx.files)) {
        if (readableOrSaid(kMenuFile, ctx)) noMenuItemsNotice(ctx);
        return;
    }
    runMixEditor(name, ctx);
}

// The window's field and buttons.
enum : int { kNameField = 1 };

// F3: asks for a name, creates the file and opens it; a file that is still
// without an entry afterwards is deleted again.
void newMixFile(const CatalogContext& ctx) {
    ScreenForm form("mixnew");
    form.state.current = kNameField;
    // The window's shadow: columns 55 and 56 on rows 9 to 15, and row 15 from column 28 to 54.
    auto shadow = [&] {
        paintAttr(ctx.con, 9, 55, 15, 56, 0x08);
        paintAttr(ctx.con, 15, 28, 15, 54, 0x08);
    };
    // Go keeps the window up, so a refused name can be corrected and tried again; Done ends it.
    runScreenForm(
        form, "menu-mix-new",
        [&](ScreenForm& f) {
            if (f.state.key == kKeyEsc) return FormNext::Done;
            if (f.state.key != kKeyF6) return FormNext::Go;
            // The checks below work on the finished file name, not on the text as typed.
            std::string name = newMixFileName(f.values.text[kNameField]);
            if (!isValidFileName(name)) {
                showWarning(ctx.con, 9,
                            {"Please use a valid DOS file name.  ZARVO will add the .MMX extension.", 33}, 72,
                            ctx.colors);
                return FormNext::Go;
            }
            // Tested before createFile, so that an existing mix is not created over.
            if (fileExists(ctx.files, name)) {
                showWarning(ctx.con, 10, name + " already exists.", 72, ctx.colors);
                return FormNext::Go;
            }
            if (!createFile(ctx.files, name)) {
                showWarning(ctx.con, 10, notWrittenText(ctx, {"The file " + name + " could not be created.", 40}), 72,
                            ctx.colors);
                return FormNext::Go;
            }
            openMix(name, ctx); // the window closes afterwards
            // Less than one record means that no entry was saved. This also removes the new file
            // when openMix turned back for want of menu items.
            if (fileSize(ctx.files, name) < kMixRecordLen) deleteFile(ctx.files, name);
            return FormNext::Done;
        },
        ctx, shadow);
}

} // namespace

// Two loops share the work: the outer one reads the file names and draws the list, the inner one
// handles keys until the names may have changed (rebuild) or Esc is pressed (leave).
void mixFileList(const CatalogContext& ctx) {
    std::vector<Cell> saved;
    saveRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
    // The 1-based position lives outside the loop, since the list box is made anew on each pass.
    int current = 1;
    for (bool leave = false; !leave;) {
        showNamedScreen(ctx.con, "menu-mix", ctx.displayMode);
        writeAt(ctx.con, " Select a file to display, edit or print.", 3, 21, ctx.colors.accentAttr);
        std::vector<std::string> names = listFiles(ctx.files, "*.mmx");
        const bool none = names.empty();

        ListBox box;
        box.cfg.top = 4;
        box.cfg.left = 21;
        box.cfg.width = kNameWidth;
        box.cfg.bottomLimit = 22;
        // Without files the list still has one row, which carries the notice; Enter and F4
        // therefore test none before they use names.
        box.cfg.count = none ? 1 : int(names.size());
        // The callbacks hold references to names and none, which must live as long as the box
        // does.
        box.cfg.rowText = [&](int i) { return none ? std::string(kNoFiles) : padTo(names[size_t(i - 1)], kNameWidth); };
        box.cfg.searchChar = [&](int i) { return none ? '\0' : names[size_t(i - 1)][0]; };
        box.cfg.keyBar = keyBarOf("menu-mix");
        box.current = current;
        openListBox(ctx.con, box, ctx.colors);

        for (bool rebuild = false; !rebuild && !leave;) {
            ListKey k = runListBox(ctx.con, box, ctx.colors);
            current = box.current;
            switch (k.key) {
            case kKeyEnter:
                // The whole name of the entry: a longer name is never cut to another file's.
                if (none) break;
                openMix(names[size_t(current - 1)], ctx);
                rebuild = true;
                break;
            case kKeyF1: showHelpPage(ctx, "menu-mix-help"); break;
            case kKeyF3:
                // The list stays in sight under the window and the notices.
                newMixFile(ctx);
                rebuild = true;
                break;
            case kKeyF4:
                if (none) break;
                // The list is rebuilt after a No as well; current then stays where it was.
                if (askYesNo(ctx.con, 10, "Delete the file? (Y / N)", ctx.colors)) {
                    // The bar moves up one, which keeps it inside the shorter list: deleting entry
                    // 3 of 3 gives 2, and deleting the sole entry leaves 1, the notice row.
                    if (deleteFile(ctx.files, names[size_t(current - 1)]))
                        current = std::max(1, current - 1);
                    else
                        showWarning(ctx.con, 10, notWrittenText(ctx, "The file could not be deleted."), 72, ctx.colors);
                }
                closeListBox(ctx.con, box);
                rebuild = true;
                break;
            case kKeyEsc: leave = true; break;
            default: break;
            }
        }
        // Enter, F3 and Esc leave the box open and it is closed here; F4 has already closed it.
        if (box.open) closeListBox(ctx.con, box);
    }
    locate(ctx.con, 1, 1, false);
    // Puts back what the caller had on the screen, whatever the passes above drew over it.
    restoreRect(ctx.con, 1, 1, kScreenRows, kScreenCols, saved);
}
