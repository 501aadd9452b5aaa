#include "forms/formedit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/vertmenu.h"
#include "forms/conversions.h"
#include "forms/fieldentry.h"
#include "forms/qscalc.h"

namespace {

// What the editor keeps between calls besides the caller's FormState.
struct Editor {
    FieldEntry entry;        // class, mask and replace state of the current field
    std::string entryText;   // the text at entry, put back when a check fails
    bool forceEnter = false; // enter the current field again at the next call
    int travelDir = 0;       // direction for the next entry (0: from current vs previous)
    bool sectionSwitch = false;

    bool helpOpen = false;
    int helpTop = 0, helpLeft = 0, helpBottom = 0, helpRight = 0;
    std::vector<Cell> helpSaved;
    std::string helpText;

    std::vector<std::string> list;
    int listCurrent = 1, listMode = 0, listWidth = 1;
    MenuWindow listWindow;
};

Editor& ed() {
    static Editor e;
    return e;
}

int lastRowOf(const FieldTable& t, int base) { return sectionLast(t, base); }

bool enterable(const FieldTable& t, int i) {
    if (i < 1 || i >= static_cast<int>(t.size())) return false;
    const FieldDef& f = t[i];
    return !isHeaderRow(f) && f.noEntry == 0 && effectiveType(f) != kFieldNotes;
}

int entryCursor(const FieldDef& f) { return effectiveType(f) == kFieldPhone ? 2 : 1; }

// Where a move ends: a field of the section, or the first or last field of a
// neighbouring section.
struct Target {
    int index = 0;
    bool newSection = false;
    int base = 0;
    int dir = 1;
};

// Resolves a requested index (base = before the first field, last + 1 = past
// the last) travelling in dir to an enterable field. At the ends of the table
// the cursor stays on the first or last enterable field.
Target resolve(const FieldTable& t, int base, int index, int dir) {
    const int last = lastRowOf(t, base);
    dir = dir < 0 ? -1 : 1;
    for (int bounces = 0; bounces < 3;) {
        if (index > last) {
            if (last < lastFieldIndex(t)) return {last + 2, true, last + 1, 1};
            index = last;
            dir = -1;
            ++bounces;
        } else if (index <= base) {
            if (base > 0) {
                int pb = sectionBase(t, base - 1);
                return {lastRowOf(t, pb), true, pb, -1};
            }
            index = base + 1;
            dir = 1;
            ++bounces;
        }
        if (enterable(t, index)) return {index, false, base, dir};
        index += dir;
    }
    return {std::clamp(base + 1, 1, std::max(1, last)), false, base, dir}; // nothing enterable
}

bool monoColours(Console& con, const ScreenColors& c) {
    return monochromeDisplay(con) || (c.frameAttr == 0x70 && c.textAttr == 0x70);
}

void closeHelp(Console& con) {
    Editor& e = ed();
    if (!e.helpOpen) return;
    restoreRect(con, e.helpTop, e.helpLeft, e.helpBottom, e.helpRight, e.helpSaved);
    e.helpOpen = false;
    e.helpSaved.clear();
    e.helpText.clear();
}

// A framed box with a shadow, centred, below the field's row (lifted when it
// would reach the last row).
void showHelp(Console& con, std::string_view text, int fieldRow, const ScreenColors& colors) {
    Editor& e = ed();
    closeHelp(con);
    std::vector<std::string> lines = helpLines(text);
    if (lines.empty()) lines.emplace_back();
    const int n = static_cast<int>(lines.size());
    int longest = 0;
    for (const auto& l : lines) longest = std::max(longest, static_cast<int>(l.size()));
    const int width = longest + 2;
    const int left = std::max(1, 40 - (width + 2) / 2);
    const int right = std::min(kScreenCols, left + width - 1);
    int top = fieldRow + 1;
    if (top + n + 1 >= kScreenRows) top = fieldRow + 1 - n - 4;
    top = std::max(1, top);
    const int bottom = std::min(kScreenRows, top + n + 1);

    e.helpTop = top;
    e.helpLeft = left;
    e.helpBottom = std::min(kScreenRows, bottom + 1);
    e.helpRight = std::min(kScreenCols, right + 1);
    saveRect(con, e.helpTop, e.helpLeft, e.helpBottom, e.helpRight, e.helpSaved);
    e.helpOpen = true;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k) e.helpText += '\r';
        e.helpText += lines[k];
    }

    const bool mono = monoColours(con, colors);
    const int frame = mono ? 0x70 : 0x31, textAttr = mono ? 0x70 : 0x3F;
    drawBox(con, top, left, bottom, right, 2, frame);
    for (int j = 0; j < n; ++j) writeAt(con, fitText(lines[j], width - 2), top + 1 + j, left + 1, textAttr);
    paintAttr(con, top + 1, right + 1, bottom + 1, right + 1, 0x08);
    paintAttr(con, bottom + 1, left + 1, bottom + 1, right + 1, 0x08);
}

// Pressed look of a form button: colours exchanged for two ticks and until
// the mouse buttons are up.
void flashButton(Console& con, const FieldDef& f) {
    const int row = f.row, c1 = std::max<int>(1, f.firstColumn), c2 = std::min<int>(kScreenCols, f.lastColumn);
    if (row < 1 || row > kScreenRows || c2 < c1) return;
    std::vector<Cell> saved;
    saveRect(con, row, c1, row, c2, saved);
    for (int c = c1; c <= c2; ++c) {
        Cell cell = cellAt(con, row, c);
        int fg, bg;
        splitAttr(cell.attr, fg, bg);
        cell.attr = static_cast<uint8_t>(makeAttr(bg, fg & 7));
        putCell(con, row, c, cell);
    }
    delayTicks(con, 2);
    waitButtonsReleased(con);
    restoreRect(con, row, c1, row, c2, saved);
}

void setShape(Console& con, const FormState& s) {
    setCursorShape(con, s.insertMode ? CursorShape::Block : CursorShape::Underline);
}

void closeList(Console& con, FormState& s) {
    Editor& e = ed();
    if (s.listOpen || e.listMode != 0) {
        std::string result;
        int mode = 5;
        verticalMenu(con, e.listWindow, e.list, e.listCurrent, e.listWidth, 0, result, mode, ScreenColors{});
    }
    e.listMode = 0;
    s.listOpen = 0;
}

// Fills in the literals of masked fields so the cursor always finds them.
void putLiterals(int t, std::string& text) {
    auto put = [&](int pos, char c) {
        if (pos <= static_cast<int>(text.size())) text[pos - 1] = c;
    };
    switch (t) {
    case kFieldDate:
    case kFieldDateDayFirst:
        put(3, '-');
        put(6, '-');
        if (text.size() >= 8 && text[6] == ' ' && text[7] == ' ') put(7, '1'), put(8, '9');
        break;
    case kFieldPhone: put(1, '('), put(5, ')'), put(10, '-'); break;
    case kFieldIdNumber: put(4, '-'), put(7, '-'); break;
    case kFieldZipCode: put(6, '-'); break;
    default: break;
    }
}

void initialise(Console& con, FieldValues& v, const FieldTable& t, FormState& s, int16_t& init) {
    Editor& e = ed();
    closeHelp(con);
    closeList(con, s);
    if (!e.sectionSwitch) s.recordModified = 0;
    e.sectionSwitch = false;
    s.previous = 0;
    const int last = lastRowOf(t, s.base);
    if (s.current <= s.base || s.current > last) s.current = static_cast<int16_t>(s.base + 1);

    std::string& rec = v.record();
    const size_t len = static_cast<size_t>(recordLength(t));
    if (rec.size() < len) rec.resize(len, ' ');

    for (int i = s.base + 1; i <= last; ++i) {
        const FieldDef& f = t[i];
        const int type = effectiveType(f);
        if (isHeaderRow(f) || type == kFieldNotes || type == kFieldButton) continue;
        std::string& text = v.text[i];
        text = fitText(text, displayWidth(f));
        putLiterals(type, text);
        if (isNumberType(type)) {
            // A number that already shows what the record holds keeps its
            // full precision instead of being read back from its picture.
            bool blank;
            double value = storedNumber(rec, f, blank);
            std::string fromRecord(static_cast<size_t>(displayWidth(f)), ' ');
            if (!blank) formatNumber(value, f, fromRecord);
            if (fromRecord == text) continue;
        }
        storeFieldToRecord(i, v, t);
    }
    redisplayFields(con, s.base + 1, last, v, t);
    setShape(con, s);
    dropMousePresses(con);
    init = kFormRunning;
}

// Makes the requested current field the one being edited. False when the
// move carried on into another section (init is then 1).
bool enterCurrent(FieldValues& v, const FieldTable& t, FormState& s, int16_t& init) {
    Editor& e = ed();
    int i = s.current;
    if (!enterable(t, i)) {
        int dir = e.travelDir ? e.travelDir : (s.current > s.previous ? 1 : -1);
        Target to = resolve(t, s.base, i, dir);
        if (to.newSection) {
            s.base = static_cast<int16_t>(to.base);
            s.current = static_cast<int16_t>(to.index);
            e.travelDir = to.dir;
            e.sectionSwitch = true;
            init = kFormDraw;
            return false;
        }
        i = to.index;
    }
    s.current = static_cast<int16_t>(i);
    s.listOpen = 0;
    s.previous = static_cast<int16_t>(i);
    s.fieldChanged = 0;
    s.cursor = static_cast<int16_t>(entryCursor(t[i]));
    e.entryText = v.text[i];
    e.entry = enterField(t[i]);
    e.forceEnter = false;
    e.travelDir = 0;
    return true;
}

void placeCursor(Console& con, const FieldTable& t, const FormState& s) {
    if (s.current < 1 || s.current >= static_cast<int>(t.size())) return;
    const FieldDef& f = t[s.current];
    int col = std::clamp(f.firstColumn + s.cursor - 1, 1, kScreenCols);
    locate(con, std::clamp<int>(f.row, 1, kScreenRows), col, true);
}

// The field on the nearest row above (dir -1) or below (dir 1) that holds an
// enterable field: the last one starting at or left of col, else the first.
// 0 when there is none.
int fieldOnNextRow(const FieldTable& t, int base, int row, int col, int dir) {
    const int last = lastRowOf(t, base);
    int nearest = 0;
    for (int i = base + 1; i <= last; ++i) {
        if (!enterable(t, i)) continue;
        int r = t[i].row;
        if (dir > 0 ? r <= row : r >= row) continue;
        if (!nearest || (dir > 0 ? r < nearest : r > nearest)) nearest = r;
    }
    if (!nearest) return 0;
    int first = 0, pick = 0;
    for (int i = base + 1; i <= last; ++i) {
        if (!enterable(t, i) || t[i].row != nearest) continue;
        if (!first) first = i;
        if (t[i].firstColumn <= col) pick = i;
    }
    return pick ? pick : first;
}

int lastNonBlank(const std::string& text) {
    size_t p = text.find_last_not_of(' ');
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// What one event asks of the leaving step.
struct Request {
    int index = 0;           // field to go to
    int dir = 1;             // direction of travel
    bool returnKey = false;  // hand the key to the caller after leaving
    bool leaveOnly = false;  // store the field, no key (a click on nothing)
};

// Opens the pick list of the current field and reads its first key. False
// when the field has no list (the cursor then goes on to the next field).
bool openList(Console& con, const FieldValues& v, const FieldTable& t, FormState& s) {
    Editor& e = ed();
    const FieldDef& f = t[s.current];
    int column = choiceColumnFor(formChoices(), s.current - s.base);
    if (column < 0) return false;
    e.list = choiceEntries(formChoices(), column);
    if (e.list.empty()) return false;
    e.listWidth = 1;
    for (const auto& entry : e.list) e.listWidth = std::max(e.listWidth, static_cast<int>(entry.size()));
    std::string shown = v.text[s.current];
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    e.listCurrent = 1;
    for (size_t k = 0; k < e.list.size(); ++k) {
        std::string entry = e.list[k];
        while (!entry.empty() && entry.back() == ' ') entry.pop_back();
        if (entry == shown) {
            e.listCurrent = static_cast<int>(k) + 1;
            break;
        }
    }
    int row, col;
    pickListPlace(f, e.listWidth, static_cast<int>(e.list.size()), row, col);
    locate(con, row, col, false);
    e.listMode = 1;
    s.listOpen = -1;
    return true;
}

} // namespace

void pickListPlace(const FieldDef& f, int widest, int count, int& row, int& col) {
    row = f.row;
    col = f.lastColumn + 1;
    if (col > 75 - widest) { // no room on the right: below the field, as far right as fits
        col = 75 - widest;
        ++row;
    }
    if (row > kScreenRows - 4) row = kScreenRows - count - 2;
    row = std::max(1, row);
    col = std::max(1, col);
}

bool formHelpShown() { return ed().helpOpen; }
std::string_view formHelpText() { return ed().helpText; }

void resetFormEditor(Console& con) {
    Editor& e = ed();
    e.helpOpen = false;
    e.helpSaved.clear();
    e.helpText.clear();
    if (e.listMode != 0) {
        // The window's saved cells are stale; closing restores them, so the
        // caller redraws after this.
        std::string result;
        int mode = 5;
        verticalMenu(con, e.listWindow, e.list, e.listCurrent, e.listWidth, 0, result, mode, ScreenColors{});
    }
    e.listMode = 0;
    e.forceEnter = false;
    e.travelDir = 0;
    e.sectionSwitch = false;
}

void editFormStep(Console& con, FieldValues& v, const FieldTable& t, FormState& s,
                  const ScreenColors& colors, int16_t& init) {
    Editor& e = ed();
    s.key = 0;
    s.mousePressed = 0;
    if (t.size() < 2) {
        init = kFormRunning;
        return;
    }
    if (v.text.size() < t.size()) v.resize(t.size());
    if (s.base < 0 || s.base >= static_cast<int>(t.size()) || !isHeaderRow(t[s.base])) s.base = 0;

    // ---- Start of the call ----
    if (init < kFormRestart) {
        initialise(con, v, t, s, init);
    } else if (init == kFormRestart) {
        setShape(con, s);
        s.previous = 0;
        init = kFormRunning;
    }
    if (s.current <= s.base || s.current > lastRowOf(t, s.base)) s.current = static_cast<int16_t>(s.base + 1);
    if ((s.current != s.previous || e.forceEnter) && !enterCurrent(v, t, s, init)) return;

    const int cur = s.current;
    const FieldDef& f = t[cur];
    const int type = effectiveType(f);
    std::string& text = v.text[cur];
    if (static_cast<int>(text.size()) != displayWidth(f) && type != kFieldNotes) text = fitText(text, displayWidth(f));
    const int width = static_cast<int>(text.size());
    const int last = lastRowOf(t, s.base);
    const bool editable = type != kFieldPickList && type != kFieldButton;

    Request req;
    req.index = cur;
    int cursor = s.cursor;
    const int oldCursor = cursor;
    bool moved = false; // the key was a movement inside the field or between fields

    auto finish = [&] {
        s.cursor = static_cast<int16_t>(cursor);
        if (!s.listOpen) placeCursor(con, t, s);
    };
    // Fields may have been redrawn under the box: draw them over its cells.
    auto dropHelp = [&] {
        closeHelp(con);
        redisplayFields(con, s.base + 1, last, v, t);
    };
    auto toNext = [&] {
        req.index = cur + 1;
        req.dir = 1;
    };

    // The key an open list ended with. Returns the key still to be handled
    // by the table below, 0 when the step is over.
    enum : int { kDone = 0, kChosen = 10000 };
    auto listOutcome = [&](int listKey) -> int {
        if (listKey == kKeyEnter) {
            if (e.listCurrent >= 1 && e.listCurrent <= static_cast<int>(e.list.size())) {
                text = fitText(e.list[e.listCurrent - 1], width);
                s.fieldChanged = -1;
                writeAt(con, text, f.row, f.firstColumn, 255);
            }
            closeList(con, s);
            toNext();
            s.key = kKeyEnter;
            return kChosen;
        }
        if (listKey >= 32 && listKey <= 254) {
            s.key = static_cast<int16_t>(listKey); // typed into the list: it stays open
            return kDone;
        }
        closeList(con, s);
        if (listKey == kKeyEsc || listKey == 0) {
            s.key = 0;
            return kDone;
        }
        return listKey;
    };
    auto readList = [&]() -> int {
        std::string result;
        int got = verticalMenu(con, e.listWindow, e.list, e.listCurrent, e.listWidth, 0, result,
                               e.listMode, colors);
        return listOutcome(got);
    };
    // Opens the field's list (with a key for it to read first). Without a
    // list the cursor goes on to the next field.
    auto startList = [&](int pushBack) -> int {
        if (!openList(con, v, t, s)) {
            toNext();
            return kChosen;
        }
        if (pushBack) queueKeys(con, keyCodeText(pushBack));
        return readList();
    };

    // ---- The event ----
    int code = 0;
    if (s.listOpen && e.listMode != 0) {
        code = readList();
        if (code == kDone) return finish();
    } else {
        s.listOpen = 0;
        std::string k = pollKey(con);
        if (!k.empty()) {
            code = keyTextCode(k);
        } else {
            int presses = 0, pc = 0, pr = 0;
            mousePresses(con, 1, presses, pc, pr);
            if (presses > 0) {
                if (e.helpOpen) {
                    dropHelp();
                    return finish();
                }
                waitButtonsReleased(con);
                code = kKeyEsc;
            } else {
                mousePresses(con, 0, presses, pc, pr);
                if (presses == 0) return finish(); // nothing pending
                s.mousePressed = static_cast<int16_t>(presses);
                s.mouseRow = static_cast<int16_t>(pr);
                s.mouseColumn = static_cast<int16_t>(pc);
                int hit = 0;
                for (int i = s.base + 1; i <= last && !hit; ++i)
                    if (enterable(t, i) && t[i].row == pr && pc >= t[i].firstColumn && pc <= t[i].lastColumn) hit = i;
                if (!hit) {
                    req.leaveOnly = true;
                } else if (effectiveType(t[hit]) == kFieldButton) {
                    if (hit != cur) {
                        req.index = hit;
                        req.dir = hit > cur ? 1 : -1;
                    }
                    flashButton(con, t[hit]);
                    code = t[hit].extra;
                    req.returnKey = true;
                } else if (hit != cur) {
                    req.index = hit;
                    req.dir = hit > cur ? 1 : -1;
                } else if (type == kFieldPickList) {
                    code = kKeyEnter;
                } else if (type == kFieldToggle) {
                    code = ' ';
                } else {
                    cursor = pc - f.firstColumn + 1;
                    e.entry.replace = false;
                    moved = true;
                }
                // Movement and clicks on nothing carry no key.
                if (!req.returnKey && code == 0) code = kChosen;
            }
        }
        if (code == kKeyEnter && type == kFieldButton) {
            flashButton(con, f);
            code = f.extra;
        }
    }
    if (code != kChosen) s.key = static_cast<int16_t>(code);

    // ---- Key handling ----
    // Returns false when the step ends at once (a dropped key, a list that
    // stays open or was left with Esc).
    auto handleKey = [&](auto& self, int key) -> bool {
        if (key == kChosen || req.returnKey) return true;
        switch (key) {
        case kKeyBackspace:
            if (editable) {
                if (backspaceKey(text, cursor, s.insertMode != 0, e.entry)) {
                    s.fieldChanged = -1;
                    writeAt(con, text, f.row, f.firstColumn, 255);
                }
                moved = true;
            }
            break;
        case kKeyLeft: --cursor, moved = true; break;
        case kKeyRight:
            if (type == kFieldButton) toNext();
            else ++cursor, moved = true;
            break;
        case kKeyHome:
            cursor = 1; // the first digit position of a mask
            while (cursor < width && maskLiteral(e.entry.mask, cursor)) ++cursor;
            moved = true;
            break;
        case kKeyEnd: cursor = std::min(lastNonBlank(text) + 1, width), moved = true; break;
        case kKeyIns:
            s.insertMode = s.insertMode ? 0 : -1;
            setShape(con, s);
            break;
        case kKeyDel:
            if (editable && deleteKey(text, cursor, e.entry)) {
                s.fieldChanged = -1;
                writeAt(con, text, f.row, f.firstColumn, 255);
            }
            break;
        case kKeyUp:
        case kKeyDown: {
            const int dir = key == kKeyDown ? 1 : -1;
            if (dir > 0 && cur == last) {
                req.index = last + 1;
            } else if (dir < 0 && cur == s.base + 1) {
                req.index = s.base;
            } else {
                int to = fieldOnNextRow(t, s.base, f.row, f.firstColumn + cursor - 1, dir);
                req.index = to ? to : (dir > 0 ? last : s.base + 1);
            }
            req.dir = dir;
            break;
        }
        case kKeyEnter:
            if (type == kFieldPickList) {
                s.key = 0;
                int next = startList(0);
                if (next == kDone) return false;
                return self(self, next);
            }
            toNext();
            break;
        case kKeyTab: toNext(); break;
        case kKeyShiftTab:
            req.index = cur - 1;
            req.dir = -1;
            break;
        case kKeyCtrlHome:
            req.index = s.base + 1;
            req.dir = cur > s.base + 1 ? -1 : 1;
            break;
        case kKeyCtrlEnd:
            req.index = last;
            req.dir = cur < last ? 1 : -1;
            break;
        case kKeyPgUp:
            req.index = s.base;
            req.dir = -1;
            break;
        case kKeyPgDn:
            req.index = last + 1;
            req.dir = 1;
            break;
        case kKeyF1:
            if (!e.helpOpen) {
                const std::string& help = cur < static_cast<int>(v.help.size()) ? v.help[cur] : std::string();
                showHelp(con,
                         help.empty() ? std::string_view("No help for this field.")
                                      : std::string_view(help),
                         f.row, colors);
            }
            break;
        default:
            if (key >= 32 && key <= 254) {
                if (type == kFieldPickList) {
                    int next = startList(key);
                    if (next == kDone) return false;
                    return self(self, next);
                }
                TypeResult r = typeCharacter(key, f, text, cursor, s.insertMode != 0, e.entry);
                if (r == TypeResult::Dropped) return false;
                s.fieldChanged = -1;
                writeAt(con, text, f.row, f.firstColumn, 255);
                if (type == kFieldToggle) recalculateDependents(con, s, cur, v, t);
                moved = true;
            } else {
                // Handed back, or only closing a help box: the field's own
                // typing state stays, so a value rejected and restored can
                // still be typed over after Esc closed the message.
                req.returnKey = true;
                return true;
            }
            break;
        }
        e.entry.replace = false;
        return true;
    };
    if (!handleKey(handleKey, code)) return finish();

    // ---- Cursor movement inside the field ----
    if (req.index == cur && moved && cursor != oldCursor && !req.returnKey && !req.leaveOnly) {
        const int step = cursor > oldCursor ? 1 : -1;
        while (cursor >= 1 && cursor <= width && maskLiteral(e.entry.mask, cursor)) cursor += step;
        if (cursor > width) {
            toNext();
        } else if (cursor < 1) {
            req.index = cur - 1;
            req.dir = -1;
        }
    }

    // ---- Leaving the field ----
    if (req.index == cur && !req.returnKey && !req.leaveOnly) return finish();
    if (e.helpOpen) {
        dropHelp();
        s.key = 0;
        if (req.returnKey) return finish(); // the key only closed the box
    }
    if (s.fieldChanged) {
        s.recordModified = -1;
        const std::string typed = text;
        int rc = storeFieldToRecord(cur, v, t);
        if (rc != kStoreOk) {
            text = e.entryText;
            writeAt(con, text, f.row, f.firstColumn, 255);
            cursor = entryCursor(f);
            e.entry.replace = isNumberType(type);
            s.key = 0;
            s.cursor = static_cast<int16_t>(cursor);
            placeCursor(con, t, s);
            showHelp(con, storeErrorMessage(rc, f, typed), f.row, colors);
            beep(con);
            return;
        }
        redisplayFields(con, cur, cur, v, t);
        recalculateDependents(con, s, cur, v, t);
    }
    if (req.leaveOnly || (req.returnKey && req.index == cur)) {
        e.forceEnter = true; // stored: enter it afresh next time
        return finish();
    }
    Target to = resolve(t, s.base, req.index, req.dir);
    if (to.newSection) {
        s.base = static_cast<int16_t>(to.base);
        s.current = static_cast<int16_t>(to.index);
        e.travelDir = to.dir;
        e.sectionSwitch = true;
        init = kFormDraw;
        return;
    }
    s.current = static_cast<int16_t>(to.index);
    if (s.current == s.previous) e.forceEnter = true;
    cursor = entryCursor(t[s.current]);
    finish();
}

int checkFormFields(Console& con, FieldValues& v, const FieldTable& t, FormState& s,
                    const ScreenColors& colors) {
    if (t.size() < 2 || v.text.size() < t.size()) return 0;
    if (s.base < 0 || s.base >= static_cast<int>(t.size()) || !isHeaderRow(t[s.base])) return 0;
    const int last = lastRowOf(t, s.base);
    for (int i = s.base + 1; i <= last; ++i) {
        if (!enterable(t, i)) continue;
        const FieldDef& f = t[i];
        const std::string shown = v.text[i];
        const int rc = storeFieldToRecord(i, v, t);
        if (rc == kStoreOk) continue;
        // As if the value had just been typed there: the field is entered
        // with it, the check's message shows, and a digit types over it.
        v.text[i] = shown;
        s.current = static_cast<int16_t>(i);
        int16_t init = kFormRunning;
        enterCurrent(v, t, s, init);
        ed().entry.replace = isNumberType(effectiveType(f));
        s.key = 0;
        placeCursor(con, t, s);
        showHelp(con, storeErrorMessage(rc, f, shown), f.row, colors);
        beep(con);
        return i;
    }
    return 0;
}
