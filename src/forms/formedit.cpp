#include "forms/formedit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/platform/console.h"
#include "console/screen/vertmenu.h"
#include "forms/conversions.h"
#include "forms/fieldentry.h"
#include "forms/qscalc.h"

namespace {

bool enterable(const FieldTable& t, int i) {
    if (i < 1 || i >= static_cast<int>(t.size())) return false;
    const FieldDef& f = t[i];
    return !isHeaderRow(f) && f.noEntry == 0 && effectiveType(f) != kFieldNotes;
}

bool printable(int key) {
    return key >= 32 && key <= 254;
}

int entryCursor(const FieldDef& f) {
    return effectiveType(f) == kFieldPhone ? 2 : 1;
}

// ---- Where a move ends ----------------------------------------------------------

// A field of the section, or the first or last field of a neighbouring
// section.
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
    const int last = sectionLast(t, base);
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
                return {sectionLast(t, pb), true, pb, -1};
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

// The cursor goes on into another section: the next call draws it.
void switchSection(FormState& s, const Target& to, int16_t& init) {
    s.base = static_cast<int16_t>(to.base);
    s.current = static_cast<int16_t>(to.index);
    s.editor.travelDir = to.dir;
    s.editor.sectionSwitch = true;
    init = kFormDraw;
}

// The field on the nearest row above (dir -1) or below (dir 1) that holds an
// enterable field: the last one starting at or left of col, else the first.
// 0 when there is none.
int fieldOnNextRow(const FieldTable& t, int base, int row, int col, int dir) {
    const int last = sectionLast(t, base);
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

// ---- Drawing --------------------------------------------------------------------

bool monoColours(Console& con, const ScreenColors& c) {
    return monochromeDisplay(con) || (c.frameAttr == 0x70 && c.textAttr == 0x70);
}

void closeHelp(Console& con, FormEditor::Help& h) {
    if (!h.open) return;
    restoreRect(con, h.top, h.left, h.bottom, h.right, h.saved);
    h.open = false;
    h.saved.clear();
    h.text.clear();
}

// A framed box with a shadow, centred, below the field's row (lifted when it
// would reach the last row).
void showHelp(Console& con, FormEditor::Help& h, std::string_view text, int fieldRow,
              const ScreenColors& colors) {
    closeHelp(con, h);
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

    h.top = top;
    h.left = left;
    h.bottom = std::min(kScreenRows, bottom + 1);
    h.right = std::min(kScreenCols, right + 1);
    saveRect(con, h.top, h.left, h.bottom, h.right, h.saved);
    h.open = true;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k) h.text += '\r';
        h.text += lines[k];
    }

    const bool mono = monoColours(con, colors);
    const int frame = mono ? 0x70 : 0x31, textAttr = mono ? 0x70 : 0x3F;
    drawBox(con, top, left, bottom, right, 2, frame);
    for (int j = 0; j < n; ++j)
        writeAt(con, padTo(lines[j], width - 2), top + 1 + j, left + 1, textAttr);
    paintAttr(con, top + 1, right + 1, bottom + 1, right + 1, 0x08);
    paintAttr(con, bottom + 1, left + 1, bottom + 1, right + 1, 0x08);
}

// Pressed look of a form button: colours exchanged for two ticks and until
// the mouse buttons are up.
void flashButton(Console& con, const FieldDef& f) {
    const int row = f.row, c1 = std::max<int>(1, f.firstColumn),
              c2 = std::min<int>(kScreenCols, f.lastColumn);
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

void placeCursor(Console& con, const FieldTable& t, const FormState& s) {
    if (s.current < 1 || s.current >= static_cast<int>(t.size())) return;
    const FieldDef& f = t[s.current];
    const int col = std::clamp(f.firstColumn + s.cursor - 1, 1, kScreenCols);
    locate(con, std::clamp<int>(f.row, 1, kScreenRows), col, true);
}

void closeList(Console& con, FormState& s) {
    closeMenu(con, s.editor.list);
    s.listOpen = 0;
}

// ---- Start of a call ------------------------------------------------------------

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
    case kFieldPhone:
        put(1, '('), put(5, ')'), put(10, '-');
        break;
    case kFieldIdNumber:
        put(4, '-'), put(7, '-');
        break;
    case kFieldZipCode:
        put(6, '-');
        break;
    default:
        break;
    }
}

void initialise(Console& con, FieldValues& v, const FieldTable& t, FormState& s, int16_t& init) {
    FormEditor& e = s.editor;
    closeHelp(con, e.help);
    closeList(con, s);
    if (!e.sectionSwitch) s.recordModified = 0;
    e.sectionSwitch = false;
    s.previous = 0;
    const int last = sectionLast(t, s.base);
    if (s.current <= s.base || s.current > last) s.current = static_cast<int16_t>(s.base + 1);

    std::string& rec = v.record();
    const size_t len = static_cast<size_t>(recordLength(t));
    if (rec.size() < len) rec.resize(len, ' ');

    for (int i = s.base + 1; i <= last; ++i) {
        const FieldDef& f = t[i];
        const int type = effectiveType(f);
        if (isHeaderRow(f) || type == kFieldNotes || type == kFieldButton) continue;
        std::string& text = v.text[i];
        text = padTo(text, displayWidth(f));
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
    FormEditor& e = s.editor;
    int i = s.current;
    if (!enterable(t, i)) {
        const int dir = e.travelDir ? e.travelDir : (s.current > s.previous ? 1 : -1);
        const Target to = resolve(t, s.base, i, dir);
        if (to.newSection) {
            switchSection(s, to, init);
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

// The section drawn (or restarted) and the current field entered. False when
// there is nothing to edit in this call: no fields, or the cursor went on
// into another section, which the next call draws.
bool startStep(Console& con, FieldValues& v, const FieldTable& t, FormState& s, int16_t& init) {
    if (t.size() < 2) {
        init = kFormRunning;
        return false;
    }
    if (v.text.size() < t.size()) v.resize(t.size());
    if (s.base < 0 || s.base >= static_cast<int>(t.size()) || !isHeaderRow(t[s.base])) s.base = 0;
    if (init < kFormRestart) {
        initialise(con, v, t, s, init);
    } else if (init == kFormRestart) {
        setShape(con, s);
        s.previous = 0;
        init = kFormRunning;
    }
    if (s.current <= s.base || s.current > sectionLast(t, s.base))
        s.current = static_cast<int16_t>(s.base + 1);
    if (s.current != s.previous || s.editor.forceEnter) return enterCurrent(v, t, s, init);
    return true;
}

// ---- One step -------------------------------------------------------------------

// What the rest of the step does after the event.
struct Request {
    enum Kind {
        Over,     // nothing more (a dropped key, a list that stays open or was left with Esc)
        Stay,     // the cursor stays in the field, maybe at another place in it
        Go,       // to field index, travelling dir
        HandBack, // leave the field, then the key is the caller's (index: the field to go to)
        Leave,    // store the field without a key (a click on nothing)
    } kind = Stay;
    int index = 0;
    int dir = 1;
};

// The current field and everything the step works with.
struct Step {
    Console& con;
    FieldValues& v;
    const FieldTable& t;
    FormState& s;
    FormEditor& e;
    const ScreenColors& colors;
    int last; // last field of the section
    int cur;  // the current field
    const FieldDef& f;
    int type;          // its effective type
    std::string& text; // its display text, as wide as the field
    int width;
    int cursor; // where the cursor goes, 1-based
};

Request stay() {
    return {};
}
Request over() {
    return {Request::Over};
}
Request go(int index, int dir) {
    return {Request::Go, index, dir};
}
Request next(const Step& st) {
    return go(st.cur + 1, 1);
}
Request previous(const Step& st) {
    return go(st.cur - 1, -1);
}

// The event, as far as the step has made it out.
struct Input {
    enum Kind {
        Key,   // a key for the current field
        Click, // a left click at row, col
        Done,  // nothing left to act on: request says what follows
    } kind = Done;
    int key = 0;
    int row = 0, col = 0;
    Request request;
};

Input keyInput(Step& st, int key) {
    st.s.key = static_cast<int16_t>(key);
    return {Input::Key, key, 0, 0, {}};
}
Input done(Request r) {
    return {Input::Done, 0, 0, 0, r};
}

// Fields may have been redrawn under the box: they are drawn over its cells.
void dropHelp(Step& st) {
    closeHelp(st.con, st.e.help);
    redisplayFields(st.con, st.s.base + 1, st.last, st.v, st.t);
}

// The step ends: the cursor is where it went.
void settle(Step& st) {
    st.s.cursor = static_cast<int16_t>(st.cursor);
    if (!st.s.listOpen) placeCursor(st.con, st.t, st.s);
}

// The field's text changed: shown, and marked for storing.
void changed(Step& st) {
    st.s.fieldChanged = -1;
    writeAt(st.con, st.text, st.f.row, st.f.firstColumn, 255);
}

// ---- The pick list --------------------------------------------------------------

// Opens the pick list of the current field. False when the field has no
// list.
bool openList(Step& st) {
    const int column = choiceColumnFor(st.s.choices, st.cur - st.s.base);
    if (column < 0) return false;
    const std::vector<std::string> entries = choiceEntries(st.s.choices, column);
    if (entries.empty()) return false;
    int width = 1;
    for (const auto& entry : entries) width = std::max(width, static_cast<int>(entry.size()));
    std::string shown = st.text;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    int current = 1;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (trimmedRight(entries[k], " ") == shown) {
            current = static_cast<int>(k) + 1;
            break;
        }
    }
    openMenu(st.con, st.e.list, entries, current,
             pickListPlace(st.f, width, static_cast<int>(entries.size())), st.colors);
    st.s.listOpen = -1;
    return true;
}

// One step of the open list: it reads and handles keys until one ends it.
int readList(Step& st) {
    return runOpenMenu(st.con, st.e.list, st.colors).key;
}

// What the key that ended a step of the list means for the field.
Input listInput(Step& st, int listKey) {
    const MenuWindow& l = st.e.list;
    if (listKey == kKeyEnter) { // the highlighted entry goes into the field
        if (l.current() >= 1 && l.current() <= static_cast<int>(l.entries.size())) {
            st.text = padTo(l.entries[size_t(l.current() - 1)], st.width);
            changed(st);
        }
        closeList(st.con, st.s);
        st.s.key = kKeyEnter;
        return done(next(st));
    }
    if (printable(listKey)) { // typed into the list: it stays open
        st.s.key = static_cast<int16_t>(listKey);
        return done(over());
    }
    closeList(st.con, st.s);
    if (listKey == kKeyEsc || listKey == 0) {
        st.s.key = 0;
        return done(over());
    }
    return keyInput(st, listKey); // it acts on the field as it would without the list
}

// Enter or a printable key on a pick list opens the list.
bool opensList(const Step& st, const Input& in) {
    return in.kind == Input::Key && st.type == kFieldPickList &&
           (in.key == kKeyEnter || printable(in.key));
}

// The list opens and reads on from there (a printable key is put back for
// it to read first). Without a list the cursor goes on to the next field.
Input runPickList(Step& st, int key) {
    if (key == kKeyEnter) st.s.key = 0;
    if (!openList(st)) return done(next(st));
    if (key != kKeyEnter) queueKeys(st.con, keyCodeText(key));
    return listInput(st, readList(st));
}

// ---- The event ------------------------------------------------------------------

// Enter on a Button is the button's key, and the button looks pressed.
int buttonKey(Step& st, int code) {
    if (code != kKeyEnter || st.type != kFieldButton) return code;
    flashButton(st.con, st.f);
    return st.f.extra;
}

// The right button is Esc, or closes a help box.
Input rightClick(Step& st) {
    if (st.e.help.open) {
        dropHelp(st);
        return done(over());
    }
    waitButtonsReleased(st.con);
    return keyInput(st, kKeyEsc);
}

// A key, a left click, or what the open pick list ended with; Done with
// nothing to do when no event is pending.
Input readInput(Step& st) {
    if (st.s.listOpen && st.e.list.isOpen()) return listInput(st, readList(st));
    st.s.listOpen = 0;
    const std::string k = pollKey(st.con);
    if (!k.empty()) return keyInput(st, buttonKey(st, keyTextCode(k)));
    if (mousePresses(st.con, 1).count > 0) return rightClick(st);
    const Presses left = mousePresses(st.con, 0);
    if (left.count == 0) return done(over());
    st.s.mousePressed = static_cast<int16_t>(left.count);
    st.s.mouseRow = static_cast<int16_t>(left.row);
    st.s.mouseColumn = static_cast<int16_t>(left.col);
    return {Input::Click, 0, left.row, left.col, {}};
}

// ---- The target of a click ------------------------------------------------------

// The first enterable field of the section under the cell; 0 for none.
int fieldAt(const Step& st, int row, int col) {
    for (int i = st.s.base + 1; i <= st.last; ++i)
        if (enterable(st.t, i) && st.t[i].row == row && col >= st.t[i].firstColumn &&
            col <= st.t[i].lastColumn)
            return i;
    return 0;
}

// Another field becomes current; a Button is pressed (after the current
// field is stored); on the current field a PickList opens, a Toggle
// toggles and other fields take the cursor to the clicked column. A click
// on nothing stores the current field.
Input aimClick(Step& st, const Input& click) {
    const int hit = fieldAt(st, click.row, click.col);
    if (!hit) return done({Request::Leave});
    const int dir = hit > st.cur ? 1 : -1;
    if (effectiveType(st.t[hit]) == kFieldButton) {
        flashButton(st.con, st.t[hit]);
        st.s.key = st.t[hit].extra;
        return done({Request::HandBack, hit, hit == st.cur ? 1 : dir});
    }
    if (hit != st.cur) return done(go(hit, dir));
    if (st.type == kFieldPickList) return keyInput(st, kKeyEnter);
    if (st.type == kFieldToggle) return keyInput(st, ' ');
    st.cursor = click.col - st.f.firstColumn + 1;
    st.e.entry.replace = false;
    return done(stay());
}

// ---- The table of actions -------------------------------------------------------

bool editable(const Step& st) {
    return st.type != kFieldPickList && st.type != kFieldButton;
}

int lastNonBlank(const std::string& text) {
    const size_t p = text.find_last_not_of(' ');
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

Request backspace(Step& st, int) {
    if (editable(st) && backspaceKey(st.text, st.cursor, st.s.insertMode != 0, st.e.entry))
        changed(st);
    return stay();
}

Request deleteCharacter(Step& st, int) {
    if (editable(st) && deleteKey(st.text, st.cursor, st.e.entry)) changed(st);
    return stay();
}

Request cursorLeft(Step& st, int) {
    --st.cursor;
    return stay();
}

Request cursorRight(Step& st, int) {
    if (st.type == kFieldButton) return next(st);
    ++st.cursor;
    return stay();
}

Request cursorHome(Step& st, int) {
    st.cursor = 1; // the first digit position of a mask
    while (st.cursor < st.width && maskLiteral(st.e.entry.mask, st.cursor)) ++st.cursor;
    return stay();
}

Request cursorEnd(Step& st, int) {
    st.cursor = std::min(lastNonBlank(st.text) + 1, st.width);
    return stay();
}

Request toggleInsert(Step& st, int) {
    st.s.insertMode = st.s.insertMode ? 0 : -1;
    setShape(st.con, st.s);
    return stay();
}

// Up and Down: the field on the nearest row above or below, near the
// cursor's column; the first or last field when there is none.
Request fieldAcross(Step& st, int dir) {
    if (dir > 0 && st.cur == st.last) return go(st.last + 1, dir);
    if (dir < 0 && st.cur == st.s.base + 1) return go(st.s.base, dir);
    const int to = fieldOnNextRow(st.t, st.s.base, st.f.row, st.f.firstColumn + st.cursor - 1, dir);
    return go(to ? to : (dir > 0 ? st.last : st.s.base + 1), dir);
}
Request fieldHelp(Step& st, int) {
    if (!st.e.help.open) {
        const std::string& help =
            st.cur < static_cast<int>(st.v.help.size()) ? st.v.help[st.cur] : std::string();
        showHelp(st.con, st.e.help,
                 help.empty() ? std::string_view("No help for this field.")
                              : std::string_view(help),
                 st.f.row, st.colors);
    }
    return stay();
}

// A printable key types into the field; a Toggle's dependents follow at once.
Request typeKey(Step& st, int key) {
    if (typeCharacter(key, st.f, st.text, st.cursor, st.s.insertMode != 0, st.e.entry) ==
        TypeResult::Dropped)
        return over();
    changed(st);
    if (st.type == kFieldToggle) recalculateDependents(st.con, st.s, st.cur, st.v, st.t);
    return stay();
}

// Every other key is the caller's once the field is left.
Request handBack(Step& st, int) {
    return {Request::HandBack, st.cur, 1};
}

using Action = Request (*)(Step&, int key);
struct KeyAction {
    int key;
    Action act;
};
constexpr KeyAction kKeyActions[] = {
    {kKeyBackspace, backspace},
    {kKeyLeft, cursorLeft},
    {kKeyRight, cursorRight},
    {kKeyHome, cursorHome},
    {kKeyEnd, cursorEnd},
    {kKeyIns, toggleInsert},
    {kKeyDel, deleteCharacter},
    {kKeyUp, [](Step& st, int) { return fieldAcross(st, -1); }},
    {kKeyDown, [](Step& st, int) { return fieldAcross(st, 1); }},
    {kKeyEnter, [](Step& st, int) { return next(st); }},
    {kKeyTab, [](Step& st, int) { return next(st); }},
    {kKeyShiftTab, [](Step& st, int) { return previous(st); }},
    {kKeyCtrlHome,
     [](Step& st, int) { return go(st.s.base + 1, st.cur > st.s.base + 1 ? -1 : 1); }},
    {kKeyCtrlEnd, [](Step& st, int) { return go(st.last, st.cur < st.last ? 1 : -1); }},
    {kKeyPgUp, [](Step& st, int) { return go(st.s.base, -1); }},  // before the first field
    {kKeyPgDn, [](Step& st, int) { return go(st.last + 1, 1); }}, // past the last
    {kKeyF1, fieldHelp},
};

Action actionFor(int key) {
    for (const KeyAction& a : kKeyActions)
        if (a.key == key) return a.act;
    return printable(key) ? typeKey : handBack;
}

// After any key acted on in the field, typing no longer replaces a number's
// contents; a key handed back keeps that, so a value rejected and restored
// can still be typed over after Esc closed the message.
Request act(Step& st, int key) {
    const Request r = actionFor(key)(st, key);
    if (r.kind == Request::Stay || r.kind == Request::Go) st.e.entry.replace = false;
    return r;
}

// ---- Movement inside the field --------------------------------------------------

// The cursor passes over the literals of a mask; beyond either end of the
// field it goes on to the next or previous field. A move onto the field
// itself stays in it.
Request followCursor(Step& st, const Request& r) {
    if (r.kind == Request::Go && r.index == st.cur) return stay(); // Ctrl-Home on the first field
    const int from = st.s.cursor;
    if (r.kind != Request::Stay || st.cursor == from) return r;
    const int step = st.cursor > from ? 1 : -1;
    while (st.cursor >= 1 && st.cursor <= st.width && maskLiteral(st.e.entry.mask, st.cursor))
        st.cursor += step;
    if (st.cursor > st.width) return next(st);
    if (st.cursor < 1) return previous(st);
    return r;
}

// ---- Leaving the field ----------------------------------------------------------

// Stores a changed field and recalculates what depends on it. False when
// its value fails the check: the text at entry is back, the message shows
// and the cursor stays at the field's start.
bool storeField(Step& st) {
    st.s.recordModified = -1;
    const std::string typed = st.text;
    const int rc = storeFieldToRecord(st.cur, st.v, st.t);
    if (rc == kStoreOk) {
        redisplayFields(st.con, st.cur, st.cur, st.v, st.t);
        recalculateDependents(st.con, st.s, st.cur, st.v, st.t);
        return true;
    }
    st.text = st.e.entryText;
    writeAt(st.con, st.text, st.f.row, st.f.firstColumn, 255);
    st.e.entry.replace = isNumberType(st.type);
    st.s.key = 0;
    st.s.cursor = static_cast<int16_t>(entryCursor(st.f));
    placeCursor(st.con, st.t, st.s);
    showHelp(st.con, st.e.help, storeErrorMessage(rc, st.f, typed), st.f.row, st.colors);
    beep(st.con);
    return false;
}

// A key that leaves the field while a help box shows only closes the box;
// movement still moves. A changed field is stored first and holds the
// cursor while it is invalid.
void leaveField(Step& st, const Request& r, int16_t& init) {
    if (st.e.help.open) {
        dropHelp(st);
        st.s.key = 0;
        if (r.kind == Request::HandBack) return settle(st);
    }
    if (st.s.fieldChanged && !storeField(st)) return;
    if (r.kind == Request::Leave || (r.kind == Request::HandBack && r.index == st.cur)) {
        st.e.forceEnter = true; // stored: entered afresh next time
        return settle(st);
    }
    const Target to = resolve(st.t, st.s.base, r.index, r.dir);
    if (to.newSection) return switchSection(st.s, to, init);
    st.s.current = static_cast<int16_t>(to.index);
    if (st.s.current == st.s.previous) st.e.forceEnter = true;
    st.cursor = entryCursor(st.t[st.s.current]);
    settle(st);
}

Step stepOn(Console& con, FieldValues& v, const FieldTable& t, FormState& s,
            const ScreenColors& colors) {
    const int cur = s.current;
    const FieldDef& f = t[cur];
    const int type = effectiveType(f);
    std::string& text = v.text[cur];
    if (static_cast<int>(text.size()) != displayWidth(f) && type != kFieldNotes)
        text = padTo(text, displayWidth(f));
    return Step{con,
                v,
                t,
                s,
                s.editor,
                colors,
                sectionLast(t, s.base),
                cur,
                f,
                type,
                text,
                static_cast<int>(text.size()),
                s.cursor};
}

} // namespace

void editFormStep(Console& con, FieldValues& v, const FieldTable& t, FormState& s,
                  const ScreenColors& colors, int16_t& init) {
    s.key = 0;
    s.mousePressed = 0;
    if (!startStep(con, v, t, s, init)) return;
    Step st = stepOn(con, v, t, s, colors);

    // The event: a key, a click, or the key the open pick list ended with.
    Input in = readInput(st);
    // A click finds its target field.
    if (in.kind == Input::Click) in = aimClick(st, in);
    // Enter or typing on a pick list opens it.
    if (opensList(st, in)) in = runPickList(st, in.key);
    // A key acts on the field through the table of actions.
    Request r = in.kind == Input::Key ? act(st, in.key) : in.request;
    // Movement inside the field passes the mask's literals and may leave it.
    r = followCursor(st, r);
    // The field is left (stored and checked) or the cursor stays in it.
    if (r.kind == Request::Over || r.kind == Request::Stay) return settle(st);
    leaveField(st, r, init);
}

// ---- Outside the step -----------------------------------------------------------

MenuPlace pickListPlace(const FieldDef& f, int widest, int count) {
    int row = f.row, col = f.lastColumn + 1;
    if (col > 75 - widest) { // no room on the right: below the field, as far right as fits
        col = 75 - widest;
        ++row;
    }
    if (row > kScreenRows - 4) row = kScreenRows - count - 2;
    return {std::max(1, row), std::max(1, col), widest, 0};
}

bool formHelpShown(const FormState& s) {
    return s.editor.help.open;
}
std::string_view formHelpText(const FormState& s) {
    return s.editor.help.text;
}

void resetFormEditor(Console& con, FormState& s) {
    FormEditor& e = s.editor;
    e.help.open = false;
    e.help.saved.clear();
    e.help.text.clear();
    // The window's saved cells are stale; closing restores them, so the
    // caller redraws after this.
    closeMenu(con, e.list);
    e.forceEnter = false;
    e.travelDir = 0;
    e.sectionSwitch = false;
}

int checkFormFields(Console& con, FieldValues& v, const FieldTable& t, FormState& s,
                    const ScreenColors& colors) {
    if (t.size() < 2 || v.text.size() < t.size()) return 0;
    if (s.base < 0 || s.base >= static_cast<int>(t.size()) || !isHeaderRow(t[s.base])) return 0;
    const int last = sectionLast(t, s.base);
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
        s.editor.entry.replace = isNumberType(effectiveType(f));
        s.key = 0;
        placeCursor(con, t, s);
        showHelp(con, s.editor.help, storeErrorMessage(rc, f, shown), f.row, colors);
        beep(con);
        return i;
    }
    return 0;
}
